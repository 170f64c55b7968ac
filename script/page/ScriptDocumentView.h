// What the script document asks of the view that shows it: the editor's
// state and text when it saves or closes, the page's output pane for its
// messages, and the page's poll, which must end before the window closes.
// The document knows its view only through this.
#pragma once

#include <functional>

class CScriptDocumentView {
public:
    // The document's flag, or else the editor's changes since its save point.
    virtual bool IsScriptModified() const = 0;
    virtual void SetDocModifiedFlag(bool modified) = 0;
    // False when the document's text holds a character it cannot store; the
    // page has named it.
    virtual bool CheckTextStorable() = 0;
    virtual void LeaveOnline() = 0;
    // Message `id` into the page's output pane.
    virtual void AppendMessageLine(unsigned id) = 0;
    // Whether the window may close now: false while a poll of the page runs
    // (`closeAgain` runs once it ended); no poll starts until ReleasePollHold.
    virtual bool CanClosePoll(std::function<void()> closeAgain) = 0;
    virtual void ReleasePollHold() = 0;

protected:
    ~CScriptDocumentView() = default;
};
