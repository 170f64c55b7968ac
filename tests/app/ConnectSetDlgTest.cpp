// The connection table dialog and its entry editor against simulated drives.
#include "ConnectSetDlg.h"
#include "CommandIds.h"
#include "ConnectionCheck.h"
#include "ConnectionsFixture.h"
#include "FlexGrid.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "Mnt2DocTemplate.h"
#include "MultiMonitorDocTemplate.h"
#include "PaintWatch.h"
#include "PosEditDocTemplate.h"
#include "PrmDocTemplate.h"
#include "RtmDocTemplate.h"
#include "ScriptDocTemplate.h"
#include "SetInvInfDlg.h"
#include "TestDocument.h"
#include "TovrelApp.h"
#include "TrialDocTemplate.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;
using testsupport::RunCommand;
using testsupport::TypeInto;

namespace {

// Grid columns that the tests read. Rows need no such mapping, as the row number is the entry
// number.
constexpr int kColState = 2;
constexpr int kColName = 3;
constexpr int kColStation = 4;

// Table rows used throughout: entry 3 is "Axis X" on station 1, entry 7 is "Axis Y" on station 2
// and is the current one, and entry 9 is in use as well. Entries 4 to 6 are free for the tests to
// fill.
struct ConnectSetDlgTest : ConnectionsFixture {
    void SetUp() override {
        ConnectionsFixture::SetUp();
        // The run's first look at the table, which also asks the drives, is
        // behind us: these dialogs open as they do from then on.
        CConnectedSetData firstLook;
        ASSERT_EQ(firstLook.readData(), 0);
        // Called for its effect, and the result is dropped: it uses up the one first reading of
        // the run. The mark outlives this object, since the dialogs made later do not ask the
        // drives on opening.
        firstLook.IsReadingFirstTime();
    }
    // Opens the editor on `row` and answers it with `name` and `station`.
    void EditRow(CConnectSetDlg& dialog, int row, const QString& name, const QString& station,
                 QString* shownStation = nullptr) {
        // Queued before the click below, because the click returns only after the editor has
        // closed. Name and station are captured by value.
        WhenShown<CSetInvInfDlg>([=](CSetInvInfDlg& editor) {
            auto* stationEdit = editor.findChild<QLineEdit*>(QStringLiteral("c2394"));
            // Read before the new station is typed over it. Callers that do not care leave the
            // pointer null.
            if (shownStation)
                *shownStation = stationEdit->text();
            TypeInto(*editor.findChild<QLineEdit*>(QStringLiteral("c2393")), name);
            TypeInto(*stationEdit, station);
            EXPECT_TRUE(ClickButton(editor, QStringLiteral("c1")));
        });
        // The Edit button works on the grid's current row, so the row has to be selected before
        // the click.
        dialog.Grid()->SetRow(row);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c2383")), Qt::LeftButton);
    }
    static QString Cell(CConnectSetDlg& dialog, int row, int col) {
        return dialog.Grid()->GetTextMatrix(row, col);
    }
};

TEST_F(ConnectSetDlgTest, AnEditedTableStoredWithOkIsNoticedByAnotherWindow) {
    // Plays the part of the other window: it reads the table before the edit and is asked later
    // whether the stored table has changed since.
    CConnectedSetData other;
    ASSERT_EQ(other.readData(), 0);
    MessageBoxRecorder boxes;
    CConnectSetDlg dialog;
    EXPECT_EQ(Cell(dialog, 3, kColName), "Axis X");
    EXPECT_EQ(Cell(dialog, 7, kColStation), "2");
    EXPECT_EQ(dialog.Grid()->GetRow(), 3); // the first entry with a station

    QString shownStation;
    EditRow(dialog, 4, QStringLiteral("Axis W"), QStringLiteral("12"), &shownStation);
    EXPECT_EQ(shownStation, "1"); // an empty row starts at station 1
    EXPECT_EQ(Cell(dialog, 4, kColName), "Axis W");
    EXPECT_EQ(Cell(dialog, 4, kColState), platform::resString(14420u));
    EXPECT_EQ(other.IsChange(), 0); // nothing written before OK

    // The spies are set up after the edit, so they count only what OK sends out.
    QSignalSpy changed(&dialog, &CConnectSetDlg::connectionChanged);
    QSignalSpy saved(&dialog, &CConnectSetDlg::connectionListSaved);
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Boxes().empty());
    // The edit touched entry 4, while entry 7 is the current one. connectionChanged is for a new
    // station of the current entry, whereas connectionListSaved follows any stored table.
    EXPECT_EQ(changed.count(), 0); // the current station stayed 2
    EXPECT_EQ(saved.count(), 1);

