// The initial-variable window as a person uses it against the simulator:
// in-place edits by double-click, F2 and typing, ranges, emptying by Delete
// and the context menu, the dialog's key rules, and Read and Write with the
// drive, rows beyond the shown hundred included.
#include "ScriptCommandsFixture.h"

#include "Beep.h"
#include "Cp936Codec.h"
#include "EnglishPack.h"
#include "ScriptIniVarDlg.h"
#include "ScriptVarListMenu.h"
#include "ScriptVarOps.h"
#include "ScriptVarRules.h"
#include "ScriptVarWindows.h"
#include "SscFile.h"
#include "WaitBound.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace {

using Col = CScriptVarList;

// The tests drive the initial-variable window with mouse and key events and then check three
// places: the cell text, the document's table and what the simulated drive heard or holds. SeedRow
// and Row go straight to the table, while Type and ChooseType go through the window's own editors.
// Rows are seeded before Open where the test needs to see them, because a direct write to the
// table doesn't refresh a list already filled.
struct ScriptIniVarTest : ScriptCommandsFixture {
    // Gives the document's live table, not a copy, even from a const method. A write through it
    // bypasses the list and leaves the modified flag as it was, which the tests that check the
    // flag after seeding depend on.
    SScriptInitVarTable& Table() const { return Document().Record().initVars; }
    // A row's fields copied out of the packed table.
    struct SRow {
        // Plain members are needed because EXPECT_EQ binds its arguments to references, which a
        // packed member cannot give. The slot is the row's own index when the row is in use and -1
        // when it is not.
        int slot, typeCode, address, value;
        float floatValue;
        QByteArray comment;
    };
    // strnlen stops at the field's size, so a comment that fills its field without a closing zero
    // is not read past its end.
    SRow Row(int index) const {
        const SScriptInitVarRow& row = Table().rows[index];
        return {row.slot,
                row.typeCode,
                row.address,
                row.value,
                row.floatValue,
                QByteArray(row.comment, static_cast<qsizetype>(strnlen(row.comment, sizeof row.comment)))};
    }

    // The checks here are EXPECT, since a fatal ASSERT cannot be used in a function that returns a
    // value. The result can therefore be null, and callers test it before use.
    CScriptIniVarDlg* Open() {
        EXPECT_TRUE(ClickPageButton(3105));
        // The button posts the command, and the command posts the opening:
        // two turns of the event loop, which a slow first layout may delay.
        const auto shown = [this] {
            // The dialog is looked up afresh at each poll because the command creates it later.
            // Asking for visibility as well keeps a closed window that still exists from being
            // taken for the new one.
            const CScriptIniVarDlg* dialog = Page().VarWindows().InitVarDialog();
            return dialog && dialog->isVisible();
        };
        EXPECT_TRUE(QTest::qWaitFor(shown, testsupport::kHungTestMs));
        return Page().VarWindows().InitVarDialog();
    }
    static void DoubleClickCell(CScriptVarList& list, int row, int column) {
        const QModelIndex index = list.model()->index(row, column);
        // A row such as 98 starts outside the visible part of the list, where a click would miss
        // it, so it is scrolled into view before its rectangle is taken. The rectangle is in
        // viewport coordinates, hence the clicks go to the viewport.
        list.scrollTo(index);
        const QPoint at = list.visualRect(index).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // Double-click, type over the selected text, Enter.
    static void Type(CScriptVarList& list, int row, int column, const QString& text) {
        DoubleClickCell(list, row, column);
        auto* editor = qobject_cast<QLineEdit*>(list.ActiveEditor());
        // A fatal failure leaves only this helper, not the test. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that they stop too.
        ASSERT_TRUE(editor) << "no line editor on " << row << "," << column;
        // Each character travels as the text of an unknown key, so Chinese characters, which have
        // no key code of their own, are typed the same way as Latin ones.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Double-click, pick the prefix from the dropped-down list, Enter.
    static void ChooseType(CScriptVarList& list, int row, int code) {
        DoubleClickCell(list, row, Col::kColType);
        auto* combo = qobject_cast<QComboBox*>(list.ActiveEditor());
        ASSERT_TRUE(combo);
        // The list drops down by itself after the double-click, but perhaps some event turns
        // later. Picking an entry before it shows would not be what a person does.
        ASSERT_TRUE(
            QTest::qWaitFor([combo] { return combo->view()->isVisible(); }, testsupport::kHungTestMs));
        QAbstractItemView* view = combo->view();
        // The entry's position in the list equals the type code, so code 1 picks DD and code 2
        // picks DH.
        view->setCurrentIndex(view->model()->index(code, 0));
        // Two Enters are needed: this one takes the entry and closes the dropped-down list, and
        // the one sent to the combo box ends the cell edit. The wait between them keeps the second
        // from arriving while the list is still open.
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }, testsupport::kHungTestMs));
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Starts from an empty row so nothing of the old one remains, then marks it in use by setting
    // the slot to its index. The address is not checked, which lets a test build a damaged row
    // such as DD with address 200.
    void SeedRow(int row, int code, int address, std::int32_t value = 0) {
        SScriptInitVarRow& stored = Table().rows[row];
        stored = MakeEmptyInitVarRow();
        stored.slot = row;
        stored.typeCode = code;
        stored.address = address;
        stored.value = value;
    }
    std::uint8_t Station() const { return static_cast<std::uint8_t>(kScriptStation); }
};

