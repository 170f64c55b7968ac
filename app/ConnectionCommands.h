// The main window's commands that open the connection dialogs and the drive
// tools: communication settings (18772, also posted at start, and 2024 from
// the parameter editor), connection table (32923), protocol change (32966)
// and software reset (33045).
#pragma once

#include <functional>
#include <utility>
#include <vector>

class QWidget;

// The commands and what each runs; the dialogs open modally over `owner`.
std::vector<std::pair<int, std::function<void()>>> MakeConnectionCommands(QWidget* owner);