    EXPECT_NE(other.IsChange(), 0);
    // IsChange only tells that something differs; the new entry becomes visible to this object
    // after another read.
    ASSERT_EQ(other.readData(), 0);
    stConnectedSet record{};
    ASSERT_EQ(other.getInformation(4, &record), 0);
    EXPECT_EQ(record.inUse, 1);
    EXPECT_EQ(record.station, 12);
    EXPECT_STREQ(record.name, "Axis W");
    EXPECT_EQ(other.getConnectionNo(), 7);
}

TEST_F(ConnectSetDlgTest, ChangingTheCurrentEntrysStationIsAnnounced) {
    MessageBoxRecorder boxes;
    CConnectSetDlg dialog;
    // Entry 7 is the current one, so its move from station 2 to 256 has to be announced. The grid
    // shows station 256 as "BRD".
    EditRow(dialog, 7, QStringLiteral("Axis Y"), QStringLiteral("256"));
    EXPECT_EQ(Cell(dialog, 7, kColStation), "BRD");
    QSignalSpy changed(&dialog, &CConnectSetDlg::connectionChanged);
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the old station first and then the new one, not the number of the entry.
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(changed.at(0).at(1).toInt(), 256);
    EXPECT_EQ(StoredEntry(7).station, 256);
}

TEST_F(ConnectSetDlgTest, TwoRowsWithTheSameStationKeepTheDialogOpenAndTheFileAsItWas) {
    // The raw bytes of the file, so any write at all would show, even one that changed nothing in
    // the entries.
    const std::string before = testsupport::ReadFile(folder.FilePath("Tandel.CST"));
    // Held in an optional so that this recorder can end in the middle of the test. The one made
    // after it then starts empty and holds only what OK brings up.
    std::optional<MessageBoxRecorder> editing(std::in_place);
    CConnectSetDlg dialog;
    // Valid by itself and accepted without a message. The clash comes with the next row, which is
    // given the same station.
    EditRow(dialog, 5, QStringLiteral("Axis U"), QStringLiteral("BRD"));
    EditRow(dialog, 6, QStringLiteral("Axis V"), QStringLiteral("BRD"));
    ASSERT_EQ(Cell(dialog, 6, kColStation), "BRD");
    // The second edit is told at once; the row keeps what was typed.
    ASSERT_EQ(editing->Boxes().size(), 1u);
    EXPECT_EQ(editing->Boxes()[0].text, platform::resString(10806u));
    editing.reset();
    MessageBoxRecorder boxes;
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    // OK checks the whole table again, so a clash that was only reported during editing cannot get
    // into the file.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10806u));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(testsupport::ReadFile(folder.FilePath("Tandel.CST")), before);
}

TEST_F(ConnectSetDlgTest, ADeletionReachesTheFileOnlyWithOk) {
    // Cancel has to come first: the pass with OK takes entry 9 out of the file, and the Cancel
    // pass needs it there.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        MessageBoxRecorder boxes;
        CConnectSetDlg dialog;
        dialog.Grid()->SetRow(9);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c2398")), Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "Delete entry No.9?");
        // The grid row is emptied as soon as the question is answered, in both passes; what
        // differs is whether the file follows.
        EXPECT_EQ(Cell(dialog, 9, kColStation), "");
        ASSERT_TRUE(ClickButton(dialog, QString::fromLatin1(ok ? "c1" : "c2")));
        // After Cancel the stored entry still has its station, and after OK it has none.
        EXPECT_EQ(StoredEntry(9).station > 0, !ok);
    }
}

