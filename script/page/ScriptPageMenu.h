// Menu 569, the script page's context menu: every page command, so each is
// reachable from the keyboard. Its items run the page's commands and take
// their enabled state from the page when the menu opens.
#pragma once

#include <functional>

class QMenu;
class QWidget;

// The page's answer whether a command can run now.
using ScriptCommandEnabled = std::function<bool(int id)>;
using ScriptCommandRun = std::function<void(int id)>;

QMenu* BuildScriptContextMenu(QWidget* parent, ScriptCommandEnabled enabled, ScriptCommandRun run);