TEST_F(ScriptIniVarTest, TheCommandOpensOverTheEditorOnlyActivatesWhileOpenAndMakesANewOneAfterClose) {
    CScriptIniVarDlg* first = Open();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->parentWidget(), nullptr);
    // Its top-left corner at the editor's centre, pulled back only as far as
    // keeps the whole window on the screen (the test screen is small).
    QWidget* editor = Page().Editor().Widget();
    // The centre is turned into screen coordinates to be compared with the window's frame. On each
    // axis either the corner sits exactly at that centre or the far edge touches the screen's
    // edge, and the two EXPECT_LE checks show that the window was moved left or up, not right or
    // down.
    const QPoint centre = editor->mapToGlobal(editor->rect().center());
    const QRect room = editor->screen()->availableGeometry();
    const QRect placed = first->frameGeometry();
    EXPECT_TRUE(room.contains(placed)) << "off the screen";
    EXPECT_TRUE(placed.left() == centre.x() || placed.right() == room.right());
    EXPECT_TRUE(placed.top() == centre.y() || placed.bottom() == room.bottom());
    EXPECT_LE(placed.left(), centre.x());
    EXPECT_LE(placed.top(), centre.y());
    EXPECT_EQ(first->List().rowCount(), CScriptIniVarDlg::kShownRows);
    // The number column counts from 1 while rows count from 0, so row 99 shows 100.
    EXPECT_EQ(first->List().CellText(99, Col::kColNumber), "100");

    // This goes by the menu instead of the page button, so both ways in must lead to the same
    // window.
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kInitVariables));
    EXPECT_EQ(Page().VarWindows().InitVarDialog(), first) << "an open window is only activated";

    // Closing only hides the window, so first can still be used just below. The QPointer turns
    // null when the object is destroyed, which is surer than comparing addresses, as a new window
    // could get the old one's address.
    QPointer<CScriptIniVarDlg> old = first;
    first->close();
    EXPECT_FALSE(Page().VarWindows().IsInitVarOpen());
    EXPECT_FALSE(first->isVisible());
    CScriptIniVarDlg* second = Open();
    EXPECT_TRUE(old.isNull()) << "the hidden window goes before a new one comes";
    ASSERT_TRUE(second);
    EXPECT_TRUE(Page().VarWindows().IsInitVarOpen());
}

TEST_F(ScriptIniVarTest, AResizeKeepsTheListAndButtonsAtTheirMargins) {
    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    auto* read = dialog->findChild<QPushButton*>("c3005");
    auto* write = dialog->findChild<QPushButton*>("c3006");
    // The size is taken before the resize, so the checks below show that the buttons move but do
    // not grow.
    const QSize button = write->size();
    dialog->resize(820, 540);
    QApplication::processEvents();
    const QSize client = dialog->size();
    // For a client area of 820 by 540 the list is 780 by 475 and ends at 490. The buttons start at
    // 505, with 20 pixels between them and 20 to the right edge. The size is read back from the
    // dialog, so the sums hold even if the resize was not granted in full.
    EXPECT_EQ(dialog->List().geometry(), QRect(20, 15, client.width() - 40, client.height() - 65));
    EXPECT_EQ(write->geometry(),
              QRect(QPoint(client.width() - button.width() - 20, client.height() - 35), button));
    EXPECT_EQ(read->geometry(),
              QRect(QPoint(client.width() - 2 * button.width() - 40, client.height() - 35), button));
    // The comment column takes what the others leave: with a list 780 wide it gets 484.
    EXPECT_EQ(dialog->List().columnWidth(Col::kColComment), dialog->List().width() - 296);
}

