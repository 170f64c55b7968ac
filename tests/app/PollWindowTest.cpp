// What every window that polls drives owes a person, checked the same way for
// each window: it keeps handling events while a poll waits on a silent drive,
// a close during a poll happens when the poll ends, the program ends cleanly
// with a poll in flight, and its drive selector refills on a visit and is
// refused only by another window's exchange. One row per window says how a
// person opens it, makes it poll a silent drive, closes it and reaches its
// selector; each row is the window's own fixture. The trace window's work is
// a capture the person starts and stops rather than a poll cycle; where its
// rules differ, the tests check its own.
#include "../drive/MonitorSheetFixture.h"
#include "../drive/MultiMonitorFixture.h"
#include "../drive/TrialWindowFixture.h"
#include "../script/ScriptCommandsFixture.h"
#include "../trace/RtmWindowFixture.h"

#include "ConnectionCombo.h"
#include "DriveCommand.h"
#include "InvSelect.h"
#include "Link.h"
#include "PlotCtrl.h"
#include "PollCycle.h"
#include "RtmCapture.h"
#include "UserActions.h"
#include "View.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

namespace {

// --- The rows ----------------------------------------------------------------
//
// Each row gives:
//   kSilentStation          the station of the drive PollSilentDrive silences
//   kHasDriveSelector       whether the window lists drives in a combo
//   OpenPolling()           opens the window as a person does, polling
//   PollSilentDrive()       makes the window's poll ask a drive that is silent
//   Cycle(), View()         the window's poll cycle and view
//   PersonCloses()          the person's way to close the window
//   ExpectSilentPollShown() what the window shows after a silent poll
//   ExpectCloseStoppedTheWork(putOff)  what the close cut short, from the
//                           request log's mark taken once it was put off
// and, with a drive selector (entry 3 station 1 "Axis X" shown, entry 7
// station 2 silent, entry 9 station 7):
//   Combo(), ShownEntry(), ShownStation(), AnotherControl() (a control of
//   the window besides the combo), PolledStation(mark, station).
// A row whose work is a capture (kWorkIsACapture) gives instead of Cycle():
//   StartOnTheSilentDrive()  a start that asks the silent drive, returned
//   WaitsOnTheDrive()        whether a drive command of the window is under way
//   StartCapture(), StopCapture()  as the person does, on answering drives

// The drive monitor with its test pages; entry 3's drive falls silent.
struct DriveMonitorRow : monitortest::MonitorSheetTest {
    static constexpr int kSilentStation = 1;
    static constexpr bool kHasDriveSelector = true;
    CDriveMonitorPropSheet* sheet = nullptr;

    void OpenPolling() {
        sheet = Open();
        ASSERT_NE(sheet, nullptr);
    }
    void PollSilentDrive() { ASSERT_TRUE(simulator->SetOffline(kSilentStation, true)); }
    CUiePollCycle& Cycle() { return sheet->PollCycle(); }
    CUieView* View() { return frame->GetActiveView(); }
    void PersonCloses() { QTest::mouseClick(sheet->CloseButton(), Qt::LeftButton); }
    void ExpectSilentPollShown() { EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14421u)); }
    void ExpectCloseStoppedTheWork(std::uint64_t) {}

    QComboBox* Combo() { return sheet->ConnectionCombo(); }
    int ShownEntry() { return sheet->GetConnNo(); }
    int ShownStation() { return sheet->GetEntryStation(sheet->GetConnNo()); }
    QWidget* AnotherControl() { return sheet->CloseButton(); }
    // The active page's read went to the drive.
    bool PolledStation(std::uint64_t mark, int station) { return !PageReads(mark, 0, station).empty(); }
};

// The trial run; the person chooses entry 7, whose drive is silent.
struct TrialRunRow : trialtest::TrialWindowTest {
    static constexpr int kSilentStation = 2;
    static constexpr bool kHasDriveSelector = true;
    CTrialPage* page = nullptr;

