// The variable monitor and its write dialog as a person uses them against the
// simulated script drive: editing the monitor table in place, emptying,
// watching, the values the poll reads, and writing one variable.
#include "ScriptCommandsFixture.h"

#include "Beep.h"
#include "Cp936Codec.h"
#include "ScriptMonitorDataWriteDlg.h"
#include "ScriptMonitorDlg.h"
#include "ScriptProtocol.h"
#include "ScriptStation.h"
#include "ScriptVarList.h"
#include "ScriptVarListMenu.h"
#include "ScriptVarRules.h"
#include "ScriptVarWindows.h"
#include "SscFile.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <atomic>
#include <bit>
#include <cstring>

namespace {

using namespace scriptdrive;

// Drives the monitor window through its widgets and checks both what the cells show and what the
// document's record holds. OpenMonitor must run before the helpers that use the window, as they
// follow the pointer without a check. Entry and Names give references into the live record, so a
// test can also plant data there without an edit.
struct ScriptMonitorTest : ScriptCommandsFixture {
    CScriptMonitorDlg* monitor = nullptr;

    // A failed ASSERT leaves just this helper and not the test, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; going on with a null monitor would crash. The pointer is fetched
    // again on each call, as a test may close the window and open it once more.
    void OpenMonitor() {
        ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kMonitorCommand));
        monitor = Page().VarWindows().MonitorDlg();
        ASSERT_TRUE(monitor);
        ASSERT_TRUE(monitor->isVisible());
    }
    CScriptVarList& List() const { return monitor->List(); }
    // The row is an index from 0 to kScriptMonitorEntries - 1 and is not checked. The reference
    // belongs to the record the document holds at that moment, so it must be asked for again after
    // another file is loaded.
    SScriptMonitorEntry& Entry(int row) const { return Document().Record().monitor.entries[row]; }
    SScriptVarNameTable& Names() const { return Document().Record().varNames; }
    QString Cell(int row, int column) const { return List().CellText(row, column); }

    // F2 on the cell, the text typed over the selected old one, Enter.
    void TypeInto(int row, int column, const QString& text) {
        // F2 acts on the current cell of the focused list, so both have to be set before the key
        // is sent.
        List().setFocus();
        List().setCurrentCell(row, column);
        QTest::keyClick(&List(), Qt::Key_F2);
        // Gives null when no editor opened and also when the cell opened a drop-down, so a wrong
        // column stops here.
        auto* line = qobject_cast<QLineEdit*>(List().ActiveEditor());
        ASSERT_TRUE(line) << "no line editor on " << row << "," << column;
        line->selectAll();
        // Each character travels as the text of an event with no key code of its own. That lets
        // Chinese comment text through the same path as digits and Latin letters.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A double-click on the type cell, the prefix picked from the drop-down, Enter.
    void ChooseType(int row, int code) {
        List().setCurrentCell(row, CScriptVarList::kColType);
        QTest::keyClick(&List(), Qt::Key_F2);
        auto* combo = qobject_cast<QComboBox*>(List().ActiveEditor());
        ASSERT_TRUE(combo);
        QApplication::processEvents(); // the drop-down opens
        // The open popup would take the Enter key for itself, so it is closed before the choice is
        // made.
        combo->hidePopup();
        // The drop-down lists the types in the order of their codes, so the type code serves as
        // the index.
        combo->setCurrentIndex(code);
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
    }
    // The type has to come first: an address text is judged by the row's type, and one typed into
    // a row without a type changes nothing.
    void SetVariable(int row, int code, const QString& address) {
        ChooseType(row, code);
        TypeInto(row, CScriptVarList::kColAddress, address);
    }
    // One poll's read step against the drive, handed to the monitor as the
    // page does: the snapshot first, `between` while the read is out.
    void PollOnce(const std::function<void()>& between = {}) {
        // A copy of the watched entries as they are now. What `between` edits later is not in it,
        // so the monitor has to tell from the values which entries have changed since.
        const std::vector<SMonitorWatch> watches = monitor->WatchedEntries();
        std::vector<SMonitorValue> values;
        {
            // The inner scope closes the station before `between` and the display run, as the
            // edits and the painting need no open connection.
            const CScriptStation open(kScriptStation);
            ASSERT_TRUE(open.IsOpen());
            const std::atomic<bool> stop{false};
            values = ReadMonitorValues(kScriptStation, watches, stop);
        }
        if (between)
            between();
        monitor->ShowMonitorValues(values);
    }
    // D5 = 555 and the global alpha = 77 in the drive.
    void StoreD5AndAlpha() {
        // Open for this helper alone, so a later PollOnce can open the station itself.
        const CScriptStation open(kScriptStation);
        const std::int32_t d5 = 555;
        ASSERT_EQ(WriteScriptDRegisters(kScriptStation, 5, 1, &d5), 0);
        ASSERT_EQ(WriteScriptGlobal(kScriptStation, "alpha", false, 77), 0);
    }
    QPushButton* MonitoringButton() const { return monitor->findChild<QPushButton*>("c2965"); }
};

TEST_F(ScriptMonitorTest, TheButtonOpensOneTopLevelWindowAndOnlyActivatesItWhileOpen) {
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    EXPECT_TRUE(monitor->isWindow());
    // Without a parent the window is a true top-level one: no other window has to stay below it,
    // and no parent widget deletes it.
    EXPECT_EQ(monitor->parentWidget(), nullptr);
    EXPECT_FALSE(monitor->isModal());
    EXPECT_EQ(List().rowCount(), kScriptMonitorEntries);
    EXPECT_EQ(List().horizontalHeaderItem(CScriptVarList::kColAddress)->text(), "Addr/Name");
    EXPECT_EQ(List().geometry().topLeft(), QPoint(20, 55));
    CScriptMonitorDlg* const first = monitor;
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kMonitorCommand));
    EXPECT_EQ(Page().VarWindows().MonitorDlg(), first) << "an open monitor is only activated";
}