TEST_F(ScriptIniVarTest, TypesAddressesRangesValuesAndCommentsGoIntoTheDocument) {
    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    CScriptVarList& list = dialog->List();

    // A range typed into row 98 fills rows 98 and 99 only.
    ASSERT_NO_FATAL_FAILURE(ChooseType(list, 98, 1));
    // Choosing a type alone already changes the document, though the row counts as unused until it
    // has an address.
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(Row(98).slot, -1) << "no address yet";
    ASSERT_NO_FATAL_FAILURE(Type(list, 98, Col::kColAddress, "5-9"));
    // The first address goes to the edited row and each following row takes the next: 98 gets 5
    // and 99 gets 6. Addresses 7 to 9 find no shown row and are dropped, although the table itself
    // goes on past row 99.
    EXPECT_EQ(Row(98).address, 5);
    EXPECT_EQ(Row(99).address, 6);
    EXPECT_EQ(Row(99).typeCode, 1);
    EXPECT_EQ(Row(99).slot, 99);
    EXPECT_EQ(list.CellText(99, Col::kColType), "DD");
    EXPECT_EQ(Row(100).slot, -1) << "never past the shown rows";
    EXPECT_EQ(list.CellText(98, Col::kColData), "0");

    // Ranges that are not ranges change nothing and say nothing.
    Page().SetDocModified(false);
    ASSERT_NO_FATAL_FAILURE(ChooseType(list, 0, 2));
    Page().SetDocModified(false);
    // The copy is taken after the type choice, which changes row 0 itself. Comparing whole tables
    // byte by byte later also catches a change in a row the list does not show.
    const SScriptInitVarTable before = Table();
    // The refused texts are a range with equal ends, one of 101 addresses, one without a start, a
    // single address of 128, and a number with a letter after it. Unlike a bad value, a bad
    // address is dropped and the cell goes back to empty.
    for (const char* text : {"10-10", "0-100", "-5", "128", "5a"}) {
        ASSERT_NO_FATAL_FAILURE(Type(list, 0, Col::kColAddress, text));
        EXPECT_EQ(list.CellText(0, Col::kColAddress), "") << text;
    }
    EXPECT_EQ(std::memcmp(&before, &Table(), sizeof before), 0);
    EXPECT_FALSE(Document().IsModified());
    EXPECT_TRUE(boxes.Boxes().empty());

    // 0-99 fills all hundred rows, each taking row 0's type.
    ASSERT_NO_FATAL_FAILURE(Type(list, 0, Col::kColAddress, "0-99"));
    // The range also overwrites the two rows filled earlier: row 99 held DD with address 6 and now
    // holds DH with address 99.
    EXPECT_EQ(Row(99).address, 99);
    EXPECT_EQ(Row(99).typeCode, 2);
    EXPECT_EQ(Row(98).value, 0);

    // A hexadecimal value shown is the value written back.
    ASSERT_NO_FATAL_FAILURE(Type(list, 0, Col::kColData, "0xFFFFFFFF"));
    // The eight F digits set all 32 bits, which the signed field reads as -1. The DH cell shows
    // the same bits in hexadecimal again.
    EXPECT_EQ(Row(0).value, -1);
    EXPECT_EQ(list.CellText(0, Col::kColData), "0xFFFFFFFF");
    // In a DH row digits are hexadecimal even without the prefix, so 1f is stored as 31 and shown
    // with the prefix and a capital letter.
    ASSERT_NO_FATAL_FAILURE(Type(list, 1, Col::kColData, "1f"));
    EXPECT_EQ(list.CellText(1, Col::kColData), "0x1F");

    // A Chinese comment in code page 936 bytes.
    const QString chinese = QString::fromUtf8("初始速度");
    ASSERT_NO_FATAL_FAILURE(Type(list, 2, Col::kColComment, chinese));
    QByteArray expected;
    ASSERT_TRUE(platform::EncodeCp936(chinese, expected));
    // The record keeps encoded bytes, not Unicode: these four characters take two bytes each,
    // eight in all.
    EXPECT_EQ(Row(2).comment, expected);
    EXPECT_EQ(list.CellText(2, Col::kColComment), chinese);
}

// A value cell takes only a text that is a number of its row's type: any
// other beeps, opens the editor again with the text and stores nothing.
TEST_F(ScriptIniVarTest, AValueThatIsNoNumberOfTheTypeStaysInTheEditorAndIsNotStored) {
    // The held values are chosen so that the loop can type them back as 1, 7, 7 and 0, which must
    // leave the table exactly as it was.
    SeedRow(0, kScriptVarM, 1, 1);
    SeedRow(1, kScriptVarDD, 2, 7);
    SeedRow(2, kScriptVarDH, 3, 7);
    SeedRow(3, kScriptVarDF, 4);
    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    CScriptVarList& list = dialog->List();
    Page().SetDocModified(false);
    const SScriptInitVarTable before = Table();
    // Each text breaks its row's type. For DD, 2147483648 is one above the largest signed 32-bit
    // value. For DH, 0x100000000 needs 33 bits and a minus sign is not taken. For the float row,
    // the exponent form 1e3 is refused as well.
    const struct {
        int row;
        const char* text;
    } cases[] = {
        {0, "abc"}, {0, "1x5"},        {1, "1x5"},  {1, "abc"}, {1, "-"},           {1, ""},   {1, "7x"},
        {1, "1.5"}, {1, "2147483648"}, {2, "0x1G"}, {2, "-1"},  {2, "0x100000000"}, {3, "7x"}, {3, "1e3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The beep counter runs on through the whole program, so the check below uses the
        // difference over this one edit.
        const std::uint64_t beeps = platform::beepCount();
        DoubleClickCell(list, c.row, Col::kColData);
        auto* typedInto = qobject_cast<QLineEdit*>(list.ActiveEditor());
        ASSERT_TRUE(typedInto);
        // Deleting first matters for the case with empty text: without it no key would change the
        // cell and the held value would be committed.
        QTest::keyClick(typedInto, Qt::Key_Delete); // the held value, selected
        QTest::keyClicks(typedInto, QString::fromLatin1(c.text));
        QTest::keyClick(typedInto, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(platform::beepCount() - beeps, 1u);
        // The editor comes back in a later event turn, and it may be a new object. It is therefore
        // waited for and fetched again instead of reusing typedInto.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return list.ActiveEditor() != nullptr; }, testsupport::kHungTestMs));
        auto* editor = qobject_cast<QLineEdit*>(list.ActiveEditor());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(list.currentRow(), c.row);
        // Corrected to the value held, the editor closes and nothing changes.
        editor->selectAll();
        // A valid text must let the edit end. This also frees the list for the next case, which
        // starts with a double-click of its own.
        QTest::keyClicks(editor, c.row == 3 ? "0" : c.row == 0 ? "1" : "7");
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return list.ActiveEditor() == nullptr; }, testsupport::kHungTestMs));
    }
    EXPECT_EQ(std::memcmp(&before, &Table(), sizeof before), 0);
    EXPECT_FALSE(Document().IsModified());
}