    void OpenPolling() {
        page = Open();
        ASSERT_NE(page, nullptr);
    }
    void PollSilentDrive() {
        ASSERT_NO_FATAL_FAILURE(ChooseEntry(Combo(), QStringLiteral("No. 7")));
        ASSERT_EQ(page->ShownStation(), kSilentStation);
    }
    CUiePollCycle& Cycle() { return page->PollCycle(); }
    CUieView* View() { return frame->GetActiveView(); }
    void PersonCloses() { View()->Frame()->close(); }
    void ExpectSilentPollShown() {}
    void ExpectCloseStoppedTheWork(std::uint64_t) {}

    QComboBox* Combo() { return Control<QComboBox>(page, "c11030"); }
    int ShownEntry() { return page->ShownEntry(); }
    int ShownStation() { return page->ShownStation(); }
    QWidget* AnotherControl() { return Control<QLineEdit>(Jog(page), "c3019"); }
    bool PolledStation(std::uint64_t mark, int station) {
        for (const sim::LoggedRequest& request : simulator->RequestLogSince(mark))
            if (request.station == station)
                return true;
        return false;
    }
};

// The script window online, its connection naming the silent station.
struct ScriptWindowRow : ScriptCommandsFixture {
    static constexpr bool kHasDriveSelector = false; // its selector is the sheet's, whose tests cover it
    ScriptWindowRow() { initialStation = kSilentStation; }

    void OpenPolling() {} // the fixture opened it; it polls once online
    void PollSilentDrive() { ASSERT_TRUE(ClickPageButton(3005)); }
    CUiePollCycle& Cycle() { return *Page().findChild<CUiePollCycle*>(); }
    CUieView* View() { return view; }
    void PersonCloses() { view->Frame()->close(); }
    void ExpectSilentPollShown() {}
    void ExpectCloseStoppedTheWork(std::uint64_t) {}
};

// After `mark`, the line heard only the exchange a poll had under way with
// the silent drive: its request, and the one repeat a time-out on a drive
// that answered before earns. The mark is taken once the exchange has begun,
// which may be before its request reached the drive, so that request can
// fall after it.
void ExpectOnlyTheExchangeUnderWay(const sim::DriveSimulator& simulator, std::uint64_t mark,
                                   int silentStation) {
    const auto heard = simulator.RequestLogSince(mark);
    EXPECT_LE(heard.size(), 2u) << simulator.RequestLogText();
    for (const auto& request : heard)
        EXPECT_EQ(request.station, silentStation) << simulator.RequestLogText();
}

// The multi-drive monitor over three drives; entry 5's drive falls silent.
struct MultiMonitorRow : mmtest::MultiMonitorTest {
    static constexpr int kSilentStation = 3;
    static constexpr bool kHasDriveSelector = false; // it lists every drive
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            Start({{1, ""}, {2, ""}, {3, ""}}, {{3, 1, "X"}, {5, 3, "Z"}, {9, 2, "Y"}}, 3));
    }

    void OpenPolling() { ASSERT_NO_FATAL_FAILURE(Open()); }
    void PollSilentDrive() { ASSERT_TRUE(simulator->SetOffline(kSilentStation, true)); }
    CUiePollCycle& Cycle() { return page->Poll(); }
    CUieView* View() { return view; }
    void PersonCloses() {
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("c11035")), Qt::LeftButton);
    }
    void ExpectSilentPollShown() {}
    // The refresh stopped at its next check: after the close was put off
    // only the exchange then under way went out (its request and the one
    // repeat it may earn), not the other drives'. Which drive that is
    // depends on how far the refresh had come by the time the close was
    // handled, so it is not named.
    void ExpectCloseStoppedTheWork(std::uint64_t putOff) {
        const auto heard = simulator->RequestLogSince(putOff);
        EXPECT_LE(heard.size(), 2u) << simulator->RequestLogText();
        for (const auto& request : heard)
            EXPECT_EQ(request.station, heard.front().station) << simulator->RequestLogText();
    }
};

// The trace window, its slots on entry 3; entry 7's drive is silent. Its work
// is a capture: the start and the stop ask the drives through drive commands
// from inside the click, and the library's own thread reads the samples.
struct TraceWindowRow : RtmWindowTest {
    static constexpr int kSilentStation = 2;
    static constexpr int kCaptureStation = 1;
    static constexpr bool kHasDriveSelector = true;
    static constexpr bool kWorkIsACapture = true;
    CRtmView* view = nullptr;
    // The boxes of the start on the silent drive.
    std::optional<testsupport::MessageBoxRecorder> startBoxes;

