// The context menu of the two variable lists (menu 597): empty the selected
// rows, empty all rows, and the question before the latter.
#pragma once

#include <functional>

class QMenu;
class QWidget;

inline constexpr int kVarListClearSelected = 33041;
inline constexpr int kVarListClearAll = 33042;

// The menu, owned by `owner`; choosing a command calls `run` with its id.
QMenu* BuildVarListMenu(QWidget* owner, const std::function<void(int id)>& run);

// Asks "Do you want to clear all variables?" (OK/Cancel); true on OK.
bool AskClearAllVariables();
