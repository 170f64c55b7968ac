// The positioning, homing, other-functions and easy-tuning tabs and the
// tuning parameter dialog, in a real trial window against a simulated drive
// on a pseudo-terminal.
#include "Beep.h"
#include "ConnectionsFixture.h"
#include "FormsLabel.h"
#include "FormsToggleButton.h"
#include "MbpollRun.h"
#include "OnModal.h"
#include "PollCycle.h"
#include "SimulatedParams.h"
#include "TrialChildPage.h"
#include "TrialEasyTuneParaSetDlg.h"
#include "TrialPage.h"
#include "UpDownControl.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;
using testsupport::TypeInto;

namespace {

using Command = std::pair<int, int>;

// Works the mode tabs of a real trial window by mouse and keyboard while its poll runs in the
// background, and checks the commands, the message boxes and the state of the controls. SetUp
// starts the drive, points the program at its port and waits for a first poll. A test then shows
// its tab, takes a log mark, clicks, and reads the trial commands since that mark. What follows
// from the drive's state, such as a start button coming up again, arrives with a later poll and
// has to be waited for.
struct TrialModePagesTest : ::testing::Test {
    void SetUp() override {
        sim::SimulatorOptions options;
        options.stations = {{1, ""}};
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(&error)) << error;
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{4, 1, "Axis X"}}, 4));
        CConnectedSetData().setnState();
        // The simulator must be running by now, as its port is what the program is pointed at.
        ASSERT_NO_FATAL_FAILURE(UseSimulatorPort(*simulator));
        page = std::make_unique<CTrialPage>();
        page->show();
        // After this the page has applied one answer from the drive, so tests do not begin on
        // empty fields.
        ASSERT_TRUE(WaitPolls(1));
    }
    void TearDown() override {
        // The page goes first because its poll uses the port; then the port is closed, and last
        // the drive at its other end goes.
        page.reset();
        drivecall::ClosePort();
        simulator.reset();
    }
    bool WaitPolls(int count) {
        // A new spy counts from zero, so polls applied before the call do not help to reach
        // `count`.
        QSignalSpy spy(&page->PollCycle(), &CUiePollCycle::PollApplied);
        while (spy.count() < count)
            if (!spy.wait(testsupport::kHungTestMs))
                return false;
        return true;
    }
    // Clicks the tab as a person does, then waits for that tab's poll.
    void ShowTab(int tab) {
        auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("c2996"));
        // Clicks the middle of the tab's own rectangle, so the switch runs through the same
        // handling as a user's click.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
        ASSERT_EQ(page->CurrentTab(), tab);
        // Two polls, because the first one to be applied may have been started for the tab shown
        // before.
        ASSERT_TRUE(WaitPolls(2));
    }
    // Searches within the one tab's page, since control numbers repeat: c3005 exists on the
    // positioning tab and on the tuning tab. A missing control is reported and returned as null.
    template <class T = QWidget> T* Control(int tab, int id) {
        auto* control = page->ModePage(tab)->findChild<T*>(QStringLiteral("c%1").arg(id));
        EXPECT_TRUE(control) << id;
        return control;
    }
    CUieFormsToggleButton* Toggle(int tab, int id) { return Control<CUieFormsToggleButton>(tab, id); }
    void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void ServoOn() {
        // The servo button belongs to the window itself and not to a tab, so this works whichever
        // tab is shown.
        Click(page->findChild<QWidget*>(QStringLiteral("c3035")));
        ASSERT_TRUE(page->IsServoOn());
    }
    std::vector<Command> TrialCommandsSince(std::uint64_t mark) const {
        std::vector<Command> out;
        // The poll's reads carry no trial code and drop out here, so a background poll does not
        // disturb the expected list.
        for (const sim::LoggedRequest& entry : simulator->RequestLogSince(mark))
            if (entry.trialCode >= 0)
                out.emplace_back(entry.trialCode, entry.trialValue);
        return out;
    }
    // Runs the event loop until `done`.
    template <class Done> bool WaitFor(Done done) { return QTest::qWaitFor(done, testsupport::kHungTestMs); }
    QString Text(const std::vector<platform::MessageBoxRequest>& boxes, std::size_t i) const {
        // A box that did not appear gives a text that fails the comparison, instead of an access
        // past the end.
        return i < boxes.size() ? boxes[i].text : QStringLiteral("<no box>");
    }

    testsupport::EnglishPack pack;
    testsupport::TempProgramFolder folder{true};
    std::unique_ptr<sim::DriveSimulator> simulator;
    std::unique_ptr<CTrialPage> page;
};

