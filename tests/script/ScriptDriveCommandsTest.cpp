// The page's drive commands as a person runs them against the simulator:
// the run commands with their questions and outcomes, the drive checks, the
// download with its options dialog and the progress dialog, the upload with
// the password prompt, erase, a new password and clearing the variables.
#include "ScriptCommandsFixture.h"

#include "CheckedFormat.h"
#include "ComboBoxChoice.h"
#include "CommandCodes.h"
#include "ConnectSetDlg.h"
#include "Cp936Codec.h"
#include "FlexGrid.h"
#include "HeldTransfer.h"
#include "PaintsWhileAsked.h"
#include "PasswordDlg.h"
#include "ScriptDownloadDlg.h"
#include "ScriptPasswordDlg.h"
#include "ScriptProtocol.h"
#include "ScriptStation.h"
#include "ScriptTransferCommands.h"
#include "ScriptVarClearDlg.h"
#include "SetInvInfDlg.h"
#include "SheetView.h"
#include "WaitBound.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <optional>

namespace {

// The expected text of a message that takes one number, made from the program's own resource
// string.
QString WithLength(unsigned id, long long length) {
    return platform::checkedFormat(platform::resString(id), {platform::FormatArg::integer(length)});
}

// Types `text` into `field` key by key, Chinese characters included.
void TypeText(QWidget* field, const QString& text) {
    // The character travels as the event's text with an unknown key code, because Chinese
    // characters have no key of their own. It goes by QChar, so a character outside the basic
    // plane would arrive as two halves.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A script of `lines` assignments: long enough that its transfer is still
// running when the progress dialog shows.
QByteArray ManyLines(int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "x" + QByteArray::number(i % 50) + " = " + QByteArray::number(i) + "\n";
    return text;
}

// What the drive holds, read over the link: stored length and CRC.
std::pair<int, int> StoredScript() {
    // The object is named so that it lives until the function returns; an unnamed one would be
    // destroyed before the status is read.
    const scriptdrive::CScriptStation open(ScriptCommandsFixture::kScriptStation);
    scriptdrive::SScriptTransferStatus status;
    // A function that returns a value cannot use an ASSERT macro, so a failed read is recorded and
    // the pair is returned all the same. Callers compare it with a pair read the same way or with
    // a known length.
    EXPECT_EQ(scriptdrive::ReadScriptTransferStatus(ScriptCommandsFixture::kScriptStation, status), 0);
    return {status.storedLength, status.storedChecksum};
}

// The output lines that report a transfer as done (29005 or 29009, whatever
// the length).
QStringList SuccessLines(const QStringList& lines) {
    // The message is formatted with length 0 and cut to its first two words, which then serve as
    // the prefix to look for. A line with a different length still matches.
    QStringList found;
    for (const QString& line : lines)
        for (unsigned id : {29005u, 29009u})
            if (line.startsWith(WithLength(id, 0).section(QLatin1Char(' '), 0, 1)))
                found << line;
    return found;
}

using ScriptRunTest = ScriptCommandsFixture;

// Each run command: confirmed, it sends its sub-command and reports success;
// refused by the drive, its failure; cancelled, nothing is sent.
TEST_F(ScriptRunTest, EachRunCommandConfirmsSendsAndReports) {
    const struct {
        int id;
        int sub;
        unsigned confirm, success, failure;
    } cases[] = {
        {CScriptEditDlg::kStop, 4, 29015, 29016, 29017},
        {CScriptEditDlg::kStart, 1, 29012, 29013, 29014},
        {CScriptEditDlg::kRunCommand3, 3, 29021, 29022, 29023},
        {CScriptEditDlg::kRunCommand2, 2, 29018, 29019, 29020},
    };
    // A script that runs until it is stopped.
    SetScript("while true do x = 1 end\n");
    // Cancel answers the question whether to start the script, so it is stored in the drive
    // without being started by the download.
    ASSERT_NO_FATAL_FAILURE(Download(*this, false, QMessageBox::Cancel));
    for (const auto& c : cases) {
        // Start and stop are pressed as page buttons; the other two commands are picked from the
        // context menu.
        const bool onPage = c.id == CScriptEditDlg::kStart || c.id == CScriptEditDlg::kStop;
        const auto run = [&] { return onPage ? ClickPageButton(c.id) : RunContextCommand(c.id); };
        // Success.
        std::uint64_t mark = simulator->LastRequest();
        {
            // This recorder takes the boxes of this block, so each part counts from zero. With no
            // answer queued the question is taken as confirmed, which the sent sub-command below
            // shows.
            testsupport::MessageBoxRecorder answers;
            ASSERT_TRUE(run()) << c.id;
            QStringList texts;
            for (const auto& box : answers.Boxes())
                texts << box.text;
            EXPECT_EQ(texts, (QStringList{Text(c.confirm), Text(c.success)})) << c.id;
            // The comparison is with the whole list, so a second script request, or a repeated
            // one, would fail it too.
            EXPECT_EQ(SubCommands(mark), std::vector<int>{c.sub}) << c.id;
        }
        // Cancelled at the question: nothing is sent.
        mark = simulator->LastRequest();
        {
            testsupport::MessageBoxRecorder answers;
            answers.QueueAnswer(QMessageBox::Cancel);
            ASSERT_TRUE(run()) << c.id;
            EXPECT_EQ(answers.Boxes().size(), 1u) << c.id;
            // The whole log is checked, not just the script area: the question comes first, before
            // the command has read anything from the drive.
            EXPECT_TRUE(simulator->RequestLogSince(mark).empty()) << c.id;
        }
        // Refused by the drive.
        ASSERT_TRUE(simulator->RefuseServoArea(kScriptStation, 0xC0, 0x8001, 0x51));
        {
            testsupport::MessageBoxRecorder answers;
            ASSERT_TRUE(run()) << c.id;
            // The next lines index the second box, so a missing one has to end the test here.
            ASSERT_EQ(answers.Boxes().size(), 2u) << c.id;
            EXPECT_EQ(answers.Boxes()[1].text, Text(c.failure)) << c.id;
            EXPECT_EQ(answers.Boxes()[1].icon, QMessageBox::Critical) << c.id;
        }
        // Code 0 lifts the refusal, so the next command in the table meets a drive that answers.
        ASSERT_TRUE(simulator->RefuseServoArea(kScriptStation, 0xC0, 0, 0x51));
    }
}

TEST_F(ScriptRunTest, ThePagePaintsWhileStartWaitsForASilentDrive) {
    const std::uint64_t mark = simulator->LastRequest();
    {
        // Set up before the click, because the click does not return until the start command has
        // ended.
        testsupport::PaintsWhileAsked paints(Page(), *simulator, kScriptStation);
        ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kStart));
        EXPECT_TRUE(paints.Painted());
    }
    // Once the drive answers, the command ends as it would have at once.
    EXPECT_EQ(BoxTexts(), (QStringList{Text(29012), Text(29013)}));
    // A single start: the wait for the silent drive did not leave a second one in the script
    // area's log.
    EXPECT_EQ(SubCommands(mark), std::vector<int>{1});
}