TEST_F(ScriptMonitorTest, ADamagedFilesEntriesShowNoStrayTypeAndTheirNamesInCodePage936) {
    // A code outside 0-6 has no type to show; a name holding double-byte
    // characters (never a valid name) is shown decoded, not byte by byte.
    Entry(0) = SScriptMonitorEntry{};
    // An entry counts as filled when its slot equals its row number; -1 marks it empty.
    Entry(0).slot = 0;
    // One past the highest type code, 6, so any lookup of a type text by this code must be
    // guarded.
    Entry(0).typeCode = 7;
    Entry(0).address = 3;
    Entry(1) = SScriptMonitorEntry{};
    Entry(1).slot = 1;
    Entry(1).typeCode = kScriptVarGD;
    Entry(1).address = 0;
    // Clears the whole name field first, so that the four bytes copied next end in a zero.
    std::memset(Names().names[1], 0, sizeof Names().names[1]);
    // Two characters of two bytes each in code page 936, which the cell has to show as U+53D8 and
    // U+91CF.
    std::memcpy(Names().names[1], "\xB1\xE4\xC1\xBF", 4);
    // Opened after the entries are planted, so the list is filled from them and not by edits.
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    EXPECT_EQ(Cell(0, CScriptVarList::kColType), QString());
    EXPECT_EQ(Cell(1, CScriptVarList::kColAddress), QString::fromUtf8("\u53D8\u91CF"));
    EXPECT_STREQ(Names().names[1], "\xB1\xE4\xC1\xBF") << "an untouched name keeps its bytes";
}

TEST_F(ScriptMonitorTest, EditsWriteTheTableAndMarkTheDocumentModified) {
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    // Cleared after the window is open, so that the modified mark checked below can come from the
    // edits alone.
    Page().SetDocModified(false);
    ASSERT_NO_FATAL_FAILURE(SetVariable(2, kScriptVarDD, "007"));
    EXPECT_EQ(Entry(2).slot, 2);
    EXPECT_EQ(Entry(2).typeCode, kScriptVarDD);
    EXPECT_EQ(Entry(2).address, 7);
    // The entry holds the number 7, but the cell keeps the text as typed, with its leading zeros.
    EXPECT_EQ(Cell(2, CScriptVarList::kColAddress), "007");
    EXPECT_TRUE(Document().IsModified());

    ASSERT_NO_FATAL_FAILURE(SetVariable(3, kScriptVarGF, "ratio_1"));
    EXPECT_EQ(Entry(3).slot, 3);
    // A global has no address, so the entry keeps 0 there, and the name goes to the name table
    // under the same row index.
    EXPECT_EQ(Entry(3).address, 0);
    EXPECT_STREQ(Names().names[3], "ratio_1");

    // Texts that fit nothing are dropped and the cell keeps its text.
    for (const char* bad : {"1x", "a-b", "speed!"}) {
        // These break the name rules by a leading digit, a hyphen and an exclamation mark; ratio_1
        // shows that letters, digits and an underscore are taken.
        TypeInto(3, CScriptVarList::kColAddress, bad);
        EXPECT_EQ(Cell(3, CScriptVarList::kColAddress), "ratio_1") << bad;
    }
    for (const char* bad : {"128", "-1", " 5", "5a"}) {
        // 128 is past the last register and -1 below the first. The other two hold a valid number
        // with a space before it or a letter after it, so a parser that skips spaces or stops at
        // the first odd character would let them in.
        TypeInto(2, CScriptVarList::kColAddress, bad);
        EXPECT_EQ(Entry(2).address, 7) << bad;
    }

    // A type the address cell does not fit empties the cell; the address stays.
    ASSERT_NO_FATAL_FAILURE(ChooseType(2, kScriptVarGD));
    // The cell held "007", which starts with a digit and so is no name for a global. The row then
    // counts as empty, though its stored address is still 7.
    EXPECT_EQ(Entry(2).slot, -1);
    EXPECT_EQ(Cell(2, CScriptVarList::kColAddress), "");
    EXPECT_EQ(Entry(2).address, 7);

    const QString comment = QStringLiteral("电机速度 speed");
    TypeInto(3, CScriptVarList::kColComment, comment);
    // Comments are stored in code page 936, where each of the four Chinese characters takes two
    // bytes: with the space and "speed" this one is 14 bytes long.
    QByteArray expected;
    ASSERT_TRUE(platform::EncodeCp936(comment, expected));
    // Built from the field up to its first zero byte, so a comment stored without its end would
    // fail here as well.
    EXPECT_EQ(QByteArray(Entry(3).comment), expected);
    EXPECT_EQ(Cell(3, CScriptVarList::kColComment), comment);
}

TEST_F(ScriptMonitorTest, RangesFillDownToRowFortyNineAndASpanOfFiftyChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    ASSERT_NO_FATAL_FAILURE(ChooseType(0, kScriptVarM));
    TypeInto(0, CScriptVarList::kColAddress, "0-60");
    // The refused range of 61 addresses writes nothing at all: row 0 has a type but no address and
    // stays unfilled, and row 1 has not even been given the type.
    EXPECT_EQ(Entry(0).slot, -1);
    EXPECT_EQ(Entry(1).typeCode, -1);

    // 50 addresses for 50 rows. The range starts at the edited row, counts up by one for each row
    // below and takes the type along, so row n ends up as M with address n.
    TypeInto(0, CScriptVarList::kColAddress, "0-49");
    for (int row = 0; row < kScriptMonitorEntries; ++row) {
        EXPECT_EQ(Entry(row).slot, row);
        EXPECT_EQ(Entry(row).typeCode, kScriptVarM);
        EXPECT_EQ(Entry(row).address, row);
        EXPECT_EQ(Cell(row, CScriptVarList::kColType), "M");
    }
    // From row 45 a range of ten stops at the last row.
    ASSERT_NO_FATAL_FAILURE(ChooseType(45, kScriptVarDH));
    TypeInto(45, CScriptVarList::kColAddress, "100-109");
    // Row 45 takes 100 and row 49 takes 104; the addresses 105 to 109 have no row left and are
    // dropped.
    EXPECT_EQ(Entry(49).address, 104);
    EXPECT_EQ(Entry(49).typeCode, kScriptVarDH);
    // The row above the edited one keeps what the first range gave it.
    EXPECT_EQ(Entry(44).address, 44);
}