constexpr int kPositioning = CTrialPage::kPositioning;
constexpr int kHoming = CTrialPage::kHoming;
constexpr int kTuning = CTrialPage::kEasyTuning;
constexpr int kOther = CTrialPage::kOther;

TEST_F(TrialModePagesTest, PositioningSendsThePointAsPackedDecimal) {
    ASSERT_NO_FATAL_FAILURE(ShowTab(kPositioning));
    EXPECT_EQ(Control<QLineEdit>(kPositioning, 3098)->text(), "2");
    MessageBoxRecorder boxes;
    auto* points = Control<QComboBox>(kPositioning, 11030);
    // Each decimal digit takes four bits: point 12 goes out as 0x12, which is 18, and point 5 as
    // 0x05.
    for (const auto& [point, code] : {std::pair{12, 0x12}, std::pair{5, 0x05}}) {
        // List rows count from 0, so point 12 is row 11.
        points->setCurrentIndex(point - 1);
        const auto mark = simulator->LastRequest();
        Click(Toggle(kPositioning, 3005));
        EXPECT_EQ(TrialCommandsSince(mark), (std::vector<Command>{{56, code}}));
    }
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(Text(boxes.Boxes(), 1), platform::resString(65016u));
    // Box 2 below is the third one; two successful clicks have already shown theirs.
    simulator->RefuseTrialCode(1, 56, 0x0003);
    Click(Toggle(kPositioning, 3005));
    EXPECT_EQ(Text(boxes.Boxes(), 2), platform::resString(65015u));
}

TEST_F(TrialModePagesTest, PositioningStartFailsWithoutServoAndStopFailureReadsInTheUsersLanguage) {
    ASSERT_NO_FATAL_FAILURE(ShowTab(kPositioning));
    MessageBoxRecorder boxes;
    auto* start = Toggle(kPositioning, 3020);
    Click(start); // the servo is off: the drive refuses
    EXPECT_EQ(Text(boxes.Boxes(), 0), platform::resString(65017u));
    // A refused start must leave the button up and unlocked, or the user could not try again.
    EXPECT_FALSE(start->Value());
    EXPECT_FALSE(start->Locked());
    // The stop is trial code 7; refusing it brings up the message whose wording is compared in
    // both languages.
    simulator->RefuseTrialCode(1, 7, 0x0003);
    const struct {
        bool chinese;
        const char* text;
    } languages[] = {{false, "The positioning run could not be stopped. Please try again!"},
                     {true, "定位运行结束失败，请重试！"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.text);
        // The pack changes while the page is open, so the text has to be looked up at the time of
        // the failure.
        testsupport::LanguagePackScope pack(language.chinese);
        // Boxes add up over the test, the refused start's included, so each pass looks for one
        // more.
        const std::size_t before = boxes.Boxes().size();
        Click(Toggle(kPositioning, 3004));
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        EXPECT_EQ(boxes.Boxes().back().text, QString::fromUtf8(language.text));
    }
}

