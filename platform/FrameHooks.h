// What the program's message helpers ask of the main window without
// depending on it: the window that owns a box when no other is active, the
// status-bar panes and the connection pane. The main window installs them
// while it exists; without them boxes have no owner and pane texts go nowhere.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

struct FrameHooks {
    std::function<QWidget*()> mainWindow;
    // Sets the text of status-bar pane `pane` (0 is the message pane).
    std::function<void(int pane, const QString& text)> setPaneText;
    // Rewrites the connection pane from the connection check's state.
    std::function<void()> refreshConnectionPane;
};

void setFrameHooks(FrameHooks hooks);
const FrameHooks& frameHooks();

} // namespace platform