    void BeforeStart() override { ASSERT_NO_FATAL_FAILURE(StartThreeAxes(simulator, 3)); }
    void TearDown() override {
        startBoxes.reset();
        RtmWindowTest::TearDown();
    }

    void OpenPolling() {
        view = OpenTraceWindow();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(Start()->isEnabled());
    }
    void PollSilentDrive() {
        ASSERT_NO_FATAL_FAILURE(ChooseEntry(Combo(), QStringLiteral("No. 7")));
        ASSERT_EQ(ShownStation(), kSilentStation);
    }
    // The click does not return before the start has asked the drive, so it
    // is posted, and this waits until it has returned.
    void StartOnTheSilentDrive() {
        ASSERT_NO_FATAL_FAILURE(PollSilentDrive());
        startBoxes.emplace();
        bool returned = false;
        QTimer::singleShot(0, Start(), [this, &returned] {
            QTest::mouseClick(Start(), Qt::LeftButton);
            returned = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&returned] { return returned; }, testsupport::kHungTestMs));
    }
    static bool WaitsOnTheDrive() { return IsDriveCommandRunning(); }
    void StartCapture() {
        testsupport::MessageBoxRecorder boxes;
        QTest::mouseClick(Start(), Qt::LeftButton);
        ASSERT_EQ(Session().state, kTraceRunning);
        // The library's thread has samples from the drive.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return view->Plot().GetSampleCount() > 0; }, testsupport::kHungTestMs));
        ASSERT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text.toStdString();
    }
    void StopCapture() {
        QTest::mouseClick(Start(), Qt::LeftButton);
        ASSERT_EQ(Session().state, kTraceIdle);
        EXPECT_FALSE(view->Capture().DrivesOpen());
    }
    CUieView* View() { return view; }
    void PersonCloses() { view->Frame()->close(); }
    // The start gave up on the drive with the entry named, and nothing runs.
    void ExpectSilentPollShown() {
        ASSERT_TRUE(startBoxes.has_value());
        ASSERT_FALSE(startBoxes->Boxes().empty());
        QString gaveUp = platform::resString(14196u);
        gaveUp.replace(QStringLiteral("%d"), QStringLiteral("7"));
        EXPECT_EQ(startBoxes->Boxes().back().text, gaveUp);
        EXPECT_EQ(Session().state, kTraceIdle);
        EXPECT_FALSE(view->Capture().DrivesOpen());
        EXPECT_TRUE(Start()->isEnabled());
    }

    QComboBox* Combo() { return Control<QComboBox>(view->Form(), "c11030"); }
    // The session of the trace window's document.
    STraceSession& Session() const { return view->Document().Session(); }
    int ShownEntry() const { return Session().config.ConnectionNo[0]; }
    int ShownStation() const { return CInvSelect().StationOfEntry(ShownEntry()); }
    QWidget* AnotherControl() { return Control<QPushButton>(view->Form(), "c13092"); }
    bool PolledStation(std::uint64_t mark, int station) {
        for (const sim::LoggedRequest& request : simulator->RequestLogSince(mark))
            if (request.station == station)
                return true;
        return false;
    }
    static QByteArray ListFile() {
        QFile file(QString::fromStdString(CConnectedSetData().getPath() + "Tandel.CST"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QPushButton* Start() { return Control<QPushButton>(view->Form(), "c13088"); }
};

// A row whose work is a capture the person starts and stops.
template <class Row>
concept CaptureRow = requires {
    requires Row::kWorkIsACapture;
};

// An exit that hangs cannot fail its test: the GUI thread never comes back.
// This ends the test program with the failure once the bound has passed.
class ExitWithinTheBound {
public:
    ExitWithinTheBound()
        : m_watch([this] {
              std::unique_lock lock(m_mutex);
              if (!m_returned.wait_for(lock, testsupport::kHungTest, [this] { return m_done; })) {
                  std::fprintf(stderr, "The exit did not return within %d ms with a poll in flight.\n",
                               testsupport::kHungTestMs);
                  std::abort();
              }
          }) {}
    ~ExitWithinTheBound() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_returned.notify_all();
        m_watch.join();
    }
    ExitWithinTheBound(const ExitWithinTheBound&) = delete;
    ExitWithinTheBound& operator=(const ExitWithinTheBound&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_returned;
    bool m_done = false;
    std::thread m_watch;
};

// --- The suite ---------------------------------------------------------------

template <class Row> class PollWindow : public Row {
protected:
    // Makes the window poll a silent drive and waits until a poll waits on it.
    void PollSilentDriveAndWait() {
        ASSERT_NO_FATAL_FAILURE(this->PollSilentDrive());
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return this->Cycle().IsBusy() && drivecall::StationBusyCount(Row::kSilentStation) > 0; },
            testsupport::kHungTestMs));
    }
    // Waits for `count` more polls to be applied.
    bool WaitApplied(int count) {
        QSignalSpy applied(&this->Cycle(), &CUiePollCycle::PollApplied);
        return QTest::qWaitFor([&] { return applied.count() >= count; }, testsupport::kHungTestMs);
    }
};