TEST_F(TrialModePagesTest, PositioningRepeatsAfterTheDwellOnceTheRunEnds) {
    ASSERT_NO_FATAL_FAILURE(ServoOn());
    ASSERT_NO_FATAL_FAILURE(ShowTab(kPositioning));
    MessageBoxRecorder boxes;
    auto* autoButton = Control<QPushButton>(kPositioning, 3097);
    EXPECT_EQ(autoButton->text(), "Auto Start");
    Click(autoButton);
    EXPECT_EQ(autoButton->text(), "Auto Stop");
    // Typing alone does not correct the negative dwell; that happens on a later tick, so the
    // corrected text is checked after the wait.
    TypeInto(*Control<QLineEdit>(kPositioning, 3098), QStringLiteral("-5"));
    const auto mark = simulator->LastRequest();
    auto* start = Toggle(kPositioning, 3020);
    Click(start);
    ASSERT_TRUE(boxes.Boxes().empty()) << Text(boxes.Boxes(), 0).toStdString();
    EXPECT_TRUE(start->Value());
    EXPECT_TRUE(start->Locked());
    // The dwell is clamped to 0 on a tick; the point starts again.
    ASSERT_TRUE(WaitFor([&] { return TrialCommandsSince(mark).size() >= 2; }));
    EXPECT_EQ(Control<QLineEdit>(kPositioning, 3098)->text(), "0");
    // More than two may have gone out by now. Whatever their number, each must be the same start
    // command.
    for (const Command& command : TrialCommandsSince(mark))
        EXPECT_EQ(command, (Command{21, 1}));
    // Auto repeat off: the next tick outside mode 8 releases the start button.
    Click(autoButton);
    EXPECT_TRUE(WaitFor([&] { return !start->Value(); }));
    EXPECT_FALSE(start->Locked());
    // The poll has replaced the placeholders of these two fields.
    EXPECT_NE(Control<QLineEdit>(kPositioning, 11026)->text(), "");
    EXPECT_NE(Control<QLineEdit>(kPositioning, 11025)->text(), "--");
}

TEST_F(TrialModePagesTest, HomingStartsAndIsReleasedOnceTheModeIsNotNine) {
    ASSERT_NO_FATAL_FAILURE(ShowTab(kHoming));
    MessageBoxRecorder boxes;
    auto* start = Toggle(kHoming, 3015);
    // The servo is still off, so the drive refuses and the button comes up again.
    Click(start);
    EXPECT_EQ(Text(boxes.Boxes(), 0), platform::resString(65018u));
    EXPECT_FALSE(start->Value());
    ASSERT_NO_FATAL_FAILURE(ServoOn());
    // Taken after the servo is on, so that switching it on does not appear among the homing
    // commands.
    const auto mark = simulator->LastRequest();
    Click(start);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(TrialCommandsSince(mark), (std::vector<Command>{{19, 1}}));
    EXPECT_TRUE(start->Locked());
    // The stop ends the run; a later tick would release the button too.
    Click(Toggle(kHoming, 3016));
    EXPECT_FALSE(start->Value());
    EXPECT_FALSE(start->Locked());
    // Started again, this time without a stop, so that the release has to come from the poll.
    Click(start);
    ASSERT_TRUE(start->Value());
    EXPECT_TRUE(WaitFor([&] { return !start->Value(); })); // homing finishes, the mode leaves 9
    EXPECT_FALSE(start->Locked());
}

TEST_F(TrialModePagesTest, HomingCommandsShowTheirMessages) {
    ASSERT_NO_FATAL_FAILURE(ShowTab(kHoming));
    MessageBoxRecorder boxes;
    Click(Toggle(kHoming, 3006));
    // The same button is clicked with and without the refusal: box 0 reports success and box 1 the
    // failure.
    simulator->RefuseTrialCode(1, 50, 0x0003);
    Click(Toggle(kHoming, 3006));
    Click(Toggle(kHoming, 3017));
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(Text(boxes.Boxes(), 0), platform::resString(65023u));
    EXPECT_EQ(Text(boxes.Boxes(), 1), platform::resString(65022u));
    EXPECT_EQ(Text(boxes.Boxes(), 2), platform::resString(65021u));
}