TEST_F(ScriptRunTest, ScriptModeOffAsksAndSwitchesItOnOnlyWhenTold) {
    // Parameters 4-29 and 4-3 are both forced to 0, so the command finds script mode switched off.
    ASSERT_TRUE(simulator->ForceParam(kScriptStation, 4, 29, 0));
    ASSERT_TRUE(simulator->ForceParam(kScriptStation, 4, 3, 0));
    // Answers are used in the order they are queued, the first by the stop question and the second
    // by the offer to switch the mode on.
    boxes.QueueAnswer(QMessageBox::Ok);     // stop?
    boxes.QueueAnswer(QMessageBox::Cancel); // switch on?
    std::uint64_t mark = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kStop));
    EXPECT_EQ(BoxTexts(), (QStringList{Text(29015), Text(29027), Text(29028)}));
    EXPECT_TRUE(SubCommands(mark).empty());

    mark = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kStop)); // both questions OK
    // The first press left three boxes, so this one's begin at index 3, and those of the third
    // press at index 6. Nothing is queued any more, so the questions are taken as confirmed.
    EXPECT_EQ(BoxTexts().mid(3), (QStringList{Text(29015), Text(29027), Text(29045)}));
    EXPECT_TRUE(SubCommands(mark).empty()) << "the command ends once the mode was switched";
    bool wroteP429 = false;
    // A request without values is a read and is passed over. Of the writes to 4-29 bit 0 of the
    // first value counts, and if there were several, the last would decide.
    for (const auto& request : simulator->RequestLogSince(mark))
        if (request.paramGroup == 4 && request.paramNumber == 29 && !request.paramValues.empty())
            wroteP429 = (request.paramValues[0] & 1) != 0;
    EXPECT_TRUE(wroteP429) << "a model code above 13 takes P4-29";

    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kStop)); // now it runs
    EXPECT_EQ(BoxTexts().mid(6), (QStringList{Text(29015), Text(29016)}));
}

// The drive refuses the mode read: the command ends with the communication
// message and the person is never offered a parameter write to the drive.
TEST_F(ScriptRunTest, AFailedModeReadEndsTheCommandWithoutOfferingTheSwitch) {
    // Refusing this one command makes the mode read fail while the drive goes on answering other
    // requests, so the failure is not taken for a silent station.
    ASSERT_TRUE(simulator->RefuseCommand(kScriptStation, drivecall::kCommandSequenceMode, 0x8001));
    boxes.QueueAnswer(QMessageBox::Ok); // stop?
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kStop));
    EXPECT_EQ(BoxTexts(), (QStringList{Text(29015), Text(29000)}));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(SubCommands(mark).empty());
    // A parameter write would carry values, so an empty list in each request shows that nothing
    // was changed in the drive.
    for (const auto& request : simulator->RequestLogSince(mark))
        EXPECT_TRUE(request.paramValues.empty()) << "no parameter was written";
}

// A drive whose model code cannot be read is neither taken for one that runs
// scripts nor refused as one that does not: the communication message.
TEST_F(ScriptRunTest, AFailedModelReadIsACommunicationFailure) {
    // The drive is made to lack parameter 3-99, so the model code cannot be read, though the
    // station itself still answers.
    ASSERT_TRUE(simulator->LackParam(kScriptStation, 3, 99, true));
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kStart));
    EXPECT_EQ(BoxTexts(), (QStringList{Text(29012), Text(29000)}));
    EXPECT_TRUE(SubCommands(mark).empty());
}

// The station is set in the constructor because the fixture's SetUp reads it, and the test
// framework constructs the fixture before it calls SetUp.
struct ScriptNoScriptDriveTest : ScriptCommandsFixture {
    ScriptNoScriptDriveTest() { initialStation = kNoScriptStation; }
};

TEST_F(ScriptNoScriptDriveTest, ADriveThatTakesNoScriptsIsRefusedBeforeAnyScriptRequest) {
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kStart));
    EXPECT_EQ(BoxTexts(), (QStringList{Text(29012), Text(29030)}));
    // The script area stays untouched; reading the model code to learn that the drive takes no
    // scripts is a request outside it and is allowed.
    EXPECT_TRUE(SubCommands(mark).empty());
}

// As above, chosen in the constructor so that SetUp makes the silent station the current
// connection.
struct ScriptSilentDriveTest : ScriptCommandsFixture {
    ScriptSilentDriveTest() { initialStation = kSilentStation; }
};

TEST_F(ScriptSilentDriveTest, ASilentStationGivesTheCommunicationMessage) {
    // The station is simulated as a script drive and then taken offline by SetUp, so the message
    // comes from the silence and not from an unsuitable model.
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kStart));
    EXPECT_EQ(BoxTexts(), (QStringList{Text(29012), Text(29000)}));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].icon, QMessageBox::Critical);
}