using Windows =
    ::testing::Types<DriveMonitorRow, TrialRunRow, ScriptWindowRow, MultiMonitorRow, TraceWindowRow>;

class WindowNames {
public:
    template <class Row> static std::string GetName(int) {
        if constexpr (std::is_same_v<Row, DriveMonitorRow>)
            return "DriveMonitor";
        else if constexpr (std::is_same_v<Row, TrialRunRow>)
            return "TrialRun";
        else if constexpr (std::is_same_v<Row, ScriptWindowRow>)
            return "ScriptWindow";
        else if constexpr (std::is_same_v<Row, MultiMonitorRow>)
            return "MultiMonitor";
        else
            return "TraceWindow";
    }
};

TYPED_TEST_SUITE(PollWindow, Windows, WindowNames);

TYPED_TEST(PollWindow, KeepsHandlingEventsWhileAPollWaitsOnASilentDrive) {
    ASSERT_NO_FATAL_FAILURE(this->OpenPolling());
    // A 10 ms timer of our own counts its ticks while the window waits out
    // the time-out: a GUI thread that waited on the drive has none.
    int ticksWhileWaiting = 0;
    QTimer ticker;
    if constexpr (CaptureRow<TypeParam>) {
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (TypeParam::WaitsOnTheDrive())
                ++ticksWhileWaiting;
        });
        ticker.start(10);
        ASSERT_NO_FATAL_FAILURE(this->StartOnTheSilentDrive());
    } else {
        ASSERT_NO_FATAL_FAILURE(this->PollSilentDriveAndWait());
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (this->Cycle().IsBusy())
                ++ticksWhileWaiting;
        });
        ticker.start(10);
        ASSERT_TRUE(this->WaitApplied(1));
    }
    ticker.stop();
    EXPECT_GE(ticksWhileWaiting, 2) << "the window waited for the drive";
    this->ExpectSilentPollShown();
}

TYPED_TEST(PollWindow, AClosePutOffByARunningPollHappensWhenThePollEnds) {
    if constexpr (CaptureRow<TypeParam>) {
        GTEST_SKIP() << "a close during a capture is refused, not put off";
    } else {
        ASSERT_NO_FATAL_FAILURE(this->OpenPolling());
        ASSERT_NO_FATAL_FAILURE(this->PollSilentDriveAndWait());
        QPointer<QWidget> window = this->View()->Frame();
        QPointer<CUieDocument> document = this->View()->GetDocument();
        this->PersonCloses();
        testsupport::LetPostedWorkRun();
        // The poll is under way: the window stays, waiting, until its end arrives.
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(this->Cycle().IsClosePending());
        const std::uint64_t putOff = this->simulator->LastRequest();
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        window->close(); // a second refusal adds no second wait cursor
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, testsupport::kHungTestMs));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(document) << "the window went but its document stayed";
        this->ExpectCloseStoppedTheWork(putOff);
    }
}