TEST_F(TrialModePagesTest, OtherFunctionsValueEditClampsStepsAndWritesP115) {
    // Set before the tab is shown, since showing it reads the value anew.
    testsupport::SetSimulatedParam(*simulator, 1, 1, 15, 7);
    ASSERT_NO_FATAL_FAILURE(ShowTab(kOther));
    auto* edit = Control<QLineEdit>(kOther, 3037);
    EXPECT_EQ(edit->text(), "7"); // re-read on tab activation
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The entry is held to 1 to 40, both included: 0 becomes 1, 41 becomes 40, and 25 stays.
    for (const Case& c : {Case{"0", "1"}, Case{"41", "40"}, Case{"25", "25"}}) {
        TypeInto(*edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), c.shown) << c.typed;
    }
    TypeInto(*edit, QString());
    // An empty edit is left alone, so that a user can clear it before typing.
    EXPECT_EQ(edit->text(), "");
    auto* steps = Control<platform::UpDownControl>(kOther, 11059);
    TypeInto(*edit, QStringLiteral("40"));
    // The step buttons keep to the same range, so 40 stays 40 here and 1 stays 1 further down.
    steps->stepUp();
    EXPECT_EQ(edit->text(), "40");
    TypeInto(*edit, QStringLiteral("1"));
    steps->stepDown();
    EXPECT_EQ(edit->text(), "1");
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "2");

    MessageBoxRecorder boxes;
    Click(Toggle(kOther, 3019));
    EXPECT_EQ(Text(boxes.Boxes(), 0), platform::resString(65035u));
    // Stops the page's requests before the other program talks to the drive over the same line.
    page->PollCycle().Stop();
    const linktest::MbpollRun run = linktest::Mbpoll(
        simulator->PortPath(), "-a 1 -t 4:int -B -c 1 -r " + std::to_string(0x4000 + 2 * 15), "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The key step above left 2 in the edit, and that is what the drive must hold. P1.15 lies at
    // 0x4000 + 30.
    EXPECT_EQ(run.values.at(0x4000 + 2 * 15), "2");
}

// Write takes only a text that is a whole number: any other beeps, stays in
// the edit and sends nothing; the number after them is written.
TEST_F(TrialModePagesTest, OtherFunctionsWriteSendsOnlyANumber) {
    testsupport::SetSimulatedParam(*simulator, 1, 1, 15, 7);
    ASSERT_NO_FATAL_FAILURE(ShowTab(kOther));
    auto* edit = Control<QLineEdit>(kOther, 3037);
    MessageBoxRecorder boxes;
    for (const char* typed : {"1x5", "abc", "-", "", "7x", "0x1G", " 25 "}) {
        SCOPED_TRACE(typed);
        // The one text that counts as a number comes last, so until then no box may appear and
        // P1.15 must keep its 7.
        const bool number = std::string(typed) == " 25 ";
        TypeInto(*edit, QString::fromLatin1(typed));
        const QString shown = edit->text(); // "0" of "0x1G" was held to the range as typed
        const std::uint64_t beeps = platform::beepCount();
        Click(Toggle(kOther, 3019));
        if (!number) {
            EXPECT_EQ(platform::beepCount() - beeps, 1u); // the written message sounds its own
        }
        EXPECT_EQ(edit->text(), shown);
        EXPECT_EQ(boxes.Boxes().size(), number ? 1u : 0u);
        EXPECT_EQ(testsupport::SimulatedParam(*simulator, 1, 1, 15), number ? 25 : 7);
    }
}

TEST_F(TrialModePagesTest, OtherFunctionsCommandsAndDerivedValues) {
    // Pinned before the tab is shown, so that its first poll brings them and the derived texts
    // stay fixed.
    ASSERT_TRUE(simulator->PinMonitorSlot(1, 23, 200000));
    ASSERT_TRUE(simulator->PinMonitorSlot(1, 24, 8192));
    ASSERT_NO_FATAL_FAILURE(ShowTab(kOther));
    EXPECT_EQ(Control<QLabel>(kOther, 11028)->text(), "74.14");
    EXPECT_EQ(Control<QLabel>(kOther, 11029)->text(), "10.68");
    MessageBoxRecorder boxes;
    const auto mark = simulator->LastRequest();
    Click(Toggle(kOther, 3018));
    Click(Toggle(kOther, 3024));
    // This button triggers a single action, so it does not stay down after the click.
    EXPECT_FALSE(Toggle(kOther, 3024)->Value());
    simulator->RefuseTrialCode(1, 36, 0x0003);
    Click(Toggle(kOther, 3024));
    // The refused command is in the list as well, because the refusal is the drive's answer to a
    // request that arrived.
    EXPECT_EQ(TrialCommandsSince(mark), (std::vector<Command>{{23, 1}, {36, 1}, {36, 1}}));
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(Text(boxes.Boxes(), 0), platform::resString(65033u));
    EXPECT_EQ(Text(boxes.Boxes(), 1), platform::resString(65037u));
    EXPECT_EQ(Text(boxes.Boxes(), 2), platform::resString(65036u));
}

