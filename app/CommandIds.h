// Numeric command ids. They are the program's resource ids too: the menu text
// of command N is pack string "M<N>", its status-bar prompt string N.
#pragma once

namespace cmd {
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
constexpr int CommSettings = 18772; // the communication settings dialog
} // namespace cmd
