// One short drive command (a read, a write, a start) asked from a window.
// The call runs on a worker thread; meanwhile the GUI thread shows the wait
// cursor, keeps painting and handling timers, and drops the user's input, so
// the window never freezes for a response time-out and no second command can
// be started from it. Releases of mouse buttons and keys go through. When the result is back, the caller goes
// on where it was, as it would after a direct call.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// Runs `call` on a worker and waits for it in a local event loop that refuses
// user input. The worker's bus exchanges belong to the same owner as the
// calling thread's. An exception the call throws is thrown again here.
void RunDriveCommandVoid(const std::function<void()>& call);

// Whether a drive command is under way on the GUI thread. A timer that would
// start another bus call (a poll tick) skips its turn while this holds.
bool IsDriveCommandRunning();

template <class Call> auto RunDriveCommand(Call&& call) -> std::invoke_result_t<Call&> {
    using Result = std::invoke_result_t<Call&>;
    if constexpr (std::is_void_v<Result>) {
        RunDriveCommandVoid([&call] { call(); });
    } else {
        std::optional<Result> result;
        RunDriveCommandVoid([&call, &result] { result.emplace(call()); });
        return std::move(*result);
    }
}