struct ScriptConnectionTableTest : ScriptCommandsFixture {
    // Types `text` into the entry editor's field `field` for entry 1 of the
    // connection table, opened from the menu, and takes the table with OK.
    void EditFirstEntry(const char* field, const QString& text) {
        // The actions are nested because the dialogs are: the editor's action has to be queued
        // before the click that opens the editor, since that click returns only once the editor is
        // closed. The arguments are captured by value because the actions run later.
        WhenShown<CConnectSetDlg>([this, field, text](CConnectSetDlg& table) {
            WhenShown<CSetInvInfDlg>([field, text](CSetInvInfDlg& editor) {
                testsupport::TypeInto(*editor.findChild<QLineEdit*>(QString::fromLatin1(field)), text);
                EXPECT_TRUE(testsupport::ClickButton(editor, QStringLiteral("c1")));
            });
            // The row is selected before the button is pressed, so that the editor opens on entry
            // 1.
            table.Grid()->SetRow(1);
            QTest::mouseClick(table.findChild<QPushButton*>(QStringLiteral("c2383")), Qt::LeftButton);
            EXPECT_TRUE(testsupport::ClickButton(table, QStringLiteral("c1")));
            // A table that refuses OK stays open, and its modal loop would keep the menu command
            // from returning. The second button closes it, and the failure is reported instead of
            // a hang.
            if (table.isVisible()) {
                ADD_FAILURE() << "the table refused the change";
                EXPECT_TRUE(testsupport::ClickButton(table, QStringLiteral("c2")));
            }
        });
        ASSERT_TRUE(RunMenuCommand(cmd::ConnectionTable));
    }
};

// The connection table changed while the script window is open: the window
// goes on talking to the drive its Drive box shows, and once a visit of the
// box has taken the new table, only to the entry's new station.
TEST_F(ScriptConnectionTableTest, AChangedTableNeverSendsTheScriptToADriveTheWindowDoesNotShow) {
    // The box's text holds the entry number, then the station in brackets, filled up to three
    // places, then the name.
    QComboBox* drives = view->Sheet()->DriveCombo();
    ASSERT_EQ(drives->currentText(), "No. 1[  1] Script");

    // Entry 1 moves to station 4, where no drive answers.
    ASSERT_NO_FATAL_FAILURE(EditFirstEntry("c2394", QStringLiteral("4")));
    // The texts are joined and compared as a plain string, so a failure prints what the boxes
    // said.
    EXPECT_EQ(BoxTexts().join(u'|').toStdString(), "");
    CConnectedSetData stored;
    ASSERT_EQ(stored.readData(), 0);
    // The stored table already names station 4, so from here on the window and the table differ on
    // purpose.
    ASSERT_EQ(stored.getConnectionKNo(), 4);

    // Until the box is visited the window shows, and talks to, station 1.
    EXPECT_EQ(drives->currentText(), "No. 1[  1] Script");
    SetScript("print(1)\n");
    std::uint64_t mark = simulator->LastRequest();
    ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::Cancel));
    EXPECT_EQ(BoxTexts(), QStringList{Text(29031)});
    // Without this check the loop below would pass on an empty log as well.
    ASSERT_FALSE(ScriptRequests(mark).empty());
    for (const sim::LoggedRequest& request : simulator->RequestLogSince(mark))
        EXPECT_EQ(request.station, kScriptStation);

    // A visit of the box takes the changed entry; the drive at station 1
    // hears nothing more.
    frame->activateWindow();
    // The frame has to be active before the mouse opens the list, as the dialogs closed just
    // before may have left it without activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, testsupport::kHungTestMs));
    ASSERT_NO_FATAL_FAILURE(
        testsupport::ChooseInComboBox(drives, QStringLiteral("No. 1[  4] Script"), testsupport::Hand::Mouse));
    EXPECT_EQ(view->GetConnectionKNo(), 4);
    mark = simulator->LastRequest();
    // No answer is queued, because a download to a station where nothing answers ends before the
    // start question.
    ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::NoButton));
    // The first box belongs to the download before, so this one's begin at index 1.
    EXPECT_EQ(BoxTexts().mid(1), QStringList{Text(29000)});
    for (const sim::LoggedRequest& request : simulator->RequestLogSince(mark))
        EXPECT_NE(request.station, kScriptStation);
}

// A name changed in the connection table while the Drive box had the focus
// shows in the box's first list after the change.
TEST_F(ScriptConnectionTableTest, TheDriveListShowsANewNameInItsFirstPopup) {
    QComboBox* drives = view->Sheet()->DriveCombo();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, testsupport::kHungTestMs));
    // Choosing the entry that is already current changes nothing but gives the box the focus,
    // which the next line makes sure of. The change in the table then happens while the box is
    // focused.
    ASSERT_NO_FATAL_FAILURE(
        testsupport::ChooseInComboBox(drives, QStringLiteral("No. 1[  1] Script"), testsupport::Hand::Mouse));
    ASSERT_EQ(QApplication::focusWidget(), drives);

    ASSERT_NO_FATAL_FAILURE(EditFirstEntry("c2393", QStringLiteral("Renamed")));
    // The dialogs took the activation; the frame must have it back before the click, or the list
    // might not open.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, testsupport::kHungTestMs));

    // The first opening since the change, so it has to show the new name without another visit of
    // the box.
    QTest::mouseClick(drives, Qt::LeftButton);
    QAbstractItemView* list = drives->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), testsupport::kHungTestMs));
    QStringList shown;
    // The rows are copied while the list is open and checked after it is closed, so a failed check
    // does not leave the popup standing.
    for (int row = 0; row < list->model()->rowCount(); ++row)
        shown << list->model()->index(row, 0).data().toString();
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->window()->isVisible(); }, testsupport::kHungTestMs));
    EXPECT_TRUE(shown.contains(QStringLiteral("No. 1[  1] Renamed"))) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("No. 1[  1] Script")));
}

