// How long a test waits for a condition it needs: as long as a sanitised
// build on a loaded machine may take, so the bound only ends a test that hung.
#pragma once

#include <chrono>

namespace testsupport {

inline constexpr int kHungTestMs = 60000;
inline constexpr std::chrono::milliseconds kHungTest{kHungTestMs};

} // namespace testsupport