TEST_F(TrialModePagesTest, TuningStartSendsItsPairApartAndEndsByTheStatusOfItsMode) {
    ASSERT_NO_FATAL_FAILURE(ServoOn());
    ASSERT_NO_FATAL_FAILURE(ShowTab(kTuning));
    MessageBoxRecorder boxes;
    auto* start = Toggle(kTuning, 3022);
    auto* radio0 = Control<QRadioButton>(kTuning, 2631);
    auto* params = Control<QPushButton>(kTuning, 3005);

    // Mode 0: ends silently once bit 6 of byte 3 is clear.
    Click(radio0);
    const auto mark = simulator->LastRequest();
    Click(start);
    // The second command of the pair follows after a pause, so it may not be in the log yet when
    // the click returns.
    ASSERT_TRUE(WaitFor([&] { return TrialCommandsSince(mark).size() >= 2; }));
    EXPECT_TRUE(start->Locked());
    std::vector<sim::LoggedRequest> sent;
    // Takes the full log entries rather than the pairs, because the gap between the two commands
    // is measured below.
    for (const sim::LoggedRequest& entry : simulator->RequestLogSince(mark))
        if (entry.trialCode == 51)
            sent.push_back(entry);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].trialValue, 1);
    EXPECT_EQ(sent[1].trialValue, 2);
    // The reply time is optional, so it is checked before it is read.
    ASSERT_TRUE(sent[0].replied);
    // The gap counts from the first command's reply to the second's arrival, and must be 10 ms or
    // more.
    EXPECT_GE(sent[1].arrival - *sent[0].replied, std::chrono::milliseconds(10));
    // The end can only be seen on a run that the page regards as running, so this comes before the
    // status is changed.
    ASSERT_TRUE(WaitFor([&] { return page->ModePage(kTuning)->IsTuningRunning(); }));
    // While a tuning runs, its mode and its parameters cannot be changed.
    EXPECT_FALSE(radio0->isEnabled());
    EXPECT_FALSE(params->isEnabled());
    std::vector<std::uint8_t> status(34, 0); // byte 3 bit 6 clear
    ASSERT_TRUE(simulator->SetTuningStatus(1, status));
    EXPECT_TRUE(WaitFor([&] { return !start->Value(); }));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(page->ModePage(kTuning)->IsTuningRunning());
    EXPECT_TRUE(radio0->isEnabled());
    EXPECT_TRUE(params->isEnabled());
    Click(Toggle(kTuning, 3023)); // the drive's own run ends too

    // Mode 1: the first end flag picks the message.
    Click(Control<QRadioButton>(kTuning, 2632));
    // Bit 6 of byte 3 is set, which by mode 0's rule means still running, so the end seen here
    // must come from byte 2.
    status[3] = 0x40;
    // Sets two flags, bit 7 and bit 0, where one message is expected.
    status[2] = 0x81;
    const auto mark1 = simulator->LastRequest();
    Click(start);
    ASSERT_TRUE(WaitFor([&] { return TrialCommandsSince(mark1).size() >= 2; }));
    // The second value goes with the mode: 2 for mode 0 above, 3 for mode 1 here.
    EXPECT_EQ(TrialCommandsSince(mark1), (std::vector<Command>{{51, 1}, {51, 3}}));
    ASSERT_TRUE(simulator->SetTuningStatus(1, status));
    EXPECT_TRUE(WaitFor([&] { return !start->Value(); }));
    // Box 0, because the mode 0 run ended without a message.
    EXPECT_EQ(Text(boxes.Boxes(), 0), platform::resString(65024u));
}

