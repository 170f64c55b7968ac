// What the connection check asks of the main window that runs it: whether
// it may go to the bus now, the status-bar panes it writes, and the command
// that opens the drive monitor when the user accepts the alarm offer. The
// check knows the window only through this.
#pragma once

#include <QString>

class QWidget;

class CConnectionCheckHost {
public:
    // The window itself: the check's parent and the owner of its questions.
    virtual QWidget* CheckWindow() = 0;
    // False while a window or the close keeps the check off the bus.
    virtual bool IsConnectionCheckAllowed() const = 0;
    // True while a document is open whose kind pauses the check.
    virtual bool IsTrialRunDocOpen() const = 0;
    virtual void UpdateConnectionPane() = 0;
    virtual void SetPaneText(int pane, const QString& text) = 0;
    // Runs command `id` as the menu does.
    virtual bool OnCommand(int id) = 0;

protected:
    ~CConnectionCheckHost() = default;
};