TEST_F(ScriptIniVarTest, TheCommentEditorRefusesWhatTheFieldCannotHold) {
    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    CScriptVarList& list = dialog->List();
    // Thirty Chinese characters are 60 bytes: 24 fit with the zero in 50.
    ASSERT_NO_FATAL_FAILURE(Type(list, 4, Col::kColComment, QString(30, QChar(0x4E2D))));
    EXPECT_EQ(list.CellText(4, Col::kColComment), QString(24, QChar(0x4E2D)));
    // 24 characters make 48 bytes. A 25th would bring it to 50 and leave no room for the closing
    // zero, so one byte stays unused instead of a character being cut in half.
    EXPECT_EQ(Row(4).comment.size(), 48);

    // A character code page 936 has no code for is refused, typed or pasted.
    DoubleClickCell(list, 5, Col::kColComment);
    auto* editor = qobject_cast<QLineEdit*>(list.ActiveEditor());
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "ab");
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(QChar(0x16A0)), Qt::NoModifier);
    // The pasted text is refused as a whole: the x after the bad character does not get in either,
    // and the text stays ab.
    editor->insert(QString(QChar(0x16A0)) + "x"); // a paste
    EXPECT_EQ(editor->text(), "ab");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // Enter commits once the editor has seen the key
    EXPECT_EQ(Row(5).comment, "ab");

    // The English limit: 49 bytes, never 50.
    ASSERT_NO_FATAL_FAILURE(Type(list, 6, Col::kColComment, QString(60, QLatin1Char('x'))));
    EXPECT_EQ(Row(6).comment.size(), 49);
}