TEST_F(ScriptMonitorTest, EmptyingKeepsTheGlobalsNameValueAndResult) {
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    ASSERT_NO_FATAL_FAILURE(SetVariable(0, kScriptVarGD, "count"));
    ASSERT_NO_FATAL_FAILURE(SetVariable(1, kScriptVarDD, "1"));
    ASSERT_NO_FATAL_FAILURE(SetVariable(2, kScriptVarDD, "2"));
    // Planted by hand, as if a poll had read 42 with success, to see whether emptying the row
    // touches them.
    Names().values[0] = 42;
    Names().results[0] = 0;
    Page().SetDocModified(false);

    List().setFocus();
    List().setCurrentCell(0, 0);
    // The Delete key empties the selected rows, so making a cell current is not enough.
    List().selectRow(0);
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_EQ(Entry(0).slot, -1);
    EXPECT_EQ(Entry(0).typeCode, -1);
    EXPECT_EQ(Cell(0, CScriptVarList::kColType), "");
    // Emptying resets the entry alone; the name table is a separate record and keeps its row.
    EXPECT_STREQ(Names().names[0], "count");
    EXPECT_EQ(Names().values[0], 42);
    EXPECT_EQ(Names().results[0], 0);
    EXPECT_TRUE(Document().IsModified());

    // The context menu's Clear Selected on row 1.
    List().selectRow(1);
    // The menu is never opened: its actions are triggered directly, the first for the selected
    // rows and the second for the whole table.
    QMenu* menu = monitor->findChild<QMenu*>("M597");
    ASSERT_TRUE(menu);
    menu->actions().at(0)->trigger();
    EXPECT_EQ(Entry(1).slot, -1);
    // Row 2 was not selected, so Clear Selected must leave it alone.
    EXPECT_EQ(Entry(2).slot, 2);

    // Clear All asks first: Cancel keeps, OK empties.
    boxes.QueueAnswer(QMessageBox::Cancel);
    // The question runs inside this call, so its answer has to be queued beforehand.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(Entry(2).slot, 2);
    boxes.QueueAnswer(QMessageBox::Ok);
    menu->actions().at(1)->trigger();
    EXPECT_EQ(Entry(2).slot, -1);
    EXPECT_EQ(BoxTexts(),
              (QStringList{"Do you want to clear all variables?", "Do you want to clear all variables?"}));
}

// D, DH, DF, M and globals as the drive holds them, written by the link.
TEST_F(ScriptMonitorTest, ShowsTheDrivesValuesAndErrorForARefusedGlobalKeepingItsValue) {
    {
        // Closed again at the end of this block, because PollOnce opens the same station for its
        // own read.
        const CScriptStation open(kScriptStation);
        ASSERT_TRUE(open.IsOpen());
        // Goes to three registers in a row from address 10: D10 is -12, D11 is -1 and D12 holds
        // the bits of 1.5f.
        const std::int32_t d[] = {-12, -1, std::bit_cast<std::int32_t>(1.5f)};
        ASSERT_EQ(WriteScriptDRegisters(kScriptStation, 10, 3, d), 0);
        ASSERT_EQ(WriteScriptMBit(kScriptStation, 70, true), 0);
        ASSERT_EQ(WriteScriptGlobal(kScriptStation, "speed", false, 1234), 0);
        ASSERT_EQ(WriteScriptGlobal(kScriptStation, "gain", true, std::bit_cast<std::int32_t>(0.25f)), 0);
    }
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    // The index in this table is also the monitor row. Some values are shown in more than one way:
    // the global 1234 is "1234" as GD and "0x000004D2" as GH. M bit 71 was never written and so
    // reads OFF.
    const struct {
        int code;
        const char* address;
        const char* shown;
    } rows[] = {
        {kScriptVarDD, "10", "-12"},
        {kScriptVarDH, "11", "0xFFFFFFFF"},
        {kScriptVarDF, "12", "1.500000"},
        {kScriptVarM, "70", "ON"},
        {kScriptVarM, "71", "OFF"},
        {kScriptVarGD, "speed", "1234"},
        {kScriptVarGH, "speed", "0x000004D2"},
        {kScriptVarGF, "gain", "0.250000"},
    };
    for (int row = 0; row < static_cast<int>(std::size(rows)); ++row)
        ASSERT_NO_FATAL_FAILURE(SetVariable(row, rows[row].code, rows[row].address));
    for (int row = 0; row < static_cast<int>(std::size(rows)); ++row)
        EXPECT_EQ(Cell(row, CScriptVarList::kColData), "") << "nothing shown before the first poll";

    ASSERT_NO_FATAL_FAILURE(PollOnce());
    for (int row = 0; row < static_cast<int>(std::size(rows)); ++row)
        EXPECT_EQ(Cell(row, CScriptVarList::kColData), rows[row].shown) << row;

    // Refuses the sub-command that reads globals, so from here on the three global rows fail while
    // registers and M bits still answer.
    ASSERT_TRUE(simulator->RefuseScriptSub(kScriptStation, 53, 0x0003));
    ASSERT_NO_FATAL_FAILURE(PollOnce());
    EXPECT_EQ(Cell(5, CScriptVarList::kColData), "error!");
    // The failure is kept in the result beside the value. The cell shows "error!" because of the
    // result and not because the value was wiped.
    EXPECT_EQ(Names().values[5], 1234) << "the old value stays";
    EXPECT_NE(Names().results[5], 0);
    EXPECT_EQ(Cell(0, CScriptVarList::kColData), "-12");
}

