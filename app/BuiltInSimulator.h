// The drive simulator built into the program: the default port, so that a
// new user finds a drive to talk to before any cable is plugged in. It
// starts on the first exchange that needs it, on a pseudo-terminal of its
// own, and serves station 1 as a drive of model code 49.
#pragma once

#include <string>

// Makes the built-in simulator the port that the setting "builtin" opens.
void InstallBuiltInSimulator();
// Stops it (closing the port first); a later exchange starts it again.
void StopBuiltInSimulator();
// Its pseudo-terminal, starting it when needed; empty when it cannot start.
std::string BuiltInSimulatorPort();