TEST_F(ScriptIniVarTest, ATypeChangeWithoutAValidAddressEmptiesTheCellAndLeavesTheRowOut) {
    SeedRow(5, 1, 200); // a damaged file: slot set, address out of range
    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    CScriptVarList& list = dialog->List();
    EXPECT_EQ(list.CellText(5, Col::kColType), "DD");
    EXPECT_EQ(list.CellText(5, Col::kColAddress), "");

    // A row out of range takes part in nothing.
    dialog->findChild<QPushButton*>("c3006")->click();
    // Row 5 is the only row with a slot, but its address 200 is out of range, so there is nothing
    // to write. This message comes in place of the question whether to write.
    EXPECT_EQ(BoxTexts(), QStringList{Text(29059)});
    EXPECT_EQ(boxes.Boxes().back().icon, QMessageBox::NoIcon);

    ASSERT_NO_FATAL_FAILURE(ChooseType(list, 5, 2));
    // The new type is stored while the slot goes from 5 to -1, which takes the row out of use. The
    // cell is blank before and after, so only the table shows the difference.
    EXPECT_EQ(Row(5).slot, -1);
    EXPECT_EQ(Row(5).typeCode, 2);
    EXPECT_EQ(Row(5).address, 200) << "the stored address stays";
    EXPECT_EQ(list.CellText(5, Col::kColAddress), "");
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(ScriptIniVarTest, KeysEditEmptyAndNeverCloseOrPressAButton) {
    SeedRow(0, 1, 3, 11);
    SeedRow(1, 1, 4, 12);
    SeedRow(2, 0, 5, 1);
    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    CScriptVarList& list = dialog->List();

    // F2 edits the current cell; Esc neither ends the edit nor closes.
    list.setFocus();
    list.setCurrentCell(0, Col::kColData);
    QTest::keyClick(&list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(list.ActiveEditor());
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "77");
    // The key is swallowed by the edit: the Enter that follows still commits 77, where a cancelled
    // edit would have left 11.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Row(0).value, 77);
    EXPECT_TRUE(list.hasFocus()) << "Enter returns the focus to the list";

    // Enter on the list starts an edit too; focus loss commits it.
    list.setCurrentCell(1, Col::kColData);
    QTest::keyClick(&list, Qt::Key_Return);
    editor = qobject_cast<QLineEdit*>(list.ActiveEditor());
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "-8");
    auto* read = dialog->findChild<QPushButton*>("c3005");
    // Moving the focus to the button is what ends the edit here; no Enter is sent to the editor.
    read->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Row(1).value, -8);

    // Enter and Esc on a button press nothing and close nothing.
    QTest::keyClick(read, Qt::Key_Return);
    QTest::keyClick(read, Qt::Key_Escape);
    // A plain QDialog closes on Esc, so the key is also sent to the dialog itself and not just to
    // its button.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(boxes.Boxes().empty()) << "no Read was started";
    EXPECT_TRUE(dialog->isVisible());
    // The button had been given the focus above, so these keys must have moved it back to the
    // list.
    EXPECT_TRUE(list.hasFocus());

    // Delete empties the selected rows.
    Page().SetDocModified(false);
    list.selectRow(0);
    QTest::keyClick(&list, Qt::Key_Delete);
    // An emptied row has both slot and type at -1. The number in its first column stays, because
    // it belongs to the place in the list and not to the variable.
    EXPECT_EQ(Row(0).slot, -1);
    EXPECT_EQ(Row(0).typeCode, -1);
    EXPECT_EQ(list.CellText(0, Col::kColType), "");
    EXPECT_EQ(list.CellText(0, Col::kColNumber), "1");
    EXPECT_TRUE(Document().IsModified());

    // The Menu key opens menu 597; its first command empties the selection.
    list.selectRow(1);
    // The timer is set before the key is sent because the menu runs its own event loop inside that
    // key call. The timer fires in that loop and picks the command; set afterwards, it would come
    // too late to end the menu.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->objectName(), "M597");
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(&list, Qt::Key_Menu);
    EXPECT_EQ(Row(1).slot, -1);
    EXPECT_EQ(Row(2).slot, 2) << "an unselected row stays";

    // Shift+F10, clear all: Cancel keeps, OK empties rows 0-99 only.
    SeedRow(120, 1, 9, 5);
    // The command is found by its data instead of its position, so a change in the menu's order
    // does not break this step.
    const auto clearAll = [&list](QMessageBox::StandardButton) {
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            for (QAction* action : menu->actions())
                if (action->data().toInt() == kVarListClearAll)
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
    };
    // The answer is queued first because the question opens and is answered before the key call in
    // clearAll returns.
    boxes.QueueAnswer(QMessageBox::Cancel);
    clearAll(QMessageBox::Cancel);
    // This is the first box of the test, which also shows that emptying by Delete or by the menu's
    // first command asks nothing.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes().back().text, "Do you want to clear all variables?");
    EXPECT_EQ(boxes.Boxes().back().icon, QMessageBox::Question);
    EXPECT_EQ(Row(2).slot, 2);
    boxes.QueueAnswer(QMessageBox::Ok);
    clearAll(QMessageBox::Ok);
    // Row 2 was not selected, so this command goes by the shown rows and not by the selection.
    EXPECT_EQ(Row(2).slot, -1);
    EXPECT_EQ(Row(120).slot, 120);
}