// A value read for the variable an entry held when the poll started is not
// shown under the variable the person gave it meanwhile.
TEST_F(ScriptMonitorTest, AnEntryEditedDuringAPollKeepsThePersonsChange) {
    ASSERT_NO_FATAL_FAILURE(StoreD5AndAlpha());
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    ASSERT_NO_FATAL_FAILURE(SetVariable(0, kScriptVarDD, "5"));
    ASSERT_NO_FATAL_FAILURE(SetVariable(1, kScriptVarGD, "alpha"));
    // The edits run after the drive has answered and before the values are shown, which is where a
    // person's edit during a poll would fall.
    ASSERT_NO_FATAL_FAILURE(PollOnce([this] {
        TypeInto(0, CScriptVarList::kColAddress, "6");
        TypeInto(1, CScriptVarList::kColAddress, "beta");
    }));
    EXPECT_EQ(Entry(0).address, 6);
    // Row 0 now names D6, for which nothing was read, so it shows the image's untouched 0 and not
    // 555.
    EXPECT_EQ(Cell(0, CScriptVarList::kColData), "0") << "D6 is not D5's value";
    // The 555 that was read for D5 is thrown away whole: it does not reach the register image
    // either.
    EXPECT_EQ(monitor->Image().dRegisters[5], 0);
    EXPECT_STREQ(Names().names[1], "beta");
    EXPECT_EQ(Names().values[1], 0) << "alpha's value is not beta's";
    // -1 marks a global that has not been read yet; typing a new name puts the row back into that
    // state.
    EXPECT_EQ(Names().results[1], -1);
}

// An entry given another variable shows no value until the next poll reads
// it, rather than the old variable's value under the new name.
TEST_F(ScriptMonitorTest, AnEntryGivenAnotherVariableDropsTheOldValue) {
    ASSERT_NO_FATAL_FAILURE(StoreD5AndAlpha());
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    ASSERT_NO_FATAL_FAILURE(SetVariable(0, kScriptVarDD, "5"));
    ASSERT_NO_FATAL_FAILURE(SetVariable(1, kScriptVarDD, "5"));
    ASSERT_NO_FATAL_FAILURE(SetVariable(2, kScriptVarGD, "alpha"));
    ASSERT_NO_FATAL_FAILURE(PollOnce());
    // The old values must be on show first, or the empty cells at the end would prove nothing.
    ASSERT_EQ(Cell(0, CScriptVarList::kColData), "555");
    ASSERT_EQ(Cell(2, CScriptVarList::kColData), "77");

    TypeInto(0, CScriptVarList::kColAddress, "6");
    TypeInto(1, CScriptVarList::kColAddress, "20-21");
    TypeInto(2, CScriptVarList::kColAddress, "beta");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Cell(row, CScriptVarList::kColData), "") << row;
}

TEST_F(ScriptMonitorTest, MonitoringOnSetsThePageOnlineAndClosingEndsWatching) {
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    ASSERT_FALSE(Page().IsOnline());
    // Read before the first click, because the clicks replace the text; it is compared again after
    // the window is reopened.
    const QString templateText = MonitoringButton()->text();
    QTest::mouseClick(MonitoringButton(), Qt::LeftButton);
    EXPECT_TRUE(Page().IsOnline());
    EXPECT_TRUE(monitor->IsWatching());
    EXPECT_EQ(MonitoringButton()->text(), "&Monitoring OFF");
    // Pixmaps have no comparison of their own, so both are turned into images and compared pixel
    // by pixel.
    const QImage on = QPixmap(":/bitmaps/10386.png").toImage();
    EXPECT_EQ(monitor->findChild<QLabel*>("c3065")->pixmap().toImage(), on);

    QTest::mouseClick(MonitoringButton(), Qt::LeftButton);
    EXPECT_FALSE(monitor->IsWatching());
    EXPECT_TRUE(Page().IsOnline()) << "watching off leaves the page online";
    EXPECT_EQ(MonitoringButton()->text(), "&Monitoring ON");

    // Watching is switched on again, so that closing the window has something to end.
    QTest::mouseClick(MonitoringButton(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(SetVariable(0, kScriptVarDD, "1"));
    // Brings a value into the cell at once, without waiting for the page's own poll.
    ASSERT_NO_FATAL_FAILURE(PollOnce());
    ASSERT_EQ(Cell(0, CScriptVarList::kColData), "0");
    monitor->close();
    EXPECT_FALSE(monitor->isVisible());
    // Closing has to tell the page as well: a page that still took the monitor for open or
    // watching would go on reading for a window nobody sees.
    EXPECT_FALSE(Page().IsMonitorOpen());
    EXPECT_FALSE(Page().IsMonitorWatching());
    EXPECT_TRUE(Page().IsOnline());

    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    EXPECT_EQ(MonitoringButton()->text(), templateText);
    // The variable comes back because it lives in the document's table; the value does not, as it
    // belonged to the session that was closed.
    EXPECT_EQ(Cell(0, CScriptVarList::kColType), "DD");
    EXPECT_EQ(Cell(0, CScriptVarList::kColData), "");
}

// The page's own poll, once watching is on, shows what a running drive holds.
TEST_F(ScriptMonitorTest, ThePagesPollShowsTheValuesWhileWatching) {
    {
        const CScriptStation open(kScriptStation);
        const std::int32_t d3 = 4321;
        ASSERT_EQ(WriteScriptDRegisters(kScriptStation, 3, 1, &d3), 0);
        ASSERT_EQ(WriteScriptGlobal(kScriptStation, "level", false, -8), 0);
    }
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    ASSERT_NO_FATAL_FAILURE(SetVariable(0, kScriptVarDD, "3"));
    ASSERT_NO_FATAL_FAILURE(SetVariable(1, kScriptVarGD, "level"));
    // No such global is ever written to the drive, so this row must end in an error and not in a
    // value.
    ASSERT_NO_FATAL_FAILURE(SetVariable(2, kScriptVarGD, "missing"));
    QTest::mouseClick(MonitoringButton(), Qt::LeftButton);
    // Waiting for one row is enough: a poll hands its values over together, and this cell gets a
    // text whether the read succeeds or fails.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Cell(2, CScriptVarList::kColData).isEmpty(); },
                                testsupport::kHungTestMs));
    EXPECT_EQ(Cell(0, CScriptVarList::kColData), "4321");
    EXPECT_EQ(Cell(1, CScriptVarList::kColData), "-8");
    EXPECT_EQ(Cell(2, CScriptVarList::kColData), "error!") << "the drive has no such global";
}