TEST_F(ConnectSetDlgTest, RefreshAsksTheDrivesForTheirStates) {
    MessageBoxRecorder boxes;
    CConnectSetDlg dialog;
    // Before the refresh even a drive that would answer shows this text, as opening the dialog
    // asked no drive.
    EXPECT_EQ(Cell(dialog, 3, kColState), platform::resString(14420u));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c2593")), Qt::LeftButton);
    EXPECT_EQ(Cell(dialog, 3, kColState), platform::resString(14422u)); // station 1 answers
    EXPECT_EQ(Cell(dialog, 7, kColState), platform::resString(14421u)); // station 2 is silent
    EXPECT_EQ(Cell(dialog, 9, kColState), platform::resString(14422u));
    // A row without an entry has no drive to ask, so its state stays blank.
    EXPECT_EQ(Cell(dialog, 4, kColState), "");
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The worker that opens the port for the refresh waits until the grid has
// painted: a refresh that held the GUI thread would never see it paint.
TEST_F(ConnectSetDlgTest, TheTablePaintsWhileItsRefreshAsksASilentDrive) {
    MessageBoxRecorder boxes;
    CConnectSetDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kHungTestMs));
    // Watches the viewport, since that is the widget a scrolling view paints its content on.
    testsupport::PaintWatch paints(*dialog.Grid()->viewport());
    bool painted = false;
    // Called when the refresh opens the port. It holds that worker back until three paints were
    // seen or the wait gave up, and only then hands out the simulator's port.
    drivecall::SetBuiltInPortProvider([&] {
        painted = paints.WaitForPaints(3);
        return simulator->PortPath();
    });
    SCommSetting setting;
    ASSERT_EQ(getCommSetting(&setting), 0);
    // With this port name the path comes from the provider above instead of from the stored
    // setting.
    setting.port = drivecall::kBuiltInPort;
    ASSERT_EQ(setCommSetting(&setting), 0);
    // Makes the refresh open the port anew; the provider is asked only on opening.
    drivecall::ClosePort();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c2593")), Qt::LeftButton);
    // The provider holds references to locals of this test, so it has to be taken out before they
    // go.
    drivecall::SetBuiltInPortProvider({});
    EXPECT_TRUE(painted);
    EXPECT_EQ(Cell(dialog, 3, kColState), platform::resString(14422u));
    EXPECT_EQ(Cell(dialog, 7, kColState), platform::resString(14421u)); // station 2 is silent
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Every kind as the program registers it, and kinds the program does not know: an open document of a kind
// that holds drives of the table refuses Edit and OK; the script editor,
// which keeps its own copy of the table, does not.
TEST_F(ConnectSetDlgTest, OnlyTheKindsThatHoldDrivesOfTheTableKeepItFromChanging) {
    folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n");
    // A kind that no program template uses, so the result can come only from its flags and not
    // from a list of known kinds.
    CUieDocTemplate::Kind fake;
    fake.extension = QStringLiteral(".QKD");
    fake.blocksConnectionTable = true;
    // The opposite mix: it uses drives but does not block the table. Together the two show that
    // blocksConnectionTable decides and usesDrives does not.
    CUieDocTemplate::Kind quiet = fake;
    quiet.blocksConnectionTable = false;
    quiet.usesDrives = true;
    // Takes the number and the kind from a template and lets the template go. The pair holds
    // values, so nothing refers back to it.
    const auto registered = [](std::unique_ptr<CUieDocTemplate> made) {
        return std::pair{made->ResourceId(), made->GetKind()};
    };
    const struct {
        const char* name;
        std::pair<int, CUieDocTemplate::Kind> kind;
        bool refused;
        bool asksOnOpening; // the question whether to edit the table at all
    } cases[] = {
        {"parameters", registered(MakePrmDocTemplate()), true, false},
        {"position table", registered(MakePosEditDocTemplate()), true, true},
        {"drive monitor", registered(MakeMnt2DocTemplate()), true, false},
        {"trial run", registered(MakeTrialDocTemplate()), true, false},
        {"multi-monitor", registered(MakeMultiMonitorDocTemplate()), true, false},
        {"trace", registered(MakeRtmDocTemplate()), true, true},
        {"script", registered(MakeScriptDocTemplate()), false, false},
        {"unknown kind that holds the table", {10999, fake}, true, false},
        {"unknown kind that talks to drives", {10999, quiet}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same table, because a case that is not refused stores station
        // 12 in entry 4.
        ASSERT_NO_FATAL_FAILURE(
            WriteConnectionTable({{3, 1, "Axis X"}, {7, 2, "Axis Y"}, {9, 7, "Axis Z"}}, 7));
        // A test document of the kind: only its declaration counts.
        theApp.AddDocTemplate(MakeTestTemplate(c.kind.first, c.kind.second));
        ASSERT_TRUE(theApp.InitInstance({}));
        ASSERT_TRUE(theApp.GetDocTemplates().front()->OpenDocumentFile(QString()));
        MessageBoxRecorder boxes;
        // Queued before the dialog is made, because the question comes up while it opens.
        if (c.asksOnOpening)
            boxes.QueueAnswer(QMessageBox::Yes);
        {
            // The inner block ends the dialog before ExitInstance closes the program down for the
            // next case.
            CConnectSetDlg dialog;
            testsupport::ModalActionQueue answers; // no answer outlives its case
            bool editorOpened = false;
            // In a refused case the editor never opens, so this action stays unused and goes away
            // with the local queue.
            answers.WhenShown<CSetInvInfDlg>([&editorOpened](CSetInvInfDlg& editor) {
                editorOpened = true;
                TypeInto(*editor.findChild<QLineEdit*>(QStringLiteral("c2394")), QStringLiteral("12"));
                EXPECT_TRUE(ClickButton(editor, QStringLiteral("c1")));
            });
            dialog.Grid()->SetRow(4);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c2383")), Qt::LeftButton);
            EXPECT_EQ(editorOpened, !c.refused);
            EXPECT_EQ(Cell(dialog, 4, kColStation).toStdString(), c.refused ? "" : "12");
            // OK is pressed after a refused edit too, since it has to refuse by itself. That is
            // why the refusal text is expected twice.
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
            QStringList texts;
            for (const auto& box : boxes.Boxes())
                texts << box.text;
            QStringList expected;
            if (c.asksOnOpening)
                expected << platform::resString(10808u);
            if (c.refused)
                expected << platform::resString(14210u) << platform::resString(14210u);
            // Joined into one string, so the number, the order and the wording of the boxes are
            // compared in one go.
            EXPECT_EQ(texts.join(u'|').toStdString(), expected.join(u'|').toStdString());
            EXPECT_EQ(dialog.result() == QDialog::Accepted, !c.refused);
            // Entry 4 is empty in the table each case starts with, and reads as station 0 if
            // nothing was stored.
            EXPECT_EQ(StoredEntry(4).station, c.refused ? 0 : 12);
        }
        theApp.ExitInstance();
    }
}

TEST_F(ConnectSetDlgTest, TheColumnsFillTheGridAtAnySize) {
    MessageBoxRecorder boxes;
    CConnectSetDlg dialog;
    dialog.show();
    for (const int width : {560, 900, 300}) {
        SCOPED_TRACE(width);
        dialog.resize(width, 420);
        // Lets the resize reach the grid before its columns are measured.
        QApplication::processEvents();
        CUieFlexGrid* grid = dialog.Grid();
        // The right edge of the last column, in twips like the other column measures. The
        // viewport's width is in pixels and is converted before the two are compared.
        const int shown = grid->GetColPos(grid->GetCols() - 1) + grid->GetColWidth(grid->GetCols() - 1);
        const int room = flexgrid::PixelsToTwips(grid->viewport()->width(), grid->logicalDpiX());
        if (width < 560)
            EXPECT_GE(shown, room); // too narrow: the grid scrolls
        else
            EXPECT_NEAR(shown, room, 15); // within a pixel
    }
}

// The table's first opening in a run asks the drives, however often the
// main window's connection check read the list before.
using ConnectionTableFirstOpening = ConnectionsFixture;

// Uses the plain fixture, because the SetUp of ConnectSetDlgTest would already use up the first
// reading that this test is about.
TEST_F(ConnectionTableFirstOpening, AsksTheDrivesEvenAfterTheConnectionCheckReadTheList) {
    // Runs in a child process, where failed expectations would not reach the parent's results.
    // Each step that can fail therefore ends the child with its own code: 9 for the start, 8 for
    // the checks, 7 for the command and 6 for the Cancel button.
    const auto openAfterTheCheck = [this] {
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[Connect]\nConnectionCheck=0\n"
                                          "C_CheckInterval=10\n");
        if (!theApp.InitInstance({}))
            std::_Exit(9);
        CMainFrame* frame = theApp.GetMainWnd();
        QSignalSpy checked(&frame->ConnectionCheck(), &CConnectionCheck::checked);
        // Waits for three finished checks, so the list has certainly been read before the table
        // opens. Each wait is bounded, so a check that never comes ends the child instead of
        // hanging it.
        while (checked.count() < 3)
            if (!checked.wait(testsupport::kHungTestMs))
                std::_Exit(8);
        QString ready, silent;
        WhenShown<CConnectSetDlg>([&](CConnectSetDlg& dialog) {
            ready = dialog.Grid()->GetTextMatrix(3, kColState);
            silent = dialog.Grid()->GetTextMatrix(7, kColState);
            if (!ClickButton(dialog, QStringLiteral("c2")))
                std::_Exit(6);
        });
        if (!RunCommand(*frame, cmd::ConnectionTable))
            std::_Exit(7);
        // Written to standard error because that is the stream EXPECT_EXIT matches its text
        // against.
        std::fprintf(stderr, "states: %s / %s\n", qPrintable(ready), qPrintable(silent));
        std::_Exit(0);
    };
    // In this style the child starts the test program again and runs only this test. It gets a
    // process in which the table was never opened, whatever other tests did before in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString states = platform::resString(14422u) + " / " + platform::resString(14421u);
    // The text is matched as a regular expression, and the exit code has to be 0 as well.
    EXPECT_EXIT(openAfterTheCheck(), ::testing::ExitedWithCode(0), "states: " + states.toStdString());
}

