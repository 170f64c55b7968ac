// A short drive command asked from a window: its result is that of a direct
// call, the window paints while a silent drive is asked, the user's input is
// dropped, and a poll waits its turn.
#include "DriveCommand.h"
#include "Cindral.h"
#include "ConnectionsFixture.h"
#include "PaintWatch.h"
#include "PollCycle.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <stdexcept>

namespace {

// These tests call RunDriveCommand on the GUI thread with a lambda that runs on a worker, and the
// lambda leaves what it saw in captured variables that the test reads once the call has returned.
// The GUI thread keeps handling events during the call, so a zero timer or a ticking QTimer
// started beforehand acts in the middle of the command. WorkerWaitsFor holds the worker until that
// has happened, which fixes the order without sleeps. Several tests end by checking that the
// running flag and the override cursor are gone.
constexpr int kSilentStation = 2; // ConnectionsFixture: station 2 does not answer

using testsupport::WorkerWaitsFor;

struct DriveCommandTest : ConnectionsFixture {};

TEST_F(DriveCommandTest, GivesTheResultADirectCallGives) {
    struct Case {
        const char* what;
        int station;
    };
    for (const Case& c : {Case{"answering drive", 1}, Case{"silent drive", kSilentStation},
                          Case{"station not on the line", 99}}) {
        SCOPED_TRACE(c.what);
        // Both bytes start at the same unlikely value, so they still compare equal when a request
        // fails without writing a state, and a write by just one of the two calls shows up.
        u8 directState = 0xEE;
        const int direct = checkStation(c.station, &directState);
        u8 state = 0xEE;
        const int result = RunDriveCommand([&] { return checkStation(c.station, &state); });
        EXPECT_EQ(result, direct);
        EXPECT_EQ(state, directState);
        EXPECT_FALSE(IsDriveCommandRunning());
    }
}

TEST_F(DriveCommandTest, AFailureThrownOnTheWorkerReachesTheCaller) {
    // The explicit int is needed: a lambda that only throws would otherwise return void, and the
    // command here is meant to be one with a result.
    EXPECT_THROW(RunDriveCommand([]() -> int { throw std::runtime_error("lost"); }), std::runtime_error);
    EXPECT_FALSE(IsDriveCommandRunning());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DriveCommandTest, TheWindowPaintsWhileASilentDriveIsAsked) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    // The watch has to be in place before the command starts, because the worker asks it for
    // paints that happen during the call.
    testsupport::PaintWatch paints(window);
    // A plain bool is enough: the worker writes it and the GUI thread reads it only after
    // RunDriveCommand has returned.
    bool painted = false;
    const int result = RunDriveCommand([&] {
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        u8 state = 0;
        const int silent = checkStation(kSilentStation, &state);
        // A GUI thread that waited on this call could not paint now.
        painted = paints.WaitForPaints(3);
        return silent;
    });
    EXPECT_TRUE(painted);
    // A silent drive shows as a negative result.
    EXPECT_LT(result, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DriveCommandTest, InputDuringTheCommandIsDroppedNotDeferred) {
    QPushButton button("Start");
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button, testsupport::kHungTestMs));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    // Atomic because the GUI thread sets it while the worker is polling it.
    std::atomic<bool> clicked{false};
    // A zero timer cannot fire before events are handled again, and that first happens inside
    // RunDriveCommand, so both the click and the key arrive during the command.
    QTimer::singleShot(0, &button, [&] {
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        clicked = true;
    });
    RunDriveCommand([&] {
        EXPECT_TRUE(WorkerWaitsFor([&] { return clicked.load(); }));
        u8 state = 0;
        EXPECT_NE(checkStation(kSilentStation, &state), 0);
    });
    // Input that was merely postponed would be delivered here and raise the count.
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    // The same click now counts, so the zero above was not due to a button that ignores clicks.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// A control whose press asks the drive, as a jog button does.
class HoldButton : public QWidget {
public:
    std::atomic<bool> released{false};
    bool releaseSeenByWorker = false;

protected:
    void mousePressEvent(QMouseEvent*) override { AskWhileHeld(); }
    void keyPressEvent(QKeyEvent*) override { AskWhileHeld(); }
    void mouseReleaseEvent(QMouseEvent*) override { released = true; }
    void keyReleaseEvent(QKeyEvent*) override { released = true; }

private:
    // The press handler does not return until the worker is done, so the release can only be seen
    // if it is delivered while the command is still running. If it is held back, the wait runs out
    // and releaseSeenByWorker stays false.
    void AskWhileHeld() {
        RunDriveCommand([this] {
            u8 state = 0;
            (void)checkStation(kSilentStation, &state);
            releaseSeenByWorker = WorkerWaitsFor([this] { return released.load(); });
        });
    }
};