TYPED_TEST(PollWindow, ACloseDuringACaptureIsRefusedAndTheWindowClosesOnceTheUserStops) {
    if constexpr (!CaptureRow<TypeParam>) {
        GTEST_SKIP() << "the window's work is a poll, whose close is put off";
    } else {
        ASSERT_NO_FATAL_FAILURE(this->OpenPolling());
        ASSERT_NO_FATAL_FAILURE(this->StartCapture());
        QPointer<QWidget> window = this->View()->Frame();
        QPointer<CUieDocument> document = this->View()->GetDocument();
        {
            testsupport::MessageBoxRecorder boxes;
            this->PersonCloses();
            testsupport::LetPostedWorkRun();
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14136u));
        }
        // Nothing is put off: the window and its capture go on as they were.
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        ASSERT_TRUE(document);
        EXPECT_EQ(this->Session().state, kTraceRunning);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        const int shown = this->view->Plot().GetSampleCount();
        ASSERT_TRUE(QTest::qWaitFor([&] { return this->view->Plot().GetSampleCount() > shown; },
                                    testsupport::kHungTestMs))
            << "the capture stopped showing samples";

        ASSERT_NO_FATAL_FAILURE(this->StopCapture());
        testsupport::MessageBoxRecorder boxes;
        boxes.QueueAnswer(QMessageBox::No); // the capture is not saved
        this->PersonCloses();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, testsupport::kHungTestMs));
        EXPECT_FALSE(document) << "the window went but its document stayed";
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text, platform::resString(14136u));
    }
}

