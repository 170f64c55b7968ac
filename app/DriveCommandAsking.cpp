/*
 * Alternates a worker thread with the GUI thread: the worker runs the call and, for each question,
 * parks until the GUI thread has run it. `question` and `ended`, both guarded by `mutex`, carry
 * the handover. The GUI loop waits for either one, runs a question outside that wait, and repeats
 * until the call has ended.
 */
#include "DriveCommandAsking.h"
#include "DriveCommand.h"
#include "Link.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

short RunDriveCommandAsking(const std::function<short(const DriveCommandAsk& ask)>& call) {
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()>* question = nullptr; // put by the worker, cleared once answered
    bool ended = false;
    short result = 0;
    std::exception_ptr failure;

    const DriveCommandAsk ask = [&](const std::function<void()>& asked) {
        std::unique_lock lock(mutex);
        // A pointer to the caller's function is enough, because the worker stays blocked here
        // until the GUI thread clears it.
        question = &asked;
        changed.notify_all();
        changed.wait(lock, [&] { return question == nullptr; });
    };
    const void* owner = drivecall::ThreadExchangeOwner();
    std::thread worker([&] {
        drivecall::SetThreadExchangeOwner(owner);
        short value = 0;
        std::exception_ptr thrown;
        try {
            value = call(ask);
        } catch (...) {
            thrown = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        result = value;
        // A question's exception may already be stored; the first failure is the one thrown again.
        if (!failure)
            failure = thrown;
        ended = true;
        changed.notify_all();
    });

    for (;;) {
        // The GUI thread waits as for any command; only the wait is on the
        // helper's worker, the requests on this one.
        const std::function<void()>* asked = nullptr;
        RunDriveCommand([&] {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return ended || question != nullptr; });
            asked = ended ? nullptr : question;
        });
        if (!asked)
            break;
        std::exception_ptr thrown;
        try {
            (*asked)();
        } catch (...) {
            thrown = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        // A question that threw still counts as answered: without the release below the worker
        // would wait forever and never reach the join.
        if (!failure)
            failure = thrown;
        question = nullptr;
        changed.notify_all();
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}
