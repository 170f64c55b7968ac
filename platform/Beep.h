// The short warning sound of the program (a rejected key, a value clamped to
// its range, a message box). Every beep is counted, so tests can tell how
// often a behaviour beeped even where the sound itself is silent (offscreen).
#pragma once

#include <cstdint>

namespace platform {

// Sounds the system's default beep and counts it.
void beep();

// The beeps sounded since the program started. Tests compare the count
// before and after an action.
std::uint64_t beepCount();

} // namespace platform