TEST_F(ScriptMonitorTest, TheDataColumnOpensTheWriteDialogPrefilled) {
    {
        const CScriptStation open(kScriptStation);
        ASSERT_EQ(WriteScriptMBit(kScriptStation, 9, true), 0);
    }
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    ASSERT_NO_FATAL_FAILURE(SetVariable(0, kScriptVarM, "9"));
    ASSERT_NO_FATAL_FAILURE(PollOnce());
    QString type, address, value;
    bool onChecked = false;
    // The handler has to be in place before the key is pressed, because the dialog runs modally
    // inside the key press. What it sees is copied out and checked after the dialog has gone.
    WhenShown<CScriptMonitorDataWriteDlg>([&](CScriptMonitorDataWriteDlg& dialog) {
        type = dialog.findChild<QComboBox*>("c11030")->currentText();
        address = dialog.findChild<QLineEdit*>("c3096")->text();
        value = dialog.findChild<QLineEdit*>("c11025")->text();
        onChecked = dialog.findChild<QRadioButton*>("c2631")->isChecked();
        // Ends the modal loop; without it the key press below would never return.
        dialog.reject();
    });
    List().setFocus();
    List().setCurrentCell(0, CScriptVarList::kColData);
    // In the data column F2 opens the write dialog in place of an editor in the cell.
    QTest::keyClick(&List(), Qt::Key_F2);
    EXPECT_EQ(type, "M");
    EXPECT_EQ(address, "9");
    // The cell shows ON, but the dialog gets the bit as a number, and its ON radio is checked to
    // match.
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(onChecked);

    // An empty row opens nothing. A dialog that did open runs modally inside
    // the key press and is gone when it returns: it is caught as it shows.
    bool opened = false;
    WhenShown<CScriptMonitorDataWriteDlg>([&](CScriptMonitorDataWriteDlg& dialog) {
        opened = true;
        dialog.reject();
    });
    List().setCurrentCell(5, CScriptVarList::kColData);
    QTest::keyClick(&List(), Qt::Key_F2);
    // Leaves time for a dialog that would show a little late, so that `opened` is not read too
    // early.
    QTest::qWait(50);
    EXPECT_FALSE(opened);
}

TEST_F(ScriptMonitorTest, ChineseCaptionsAndMonitoringTexts) {
    // Made before the window is opened, so that the window takes its texts from the pack; it must
    // stay alive while texts are still being set.
    testsupport::LanguagePackScope chinese(true);
    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    EXPECT_EQ(monitor->windowTitle(), QStringLiteral("变量监控"));
    EXPECT_EQ(MonitoringButton()->text(), QStringLiteral("监控开(&M)"));
    QMenu* menu = monitor->findChild<QMenu*>("M597");
    ASSERT_TRUE(menu);
    QStringList items;
    for (const QAction* action : menu->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("清除选中行(&C)"), QStringLiteral("全部清除(&A)")}));
    EXPECT_EQ(List().horizontalHeaderItem(CScriptVarList::kColAddress)->text(),
              QStringLiteral("地址/变量名"));
    // The clicks change the text as the program runs, so this covers the texts set later and not
    // just those put in when the window was built.
    QTest::mouseClick(MonitoringButton(), Qt::LeftButton);
    EXPECT_EQ(MonitoringButton()->text(), QStringLiteral("监控关(&M)"));
    QTest::mouseClick(MonitoringButton(), Qt::LeftButton);
    EXPECT_EQ(MonitoringButton()->text(), QStringLiteral("监控开(&M)"));
}

// A person reaches the Monitoring button by its Alt key whichever action it
// names, in either language.
TEST_F(ScriptMonitorTest, AltMTogglesWatchingWhateverTheButtonReads) {
    for (const bool chinese : {false, true}) {
        // One scope for each pass, ending after the window is closed, so the next pass opens its
        // window in its own language.
        testsupport::LanguagePackScope pack(chinese);
        ASSERT_NO_FATAL_FAILURE(OpenMonitor());
        monitor->activateWindow();
        // Alt shortcuts work in the active window alone, so the key must not be sent before the
        // window has become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(monitor, testsupport::kHungTestMs));
        // Three presses meet three states of the button: the text it opens with, the text for
        // switching off and the text set after switching off. A mnemonic missing from one of them
        // would time out there.
        for (const bool watching : {true, false, true}) {
            const std::string before = MonitoringButton()->text().toStdString();
            // Sent to the window and not to the button, so that nothing but the mnemonic can reach
            // the button.
            QTest::keyClick(monitor, Qt::Key_M, Qt::AltModifier);
            // The mnemonic clicks the button as a short animated press.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return monitor->IsWatching() == watching; }, testsupport::kHungTestMs))
                << (chinese ? "Chinese" : "English") << ", the button read before: " << before;
        }
        // Closing ends watching, so the second language starts with watching off, as the first
        // did.
        monitor->close();
    }
}