struct ScriptTransferTest : ScriptCommandsFixture {
    // Stores "abc" as the drive's script password through the page's command.
    void SetPasswordAbc() {
        // Both fields get the same text, since the dialog refuses entries that differ. The action
        // is queued first because the menu command returns only after the dialog has closed.
        WhenShown<CScriptPasswordDlg>([](CScriptPasswordDlg& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>("c3082"), "abc");
            QTest::keyClicks(dialog.findChild<QLineEdit*>("c3083"), "abc");
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kSetPassword));
        ASSERT_EQ(BoxTexts().last(), Text(29038));
    }
};

TEST_F(ScriptTransferTest, ASourceTextDownloadsStartsAndUploadsBackUnchanged) {
    const QByteArray text = "-- 中文注释\nlocal a = 1\nprint(a)\n";
    SetScript(text);
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::Ok));
    QByteArray stored;
    // The drive stores the text in code page 936, where each Chinese character takes 2 bytes
    // instead of the 3 of UTF-8: the script's 37 bytes become 33. The reported lengths are those
    // of this form.
    ASSERT_TRUE(platform::EncodeCp936(QString::fromUtf8(text), stored));
    const QStringList lines = OutputLines();
    ASSERT_GE(lines.size(), 2);
    // The start adds the last line, so the download's own report is the one before it.
    EXPECT_EQ(lines[lines.size() - 2], WithLength(29005, stored.size()));
    EXPECT_EQ(lines.last(), Text(29013));
    // The start question is the only box; the successes of the download and of the start go to the
    // output pane.
    EXPECT_EQ(BoxTexts(), QStringList{Text(29031)});
    const std::vector<int> subs = SubCommands(mark);
    ASSERT_FALSE(subs.empty());
    EXPECT_EQ(subs.back(), 1) << "started last";
    EXPECT_EQ(Document().Record().options[kOptionBytecode], 1) << "the bytecode option stays in the page";
    EXPECT_FALSE(Page().Transfers().Option(kOptionBytecode));

    // The editor is overwritten, so the text found after the upload can have come from the drive
    // alone.
    SetScript("something else\n");
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kUpload));
    EXPECT_EQ(QString::fromUtf8(Page().Editor().GetText()), QString::fromUtf8(text));
    // The document's record keeps the bytes as the drive stores them, while the editor holds the
    // same text in UTF-8.
    EXPECT_EQ(Document().Record().text, stored);
    EXPECT_EQ(OutputLines().last(), WithLength(29009, stored.size()));
}

// A text whose length is a multiple of 32: the upload still asks for the
// frame at its length, and the text comes back whole.
TEST_F(ScriptTransferTest, ATextOfSixtyFourBytesUploadsWhole) {
    const QByteArray text = "local a = 1\nlocal b = 2\nprint(a + b, 'sixty-four bytes')\n-- end\n";
    ASSERT_EQ(text.size(), 64);
    SetScript(text);
    ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::Cancel));
    // Confirms the stored length before the upload; a line break added or lost would spoil the
    // multiple of 32.
    ASSERT_EQ(StoredScript().first, 64);
    // Changed text in the editor, so the upload has something to put right.
    SetScript("changed\n");
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kUpload));
    EXPECT_EQ(Page().Editor().GetText(), text);
    EXPECT_EQ(Document().Record().text, text);
    EXPECT_EQ(OutputLines().last(), WithLength(29009, 64));
    int frames = 0;
    // Item 22 is the request for one upload frame.
    for (const auto& request : ScriptRequests(mark))
        frames += request.item == 22 ? 1 : 0;
    EXPECT_EQ(frames, 3) << "frames at 0, 32 and 64";
}

// Faults during a download: each ends with 29006 and never reports the
// script as downloaded; the drive keeps the old script unless the end frame
// had passed (a fault in a flash pass).
TEST_F(ScriptTransferTest, FaultsDuringADownloadEndWithItsFailureMessage) {
    // A short source text that differs from the script in length, so the stored length and
    // checksum tell which of the two the drive holds.
    const QByteArray old = "print('old')\n";
    const QByteArray script = ManyLines(1200);

    // A good download of the script: what the drive holds after it.
    SetScript(script);
    ASSERT_NO_FATAL_FAILURE(Download(*this, false, QMessageBox::Cancel));
    ASSERT_EQ(BoxTexts().last(), Text(29031));
    // Kept for the fault that comes after the end frame, when the drive already holds the new
    // script.
    const std::pair<int, int> downloaded = StoredScript();
    ASSERT_GT(downloaded.first, 4096) << "two blocks a pass";

    // Where the fault comes: the download's third frame, or its first flash.
    using Request = std::function<bool(const sim::LoggedRequest&)>;
    // Makes a new condition with its own counter at each call, so each fault counts its frames
    // from zero. The counter rises on download frames alone, because the test before it ends the
    // expression for other requests.
    const auto thirdFrame = [] {
        return Request([frames = 0](const sim::LoggedRequest& r) mutable {
            return r.item == scriptdrive::kSubDownloadFrame && ++frames == 3;
        });
    };
    const Request firstFlash = [](const sim::LoggedRequest& r) { return r.item == scriptdrive::kSubFlash; };
    // A fault comes either through `before`, set up ahead of the command, or through `at` and
    // `fault`, which strike during the transfer. Unused members are empty functions, which test as
    // false below.
    const struct {
        const char* what;
        std::function<void()> before; // as the command starts
        Request at;                   // the fault comes once the drive has answered this request
        std::function<void()> fault;
        bool endFramePassed;
    } faults[] = {
        {"silent mid-download",
         {},
         thirdFrame(),
         [this] { simulator->SetOffline(kScriptStation, true); },
         false},
        {"corrupted replies", {}, thirdFrame(), [this] { simulator->CorruptReplies(10); }, false},
        {"garbled replies", {}, thirdFrame(), [this] { simulator->GarbleReplies(10); }, false},
        {"end frame refused",
         [this] { simulator->RefuseScriptSub(kScriptStation, 23, 0x8030); },
         {},
         {},
         false},
        {"silent in a flash pass",
         {},
         firstFlash,
         [this] { simulator->SetOffline(kScriptStation, true); },
         true},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.what);
        // Each round puts the old script back first, so it does not depend on what the fault
        // before it left in the drive.
        SetScript(old);
        ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::Cancel));
        // Read while the drive still answers correctly, ahead of the fault.
        const std::pair<int, int> before = StoredScript();
        SetScript(script);
        // Boxes and output lines add up over the rounds, so their counts mark where this round
        // begins.
        const int boxCount = static_cast<int>(BoxTexts().size());
        const int lineCount = static_cast<int>(OutputLines().size());
        if (fault.before)
            fault.before();
        {
            // Filled only for the faults that strike at a request. It has to exist before the
            // download starts, and the block ends it before the drive is read again.
            std::optional<testsupport::HeldTransfer> held;
            if (fault.at)
                held.emplace(*simulator, fault.at, [&fault](CUieProgressDlg&) { fault.fault(); });
            // No answer is queued, since a failed download asks no start question and a leftover
            // answer would be used by the next round.
            ASSERT_NO_FATAL_FAILURE(Download(*this, false, QMessageBox::NoButton));
            // Shows that the fault really struck; otherwise a download that failed for another
            // reason would pass.
            EXPECT_TRUE(!held || held->Done());
        }
        // The four calls lift whichever fault was set, so one sequence serves each round. It comes
        // before StoredScript, which reads over the same link.
        simulator->SetOffline(kScriptStation, false);
        simulator->CorruptReplies(0);
        simulator->GarbleReplies(0);
        simulator->RefuseScriptSub(kScriptStation, 23, 0);

        // Exactly one new box, so neither a second message nor the start question followed the
        // failure.
        EXPECT_EQ(BoxTexts().mid(boxCount), QStringList{Text(29006)});
        EXPECT_TRUE(SuccessLines(OutputLines().mid(lineCount)).isEmpty());
        EXPECT_EQ(StoredScript(), fault.endFramePassed ? downloaded : before);
    }
}

