/*
 * Runs the modal progress dialog against jobs whose course each test writes, and checks its
 * states, texts, bar, buttons and return. A job's body runs on the dialog's worker thread and
 * talks back through progress counters, a status text and the cancel flag. Meanwhile the fixture's
 * Run samples the open dialog from a timer into a shared list of glances, and an optional callback
 * presses buttons at a chosen moment. Atomic flags let a body wait for the test, so the order of
 * events does not rest on sleeps. A test that makes the dialog give up a worker has to release and
 * join it before it ends.
 */
#include "ProgressDlg.h"
#include "LanguagePack.h"
#include "TestEnvironment.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Short intervals, so that each test runs in a fraction of a second.
constexpr CUieProgressTiming kTestTiming{10, 60, 300};

// A transfer whose steps the test writes: `body` runs on the worker thread.
class TestJob : public CUieProgressJob {
public:
    // The body is kept for the life of the job. Whatever a lambda captures by reference has to
    // outlive the worker, not just the dialog.
    explicit TestJob(std::function<int(TestJob&)> body) : m_body(std::move(body)) {}
    int Run() override { return m_body(*this); }

    // What the transfer produced; read after DoModal.
    std::atomic<int> output{0};

private:
    std::function<int(TestJob&)> m_body;
};

// Advances the counters over `steps` steps, checking the cancel flag between
// them as a transfer does between bus transactions.
int Transfer(TestJob& job, int steps, int failAt = -1, int code = 0) {
    // Counts from 0 of `steps`, so 20 of 40 steps stand for half the bar. The default failAt of -1
    // matches no step, because steps count from 1.
    job.SetProgress(0, steps);
    for (int step = 1; step <= steps; ++step) {
        // Checked before the step's work, so a cancel takes effect after at most the one step
        // under way.
        if (job.IsCancelRequested())
            return kProgressCancelled;
        QThread::msleep(2);
        // A failing step returns before it is counted: with failAt 10 of 40 the last progress
        // reported is 9 of 40.
        if (step == failAt)
            return code;
        job.SetProgress(step, steps);
    }
    // Reached only when every step is done. Tests read 0 here as proof that a job failed or was
    // cancelled early.
    job.output = 4711;
    return 0;
}