// Another file opened into the open script brings its own monitor table: the
// open monitor shows that table, with no values until the next poll, and its
// edits go to the rows it shows.
TEST_F(ScriptMonitorTest, AFileOpenedIntoTheOpenScriptShowsItsMonitorTable) {
    // Its rows differ from those typed below: row 0 is DH 42 against DD 5, row 1 is empty against
    // M 9, and row 3 is filled where the open script has nothing. A row left over from the old
    // table would show.
    SScriptRecord other = NewScriptRecord(false);
    other.text = "x = 1\r\n";
    other.monitor.entries[0].slot = 0;
    other.monitor.entries[0].typeCode = kScriptVarDH;
    other.monitor.entries[0].address = 42;
    std::strcpy(other.monitor.entries[0].comment, "from the file");
    other.monitor.entries[3].slot = 3;
    other.monitor.entries[3].typeCode = kScriptVarGD;
    other.monitor.entries[3].address = 0;
    // The name sits at the row index of its entry, as it does after an edit in the monitor.
    std::strcpy(other.varNames.names[3], "level");
    const QString path = QString::fromStdString(folder.FilePath("other.SSC"));
    ASSERT_TRUE(SaveSscFile(path, other));

    ASSERT_NO_FATAL_FAILURE(OpenMonitor());
    ASSERT_NO_FATAL_FAILURE(SetVariable(0, kScriptVarDD, "5"));
    ASSERT_NO_FATAL_FAILURE(SetVariable(1, kScriptVarM, "9"));
    QTest::mouseClick(MonitoringButton(), Qt::LeftButton);
    // Waits until the old table shows a value, so that the empty data cells checked after loading
    // mean the values were dropped.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Cell(1, CScriptVarList::kColData).isEmpty(); },
                                testsupport::kHungTestMs));

    boxes.QueueAnswer(QMessageBox::No); // the edited script is not saved
    // Both answers are queued before the command, which asks its questions in turn: first about
    // saving, then for the file.
    fileAnswers << path;
    ASSERT_TRUE(RunMenuCommand(cmd::FileOpen));
    // The record changes first and the window follows, so the two are waited for one after the
    // other; the display is not assumed to be ready once the text is.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Document().Record().text == "x = 1\r\n"; },
                                testsupport::kHungTestMs));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Cell(0, CScriptVarList::kColType) == "DH"; },
                                testsupport::kHungTestMs))
        << "row 1 still shows " << Cell(0, CScriptVarList::kColType).toStdString();
    const struct {
        int row;
        const char* type;
        const char* address;
        const char* comment;
    } rows[] = {
        {0, "DH", "42", "from the file"},
        {1, "", "", ""},
        {3, "GD", "level", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Cell(r.row, CScriptVarList::kColType), r.type) << r.row;
        EXPECT_EQ(Cell(r.row, CScriptVarList::kColAddress), r.address) << r.row;
        EXPECT_EQ(Cell(r.row, CScriptVarList::kColComment), r.comment) << r.row;
        // Holds for the filled rows too: no value of the old script may appear beside a variable
        // of the new one.
        EXPECT_EQ(Cell(r.row, CScriptVarList::kColData), "") << r.row;
    }
    EXPECT_FALSE(monitor->IsWatching()) << "loading left the page offline";
    EXPECT_EQ(MonitoringButton()->text(), "&Monitoring ON");

    // The second row is empty in the file: an address typed there, with no
    // type, changes nothing.
    Page().SetDocModified(false);
    TypeInto(1, CScriptVarList::kColAddress, "7");
    // The typed 7 would fit a register, but the row has no type to judge it by, so neither the
    // entry nor the modified mark changes.
    EXPECT_EQ(Document().Record().monitor.entries[1].slot, -1);
    EXPECT_FALSE(Document().IsModified());
    TypeInto(0, CScriptVarList::kColAddress, "43");
    // The edit lands in the loaded record: the type is still the file's DH, and just the address
    // goes from 42 to 43.
    EXPECT_EQ(Entry(0).typeCode, kScriptVarDH);
    EXPECT_EQ(Entry(0).address, 43);
}

// The write dialog.
struct ScriptWriteDlgTest : ScriptCommandsFixture {
    // Held here although the page is its parent. If the page were destroyed first, Qt would delete
    // the dialog with it, and this pointer would then delete it a second time.
    std::unique_ptr<CScriptMonitorDataWriteDlg> dialog;

    // The dialog is the page's child: it goes before the page does.
    void TearDown() override {
        dialog.reset();
        ScriptCommandsFixture::TearDown();
    }

    // Can be called more than once in a test: the new dialog is built first and then replaces the
    // old one, so widget pointers taken before the call are dead after it. It is shown without a
    // modal loop, so the test keeps control.
    void Open(int code, int address, const QString& name, const QString& value) {
        dialog = std::make_unique<CScriptMonitorDataWriteDlg>(code, address, name, value, Page());
        dialog->show();
        QApplication::processEvents();
    }
    // These helpers look the widget up in the present dialog on each call, which keeps them right
    // after another Open.
    QComboBox* Type() const { return dialog->findChild<QComboBox*>("c11030"); }
    QLineEdit* Address() const { return dialog->findChild<QLineEdit*>("c3096"); }
    QLineEdit* Value() const { return dialog->findChild<QLineEdit*>("c11025"); }
    QPushButton* Write() const { return dialog->findChild<QPushButton*>("c3005"); }
    QRadioButton* Radio(const char* name) const { return dialog->findChild<QRadioButton*>(name); }
    // Selects the field, deletes it, types and leaves it with Tab.
    static void Retype(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        // Deleting is a step of its own because an empty text sends no keys: without it the old
        // value would stay in the field.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        // Leaving the field is what has its text checked, so an address that does not fit is put
        // back by the time Retype returns.
        QTest::keyClick(field, Qt::Key_Tab);
    }
};