// The drive going silent mid-upload: 29010, and the editor and the document
// keep their text.
TEST_F(ScriptTransferTest, ADriveSilentMidUploadLeavesTheEditorAndDocumentAlone) {
    // 1200 lines take many frames, so the second upload frame comes well before the end of the
    // transfer.
    SetScript(ManyLines(1200));
    ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::Cancel));
    SetScript("changed\n");
    // The editor and the document hold their text separately, so each is remembered and compared
    // on its own.
    const QByteArray editor = Page().Editor().GetText();
    const QByteArray document = Document().Record().text;
    const int boxCount = static_cast<int>(BoxTexts().size());
    const int lineCount = static_cast<int>(OutputLines().size());
    {
        // Silent once the drive has sent the upload's second frame.
        testsupport::HeldTransfer silence(
            *simulator,
            [frames = 0](const sim::LoggedRequest& r) mutable {
                // The counter belongs to the condition itself and rises on upload frames alone.
                return r.item == scriptdrive::kSubUploadFrame && ++frames == 2;
            },
            [this](CUieProgressDlg&) { simulator->SetOffline(kScriptStation, true); });
        ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kUpload));
        EXPECT_TRUE(silence.Done());
    }
    // The upload asks its question first, which is confirmed as no answer is queued; then comes
    // the failure.
    EXPECT_EQ(BoxTexts().mid(boxCount), (QStringList{Text(29008), Text(29010)}));
    EXPECT_TRUE(SuccessLines(OutputLines().mid(lineCount)).isEmpty());
    EXPECT_EQ(Page().Editor().GetText(), editor);
    EXPECT_EQ(Document().Record().text, document);
}

TEST_F(ScriptTransferTest, BytecodeIsNotUploadedAsText) {
    SetScript("print(1)\n");
    // The script goes down as bytecode, so the drive holds no source text that could be brought
    // back.
    ASSERT_NO_FATAL_FAILURE(Download(*this, false, QMessageBox::Cancel));
    const QByteArray before = Page().Editor().GetText();
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kUpload));
    EXPECT_EQ(BoxTexts().last(), Text(29011));
    // The refusal leaves the editor's text in place.
    EXPECT_EQ(Page().Editor().GetText(), before);
}

