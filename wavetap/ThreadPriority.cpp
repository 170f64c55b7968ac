/*
 * Names the calling thread and tries SCHED_FIFO; if that is refused, it lowers the nice value by
 * the full step, or else as far as the limit permits.
 */
#include "ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace wavetap {
namespace {

constexpr int kNiceRaise = 10;
constexpr int kHighestNice = -20;

// The lowest nice value RLIMIT_NICE lets an unprivileged thread take.
int LowestNiceAllowed() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0)
        return 20;
    if (limit.rlim_cur == RLIM_INFINITY)
        return kHighestNice;
    // The limit counts down from 20: 30 permits nice -10, and 0 gives 20, which is above any
    // current value, so RaiseNice makes no second attempt.
    return std::max(kHighestNice, 20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40)));
}

void RaiseNice() {
    const pid_t tid = gettid();
    // -1 is also a valid nice value, so only errno, cleared beforehand, reveals a failure.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (current == -1 && errno != 0)
        return;
    const int wanted = std::max(current - kNiceRaise, kHighestNice);
    // A privileged process may go below the limit; try the full raise first.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), wanted) == 0)
        return;
    const int allowed = std::max(wanted, LowestNiceAllowed());
    if (allowed < current)
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), allowed);
}

} // namespace

void RaiseRealTimeThread() {
    (void)pthread_setname_np(pthread_self(), kRealTimeThreadName);
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0)
        return;
    RaiseNice();
}

} // namespace wavetap