TEST_F(ScriptWriteDlgTest, OnAndOffPrefillAndTheRadiosSetTheValueOnlyForM) {
    Open(kScriptVarM, 5, "5", "1");
    EXPECT_EQ(Value()->text(), "1");
    EXPECT_TRUE(Radio("c2631")->isChecked());
    QTest::mouseClick(Radio("c2632"), Qt::LeftButton);
    // Choosing OFF writes the number into the value field, so a write sends what the field says
    // and has no second source.
    EXPECT_EQ(Value()->text(), "0");

    Open(kScriptVarM, 5, "5", "0");
    EXPECT_TRUE(Radio("c2632")->isChecked());

    // A register takes a number only: ON and OFF are not offered.
    Open(kScriptVarDD, 5, "5", "-3");
    EXPECT_FALSE(Radio("c2631")->isEnabled());
    EXPECT_FALSE(Radio("c2632")->isEnabled());
    QTest::mouseClick(Radio("c2632"), Qt::LeftButton);
    EXPECT_EQ(Value()->text(), "-3") << "the radios change nothing for a register";
    // The radios follow the type at once, without the dialog being opened again.
    Type()->setCurrentIndex(kScriptVarM);
    EXPECT_TRUE(Radio("c2632")->isEnabled());

    // The arrow keys move between the radios as a click does.
    Open(kScriptVarM, 5, "5", "1");
    // Keyboard focus is given in an active window alone, so the dialog has to come to the front
    // before the arrow key means anything.
    ASSERT_TRUE(testsupport::BringToFront(*Radio("c2631")->window()));
    Radio("c2631")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Radio("c2631")->hasFocus(); }, testsupport::kHungTestMs));
    QTest::keyClick(Radio("c2631"), Qt::Key_Right);
    EXPECT_TRUE(Radio("c2632")->isChecked());
    // The value must follow when the choice moves by keyboard, and not just on a mouse click.
    EXPECT_EQ(Value()->text(), "0");
}

TEST_F(ScriptWriteDlgTest, AnAddressOrNameThatDoesNotFitIsRestored) {
    Open(kScriptVarDD, 5, "5", "0");
    // 200 is a number but no register address, so leaving the field brings the last good text
    // back.
    Retype(Address(), "200");
    EXPECT_EQ(Address()->text(), "5");
    Retype(Address(), "17");
    // Checks the stored number and not the text, as the text could change without being taken
    // over.
    EXPECT_EQ(dialog->StoredAddress(), 17);

    // A global has no address, which the dialog is told by -1; the field then holds the name.
    Open(kScriptVarGD, -1, "speed", "0");
    Retype(Address(), "9lives");
    EXPECT_EQ(Address()->text(), "speed");
}

// Right-clicking the field to paste opens its menu, which takes the focus for
// a moment: a half-typed address must survive that.
TEST_F(ScriptWriteDlgTest, AMenuOpenedOverTheFieldKeepsItsHalfTypedText) {
    Open(kScriptVarDD, 5, "5", "0");
    Address()->setFocus();
    Address()->selectAll();
    // Not a valid address, so if the menu's taking of the focus were treated as leaving the field,
    // "5" would be put back here.
    QTest::keyClicks(Address(), "1x");
    QMenu menu(Address());
    menu.addAction(QStringLiteral("Paste"));
    menu.popup(Address()->mapToGlobal(QPoint(2, 2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; },
                                testsupport::kHungTestMs));
    EXPECT_EQ(Address()->text(), "1x");
    menu.close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; },
                                testsupport::kHungTestMs));
    Address()->setFocus();
    // Takes the x away, and the 7 then makes "17". Had the field gone back to "5", the same keys
    // would leave 7.
    QTest::keyClick(Address(), Qt::Key_Backspace);
    QTest::keyClicks(Address(), "7");
    QTest::keyClick(Address(), Qt::Key_Tab);
    EXPECT_EQ(dialog->StoredAddress(), 17);
}

TEST_F(ScriptWriteDlgTest, WriteIsDisabledWithoutAValidAddressOrNameForTheChosenType) {
    Open(kScriptVarGD, -1, "speed", "7");
    EXPECT_TRUE(Write()->isEnabled());
    Type()->setFocus();
    Type()->setCurrentIndex(kScriptVarDD); // as the arrow keys choose
    // The dialog keeps address and name apart: changing to a register shows the stored address,
    // which is still -1, and not the name.
    EXPECT_EQ(Address()->text(), "-1");
    EXPECT_FALSE(Write()->isEnabled()) << "address -1 is never sent";
    const std::uint64_t mark = simulator->LastRequest();
    // Space presses a focused button that is enabled; on this one it must have no effect, so no
    // sub-command may follow the mark.
    QTest::keyClick(Write(), Qt::Key_Space);
    EXPECT_TRUE(SubCommands(mark).empty());
    Retype(Address(), "12");
    EXPECT_TRUE(Write()->isEnabled());
    Type()->setCurrentIndex(kScriptVarGF);
    // The name was kept while the type was a register, so it comes back and makes the write
    // possible again.
    EXPECT_EQ(Address()->text(), "speed");
    EXPECT_TRUE(Write()->isEnabled());
}