// While the tuning page runs a tuning the drive's control mode 8 reads as
// tuning (15311) in the window's mode label, and as itself once it stopped.
TEST_F(TrialModePagesTest, TheWindowShowsModeEightAsTuningWhileTheTuningPageRuns) {
    ASSERT_NO_FATAL_FAILURE(ServoOn());
    ASSERT_NO_FATAL_FAILURE(ShowTab(kTuning));
    auto* modeLabel = page->findChild<CUieFormsLabel*>(QStringLiteral("c3000"));
    ASSERT_NE(modeLabel, nullptr);
    // The caption before the run, which must return at the end.
    EXPECT_EQ(modeLabel->Caption(), platform::resString(15300u));
    auto* start = Toggle(kTuning, 3022);
    Click(start); // mode 1: the drive tunes in control mode 8
    ASSERT_TRUE(WaitFor([&] { return page->ModePage(kTuning)->IsTuningRunning(); }));
    // The label follows the poll, and the first poll applied may have begun before the run did.
    ASSERT_TRUE(WaitPolls(2));
    EXPECT_EQ(modeLabel->Caption(), platform::resString(15311u));
    MessageBoxRecorder boxes;
    Click(Toggle(kTuning, 3023));
    ASSERT_FALSE(page->ModePage(kTuning)->IsTuningRunning());
    ASSERT_TRUE(WaitPolls(2));
    EXPECT_EQ(modeLabel->Caption(), platform::resString(15300u));
}

TEST_F(TrialModePagesTest, TuningStopReportsOnlyASecondFailedSend) {
    ASSERT_NO_FATAL_FAILURE(ServoOn());
    ASSERT_NO_FATAL_FAILURE(ShowTab(kTuning));
    MessageBoxRecorder boxes;
    auto* start = Toggle(kTuning, 3022);
    Click(Control<QRadioButton>(kTuning, 2633));
    Click(start);
    ASSERT_TRUE(WaitFor([&] { return page->ModePage(kTuning)->IsTuningRunning(); }));
    page->PollCycle().Stop(); // only the stop's sends reach the drive
    // With the poll stopped, the count applies to the stop's own sends.
    ASSERT_TRUE(simulator->SilenceAfter(1, 1));
    Click(Toggle(kTuning, 3023));
    // A tuning that could not be stopped may still be running, so the page reports it and keeps
    // its controls locked for another try.
    EXPECT_EQ(Text(boxes.Boxes(), 0), platform::resString(65029u));
    EXPECT_TRUE(start->Value()); // the controls stay as they are
    EXPECT_TRUE(page->ModePage(kTuning)->IsTuningRunning());
    // The drive answers again, so the same click now succeeds.
    simulator->SetOffline(1, false);
    Click(Toggle(kTuning, 3023));
    // Still the one box from the failed try: a successful stop shows none.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(start->Value());
    EXPECT_FALSE(start->Locked());
    EXPECT_TRUE(Control<QRadioButton>(kTuning, 2631)->isEnabled());
}

TEST_F(TrialModePagesTest, TuningStartRefusedShowsItsMessageAndUnlocks) {
    ASSERT_NO_FATAL_FAILURE(ShowTab(kTuning));
    MessageBoxRecorder boxes;
    auto* start = Toggle(kTuning, 3022);
    Click(start); // servo off: the drive refuses the first command
    EXPECT_EQ(Text(boxes.Boxes(), 0), platform::resString(65028u));
    // No status will end a run that did not begin, so the page itself has to bring the button up
    // and unlock it.
    EXPECT_FALSE(start->Value());
    EXPECT_FALSE(start->Locked());
}

// Opens the parameter dialog from the tuning page and runs `action` on it.
void WithParameterDialog(TrialModePagesTest& test, std::function<void(CTrialEasyTuneParaSetDlg&)> action) {
    // Must be in place before the click: the dialog is modal, so the click does not return until
    // the dialog has closed.
    testsupport::OnModal<CTrialEasyTuneParaSetDlg> onModal([&](CTrialEasyTuneParaSetDlg& dialog) {
        action(dialog);
        // Closes the dialog so that the click below can return. A failed assertion in `action`
        // leaves only `action`, so this line is still reached.
        dialog.reject();
    });
    test.Click(test.Control<QPushButton>(kTuning, 3005));
    // Fails if the dialog did not open, in which case the checks in `action` would have been
    // skipped unnoticed.
    EXPECT_TRUE(onModal.Done());
}