// The exception to dropped input: a release must get through, or a held control would never learn
// that it was let go.
TEST_F(DriveCommandTest, AControlLetGoDuringItsCommandLearnsOfTheRelease) {
    struct Case {
        const char* what;
        std::function<void(QWidget*)> press, release;
    };
    const Case cases[] = {
        {"mouse", [](QWidget* w) { QTest::mousePress(w, Qt::LeftButton); },
         [](QWidget* w) { QTest::mouseRelease(w, Qt::LeftButton); }},
        {"space", [](QWidget* w) { QTest::keyPress(w, Qt::Key_Space); },
         [](QWidget* w) { QTest::keyRelease(w, Qt::Key_Space); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoldButton button;
        // A plain QWidget takes no keyboard focus by default, and the space case needs it.
        button.setFocusPolicy(Qt::StrongFocus);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button, testsupport::kHungTestMs));
        button.setFocus();
        // Let go while the drive is being asked.
        QTimer::singleShot(0, &button, [&] { c.release(&button); });
        // Blocks until the command is over, which is why the release was queued first.
        c.press(&button);
        EXPECT_TRUE(button.releaseSeenByWorker);
    }
}

TEST_F(DriveCommandTest, APollWaitsWhileACommandHasTheBus) {
    // Counted on one thread and read on the worker, hence atomic. The empty Work means a poll has
    // nothing to ask, so only its start is counted.
    std::atomic<int> polls{0};
    CUiePollCycle cycle([&polls]() -> CUiePollCycle::Work {
        ++polls;
        return {};
    });
    cycle.SetPeriod(5);
    cycle.Start();
    // One poll must have been seen first, or a cycle that never ran would pass as one that waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls > 0; }, testsupport::kHungTestMs));
    std::atomic<int> ticks{0};
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5);
    // Stays -1 if the command never ran, so the check for 0 cannot pass by accident.
    int pollsDuring = -1;
    RunDriveCommand([&] {
        const int atStart = polls;
        // Many of the poll's periods pass while the command holds the bus.
        EXPECT_TRUE(WorkerWaitsFor([&] { return ticks >= 20; }));
        pollsDuring = polls - atStart;
    });
    EXPECT_EQ(pollsDuring, 0);
    // The poll goes on after the command.
    const int after = polls;
    EXPECT_TRUE(QTest::qWaitFor([&] { return polls > after; }, testsupport::kHungTestMs));
}

TEST_F(DriveCommandTest, AWindowAskedToCloseDuringACommandClosesOnceTheResultIsBack) {
    CUiePollCycle cycle([]() -> CUiePollCycle::Work { return {}; });
    cycle.SetPeriod(5);
    cycle.Start();
    std::atomic<int> ticks{0};
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5);
    std::atomic<bool> refused{false};
    std::atomic<int> closes{0};
    // A close that a timer asks for while the command still uses the window.
    QTimer::singleShot(0, &cycle, [&] { refused = !cycle.CanClose([&closes] { ++closes; }); });
    int closesDuring = -1;
    RunDriveCommand([&] {
        // Twenty ticks of 5 ms are about 100 ms, ample time for a close to slip through if
        // refusing it did not also hold back its callback.
        EXPECT_TRUE(WorkerWaitsFor([&] { return refused && ticks >= 20; }));
        closesDuring = closes;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(closesDuring, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closes > 0; }, testsupport::kHungTestMs));
    // The callback given to the refused CanClose runs once, not again on later polls.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
