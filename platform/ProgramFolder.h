// The folders of the program's own files: its configuration, which the user
// may change, and its log.
#pragma once

#include <string>

namespace platform {

// The configuration folder, ending in '/'; empty when none can be found.
//
// A program run from the build tree keeps its configuration beside the
// executable (the build copies the default files there). An installed program
// uses a per-user folder, $XDG_CONFIG_HOME/quillmark (default ~/.config/quillmark),
// whose copies of the data installed in <prefix>/share/quillmark are brought
// up to date on first use in a run (see ShippedData.h).
std::string programFolder();

// The folder of the program's log, ending in '/'; empty when none can be found.
// A log is no setting: an installed program keeps it in $XDG_STATE_HOME/quillmark
// (default ~/.local/state/quillmark). A run from the build tree keeps it beside
// the executable, and a folder fixed with setProgramFolder holds it too. The
// folder may not exist yet.
std::string logFolder();

// Makes sure that the folder exists and holds a main file, written from
// `shippedMainFile` when it holds none; a folder fixed with setProgramFolder
// is taken as it is. False when settings cannot be kept there: no folder,
// or a folder or main file that cannot be written.
[[nodiscard]] bool prepareProgramFolder(const std::string& shippedMainFile);

// Fixes the folder explicitly: for GUI-free code that has no executable of its
// own to go by, and for tests. An empty text means that no folder is known:
// reads then give their defaults and writes fail.
void setProgramFolder(const std::string& folder);
// Returns to the rule above.
void resetProgramFolder();

// The folder of the running executable, ending in '/'; empty when unknown.
std::string executableFolder();

} // namespace platform