TEST_F(ScriptIniVarTest, ReadTakesTheDrivesValuesIntoShownAndHiddenRows) {
    // The second argument picks a D register when true and an M bit when false. These calls set
    // the drive up through the library, without the dialog.
    ASSERT_EQ(scriptdrive::WriteVar(Station(), true, 7, -2, {}), 0);
    ASSERT_EQ(scriptdrive::WriteVar(Station(), true, 9, 0x1234, {}), 0);
    // A register holds a 32-bit integer, so a float is stored by its bit pattern and not converted
    // to a number such as 2.
    ASSERT_EQ(scriptdrive::WriteVar(Station(), true, 12, std::bit_cast<std::int32_t>(2.5f), {}), 0);
    ASSERT_EQ(scriptdrive::WriteVar(Station(), false, 70, 1, {}), 0);

    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    auto* read = dialog->findChild<QPushButton*>("c3005");
    read->click();
    EXPECT_EQ(BoxTexts(), QStringList{Text(29059)}) << "nothing set";
    EXPECT_EQ(boxes.Boxes().back().icon, QMessageBox::NoIcon) << "a plain OK box";
    dialog->close();

    // Type 0 is an M bit, 1 DD, 2 DH and 3 a float. Two registers are named twice on purpose: 7 by
    // rows 1 and 150, 9 by rows 2 and 120, with a different type each time.
    SeedRow(0, 0, 70);
    SeedRow(1, 1, 7);
    SeedRow(2, 2, 9);
    SeedRow(3, 3, 12);
    SeedRow(120, 1, 9); // never shown, read all the same
    SeedRow(150, 2, 7);
    dialog = Open();
    ASSERT_TRUE(dialog);
    CScriptVarList& list = dialog->List();
    EXPECT_EQ(list.CellText(2, Col::kColData), "0x0");

    // Against a drive that does not answer: nothing applied.
    simulator->SetOffline(kScriptStation, true);
    boxes.QueueAnswer(QMessageBox::Ok);
    dialog->findChild<QPushButton*>("c3005")->click();
    simulator->SetOffline(kScriptStation, false);
    // The recorder keeps all boxes of the test, so the first, from the empty list, is skipped.
    // What follows is the question and then the failure message.
    EXPECT_EQ(BoxTexts().mid(1), (QStringList{Text(29053), Text(29056)}));
    EXPECT_EQ(boxes.Boxes().back().icon, QMessageBox::Critical);
    EXPECT_EQ(Row(1).value, 0);
    EXPECT_EQ(list.CellText(1, Col::kColData), "0");

    // Cancel asks and does nothing.
    std::uint64_t mark = simulator->LastRequest();
    boxes.QueueAnswer(QMessageBox::Cancel);
    dialog->findChild<QPushButton*>("c3005")->click();
    EXPECT_TRUE(SubCommands(mark).empty());

    mark = simulator->LastRequest();
    boxes.QueueAnswer(QMessageBox::Ok);
    dialog->findChild<QPushButton*>("c3005")->click();
    // Four boxes came before: one for the empty list, two for the silent drive and one for the
    // cancelled question.
    EXPECT_EQ(BoxTexts().mid(4), (QStringList{Text(29053), Text(29055)}));
    EXPECT_EQ(Row(0).value, 1);
    EXPECT_EQ(Row(1).value, -2);
    EXPECT_EQ(Row(2).value, 0x1234);
    EXPECT_EQ(Row(3).floatValue, 2.5f);
    EXPECT_EQ(Row(120).value, 0x1234);
    EXPECT_EQ(Row(150).value, -2);
    EXPECT_EQ(list.CellText(0, Col::kColData), "ON");
    EXPECT_EQ(list.CellText(1, Col::kColData), "-2");
    EXPECT_EQ(list.CellText(2, Col::kColData), "0x00001234") << "eight digits right after a read";
    EXPECT_EQ(list.CellText(3, Col::kColData), "2.500000");
    EXPECT_FALSE(Document().IsModified()) << "a read does not mark the document";

    // Each D register is asked for once, whichever rows name it.
    int dReads = 0;
    // Sub-command 50 reads a D register. Five rows name registers here, yet three requests are
    // enough, and each value goes to all rows that name it.
    for (const sim::LoggedRequest& request : ScriptRequests(mark))
        dReads += request.item == 50 ? 1 : 0;
    EXPECT_EQ(dReads, 3) << "registers 7, 9 and 12";

    // Without leading zeros once the window starts again.
    dialog->close();
    dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->List().CellText(2, Col::kColData), "0x1234");
}

TEST_F(ScriptIniVarTest, AnUnansweredMReadAppliesNothing) {
    ASSERT_EQ(scriptdrive::WriteVar(Station(), false, 70, 1, {}), 0);
    ASSERT_EQ(scriptdrive::WriteVar(Station(), true, 7, 5, {}), 0);
    SeedRow(0, 0, 70);
    SeedRow(1, 1, 7);
    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    auto* read = dialog->findChild<QPushButton*>("c3005");

    // A good read, to learn how many requests come before the M read.
    std::uint64_t mark = simulator->LastRequest();
    boxes.QueueAnswer(QMessageBox::Ok);
    read->click();
    ASSERT_EQ(BoxTexts().back(), Text(29055));
    int before = 0;
    // Requests of every kind are counted up to the M read, because the silence below is set by the
    // number of requests and not by their meaning. This relies on the second read sending the same
    // requests in the same order.
    for (const sim::LoggedRequest& request : simulator->RequestLogSince(mark)) {
        if (request.area == 0xC0 && request.item == 48)
            break;
        ++before;
    }
    ASSERT_EQ(Row(0).value, 1);
    ASSERT_EQ(Row(1).value, 5);

    // The drive changes, then falls silent just as the M bits are asked for.
    ASSERT_EQ(scriptdrive::WriteVar(Station(), false, 70, 0, {}), 0);
    ASSERT_EQ(scriptdrive::WriteVar(Station(), true, 7, 6, {}), 0);
    ASSERT_TRUE(simulator->SilenceAfter(kScriptStation, before));
    mark = simulator->LastRequest();
    boxes.QueueAnswer(QMessageBox::Ok);
    read->click();
    simulator->SetOffline(kScriptStation, false);
    EXPECT_EQ(BoxTexts().mid(BoxTexts().size() - 2), (QStringList{Text(29053), Text(29056)}));
    const std::vector<int> subs = SubCommands(mark);
    EXPECT_FALSE(subs.empty());
    for (int sub : subs)
        EXPECT_EQ(sub, 48) << "only the unanswered M read (and its repeat), no register read after it";
    // The values of the first read must stand, in the table and in the cells alike: a failed read
    // is dropped as a whole.
    EXPECT_EQ(Row(0).value, 1);
    EXPECT_EQ(Row(1).value, 5);
    EXPECT_EQ(dialog->List().CellText(0, Col::kColData), "ON");
    EXPECT_EQ(dialog->List().CellText(1, Col::kColData), "5");
}

