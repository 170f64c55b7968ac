// The item selection dialog against the servo-type file it edits.
#include "ConfigFiles.h"
#include "EnglishPack.h"
#include "MultiMonitorSelectDlg.h"
#include "TestEnvironment.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

namespace {

// Works the dialog through its real widgets and checks what it shows, what it returns and what
// reaches the ini file. SetUp writes the ini files before a test builds its dialog. Most tests
// then pick servo type 1 before show(), change checks by mouse or key, and close by OK, Cancel,
// Return or Escape. The outcome is read back key by key, or as the raw text of type1.ini where
// nothing may change.
struct SelectDlgTest : ::testing::Test {
    void SetUp() override {
        folder.WriteFile("BrenloSRV.ini", "[ServoType]\nNumOfServo=2\n[INIFILE]\nIniFile0_ENG=type0.ini\n"
                                          "IniFile1_ENG=type1.ini\n");
        // Type 1: A fixed, B shown, C not shown, D with no check (shown), E fixed.
        folder.WriteFile("type1.ini", "[MultiMonitorItem]\nNumOfItem=5\nItem0=A\nMode0=2\nItem1=B\nMode1=4\n"
                                      "Check1=1\nItem2=C\nMode2=1\nCheck2=0\nItem3=D\nMode3=0\nItem4=E\n");
        // Without NumOfItem and Mode keys this file puts the dialog in its default mode, which the
        // last test relies on.
        folder.WriteFile("type0.ini", "[MultiMonitorItem]\nItem0=zero\n");
    }
    std::string TypeFile() const { return testsupport::ReadFile(folder.FilePath("type1.ini")); }

    testsupport::EnglishPack pack;
    testsupport::TempProgramFolder folder{false};
};

std::vector<std::pair<QString, bool>> Lines(QListWidget& list) {
    std::vector<std::pair<QString, bool>> lines;
    for (int i = 0; i < list.count(); ++i)
        lines.emplace_back(list.item(i)->text(), list.item(i)->checkState() == Qt::Checked);
    return lines;
}

TEST_F(SelectDlgTest, ListsTheItemsThatAreNotFixedAndOkWritesTheirChecksInOrder) {
    CMultiMonitorSelectDlg dialog;
    dialog.SetServoType(1);
    dialog.show();
    QListWidget& list = *dialog.CheckList();
    // A (mode 2) and E (no Mode4 key) get no row, so rows and item numbers differ: row 0 is item
    // 1, row 1 is item 2, row 2 is item 3.
    EXPECT_EQ(Lines(list), (std::vector<std::pair<QString, bool>>{{"B", true}, {"C", false}, {"D", true}}));
    ASSERT_TRUE(testsupport::ClickCheckItem(list, 0)); // B off
    ASSERT_TRUE(testsupport::ClickCheckItem(list, 1)); // C on
    ASSERT_TRUE(testsupport::ClickButton(dialog, "c1"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The last argument is the value for a missing key; -1 tells a missing key from a written 0.
    EXPECT_EQ(ReadModelIniInt("MultiMonitorItem", "Check1", 1, -1), 0);
    EXPECT_EQ(ReadModelIniInt("MultiMonitorItem", "Check2", 1, -1), 1);
    // D had no Check3 key and its row was not touched, yet OK writes its shown state as 1.
    EXPECT_EQ(ReadModelIniInt("MultiMonitorItem", "Check3", 1, -1), 1);
    // Fixed items get no check key.
    EXPECT_EQ(ReadModelIniInt("MultiMonitorItem", "Check0", 1, -1), -1);
    EXPECT_EQ(ReadModelIniInt("MultiMonitorItem", "Check4", 1, -1), -1);
    MultiMonitorItemEntry c;
    // GetItem takes the item number, not the row: C is item 2 but sits in row 1.
    ASSERT_TRUE(dialog.GetItem(2, &c));
    EXPECT_TRUE(c.shown);
}

TEST_F(SelectDlgTest, CancelWritesNothing) {
    // The whole text is compared, so an added key fails the test as well as a changed value.
    const std::string before = TypeFile();
    CMultiMonitorSelectDlg dialog;
    dialog.SetServoType(1);
    dialog.show();
    ASSERT_TRUE(testsupport::ClickCheckItem(*dialog.CheckList(), 0));
    ASSERT_TRUE(testsupport::ClickButton(dialog, "c2"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(TypeFile(), before);
}

TEST_F(SelectDlgTest, TheKeyboardTicksItemsAndEnterAccepts) {
    CMultiMonitorSelectDlg dialog;
    dialog.SetServoType(1);
    dialog.show();
    QListWidget& list = *dialog.CheckList();
    list.setFocus();
    // Home makes B the current row, so that Space acts on it.
    QTest::keyClick(&list, Qt::Key_Home);
    QTest::keyClick(&list, Qt::Key_Space); // B off
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Space); // C on
    EXPECT_EQ(Lines(list), (std::vector<std::pair<QString, bool>>{{"B", false}, {"C", true}, {"D", true}}));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ReadModelIniInt("MultiMonitorItem", "Check1", 1, -1), 0);
    EXPECT_EQ(ReadModelIniInt("MultiMonitorItem", "Check2", 1, -1), 1);
    EXPECT_EQ(ReadModelIniInt("MultiMonitorItem", "Check3", 1, -1), 1);
}

TEST_F(SelectDlgTest, EscapeWritesNothing) {
    const std::string before = TypeFile();
    CMultiMonitorSelectDlg dialog;
    dialog.SetServoType(1);
    dialog.show();
    dialog.CheckList()->setFocus();
    QTest::keyClick(dialog.CheckList(), Qt::Key_Space);
    QTest::keyClick(dialog.CheckList(), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(TypeFile(), before);
}

TEST_F(SelectDlgTest, DefaultModeMakesEveryItemFixedAndShown) {
    CMultiMonitorSelectDlg dialog; // servo type 0: no NumOfItem, no modes
    dialog.show();
    EXPECT_EQ(dialog.GetNumOfItem(), 27);
    EXPECT_EQ(dialog.CheckList()->count(), 0);
    MultiMonitorItemEntry item;
    // Valid item numbers run from 0 to 26 for a count of 27, so 27 is refused below.
    ASSERT_TRUE(dialog.GetItem(26, &item));
    EXPECT_TRUE(item.shown);
    EXPECT_EQ(item.mode, 6);
    EXPECT_EQ(item.dataType, 8);
    EXPECT_FALSE(dialog.GetItem(27, &item));
    ASSERT_TRUE(testsupport::ClickButton(dialog, "c1"));
    // With no rows in the list, OK adds no check key.
    EXPECT_EQ(ReadModelIniInt("MultiMonitorItem", "Check0", 0, -1), -1);
}

} // namespace