// Pastes `text` over the field's text, as a person enters a whole number at
// once (typed key by key, "0.005" would be rewritten at its first "0").
void PasteInto(QLineEdit& field, const QString& text) {
    QApplication::clipboard()->setText(text);
    field.setFocus();
    // Selects the old text so that the paste replaces it in one change instead of adding to it.
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
}

QString EditText(QWidget& dialog, int id) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("c%1").arg(id))->text();
}

TEST_F(TrialModePagesTest, ParameterDialogReadsTheDriveOrShowsAndHoldsTheDefaults) {
    ASSERT_NO_FATAL_FAILURE(ShowTab(kTuning));
    const int values[] = {115, 1000, 234, 2};
    // Fills P1.20 to P1.23, the first of the two groups the dialog reads; P1.37 and P1.38 are the
    // second.
    for (int i = 0; i < 4; ++i)
        testsupport::SetSimulatedParam(*simulator, 1, 1, 20 + i, values[i]);
    testsupport::SetSimulatedParam(*simulator, 1, 1, 37, 1234);
    testsupport::SetSimulatedParam(*simulator, 1, 1, 38, 999);
    WithParameterDialog(*this, [](CTrialEasyTuneParaSetDlg& dialog) {
        // The drive holds whole numbers and each field has its own scale: 115 shows as 1.15, 234
        // as 0.234 and 1234 as 123.4.
        EXPECT_EQ(EditText(dialog, 2974), "1.15");
        EXPECT_EQ(EditText(dialog, 11025), "10.00");
        EXPECT_EQ(EditText(dialog, 11026), "0.234");
        EXPECT_EQ(dialog.findChild<QComboBox*>("c11030")->currentIndex(), 2);
        EXPECT_EQ(EditText(dialog, 11027), "123.4");
        EXPECT_EQ(EditText(dialog, 11028), "99.9");
        // Mode 1: the acceleration times are not edited.
        EXPECT_FALSE(dialog.findChild<QLineEdit*>("c11027")->isEnabled());
    });
    // The second group cannot be read: every field shows, and holds, its default.
    ASSERT_TRUE(simulator->LackParam(1, 1, 38, true));
    WithParameterDialog(*this, [](CTrialEasyTuneParaSetDlg& dialog) {
        EXPECT_EQ(EditText(dialog, 2974), "2.00");
        EXPECT_EQ(EditText(dialog, 11025), "500.00");
        EXPECT_EQ(EditText(dialog, 11026), "1.500");
        EXPECT_EQ(dialog.findChild<QComboBox*>("c11030")->currentIndex(), 0);
        EXPECT_EQ(EditText(dialog, 11027), "100.0");
        EXPECT_EQ(EditText(dialog, 11028), "100.0");
        // The same defaults in the drive's units: 2.00 is 200, 500.00 is 50000 and 1.500 is 1500.
        EXPECT_EQ(dialog.Values(), (std::array<int, 6>{200, 50000, 1500, 0, 1000, 1000}));
    });
}