TEST_F(ScriptIniVarTest, WriteSendsEveryRowInUseAndTheDriveHoldsTheValues) {
    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    CScriptVarList& list = dialog->List();
    ASSERT_NO_FATAL_FAILURE(ChooseType(list, 0, 1));
    ASSERT_NO_FATAL_FAILURE(Type(list, 0, Col::kColAddress, "20"));
    ASSERT_NO_FATAL_FAILURE(Type(list, 0, Col::kColData, "-123"));
    ASSERT_NO_FATAL_FAILURE(ChooseType(list, 1, 3));
    ASSERT_NO_FATAL_FAILURE(Type(list, 1, Col::kColAddress, "21"));
    ASSERT_NO_FATAL_FAILURE(Type(list, 1, Col::kColData, "1.5"));
    ASSERT_NO_FATAL_FAILURE(ChooseType(list, 2, 0));
    ASSERT_NO_FATAL_FAILURE(Type(list, 2, Col::kColAddress, "100"));
    // An M row holds a single bit, so a number other than 0 and 1 is taken as on.
    ASSERT_NO_FATAL_FAILURE(Type(list, 2, Col::kColData, "5"));
    EXPECT_EQ(list.CellText(2, Col::kColData), "ON");
    // The row lies beyond the shown ones, so seeding it with the window open leaves no stale cell
    // behind.
    SeedRow(120, 2, 22, 0x55AA);

    boxes.QueueAnswer(QMessageBox::Ok);
    dialog->findChild<QPushButton*>("c3006")->click();
    EXPECT_EQ(BoxTexts(), (QStringList{Text(29054), Text(29057)}));

    // The array names the registers to read back, and -1 marks its unused places. The reading goes
    // through the library, so it checks the drive itself and not what the dialog believes it sent.
    std::array<int, scriptdrive::kScriptDRegisters> wanted;
    wanted.fill(-1);
    wanted[0] = 20;
    wanted[1] = 21;
    wanted[2] = 22;
    scriptdrive::SScriptVarImage image;
    ASSERT_EQ(scriptdrive::ReadVarImage(Station(), true, true, wanted, image, {}), 0);
    EXPECT_EQ(image.dRegisters[20], -123);
    EXPECT_EQ(std::bit_cast<float>(image.dRegisters[21]), 1.5f);
    EXPECT_EQ(image.dRegisters[22], 0x55AA);
    // M bits are packed 32 to a word: 100 is 3 times 32 plus 4, hence bit 4 of word 3.
    EXPECT_TRUE(image.mWords[3] & (1u << 4)) << "M100";

    // A refused write says so.
    ASSERT_TRUE(simulator->RefuseScriptSub(kScriptStation, 51, 1));
    boxes.QueueAnswer(QMessageBox::Ok);
    dialog->findChild<QPushButton*>("c3006")->click();
    EXPECT_EQ(BoxTexts().mid(2), (QStringList{Text(29054), Text(29058)}));
    ASSERT_TRUE(simulator->RefuseScriptSub(kScriptStation, 51, 0));
}