TEST_F(ScriptTransferTest, TheEndFlagBoxFollowsTheSourceChoiceAndKeepsItsMark) {
    WhenShown<CScriptDownloadDlg>([](CScriptDownloadDlg& dialog) {
        auto* source = dialog.findChild<QCheckBox*>("c2630");
        auto* endFlag = dialog.findChild<QCheckBox*>("c2629");
        EXPECT_FALSE(source->isChecked()) << "a new document sends bytecode";
        EXPECT_FALSE(endFlag->isEnabled());
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("c2632")->isChecked()) << "and writes flash";
        source->setFocus();
        QTest::keyClick(source, Qt::Key_Space);
        EXPECT_TRUE(endFlag->isEnabled());
        // Ticked while the box is enabled; the next press of Space takes the source choice back,
        // which greys the end flag but must not clear it.
        Tick(endFlag);
        EXPECT_TRUE(endFlag->isChecked());
        QTest::keyClick(source, Qt::Key_Space);
        EXPECT_FALSE(endFlag->isEnabled());
        EXPECT_TRUE(endFlag->isChecked());
        // Changes the second option too, so that Esc has more than one change to throw away.
        Tick(dialog.findChild<QRadioButton*>("c2631"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kDownload));
    EXPECT_FALSE(Page().Transfers().Option(kOptionEndFlag)) << "Esc keeps the options";
    EXPECT_TRUE(Page().Transfers().Option(kOptionFlash));

    SetScript("print(1)\n");
    const std::uint64_t mark = simulator->LastRequest();
    WhenShown<CScriptDownloadDlg>([](CScriptDownloadDlg& dialog) {
        auto* source = dialog.findChild<QCheckBox*>("c2630");
        // Source text is ticked for a moment only, because the end flag cannot be ticked while it
        // is greyed. The dialog ends with bytecode, the end flag set and flash not chosen.
        Tick(source);
        Tick(dialog.findChild<QCheckBox*>("c2629"));
        Tick(source);
        Tick(dialog.findChild<QRadioButton*>("c2631"));
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    boxes.QueueAnswer(QMessageBox::Cancel);
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kDownload));
    // Unlike Esc, Enter stores the options, and they reach the document's record as well.
    EXPECT_EQ(Document().Record().options[kOptionEndFlag], 1);
    EXPECT_EQ(Document().Record().options[kOptionFlash], 0);
    // -1 stands for no end frame seen, so a missing frame cannot look like one without flags.
    int endFlags = -1;
    bool flashed = false;
    for (const auto& request : ScriptRequests(mark)) {
        // The end frame's flags are in the fifth byte of its data, so the length is checked before
        // that byte is read.
        if (request.item == 23 && request.servoData.size() == 5)
            endFlags = request.servoData[4];
        // Item 25 is the flash request; one anywhere in the download would show that the choice
        // was ignored.
        flashed = flashed || request.item == 25;
    }
    EXPECT_EQ(endFlags, 0x03) << "a greyed end flag is still sent";
    EXPECT_FALSE(flashed);
}

TEST_F(ScriptTransferTest, NoPollRunsWhileADownloadRuns) {
    SetScript(ManyLines(300));
    // This button sets the page polling the drive's status, which the test waits to see before it
    // goes on.
    ASSERT_TRUE(ClickPageButton(3005));
    // Counts the status requests heard after a mark; the three phases of the test use it or the
    // same sub-command.
    const auto polls = [&](std::uint64_t after) {
        const std::vector<int> subs = SubCommands(after);
        return std::count(subs.begin(), subs.end(), scriptdrive::kSubStatus);
    };
    const std::uint64_t online = simulator->LastRequest();
    // The polling must be seen at work first, or finding no status request during the download
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls(online) >= 1; }, testsupport::kHungTestMs));
    // Slow replies stretch the download over several poll cycles.
    simulator->SetExtraDelay(std::chrono::milliseconds(10));
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_NO_FATAL_FAILURE(Download(*this, false, QMessageBox::Cancel));
    simulator->SetExtraDelay(std::chrono::milliseconds(0));

    const std::vector<sim::LoggedRequest> heard = ScriptRequests(mark);
    const auto first = std::find_if(heard.begin(), heard.end(), [](const sim::LoggedRequest& r) {
        return r.item == scriptdrive::kSubDownloadFrame;
    });
    // The search goes on from the first frame. If there was no frame at all, both iterators are at
    // the end, and the assertion below catches that too.
    const auto end = std::find_if(first, heard.end(), [](const sim::LoggedRequest& r) {
        return r.item == scriptdrive::kSubEndDownload;
    });
    ASSERT_NE(end, heard.end());
    // Makes sure the download really lasted longer than a second, so that a poll left running
    // would have had time to fall into it.
    EXPECT_GT(end->arrival - first->arrival, std::chrono::seconds(1));
    // Only the stretch from the first frame to the end frame is counted; status requests before or
    // after it are allowed.
    EXPECT_EQ(std::count_if(first, end,
                            [](const sim::LoggedRequest& r) { return r.item == scriptdrive::kSubStatus; }),
              0);
    // And the polling goes on once the download is done.
    const std::uint64_t after = simulator->LastRequest();
    EXPECT_TRUE(QTest::qWaitFor([&] { return polls(after) >= 1; }, testsupport::kHungTestMs));
}

TEST_F(ScriptTransferTest, CancelInTheProgressDialogStopsTheDownload) {
    // 3000 lines make a transfer long enough that the third frame is far from the last.
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "x = " + QByteArray::number(i) + "\n";
    SetScript(text);
    // Caught at its third frame.
    testsupport::HeldTransfer cancel(
        *simulator,
        [frames = 0](const sim::LoggedRequest& r) mutable {
            // Counts download frames alone, so the requests that come before the first one do not
            // shift the moment.
            return r.item == scriptdrive::kSubDownloadFrame && ++frames == 3;
        },
        [](CUieProgressDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    // OK is queued on purpose: if the download went through in spite of Esc, the script would be
    // started and the question would show among the boxes.
    ASSERT_NO_FATAL_FAILURE(Download(*this, false, QMessageBox::Ok));
    EXPECT_TRUE(cancel.Done());
    EXPECT_EQ(BoxTexts(), QStringList{Text(23031)});
    // Comparing the first ten characters finds a success message whatever length it reports.
    for (const QString& line : OutputLines())
        EXPECT_FALSE(line.startsWith(WithLength(29005, 0).left(10))) << line.toStdString();
}

TEST_F(ScriptTransferTest, ASourceTooLongIsRefusedBeforeTheDrive) {
    // 70013 bytes of source, nearly all of it in a comment, so that the text is too long while its
    // bytecode is short.
    SetScript("-- " + QByteArray(70000, 'x') + "\nprint(1)\n");
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::Cancel));
    EXPECT_EQ(BoxTexts(), QStringList{Text(29007)});
    // The length is checked before anything is sent, so the log is empty in each area and not just
    // in the script area.
    EXPECT_TRUE(simulator->RequestLogSince(mark).empty());
    // The same script as bytecode fits.
    ASSERT_NO_FATAL_FAILURE(Download(*this, false, QMessageBox::Cancel));
    EXPECT_EQ(BoxTexts().last(), Text(29031));
}