// Needs no simulator and no program folder: the editor is tested by itself, with only the texts of
// the English pack.
struct SetInvInfDlgTest : ::testing::Test {
    EnglishPack pack;
};

// The station box of the entry editor: the arrows, and what OK accepts.
TEST_F(SetInvInfDlgTest, TheArrowsStepWithinOneToBroadcast) {
    struct Case {
        const char* start;
        int delta;
        const char* shown;
    };
    // "BRD" takes the place right after 255. The arrows stop at both ends: down from 1 stays at 1,
    // and up from "BRD" stays there instead of wrapping round.
    for (const Case c : {Case{"255", 1, "BRD"}, Case{"BRD", -1, "255"}, Case{"1", -1, "1"},
                         Case{"BRD", 1, "BRD"}, Case{"17", 1, "18"}}) {
        SCOPED_TRACE(c.start);
        CSetInvInfDlg editor;
        auto* station = editor.findChild<QLineEdit*>(QStringLiteral("c2394"));
        TypeInto(*station, QString::fromLatin1(c.start));
        QTest::mouseClick(
            editor.findChild<QWidget*>(c.delta > 0 ? QStringLiteral("c2396up") : QStringLiteral("c2396down")),
            Qt::LeftButton);
        EXPECT_EQ(station->text(), c.shown);
    }
}

