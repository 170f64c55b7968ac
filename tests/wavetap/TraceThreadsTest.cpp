// The library's threads against its readers: a reader that polls as the trace
// view does while the acquisition shifts and resets a small area, and the
// library unloaded or the process ended with a capture running. The thread
// checker's build runs these too.
#include "InheritingMutex.h"
#include "TraceLine.h"

#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace tracetest {
namespace {

using wavetap::LoadBit;
using wavetap::LoadCount;
using wavetap::LoadSample;
using wavetap::LoadStart;
using wavetap::LoadWrite;

constexpr std::uint16_t kMoved = WAVETAP_FLAG_SHIFTING | WAVETAP_FLAG_SHIFTED;

// What the reader saw; the test's thread watches it.
struct ReaderTally {
    std::atomic<int> polls{0};
    std::atomic<int> wholeFrames{0}; // frames read with no shift or reset in between
    std::atomic<int> splits{0};
    std::atomic<int> moves{0}; // 0x2000 seen and cleared
};

struct PollCase {
    const char* name;
    int bufferBytes; // 800 resets the area each time; 1004 shifts it
};

class ReaderDuringMoves : public TraceLine, public ::testing::WithParamInterface<PollCase> {
protected:
    // One poll of the trace view's timer: the status words, the indexes, the
    // cells below Count, and the digital split. A frame read between two
    // flag loads that show no shift or reset must be the counter wave whole;
    // its digital split must show the drive's input bits.
    void Poll(ReaderTally& tally) {
        ++tally.polls;
        (void)getStatus();
        (void)getErrStatus();
        std::int16_t channel = 0, position = 0;
        if (getTrgStatus(&channel, &position) & WAVETAP_FLAG_SHIFTED) {
            ++tally.moves;
            ResetOffRingBuffSts();
        }
        if (getTrgStatus(nullptr, nullptr) & kMoved)
            return;
        const int count = LoadCount(area);
        const int start = LoadStart(area);
        const int write = LoadWrite(area);
        ASSERT_GE(count, 0);
        ASSERT_LE(count, area.Capacity);
        ASSERT_GE(start, 0);
        ASSERT_LT(start, area.Capacity);
        ASSERT_GE(write, 0);
        ASSERT_LT(write, area.Capacity);
        std::vector<std::int32_t> frame;
        for (int i = 0; i < count; ++i)
            frame.push_back(LoadSample(area.Data[0], (start + i) % area.Capacity));
        ASSERT_EQ(TrgDigitalMemSeparation(&area, 4, &low, &high), 1);
        ++tally.splits;
        std::vector<std::uint8_t> bits;
        for (int i = 0; i < count; ++i)
            bits.push_back(LoadBit(low.Bits[0], (start + i) % area.Capacity));
        if (getTrgStatus(nullptr, nullptr) & kMoved)
            return; // moved under the reader: the view rebinds next time
        ++tally.wholeFrames;
        ASSERT_TRUE(Consecutive(frame));
        for (std::size_t i = 0; i < bits.size(); ++i)
            ASSERT_EQ(bits[i], 1) << "sample " << i << " of " << bits.size();
    }

    SDigitalArea low{};
    SDigitalArea high{};
};

TEST_P(ReaderDuringMoves, SeesWholeFramesAndNeverAnIndexOutsideTheArea) {
    // The counter wave on the analog slot, input 0 (on) on digital bit 0.
    STraceParam record = CounterRecord(true);
    record.bytes[15] = 0x10;
    ASSERT_TRUE(simulator->SetInputs(1, 0x1));
    StartDrives({1}, record);
    STrgCommand command = Command({1}, {1}, GetParam().bufferBytes);
    ASSERT_EQ(Start(command, &low, &high), 1);

    ReaderTally tally;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            Poll(tally);
            if (::testing::Test::HasFatalFailure())
                return;
            std::this_thread::sleep_for(3ms);
        }
    });
    // Also the other status readers of the view, on this thread.
    const bool enough = WaitFor(
        [&] {
            (void)wavetap::LoadDriveIndex(command);
            (void)wavetap::LoadFull(command);
            return tally.moves >= 10 && tally.wholeFrames >= 20;
        },
        testsupport::kHungTest);
    done = true;
    reader.join();
    ASSERT_TRUE(enough) << tally.moves << " moves, " << tally.wholeFrames << " whole frames in "
                        << tally.polls << " polls";
    ASSERT_EQ(TrgNetClose(net), 1);
    EXPECT_EQ(getStatus(), 0);
    EXPECT_EQ(wavetap::LoadState(area), WAVETAP_AREA_STOPPED);
}

INSTANTIATE_TEST_SUITE_P(Moves, ReaderDuringMoves,
                         ::testing::Values(PollCase{"Resets800", 800}, PollCase{"Shifts1004", 1004}),
                         [](const auto& param) { return std::string(param.param.name); });

// The probe program runs a capture against its own simulator and, with it
// running, unloads the library or ends the process; it prints each step.
struct EndOfLifeCase {
    const char* mode;
    const char* lastStep;
};

class EndOfLife : public ::testing::TestWithParam<EndOfLifeCase> {};

TEST_P(EndOfLife, EndsTheCaptureCleanly) {
    // popen starts the probe without a fork of this threaded process, which
    // the thread checker cannot follow.
    const std::string command = std::string(QUILLMARK_WAVETAP_UNLOAD_PROBE) + " " + GetParam().mode + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[4096];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        out.append(chunk, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("capture running"), std::string::npos) << out;
    EXPECT_NE(out.find(GetParam().lastStep), std::string::npos) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Ways, EndOfLife,
                         ::testing::Values(EndOfLifeCase{"unload", "link free after unload"},
                                           EndOfLifeCase{"exit", "exiting"}),
                         [](const auto& param) { return std::string(param.param.mode); });

// The kernel's priority of thread `tid` (field 18 of its stat line): below
// zero while it runs real-time, also by inheritance.
int KernelPriority(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2)); // from field 3 on
    std::string field;
    for (int i = 3; i <= 18 && fields >> field;)
        ++i;
    return std::stoi(field);
}

// The acquisition thread runs real-time and shares the store lock with the
// trace view's GUI thread: while it waits for the lock, the GUI thread that
// holds it runs at its priority, so the machine's ordinary work cannot keep
// the holder, and with it the acquisition, off the processor.
TEST(StoreLock, AnOrdinaryHolderInheritsTheRealTimePriorityOfAThreadItBlocks) {
    wavetap::CInheritingMutex mutex;
    const pid_t holder = gettid();
    const int ordinary = KernelPriority(holder);
    ASSERT_GE(ordinary, 0);
    std::unique_lock held(mutex);
    std::atomic<int> started{-1}; // 1 real-time and waiting, 0 refused
    std::thread waiter([&] {
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO);
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0) {
            started = 0;
            return;
        }
        started = 1;
        std::lock_guard lock(mutex);
    });
    ASSERT_TRUE(WaitFor([&] { return started.load() >= 0; }));
    if (started.load() == 1) {
        EXPECT_TRUE(WaitFor([&] { return KernelPriority(holder) < 0; }));
    }
    held.unlock();
    waiter.join();
    if (started.load() == 0)
        GTEST_SKIP() << "this process may not run a thread real-time";
    EXPECT_EQ(KernelPriority(holder), ordinary);
}

} // namespace
} // namespace tracetest
