// What the script page's command parts (compile, export, the drive commands,
// download and upload) ask of the page: the window their boxes and dialogs
// belong to, the drive's station, the document and its title, the output
// pane and the editor's text. The parts know the page only through this.
#pragma once

class CScriptEditDoc;
class QString;
class QWidget;

class CScriptCommandHost {
public:
    // The parent of the parts' dialogs. It goes with the page, so a part
    // whose command waited on the drive checks it before it goes on.
    virtual QWidget* DialogParent() = 0;
    // The drive's station: the low byte of the connection's station number.
    virtual int ScriptStation() const = 0;
    // The document the page edits; null when the view has none.
    virtual CScriptEditDoc* ScriptDoc() const = 0;
    virtual QString DocTitle() const = 0;
    // False, with the place named in the output pane and the line selected,
    // when the editor's text holds a character the document cannot store.
    virtual bool CheckTextStorable() = 0;
    virtual void AppendMessageLine(unsigned id) = 0;
    // A line that may name a script line, which the editor then selects.
    virtual void AppendResultLine(const QString& text) = 0;
    // Replaces the editor's text as an edit that can be undone; the document
    // takes the new text as its own.
    virtual void SetEditorText(const QString& text) = 0;

protected:
    ~CScriptCommandHost() = default;
};