TEST_F(ScriptTransferTest, APasswordGuardsTheUploadAndEraseEndsIt) {
    SetScript("print(1)\n");
    ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::Cancel));

    // A new password, typed twice.
    ASSERT_NO_FATAL_FAILURE(SetPasswordAbc());

    // Uploads and answers the password prompt with `password`, or with Esc when there is none. An
    // assertion inside a lambda leaves the lambda alone, so the calls are wrapped to end the test
    // as well.
    const auto uploadWith = [this](std::optional<const char*> password) {
        WhenShown<CUiePasswordDlg>([password](CUiePasswordDlg& dialog) {
            if (!password) {
                QTest::keyClick(&dialog, Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(dialog.findChild<QLineEdit*>("c11904"), *password);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kUpload));
    };
    ASSERT_NO_FATAL_FAILURE(uploadWith("wrong"));
    EXPECT_EQ(BoxTexts().last(), Text(29037));
    ASSERT_NO_FATAL_FAILURE(uploadWith(std::nullopt));
    EXPECT_EQ(BoxTexts().last(), Text(23031));
    // The text is changed before the attempt with the right password, so the old text can come
    // back through the upload alone.
    SetScript("changed\n");
    ASSERT_NO_FATAL_FAILURE(uploadWith("abc"));
    EXPECT_EQ(Page().Editor().GetText(), QByteArray("print(1)\n"));

    // Erase, with the password once more; then nothing is left to upload.
    WhenShown<CUiePasswordDlg>([](CUiePasswordDlg& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>("c11904"), "abc");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kErase));
    // The last two boxes are the erase question and its success.
    EXPECT_EQ(BoxTexts().mid(BoxTexts().size() - 2), (QStringList{Text(29033), Text(29034)}));
    ASSERT_NO_FATAL_FAILURE(uploadWith("abc"));
    // An erased drive gives the same message as one that holds bytecode: there is no source text
    // to upload.
    EXPECT_EQ(BoxTexts().last(), Text(29011));
}

// The password prompt before a transfer, cancelled or answered wrongly: the
// download says the same as the upload, nothing of the script moves and a
// cancelled prompt sends no password.
TEST_F(ScriptTransferTest, APasswordPromptBeforeATransferEndsItWithTheSameMessageBothWays) {
    SetScript("print(1)\n");
    ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::Cancel));
    ASSERT_NO_FATAL_FAILURE(SetPasswordAbc());

    // Each way is tried with both outcomes, and the message depends on the outcome alone.
    const struct {
        const char* what;
        bool download;
        std::optional<const char*> password; // nothing: the prompt is cancelled
        unsigned message;
    } cases[] = {
        {"download, prompt cancelled", true, std::nullopt, 23031},
        {"download, wrong password", true, "wrong", 29037},
        {"upload, prompt cancelled", false, std::nullopt, 23031},
        {"upload, wrong password", false, "wrong", 29037},
    };
    // The drive holds print(1), so an upload that got through would show in the editor at the end.
    SetScript("print(2)\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The password is copied into the action, which runs later, when the prompt appears.
        WhenShown<CUiePasswordDlg>([password = c.password](CUiePasswordDlg& dialog) {
            if (!password) {
                QTest::keyClick(&dialog, Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(dialog.findChild<QLineEdit*>("c11904"), *password);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        const qsizetype shown = BoxTexts().size();
        const std::uint64_t mark = simulator->LastRequest();
        if (c.download)
            ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::NoButton));
        else
            ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kUpload));
        // The upload asks its own question before the prompt; the download's options dialog takes
        // that place, so its message stands alone.
        const QStringList expected =
            c.download ? QStringList{Text(c.message)} : QStringList{Text(29008), Text(c.message)};
        EXPECT_EQ(BoxTexts().mid(shown).join(u'|').toStdString(), expected.join(u'|').toStdString());
        const std::vector<int> subs = SubCommands(mark);
        // Stop is in the list as well: a script running in the drive must not be halted before the
        // password has been accepted.
        for (const int moving : {scriptdrive::kSubStop, scriptdrive::kSubDownloadFrame,
                                 scriptdrive::kSubEndDownload, scriptdrive::kSubUploadFrame})
            EXPECT_EQ(std::count(subs.begin(), subs.end(), moving), 0) << moving;
        // A wrong password is sent once, since the drive has to judge it, and is not tried again;
        // after Esc none is sent.
        EXPECT_EQ(std::count(subs.begin(), subs.end(), scriptdrive::kSubPresentPassword), c.password ? 1 : 0);
    }
    EXPECT_EQ(Page().Editor().GetText(), QByteArray("print(2)\n"));
}

TEST_F(ScriptTransferTest, TheNewPasswordDialogRefusesDifferingAndLongEntries) {
    WhenShown<CScriptPasswordDlg>([this](CScriptPasswordDlg& dialog) {
        auto* first = dialog.findChild<QLineEdit*>("c3082");
        auto* second = dialog.findChild<QLineEdit*>("c3083");
        // Nine characters against eight: the entries differ and the first is too long besides, but
        // the difference is reported first.
        QTest::keyClicks(first, "123456789");
        QTest::keyClicks(second, "12345678");
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        // The ninth character makes the entries equal, so now the length of 9 bytes is what is
        // refused.
        QTest::keyClicks(second, "9");
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        first->clear();
        second->clear();
        // In code page 936 the four characters take 2 bytes each, 8 in all, which is the longest
        // password taken. In UTF-8 they would take 12.
        TypeText(first, QString::fromUtf8("中文中文"));
        TypeText(second, QString::fromUtf8("中文中文"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible()) << "four Chinese characters are 8 bytes";
        // Just the two refusals so far; the accepted entry adds no box while the dialog is open.
        EXPECT_EQ(BoxTexts(), (QStringList{Text(29040), Text(29041)}));
    });
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kSetPassword));
    EXPECT_EQ(BoxTexts().last(), Text(29038));
}

TEST_F(ScriptTransferTest, AnEmptyPasswordIsTakenAndAnUnstorableOneIsTooLong) {
    WhenShown<CScriptPasswordDlg>([this](CScriptPasswordDlg& dialog) {
        auto* first = dialog.findChild<QLineEdit*>("c3082");
        auto* second = dialog.findChild<QLineEdit*>("c3083");
        EXPECT_EQ(first->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(first->text().isEmpty() && second->text().isEmpty());
        // This character has no place in code page 936, so it cannot be stored and gets the
        // message for a password that is too long.
        TypeText(first, QString(QChar(0x16A0)));
        TypeText(second, QString(QChar(0x16A0)));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(BoxTexts(), QStringList{Text(29041)});
        first->clear();
        second->clear();
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible()) << "an empty password removes the protection";
        // In Qt a null string equals an empty one, so either form of an empty result passes.
        EXPECT_EQ(dialog.Result(), QString());
    });
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kSetPassword));
    EXPECT_EQ(BoxTexts().last(), Text(29038));
}

