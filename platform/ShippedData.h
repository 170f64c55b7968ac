// The program data an installation ships (configuration files, drive models)
// and the user's copies of it, which the program reads and changes.
#pragma once

#include <string>

namespace platform {

// One "<sha256>  <path>" line per copied file, as sha256sum writes them: what
// each copy held when it was made, so a copy still in that state is known.
inline constexpr const char* kShippedRecordName = "shipped-data.sha256";

// Brings the copies in `userFolder` up to date with `shippedFolder`, folders
// included:
// - a file the user's folder lacks is copied;
// - a copy that still holds what was copied is replaced when the installation
//   now ships something else (an upgrade);
// - a copy changed since, by hand or by the program's own settings, is kept;
// - a copy made before copies were recorded is kept, and recorded when it
//   equals the shipped file.
// Language packs are left out: the program reads them from the installation.
void refreshShippedData(const std::string& userFolder, const std::string& shippedFolder);

} // namespace platform