TYPED_TEST(PollWindow, TheProgramEndsCleanlyWhileAPollWaitsOnASilentDrive) {
    if constexpr (CaptureRow<TypeParam>) {
        GTEST_SKIP() << "the window's work is a capture on answering drives";
    } else {
        ASSERT_NO_FATAL_FAILURE(this->OpenPolling());
        ASSERT_NO_FATAL_FAILURE(this->PollSilentDriveAndWait());
        QPointer<QWidget> window = this->View()->Frame();
        const std::uint64_t mark = this->simulator->LastRequest();
        // The exit destroys the window with its poll in flight: it stops the poll
        // at its next check and joins its worker, and it returns.
        {
            ExitWithinTheBound watch;
            theApp.ExitInstance();
        }
        EXPECT_FALSE(window);
        EXPECT_EQ(theApp.GetMainWnd(), nullptr);
        EXPECT_EQ(drivecall::StationBusyCount(TypeParam::kSilentStation), 0)
            << "an exchange outlived the program";
        // Only the exchange under way went on, not the rest of the poll.
        ExpectOnlyTheExchangeUnderWay(*this->simulator, mark, TypeParam::kSilentStation);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TYPED_TEST(PollWindow, TheProgramEndsCleanlyWhileACaptureRuns) {
    if constexpr (!CaptureRow<TypeParam>) {
        GTEST_SKIP() << "the window's work is a poll";
    } else {
        ASSERT_NO_FATAL_FAILURE(this->OpenPolling());
        ASSERT_NO_FATAL_FAILURE(this->StartCapture());
        QPointer<QWidget> window = this->View()->Frame();
        QPointer<CUieView> view = this->View();
        // The exit destroys the window with its capture running, without
        // asking: the capture ends, the library's thread is joined, and it
        // returns.
        {
            testsupport::MessageBoxRecorder boxes;
            ExitWithinTheBound watch;
            theApp.ExitInstance();
            EXPECT_TRUE(boxes.Boxes().empty());
        }
        EXPECT_FALSE(window);
        EXPECT_EQ(theApp.GetMainWnd(), nullptr);
        EXPECT_FALSE(view) << "the trace window, and its capture, outlived the program";
        EXPECT_EQ(drivecall::StationBusyCount(TypeParam::kCaptureStation), 0)
            << "an exchange outlived the program";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TYPED_TEST(PollWindow, AnotherWindowsTransferRefusesTheSwitchButTheWindowsOwnPollDoesNot) {
    if constexpr (!TypeParam::kHasDriveSelector) {
        GTEST_SKIP() << "the window has no drive selector";
    } else {
        ASSERT_NO_FATAL_FAILURE(this->OpenPolling());
        QComboBox* combo = this->Combo();
        ASSERT_EQ(combo->count(), 3);
        EXPECT_TRUE(combo->currentText().startsWith(QStringLiteral("No. 3[  1] Axis X")));
        testsupport::MessageBoxRecorder boxes;
        // Another window transfers a set to the shown drive.
        drivecall::BeginStationWork(1);
        this->ChooseEntry(combo, QStringLiteral("No. 9"));
        drivecall::EndStationWork(1);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10807u));
        EXPECT_TRUE(combo->currentText().startsWith(QStringLiteral("No. 3")));
        EXPECT_EQ(this->ShownEntry(), 3);
        EXPECT_EQ(this->ShownStation(), 1);
        EXPECT_EQ(this->StoredEntryNo(), 3);

        if constexpr (CaptureRow<TypeParam>) {
            // Without another window's exchange the choice goes through, and
            // the next capture asks the new entry's drive.
            this->ChooseEntry(combo, QStringLiteral("No. 9"));
            EXPECT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(this->ShownEntry(), 9);
            EXPECT_EQ(this->ShownStation(), 7);
            EXPECT_EQ(this->StoredEntryNo(), 9);
            const std::uint64_t mark = this->simulator->LastRequest();
            ASSERT_NO_FATAL_FAILURE(this->StartCapture());
            EXPECT_TRUE(this->PolledStation(mark, 7));
            EXPECT_FALSE(this->PolledStation(mark, 1));
            ASSERT_NO_FATAL_FAILURE(this->StopCapture());
            this->view->Document().SetUnsaved(false); // the capture is not the test's to save
        } else {
            // The window's own poll waits on a silent drive: leaving it is no refusal.
            ASSERT_NO_FATAL_FAILURE(this->PollSilentDriveAndWait());
            this->ChooseEntry(combo, QStringLiteral("No. 9"));
            EXPECT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(this->ShownEntry(), 9);
            EXPECT_EQ(this->ShownStation(), 7);
            EXPECT_EQ(this->StoredEntryNo(), 9);
            // The next poll reads the new entry's drive.
            const std::uint64_t mark = this->simulator->LastRequest();
            ASSERT_TRUE(this->WaitApplied(2));
            EXPECT_TRUE(this->PolledStation(mark, 7));
        }
    }
}

TYPED_TEST(PollWindow, FocusOnTheComboRefillsItAndStoresTheShownEntry) {
    if constexpr (!TypeParam::kHasDriveSelector) {
        GTEST_SKIP() << "the window has no drive selector";
    } else {
        ASSERT_NO_FATAL_FAILURE(this->OpenPolling());
        QComboBox* combo = this->Combo();
        ASSERT_EQ(combo->count(), 3);
        // Another window adds entry 12 and makes entry 9 current.
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable(
            {{3, 1, "Axis X"}, {7, 2, "Axis Y"}, {9, 7, "Axis Z"}, {12, 7, "Axis W"}}, 9));
        QByteArray listBefore;
        if constexpr (CaptureRow<TypeParam>)
            listBefore = TypeParam::ListFile();
        QWidget* other = this->AnotherControl();
        other->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), other);
        combo->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), combo);
        EXPECT_EQ(combo->count(), 4);
        if constexpr (CaptureRow<TypeParam>) {
            // The selector follows the trace's own entry: the visit shows it
            // and writes nothing.
            EXPECT_TRUE(combo->currentText().startsWith(QStringLiteral("No. 3")));
            EXPECT_EQ(this->ShownEntry(), 3);
            EXPECT_EQ(this->ShownStation(), 1);
            EXPECT_EQ(this->StoredEntryNo(), 9);
            EXPECT_TRUE(TypeParam::ListFile() == listBefore) << "the visit wrote the list file";
        } else {
            EXPECT_TRUE(combo->currentText().startsWith(QStringLiteral("No. 9")));
            EXPECT_EQ(this->ShownEntry(), 9);
            EXPECT_EQ(this->ShownStation(), 7);
            EXPECT_EQ(this->StoredEntryNo(), 9);
        }
    }
}

} // namespace