// Waits for `condition`; false only for a hung test.
bool WaitFor(const std::function<bool()>& condition) {
    // Called from job bodies, on the worker. It sleeps without handling events, so on the GUI
    // thread it would stop the very dialog it waits for. The deadline lets a worker end even if
    // its condition never comes.
    const QDeadlineTimer deadline(testsupport::kHungTestMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

// What the dialog showed at each glance of the test while it was open.
struct Glance {
    // The values are copied before the callback acts, so a glance shows the dialog as it was
    // before any press made in that same tick.
    CUieProgressDlg::State state;
    int bar;
    QString status;
    QString button;
    bool buttonEnabled;
    bool animationVisible;
    bool animationRunning;
};

struct ProgressDlgTest : ::testing::Test {
    // The timing is a static setting of the dialog class, so a test that wants other values sets
    // them in its body, after this has run.
    void SetUp() override {
        pack = platform::loadLanguagePack("resENG.qm");
        ASSERT_TRUE(pack);
        platform::setResourcePack(pack.get());
        CUieProgressDlg::SetTimingForTests(kTestTiming);
    }
    // Puts the shared timing back for later tests. The resource pack is unset here, while `pack`
    // still owns the translator, so no pointer to a destroyed one stays behind.
    void TearDown() override {
        CUieProgressDlg::SetTimingForTests(CUieProgressDlg::kDefaultTiming);
        // Fails a test that left a given-up worker unjoined, since that worker could still use the
        // test's locals.
        EXPECT_EQ(CUieProgressDlg::AbandonedWorkerCount(), 0) << "a worker is left running";
        platform::setResourcePack(nullptr);
    }

    // Runs the dialog, glancing at it every few milliseconds; `onGlance` may
    // act as the user would.
    void Run(CUieProgressDlg& dialog,
             const std::function<void(CUieProgressDlg&, const Glance&)>& onGlance = {}) {
        // The timer fires inside DoModal's own event loop, which is how the test can look and
        // click while the call blocks. Being local, it stops with this function, so its references
        // to the dialog and callback stay valid.
        QTimer glancer;
        QObject::connect(&glancer, &QTimer::timeout, [&] {
            // A tick may come while the dialog is not on screen; such a tick would record values
            // no user saw.
            if (!dialog.isVisible())
                return;
            auto* movie = dialog.findChild<QLabel*>("c11619")->movie();
            const Glance glance{dialog.GetState(),
                                dialog.findChild<QProgressBar*>("c11429")->value(),
                                dialog.findChild<QLabel*>("c11010")->text(),
                                Button(dialog)->text(),
                                Button(dialog)->isEnabled(),
                                dialog.findChild<QLabel*>("c11619")->isVisible(),
                                movie != nullptr && movie->state() == QMovie::Running};
            // Stored before the callback runs, so a callback at the first glance already finds a
            // list of size 1.
            glances.push_back(glance);
            if (onGlance)
                onGlance(dialog, glance);
        });
        glancer.start(3);
        // DoModal returns Rejected for completed, failed and cancelled jobs alike. The outcome has
        // to be read from the job's Result.
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
        EXPECT_EQ(dialog.GetState(), CUieProgressDlg::State::Ended);
        EXPECT_FALSE(dialog.isVisible());
    }
    static QPushButton* Button(CUieProgressDlg& dialog) { return dialog.findChild<QPushButton*>("c2"); }
    static void PressCancel(CUieProgressDlg& dialog) { QTest::mouseClick(Button(dialog), Qt::LeftButton); }

    // Tells only what a glance caught. With one every 3 ms, a state has to last some milliseconds
    // to be found; Completed normally lasts the 60 ms close delay.
    bool Saw(CUieProgressDlg::State state) const {
        return std::any_of(glances.begin(), glances.end(), [&](const Glance& g) { return g.state == state; });
    }

    // Owns the translator that is installed by raw pointer.
    std::unique_ptr<QTranslator> pack;
    std::vector<Glance> glances;
};

TEST_F(ProgressDlgTest, ACompletedJobShowsCompletionThenClosesWithItsOutcomeInPlace) {
    // 40 steps of at least 2 ms keep the job running for 80 ms or more, enough for many glances in
    // the Running state.
    auto job = std::make_shared<TestJob>([](TestJob& j) { return Transfer(j, 40); });
    CUieProgressDlg dialog(job);
    dialog.SetAnimation(CUieProgressDlg::Animation::DriveToPc);
    Run(dialog);

    EXPECT_EQ(job->Result(), 0);
    EXPECT_EQ(job->output.load(), 4711);
    ASSERT_TRUE(Saw(CUieProgressDlg::State::Running));
    ASSERT_TRUE(Saw(CUieProgressDlg::State::Completed));
    int last = 0;
    for (const Glance& glance : glances) {
        EXPECT_GE(glance.bar, last) << "the bar only moves forward";
        last = glance.bar;
        EXPECT_TRUE(glance.animationVisible);
        if (glance.state == CUieProgressDlg::State::Running) {
            EXPECT_TRUE(glance.animationRunning);
            EXPECT_EQ(glance.button, "Cancel");
        }
        if (glance.state == CUieProgressDlg::State::Completed) {
            EXPECT_EQ(glance.bar, 100);
            EXPECT_EQ(glance.button, platform::resString(15437));
            EXPECT_EQ(glance.status, platform::resString(15438));
            EXPECT_TRUE(glance.buttonEnabled);
            EXPECT_FALSE(glance.animationRunning);
        }
    }
    // Guards the button comparison above: had the string been missing, two empty texts would have
    // compared equal.
    EXPECT_FALSE(platform::resString(15437).isEmpty());
}

// Jobs that end without completing close the dialog at once and silently
// (the test fails on any message box): the caller shows the code.
struct FailureCase {
    const char* name;
    // Runs on the worker thread, and may throw as well as return a code.
    std::function<int(TestJob&)> body;
    int expected;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgressDlgFailureTest : public ProgressDlgTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ProgressDlgFailureTest, EndsAtOnceWithTheJobsCode) {
    auto job = std::make_shared<TestJob>(GetParam().body);
    CUieProgressDlg dialog(job);
    Run(dialog);
    // The returned code arrives unchanged, such as -14 from step 10. An exception leaving the body
    // is turned into kProgressJobFailed rather than ending the program.
    EXPECT_EQ(job->Result(), GetParam().expected);
    EXPECT_EQ(job->output.load(), 0);
    EXPECT_FALSE(Saw(CUieProgressDlg::State::Completed));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ProgressDlgFailureTest,
    ::testing::Values(FailureCase{"StationDoesNotOpen", [](TestJob& j) { return Transfer(j, 40, 10, -14); },
                                  -14},
                      FailureCase{"FailsAtOnce", [](TestJob&) { return -5; }, -5},
                      FailureCase{"Throws", [](TestJob&) -> int { throw std::runtime_error("bus gone"); },
                                  kProgressJobFailed}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The worker tells the dialog when the job has ended: with no poll due
// within the test's time, a completed job still shows its completion and
// closes after the close delay, and a failed one ends the dialog.
TEST_F(ProgressDlgTest, TheJobsEndReachesTheDialogWithoutAPoll) {
    // The poll interval is twice the hung-test bound, so the guard timer below fires before any
    // poll could rescue the dialog.
    CUieProgressDlg::SetTimingForTests({testsupport::kHungTestMs * 2, 60, 300});
    const struct {
        std::function<int(TestJob&)> body;
        int expected;
    } cases[] = {{[](TestJob& j) { return Transfer(j, 5); }, 0}, {[](TestJob&) { return -5; }, -5}};
    for (const auto& c : cases) {
        // Run only appends. Without this, the Completed glances of the first case would make the
        // failing second case look completed.
        glances.clear();
        auto job = std::make_shared<TestJob>(c.body);
        CUieProgressDlg dialog(job);
        bool hung = false;
        // Ends a dialog that missed the worker's notice, so the test fails instead of blocking.
        // With the dialog as context, the timer cannot fire once that dialog is gone.
        QTimer::singleShot(testsupport::kHungTestMs, &dialog, [&] {
            hung = true;
            dialog.reject();
        });
        Run(dialog);
        EXPECT_FALSE(hung) << "the dialog waited for a poll";
        EXPECT_EQ(job->Result(), c.expected);
        EXPECT_EQ(Saw(CUieProgressDlg::State::Completed), c.expected == 0);
    }
}

TEST_F(ProgressDlgTest, CancelReachesTheJobWhichStopsAndTheDialogCloses) {
    std::atomic<bool> pressed{false};
    auto job = std::make_shared<TestJob>([&](TestJob& j) {
        // 1 of 2 shows as 50 on the bar. The callback waits for that value, so it presses Cancel
        // only once the job is running and its progress has reached the dialog.
        j.SetProgress(1, 2);
        // If the cancel flag never arrives, the body returns 0 and the Result check below fails.
        if (!WaitFor([&] { return j.IsCancelRequested(); }))
            return 0;
        return kProgressCancelled;
    });
    CUieProgressDlg dialog(job);
    dialog.SetAnimation(CUieProgressDlg::Animation::PcToDrive);
    Run(dialog, [&](CUieProgressDlg& d, const Glance& glance) {
        if (!pressed && glance.state == CUieProgressDlg::State::Running && glance.bar == 50) {
            pressed = true;
            PressCancel(d);
            // The cancelling text has to be there as soon as the click returns, without waiting
            // for another poll.
            EXPECT_EQ(d.findChild<QLabel*>("c11010")->text(), platform::resString(15439));
        }
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(job->Result(), kProgressCancelled);
    EXPECT_TRUE(job->IsFinished()) << "DoModal returned before the worker ended";
}

TEST_F(ProgressDlgTest, AWorkerThatIgnoresCancelIsGivenUpSafelyAfterTheTimeOut) {
    testsupport::MessageBoxRecorder boxes;
    std::atomic<bool> release{false};
    auto job = std::make_shared<TestJob>([&](TestJob& j) {
        WaitFor([&] { return release.load(); });
        j.output = 99; // written after the dialog gave up: into the job, never the caller's stack
        return 0;
    });
    // Watches the job without keeping it alive, so the end of the test can tell when the last
    // owner let go.
    std::weak_ptr<TestJob> watch = job;
    {
        // The inner scope destroys the dialog, and its hold on the job, while the worker is still
        // waiting.
        CUieProgressDlg dialog(job);
        bool pressed = false;
        Run(dialog, [&](CUieProgressDlg& d, const Glance& glance) {
            if (!pressed && glance.state == CUieProgressDlg::State::Running) {
                pressed = true;
                PressCancel(d);
            }
        });
    }
    EXPECT_TRUE(boxes.Boxes().empty()) << "the dialog gives up silently; the caller reports the outcome";
    // The result is already settled although the worker has not returned: giving up records the
    // cancellation itself.
    EXPECT_EQ(job->Result(), kProgressCancelled);
    EXPECT_FALSE(job->IsFinished());
    EXPECT_EQ(CUieProgressDlg::AbandonedWorkerCount(), 1);

    // The caller lets go of the job; the worker still has it.
    job.reset();
    EXPECT_FALSE(watch.expired());
    // Set before the join, which would otherwise wait until the body's own deadline ran out.
    release = true;
    CUieProgressDlg::JoinAbandonedWorkers();
    EXPECT_EQ(CUieProgressDlg::AbandonedWorkerCount(), 0);
    EXPECT_TRUE(watch.expired()) << "the job outlived its worker";
}

// Runs a job that ignores Cancel, presses Cancel at the first glance, and
// lets the given-up worker end once the dialog has returned.
std::shared_ptr<TestJob> GiveUpAJobThatIgnoresCancel(ProgressDlgTest& test, bool quiet) {
    // The body refers to this local, so the worker has to be joined before the function returns.
    // The returned job is then only asked for its outcome.
    std::atomic<bool> release{false};
    auto job = std::make_shared<TestJob>([&](TestJob&) {
        WaitFor([&] { return release.load(); });
        return 0;
    });
    CUieProgressDlg dialog(job);
    dialog.SetQuietTimeout(quiet);
    test.Run(dialog, [&](CUieProgressDlg& d, const Glance& glance) {
        // Relies on the fixture's list being empty at the start, so it suits one call per test.
        if (glance.state == CUieProgressDlg::State::Running && test.glances.size() == 1)
            ProgressDlgTest::PressCancel(d);
    });
    release = true;
    CUieProgressDlg::JoinAbandonedWorkers();
    return job;
}

TEST_F(ProgressDlgTest, TheOutcomeOfAGivenUpJobStaysCancelledWhenItsWorkerEndsLater) {
    testsupport::MessageBoxRecorder boxes;
    const auto job = GiveUpAJobThatIgnoresCancel(*this, true);
    EXPECT_TRUE(job->IsFinished());
    // The worker returned 0 after the dialog had given up; that late value must not replace the
    // cancellation.
    EXPECT_EQ(job->Result(), kProgressCancelled);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ProgressDlgTest, WithTheQuietFlagClearedGivingUpIsReportedWithTheStopIcon) {
    // Created before the dialog runs, because the box appears while DoModal is still under way.
    testsupport::MessageBoxRecorder boxes;
    const auto job = GiveUpAJobThatIgnoresCancel(*this, false);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(15498));
    EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(job->Result(), kProgressCancelled);
}

TEST_F(ProgressDlgTest, WithCancelDisabledTheJobCannotBeCancelledButTheButtonClosesOnCompletion) {
    // With a close delay of 60000 ms, a dialog that closes promptly can only have been closed by
    // the button.
    CUieProgressDlg::SetTimingForTests({10, 60000, 300});
    std::atomic<bool> tried{false};
    auto job = std::make_shared<TestJob>([&](TestJob& j) {
        j.SetProgress(1, 2);
        // Holds the job in the Running state until both ways of closing have been tried.
        WaitFor([&] { return tried.load(); });
        return 0;
    });
    CUieProgressDlg dialog(job);
    dialog.SetCancelEnabled(false);
    bool closed = false;
    Run(dialog, [&](CUieProgressDlg& d, const Glance& glance) {
        if (glance.state == CUieProgressDlg::State::Running && glance.bar == 50 && !tried) {
            // Escape and the window's close are two separate ways to dismiss a dialog; neither may
            // cancel the job while cancelling is disabled.
            QTest::keyClick(&d, Qt::Key_Escape);
            d.close();
            tried = true;
        }
        if (!closed && glance.state == CUieProgressDlg::State::Completed) {
            closed = true;
            PressCancel(d);
        }
    });
    EXPECT_TRUE(tried);
    EXPECT_TRUE(closed) << "the close delay is a minute: the button closed the dialog";
    EXPECT_FALSE(job->IsCancelRequested());
    EXPECT_EQ(job->Result(), 0);
    for (const Glance& glance : glances) {
        if (glance.state == CUieProgressDlg::State::Running) {
            EXPECT_FALSE(glance.buttonEnabled);
        }
        if (glance.state == CUieProgressDlg::State::Completed) {
            EXPECT_TRUE(glance.buttonEnabled);
        }
    }
}

// A job whose poll reports completion before its worker has returned (a
// library advancing the counters itself): the dialog waits for the worker.
class EarlyCompletionJob : public TestJob {
public:
    using TestJob::TestJob;
    // Reports 100 while the worker still runs, then falls back to the real progress, so the dialog
    // sees completion first and the worker's end later.
    int Poll() const override { return IsFinished() ? CUieProgressJob::Poll() : 100; }
};

TEST_F(ProgressDlgTest, DoModalReturnsOnlyAfterTheWorkerHasWrittenItsOutcome) {
    std::atomic<bool> ending{false};
    auto job = std::make_shared<EarlyCompletionJob>([&](TestJob& j) {
        WaitFor([&] { return ending.load(); });
        j.output = 7;
        return 0;
    });
    CUieProgressDlg dialog(job);
    Run(dialog, [&](CUieProgressDlg&, const Glance& glance) {
        // The worker is released only from Ending, the state after the close delay in which the
        // dialog waits for it. A DoModal that returned early would miss the 7 written below.
        if (glance.state == CUieProgressDlg::State::Ending)
            ending = true;
    });
    EXPECT_TRUE(Saw(CUieProgressDlg::State::Completed));
    EXPECT_TRUE(Saw(CUieProgressDlg::State::Ending));
    EXPECT_TRUE(job->IsFinished());
    EXPECT_EQ(job->Result(), 0);
    EXPECT_EQ(job->output.load(), 7);
}

// A job whose poll reports 40, then 30 until Cancel, then 10 a few times and
// then completion.
class ScriptedPollJob : public CUieProgressJob {
public:
    // The worker ends at once, so the progress the dialog shows comes from Poll alone.
    int Run() override { return 0; }
    int Poll() const override {
        ++polls;
        if (!IsCancelRequested())
            return polls == 1 ? 40 : 30;
        // The first three polls after Cancel give 10 and the fourth gives 100, which leaves the
        // lower value on show long enough for a glance.
        return ++pollsAfterCancel < 4 ? 10 : 100;
    }
    mutable int polls = 0;
    mutable int pollsAfterCancel = 0;
};

TEST_F(ProgressDlgTest, TheBarNeverMovesBackWhileRunningButFollowsTheJobAgainAfterCancel) {
    auto job = std::make_shared<ScriptedPollJob>();
    CUieProgressDlg dialog(job);
    std::vector<int> bars;
    size_t pressedAt = 0;
    Run(dialog, [&](CUieProgressDlg& d, const Glance& glance) {
        if (glance.state != CUieProgressDlg::State::Running)
            return;
        bars.push_back(glance.bar);
        // Three polls have reported 40, 30 and 30, so the bar has had two chances to fall back
        // before Cancel is pressed.
        if (pressedAt == 0 && job->polls >= 3) {
            // The size after the push, so bars[pressedAt - 1] is the last glance before Cancel and
            // later ones start at pressedAt. It is at least 1, which lets 0 mean not pressed yet.
            pressedAt = bars.size();
            PressCancel(d);
        }
    });
    ASSERT_GT(pressedAt, 0u);
    // 0 is the bar before the first poll; a 30 here would mean that it moved back.
    for (size_t i = 0; i < pressedAt; ++i)
        EXPECT_TRUE(bars[i] == 0 || bars[i] == 40) << "glance " << i << ": " << bars[i];
    EXPECT_EQ(bars[pressedAt - 1], 40);
    EXPECT_NE(std::find(bars.begin() + static_cast<long>(pressedAt), bars.end(), 10), bars.end());
}

TEST_F(ProgressDlgTest, CancelAfterCompletionClosesAtOnce) {
    // The long close delay keeps the dialog in Completed until the button is pressed.
    CUieProgressDlg::SetTimingForTests({10, 60000, 300});
    auto job = std::make_shared<TestJob>([](TestJob&) { return 0; });
    CUieProgressDlg dialog(job);
    bool pressed = false;
    Run(dialog, [&](CUieProgressDlg& d, const Glance& glance) {
        if (!pressed && glance.state == CUieProgressDlg::State::Completed) {
            pressed = true;
            PressCancel(d);
            EXPECT_EQ(d.GetState(), CUieProgressDlg::State::Ended);
        }
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(job->Result(), 0);
}

TEST_F(ProgressDlgTest, WithoutAnimationTheIconPlaceIsShownEmpty) {
    auto job = std::make_shared<TestJob>([](TestJob& j) { return Transfer(j, 10); });
    CUieProgressDlg dialog(job);
    bool iconShown = false;
    Run(dialog,
        [&](CUieProgressDlg& d, const Glance&) { iconShown = d.findChild<QLabel*>("c11428")->isVisible(); });
    // Stops the test before front() is called on an empty list.
    ASSERT_FALSE(glances.empty());
    EXPECT_FALSE(glances.front().animationVisible);
    EXPECT_TRUE(iconShown);
}

TEST_F(ProgressDlgTest, TheJobsStatusTextIsShown) {
    auto job = std::make_shared<TestJob>([](TestJob& j) {
        j.SetStatusText(QStringLiteral("Erasing the script"));
        j.SetProgress(1, 2);
        // Keeps the text on show until a glance has read it and pressed Cancel.
        WaitFor([&] { return j.IsCancelRequested(); });
        return kProgressCancelled;
    });
    CUieProgressDlg dialog(job);
    bool seen = false;
    Run(dialog, [&](CUieProgressDlg& d, const Glance& glance) {
        if (!seen && glance.status == "Erasing the script") {
            seen = true;
            PressCancel(d);
        }
    });
    EXPECT_TRUE(seen);
}

TEST_F(ProgressDlgTest, ADialogRunsItsJobOnlyOnce) {
    auto job = std::make_shared<TestJob>([](TestJob&) { return 0; });
    CUieProgressDlg dialog(job);
    Run(dialog);
    // Called directly rather than through Run: the second call must return at once, with the
    // dialog still in Ended.
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetState(), CUieProgressDlg::State::Ended);
}

} // namespace