TEST_F(ScriptTransferTest, OkStoresTheMarksOfGreyedRangesAndTheyStartGreyed) {
    WhenShown<CScriptVarClearDlg>([](CScriptVarClearDlg& dialog) {
        // At the start both "all" boxes are ticked, which greys the ranges under them with their
        // marks set.
        for (const char* name : {"c2630", "c2631", "c2633", "c2634"}) {
            EXPECT_FALSE(dialog.findChild<QCheckBox*>(name)->isEnabled()) << name;
            EXPECT_TRUE(dialog.findChild<QCheckBox*>(name)->isChecked()) << name;
        }
        // Unticking "all D" enables its ranges, so that c2631 can be unticked; ticking it again
        // greys them with that change kept.
        Tick(dialog.findChild<QCheckBox*>("c2629"));
        Tick(dialog.findChild<QCheckBox*>("c2631"));
        Tick(dialog.findChild<QCheckBox*>("c2629"));
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("c2631")->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    // Cancelling this question stops the clearing but does not undo the options, which the
    // dialog's OK has already stored.
    boxes.QueueAnswer(QMessageBox::Cancel); // the clear's own question
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kClearVariables));
    // The options run in the order of the boxes c2629 to c2634, so the one false value at index 2
    // is c2631.
    const bool expected[kScriptClearOptionCount] = {true, true, false, true, true, true};
    for (int i = 0; i < kScriptClearOptionCount; ++i)
        EXPECT_EQ(Page().DriveCommands().ClearOption(i), expected[i]) << i;
}

TEST_F(ScriptTransferTest, ClearingOnlyTheLowDAndHighMSendsCodeTwentyThree) {
    WhenShown<CScriptVarClearDlg>([](CScriptVarClearDlg& dialog) {
        // The order matters: c2629 has to be unticked before c2630 and c2632 before c2634, as a
        // range stays greyed while its "all" box is ticked. This leaves c2631 and c2633 ticked.
        for (const char* name : {"c2629", "c2630", "c2632", "c2634"})
            Tick(dialog.findChild<QCheckBox*>(name));
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("c2631")->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kClearVariables));
    EXPECT_EQ(BoxTexts(), (QStringList{Text(29042), Text(29043)}));
    const auto requests = ScriptRequests(mark);
    // The last request is read next, which an empty list does not have.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().item, 29);
    // The choice travels as a single byte.
    EXPECT_EQ(requests.back().servoData, std::vector<std::uint8_t>{23});

    // The choice stays with the page; with "all D" the ranges grey out but
    // keep their marks.
    WhenShown<CScriptVarClearDlg>([](CScriptVarClearDlg& dialog) {
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("c2629")->isChecked());
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("c2631")->isChecked());
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("c2633")->isChecked());
        Tick(dialog.findChild<QCheckBox*>("c2629"));
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("c2631")->isEnabled());
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("c2631")->isChecked());
        // Esc throws away the tick on "all D" made just above, which the check of option 0 then
        // confirms.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kClearVariables));
    EXPECT_FALSE(Page().DriveCommands().ClearOption(0)) << "Esc keeps the choice";
    EXPECT_EQ(BoxTexts().size(), 2) << "no question after Esc";
}

// The program started with the tests' Chinese pack: the progress dialog
// shows the workers' Chinese status texts.
struct ScriptTransferChineseTest : ScriptCommandsFixture {
    // The Chinese pack is in use while the program starts, and the English one is put back
    // afterwards. A failed assertion in the base SetUp leaves only that function, so the English
    // pack is restored in that case too.
    void SetUp() override {
        testsupport::UseChinesePack();
        ScriptCommandsFixture::SetUp();
        testsupport::UseEnglishPack();
    }
    // The status texts the progress dialog shows during the next transfer.
    void RecordStatusTexts() {
        // Emptied for each transfer, so that texts of the one before cannot satisfy the checks.
        shown.clear();
        WhenShown<CUieProgressDlg>([this](CUieProgressDlg& dialog) {
            auto* status = dialog.findChild<QLabel*>(QStringLiteral("c11010"));
            // The timer is a child of the dialog and goes with it, so it never reads the label
            // after the dialog is gone.
            auto* poll = new QTimer(&dialog);
            QObject::connect(poll, &QTimer::timeout, poll, [this, status] {
                // The same text is seen at many ticks and is kept once.
                if (!shown.contains(status->text()))
                    shown << status->text();
            });
            poll->start(2);
        });
    }
    QStringList shown;
};

TEST_F(ScriptTransferChineseTest, TheProgressDialogSpeaksChinese) {
    // The language chosen at the start has to outlast the switch back to the English pack, or the
    // checks below would test nothing.
    ASSERT_TRUE(platform::isChineseLanguage());
    SetScript(ManyLines(1200));
    // Slow replies keep each transfer under way for seconds, so the dialog
    // shows its status even when a busy machine gives its timers few turns.
    simulator->SetExtraDelay(std::chrono::milliseconds(5));
    RecordStatusTexts();
    ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::Cancel));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("脚本文件写入中..."))) << shown.join(" | ").toStdString();
    // The English text must be missing as well: a dialog that showed it first and the Chinese one
    // later would fail here.
    EXPECT_FALSE(shown.contains(QStringLiteral("Script writing...")));

    // Called again because a queued action serves one dialog, and the upload opens a new one.
    RecordStatusTexts();
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kUpload));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("脚本上载中..."))) << shown.join(" | ").toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Script uploading...")));
}

} // namespace
