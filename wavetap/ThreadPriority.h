// The standing of the real-time acquisition thread on a busy machine: one
// drive at 1 ms and 115200 baud keeps the line about 0.91 busy, so a poll the
// scheduler delays by a few time slices costs the drive's buffered samples.
#pragma once

namespace wavetap {

// The acquisition thread's name, as /proc and the debugger show it.
inline constexpr const char* kRealTimeThreadName = "wavetap-real";

// Names the calling thread and raises it above the machine's ordinary work
// as far as the process may: a real-time policy at its lowest priority (it
// blocks on the line between polls, so it never holds a core), else a lower
// nice value within RLIMIT_NICE. Silently leaves the thread as it was when
// both are refused.
void RaiseRealTimeThread();

} // namespace wavetap