TEST_F(TrialModePagesTest, ParameterDialogClampsConvertsExactlyAndWritesBothGroups) {
    ASSERT_NO_FATAL_FAILURE(ShowTab(kTuning));
    Click(Control<QRadioButton>(kTuning, 2633)); // mode 2: all edits open
    MessageBoxRecorder boxes;
    std::uint64_t mark = 0;
    WithParameterDialog(*this, [&](CTrialEasyTuneParaSetDlg& dialog) {
        auto edit = [&](int id) { return dialog.findChild<QLineEdit*>(QStringLiteral("c%1").arg(id)); };
        // Above the limit, so the text becomes 200.00 and the value 200 × 100 = 20000.
        PasteInto(*edit(2974), QStringLiteral("250"));
        EXPECT_EQ(edit(2974)->text(), "200.00");
        EXPECT_EQ(dialog.Values()[0], 20000);
        // Below the smallest step of 0.01, so it is raised to that step, which is the value 1.
        PasteInto(*edit(2974), QStringLiteral("0.005"));
        EXPECT_EQ(edit(2974)->text(), "0.01");
        EXPECT_EQ(dialog.Values()[0], 1);
        // In binary floating point 1.15 × 100 comes out just under 115, so cutting off the
        // fraction would store 114.
        PasteInto(*edit(2974), QStringLiteral("1.15")); // not 114
        PasteInto(*edit(11025), QStringLiteral("10"));
        PasteInto(*edit(11026), QStringLiteral("0.29")); // not 289
        auto* combo = dialog.findChild<QComboBox*>("c11030");
        combo->setCurrentIndex(1);
        // One decimal more than the field holds; it is dropped and not rounded, which gives 1234.
        PasteInto(*edit(11027), QStringLiteral("123.45"));
        PasteInto(*edit(11028), QStringLiteral("99.9"));
        EXPECT_EQ(dialog.Values(), (std::array<int, 6>{115, 1000, 290, 1, 1234, 999}));
        // Taken inside the dialog, after the requests that opening it caused.
        mark = simulator->LastRequest();
        ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c3034")));
        EXPECT_TRUE(dialog.isVisible()); // the dialog stays open
    });
    EXPECT_EQ(Text(boxes.Boxes(), 0), platform::resString(65031u));
    std::vector<int> firstWritten;
    // A group number marks a write. Each group goes out as one request that names its first
    // parameter, so two entries cover all six values.
    for (const sim::LoggedRequest& entry : simulator->RequestLogSince(mark))
        if (entry.paramGroup == 1)
            firstWritten.push_back(entry.paramNumber);
    EXPECT_EQ(firstWritten, (std::vector<int>{20, 37}));
    // Keeps the page's poll off the line while the other program reads.
    page->PollCycle().Stop();
    const auto read = [&](int number, int count) {
        const linktest::MbpollRun run = linktest::Mbpoll(simulator->PortPath(),
                                                         "-a 1 -t 4:int -B -c " + std::to_string(count) +
                                                             " -r " + std::to_string(0x4000 + 2 * number),
                                                         "");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run.values;
    };
    const auto first = read(20, 4);
    const auto second = read(37, 2);
    const std::pair<int, const char*> expected[] = {{20, "115"}, {21, "1000"}, {22, "290"},
                                                    {23, "1"},   {37, "1234"}, {38, "999"}};
    for (const auto& [number, value] : expected) {
        // The two reads return separate maps; numbers below 37 are in the first.
        const auto& values = number < 37 ? first : second;
        // Each parameter takes two registers, so P1.20 lies at 0x4000 + 40.
        const auto it = values.find(0x4000 + 2 * number);
        // Stops here if the register is missing, before the iterator is read.
        ASSERT_NE(it, values.end()) << number;
        EXPECT_EQ(it->second, value) << "P1." << number;
    }
}

TEST_F(TrialModePagesTest, ParameterDialogWriteStopsAtTheFirstFailure) {
    ASSERT_NO_FATAL_FAILURE(ShowTab(kTuning));
    MessageBoxRecorder boxes;
    // P1.21 lies inside the first group, P1.20 to P1.23, so that group's write fails.
    ASSERT_TRUE(simulator->LackParam(1, 1, 21, true));
    std::uint64_t mark = 0;
    WithParameterDialog(*this, [&](CTrialEasyTuneParaSetDlg& dialog) {
        mark = simulator->LastRequest();
        ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c3034")));
    });
    // back() needs at least one box, so this has to be fatal.
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().text, platform::resString(65030u));
    // P1.37 begins the second group; no request may name it once the first group has failed.
    for (const sim::LoggedRequest& entry : simulator->RequestLogSince(mark))
        EXPECT_NE(entry.paramNumber, 37);
}

} // namespace
