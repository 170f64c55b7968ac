// The simulator program's test commands, one per line on standard input
// (docs/link-protocol.md, section 8).
#pragma once

#include "DriveSimulator.h"

#include <string>

namespace sim {

struct ConsoleResult {
    bool quit = false;
    std::string error;  // empty when the command was carried out
    std::string output; // what the command prints on standard output
};

ConsoleResult RunConsoleCommand(DriveSimulator& simulator, const std::string& line);

} // namespace sim