// Each type written, then read back from the drive through its own read.
TEST_F(ScriptWriteDlgTest, EachTypeIsWrittenIntoTheDrive) {
    const struct {
        int code;
        int address;
        const char* name;
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {kScriptVarM, 33, "33", "1", 1},
        {kScriptVarDD, 4, "4", "-123", -123},
        {kScriptVarDH, 5, "5", "0xFFFFFFFF", -1},
        {kScriptVarDF, 6, "6", "2.5", std::bit_cast<std::int32_t>(2.5f)},
        {kScriptVarGD, -1, "speed", "99", 99},
        {kScriptVarGH, -1, "mask", "0x80000000", std::int32_t(0x80000000u)},
        {kScriptVarGF, -1, "gain", "-0.5", std::bit_cast<std::int32_t>(-0.5f)},
    };
    for (const auto& c : cases) {
        // Starts from "0", while each expected word is something else, so a match can come just
        // from the value typed.
        Open(c.code, c.address, c.name, "0");
        Retype(Value(), c.text);
        QTest::mouseClick(Write(), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
        std::int32_t read = 0;
        // Opened after the write and closed at the end of each pass, so the next dialog's write
        // finds the station free.
        const CScriptStation open(kScriptStation);
        if (c.code == kScriptVarM) {
            std::array<std::uint32_t, kScriptMWords> words{};
            ASSERT_EQ(ReadScriptMBits(kScriptStation, words), 0);
            // Bits are packed 32 to a word: number 33 is word 1 (33 / 32), bit 1 (33 % 32). The
            // fixed indices fit this case alone and must change with its address.
            read = static_cast<std::int32_t>((words[1] >> 1) & 1u);
        } else if (c.code < kScriptVarGD) {
            // M is handled above, so a code below GD is one of the three register types. They
            // share one read, since they differ in how the 32 bits are written as text.
            ASSERT_EQ(ReadScriptDRegister(kScriptStation, static_cast<std::uint8_t>(c.address), read), 0);
        } else {
            // The read needs the float flag that matches the type written, so GF asks with it and
            // GD and GH without it.
            ASSERT_EQ(ReadScriptGlobal(kScriptStation, c.name, c.code == kScriptVarGF, read), 0);
        }
        EXPECT_EQ(read, c.expected) << c.text;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Tab goes type, address, value, the checked radio (for a bit), Write,
// Close; Enter presses the focused button, and Write from the fields.
TEST_F(ScriptWriteDlgTest, TheKeyboardWalksTheControlsInOrderAndEnterPressesTheFocusedButton) {
    Open(kScriptVarM, 5, "5", "0");
    dialog->activateWindow();
    QApplication::processEvents();
    // The first control stands at the end again, to check that Tab comes round.
    const QStringList bitOrder{"c11030", "c3096", "c11025", "c2631", "c3005", "c2", "c11030"};
    for (const QString& name : bitOrder) {
        // Has to be fatal, as the next lines follow the pointer and it is null when no widget has
        // the focus.
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    Open(kScriptVarDD, 5, "5", "0");
    dialog->activateWindow();
    QApplication::processEvents();
    // No radio here: both are disabled for a register, and Tab skips disabled controls.
    const QStringList order{"c11030", "c3096", "c11025", "c3005", "c2", "c11030"};
    for (const QString& name : order) {
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    // Alt+V to the value, typed, Enter: written.
    QTest::keyClick(dialog.get(), Qt::Key_V, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), Value());
    Value()->selectAll();
    QTest::keyClicks(Value(), "42");
    // Enter in a field acts as the Write button does, and the write is done when the key press
    // returns, so the register can be read straight away.
    QTest::keyClick(Value(), Qt::Key_Return);
    std::int32_t read = 0;
    {
        const CScriptStation open(kScriptStation);
        ASSERT_EQ(ReadScriptDRegister(kScriptStation, 5, read), 0);
    }
    EXPECT_EQ(read, 42);
    EXPECT_TRUE(dialog->isVisible());

    // Enter on Close closes, and writes nothing.
    auto* close = dialog->findChild<QPushButton*>("c2");
    close->setFocus(Qt::TabFocusReason);
    // Taken after the earlier write and read, so that any sub-command found later comes from the
    // Enter on Close.
    const std::uint64_t mark = simulator->LastRequest();
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(SubCommands(mark).empty()) << "Enter on Close wrote to the drive";
}

// Write sends a value only when the whole text is a number of the type:
// any other beeps, stays in the field and sends nothing.
TEST_F(ScriptWriteDlgTest, AValueThatIsNoNumberOfTheTypeIsNotWritten) {
    // Some texts start with a good number and fail later, as "5x" does. Others sit just past a
    // limit: 2147483648 and -2147483649 are one outside a signed 32-bit word, 0x100000000 needs 33
    // bits, and the long DF number is above the largest float, about 3.4e38.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {kScriptVarM, "abc"},
        {kScriptVarM, "1x5"},
        {kScriptVarDD, "5x"},
        {kScriptVarDD, "1x5"},
        {kScriptVarDD, "abc"},
        {kScriptVarDD, "-"},
        {kScriptVarDD, ""},
        {kScriptVarDD, "1.5"},
        {kScriptVarDD, "2147483648"},
        {kScriptVarDD, "-2147483649"},
        {kScriptVarDD, "ON"},
        {kScriptVarDH, "0x1G"},
        {kScriptVarDH, "0x100000000"},
        {kScriptVarDH, "-1"},
        {kScriptVarDF, "7x"},
        {kScriptVarDF, "1,5"},
        {kScriptVarDF, "350000000000000000000000000000000000000"},
        {kScriptVarGD, "5x"},
        {kScriptVarGH, "0x"},
        {kScriptVarGF, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Globals get address -1 and a name, the others address 7, so the variable itself is valid
        // each time and the value alone can stop the write.
        Open(c.code, IsScriptGlobalType(c.code) ? -1 : 7, IsScriptGlobalType(c.code) ? "speed" : "7", "0");
        Retype(Value(), QString::fromLatin1(c.text));
        // Both counts are taken after the typing and right before the click, so they cover the
        // press of Write and nothing earlier.
        const std::uint64_t mark = simulator->LastRequest();
        const std::uint64_t beeps = platform::beepCount();
        QTest::mouseClick(Write(), Qt::LeftButton);
        EXPECT_EQ(platform::beepCount() - beeps, 1u);
        EXPECT_EQ(Value()->text(), QString::fromLatin1(c.text));
        EXPECT_TRUE(SubCommands(mark).empty()) << "the drive was asked";
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

struct ScriptWriteSilentTest : ScriptWriteDlgTest {
    // The test framework builds the fixture before it calls SetUp, so the station is already
    // chosen when the page is set up.
    ScriptWriteSilentTest() { initialStation = kSilentStation; }
};

TEST_F(ScriptWriteSilentTest, ASilentDriveGivesTheWriteErrorAndTheDialogStaysOpen) {
    Open(kScriptVarDD, 1, "1", "5");
    // Returns after the wait for the drive is over and the error box has been answered, so the box
    // can be checked at once.
    QTest::mouseClick(Write(), Qt::LeftButton);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("写入错误！")});
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().icon, QMessageBox::NoIcon);
    // The typed value stays at hand, so the write can be tried again once the drive answers.
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