// The switch question comes between the drive's requests, where the person
// can answer it; the write then ends as the page's commands do.
TEST_F(ScriptIniVarTest, WriteWithTheScriptModeOffAsksToSwitchItOnAndWritesOnceItIsOn) {
    // Both parameters are set to 0 so that the drive starts with the script mode off.
    ASSERT_TRUE(simulator->ForceParam(kScriptStation, 4, 29, 0));
    ASSERT_TRUE(simulator->ForceParam(kScriptStation, 4, 3, 0));
    SeedRow(0, 1, 20, -7);
    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    constexpr int kWriteD = 51; // the D register write
    struct Case {
        const char* what;
        std::vector<QMessageBox::StandardButton> answers; // write? switch on?
        QStringList texts;
        int dWrites;
    };
    // The cases build on one another and must run in this order. Switching the mode on does not
    // carry the write through: the second case still ends in the failure message with no register
    // written. The third finds the mode already on, is asked one question and writes once.
    const Case cases[] = {
        {"left off",
         {QMessageBox::Ok, QMessageBox::Cancel},
         {Text(29054), Text(29027), Text(29028), Text(29058)},
         0},
        {"switched on",
         {QMessageBox::Ok, QMessageBox::Ok},
         {Text(29054), Text(29027), Text(29045), Text(29058)},
         0},
        {"on", {QMessageBox::Ok}, {Text(29054), Text(29057)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes and requests pile up over the cases, so each case notes where its own begin.
        const qsizetype before = BoxTexts().size();
        const std::uint64_t mark = simulator->LastRequest();
        for (const QMessageBox::StandardButton answer : c.answers)
            boxes.QueueAnswer(answer);
        dialog->findChild<QPushButton*>("c3006")->click();
        EXPECT_EQ(BoxTexts().mid(before), c.texts);
        const std::vector<int> subs = SubCommands(mark);
        EXPECT_EQ(std::count(subs.begin(), subs.end(), kWriteD), c.dWrites);
    }
}

TEST_F(ScriptIniVarTest, AFileOpenedIntoTheDocumentShowsItsRowsAndItsHiddenRowGoesToTheDrive) {
    SeedRow(0, 2, 40, 0x10);
    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->List().CellText(0, Col::kColType), "DH");

    // A file whose table holds rows 3 and 120.
    SScriptRecord record = Document().Record();
    for (SScriptInitVarRow& row : record.initVars.rows)
        row = MakeEmptyInitVarRow();
    SScriptInitVarRow& shown = record.initVars.rows[3];
    shown.slot = 3;
    shown.typeCode = kScriptVarDD;
    shown.address = 8;
    shown.value = 42;
    // Six bytes are the five letters and the closing zero.
    std::memcpy(shown.comment, "speed", 6);
    SScriptInitVarRow& hidden = record.initVars.rows[120];
    hidden.slot = 120;
    hidden.typeCode = kScriptVarDD;
    hidden.address = 9;
    hidden.value = 77;
    const QString path = QString::fromStdString(folder.FilePath("vars.SSC"));
    ASSERT_TRUE(SaveSscFile(path, record));
    // The dialog stays open while the file is loaded, and the same list is read afterwards: it
    // must follow the new document without being reopened.
    ASSERT_TRUE(theApp.OpenDocumentFile(path));
    QApplication::processEvents();

    CScriptVarList& list = dialog->List();
    EXPECT_EQ(list.CellText(0, Col::kColType), "") << "the old file's row is gone";
    EXPECT_EQ(list.CellText(0, Col::kColAddress), "");
    EXPECT_EQ(list.CellText(3, Col::kColType), "DD");
    EXPECT_EQ(list.CellText(3, Col::kColAddress), "8");
    EXPECT_EQ(list.CellText(3, Col::kColData), "42");
    EXPECT_EQ(list.CellText(3, Col::kColComment), "speed");

    // The row never shown is written with the shown one.
    boxes.QueueAnswer(QMessageBox::Ok);
    dialog->findChild<QPushButton*>("c3006")->click();
    EXPECT_EQ(BoxTexts().mid(BoxTexts().size() - 2), (QStringList{Text(29054), Text(29057)}));
    std::array<int, scriptdrive::kScriptDRegisters> wanted;
    wanted.fill(-1);
    wanted[0] = 8;
    wanted[1] = 9;
    scriptdrive::SScriptVarImage image;
    // With the first flag false the M bits are left out, as both rows name D registers.
    ASSERT_EQ(scriptdrive::ReadVarImage(Station(), false, true, wanted, image, {}), 0);
    EXPECT_EQ(image.dRegisters[8], 42);
    EXPECT_EQ(image.dRegisters[9], 77);
}

TEST_F(ScriptIniVarTest, ChineseCaptionsMenuAndMessagesWithTheChinesePack) {
    // The pack is in place before the window opens, so that its captions are made in Chinese from
    // the start.
    testsupport::LanguagePackScope chinese(true);
    CScriptIniVarDlg* dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("初始变量"));
    EXPECT_EQ(dialog->findChild<QPushButton*>("c3005")->text(), QStringLiteral("读取(&R)"));
    EXPECT_EQ(dialog->findChild<QPushButton*>("c3006")->text(), QStringLiteral("写入(&W)"));
    const QStringList captions = {QStringLiteral("序号"), QStringLiteral("类型"), QStringLiteral("地址"),
                                  QStringLiteral("数值"), QStringLiteral("备注")};
    // The captions are listed in the order of the column indexes, from the row number to the
    // comment.
    for (int column = 0; column < Col::kColumnCount; ++column)
        EXPECT_EQ(dialog->List().horizontalHeaderItem(column)->text(), captions[column]);
    QStringList commands;
    for (const QAction* action : dialog->ContextMenu()->actions())
        commands << action->text();
    EXPECT_EQ(commands, (QStringList{QStringLiteral("清除选中行(&C)"), QStringLiteral("全部清除(&A)")}));

    // With no variable set, Read stops at this message and asks nothing, so no answer has to be
    // queued.
    dialog->findChild<QPushButton*>("c3005")->click();
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("列表中没有设置变量。")});
}

} // namespace