TEST_F(SetInvInfDlgTest, OkTakesOneToTwoHundredFiftySixOrBroadcastOnly) {
    struct Case {
        const char* typed;
        bool accepted;
        int station;
    };
    // The whole text has to be a decimal number, so "5x" is not read as 5, nor "0x1" as a
    // hexadecimal 1. 0 and 257 lie just outside the range, while 256 and "BRD" give the same
    // station.
    for (const Case c :
         {Case{"256", true, 256}, Case{"BRD", true, 256}, Case{"1", true, 1}, Case{"0", false, 0},
          Case{"300", false, 0}, Case{"", false, 0}, Case{"x", false, 0}, Case{"5x", false, 0},
          Case{"1x5", false, 0}, Case{"-", false, 0}, Case{"0x1", false, 0}, Case{"257", false, 0}}) {
        SCOPED_TRACE(c.typed);
        MessageBoxRecorder boxes;
        CSetInvInfDlg editor;
        // Starts from the valid station 3, so a refusal can only come from the typed text.
        editor.SetEntry(5, QStringLiteral("Axis"), 3);
        auto* station = editor.findChild<QLineEdit*>(QStringLiteral("c2394"));
        TypeInto(*station, QString::fromLatin1(c.typed));
        ASSERT_TRUE(ClickButton(editor, QStringLiteral("c1")));
        EXPECT_EQ(editor.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            // GetEntry returns the name and writes the station into its argument.
            int value = 0;
            EXPECT_EQ(editor.GetEntry(value), "Axis");
            EXPECT_EQ(value, c.station);
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14128u));
            // The refused text stays in the box, fully selected, so the next key typed replaces
            // it.
            EXPECT_EQ(station->selectedText(), station->text());
        }
    }
}

TEST_F(SetInvInfDlgTest, NamesAreHeldToSixtyFourBytesOnACharacterBoundary) {
    CSetInvInfDlg editor;
    auto* name = editor.findChild<QLineEdit*>(QStringLiteral("c2393"));
    // One byte for each letter: of the 70 typed, the first 64 stay and the rest are dropped.
    QTest::keyClicks(name, QString(70, QLatin1Char('a')));
    EXPECT_EQ(name->text().size(), 64);
    name->clear();
    // 40 characters of two bytes make 80 bytes. The limit of 64 leaves room for 64 / 2 = 32 of
    // them, so it counts bytes and not characters.
    for (int i = 0; i < 40; ++i) { // two bytes each in UTF-8
        // The event carries the character as its text, and the line edit inserts that text, so the
        // key code does not matter.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x00E4)));
        QApplication::sendEvent(name, &key);
    }
    EXPECT_EQ(name->text(), QString(32, QChar(0x00E4)));
}

} // namespace
