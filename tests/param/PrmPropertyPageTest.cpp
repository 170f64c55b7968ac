// The property list page (tab 1 of the parameter editor) in the program's
// window, on sets of three small fixture models that differ only in their
// P3.99 code: the model number the page composes, the refresh whenever the
// tab is chosen, the memo with its limits and its way through a saved file,
// the model variant question, and sets that lack one of the entries the
// page reads.
#include "ComboBoxChoice.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "DocTemplate.h"
#include "EnglishPack.h"
#include "FlexGrid.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "ParaSet.h"
#include "PrmChartEditPage.h"
#include "PrmDocTemplate.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "PrmPropertyListPage.h"
#include "SheetView.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstring>
#include <memory>

using testsupport::MessageBoxRecorder;

namespace {

// P3.91 is 91 in all three; P3.99 gives variant digit 7, 8 or none.
std::string FixtureModel(const std::string& name, int code) {
    // The ROM text takes the last three digits of the code with their zeros kept: 1075 % 1000 +
    // 1000 is 1075, and dropping the first character leaves "075"; 1000 gives "000". The three
    // variants take list places 1 to 3 behind the model itself at 0. V2 carries no parameter
    // setting, unlike the other two, and the variant test relies on that difference.
    return "model.name=" + name + "\nmodel.text=" + name +
           " fixture drive\nmodel.code=" + std::to_string(code) +
           "\nmodel.kind=0\nmodel.type=9\nmodel.series=0\nmodel.rom=T" +
           std::to_string(code % 1000 + 1000).substr(1) +
           "\n"
           "model.variant=" +
           name +
           " with small motor;3.83=50\n"
           "model.variant=V2\n"
           "model.variant=" +
           name +
           " with big motor;3.83=400\n"
           "1.01;Control mode;;0;0;5;0;0;V;1;D;2\n"
           "3.83;Motor rated power;W;0;0;50000;100;2;RE;17;D;2\n"
           "3.90;Model variant;;0;0;99;0;2;RE;11;D;2\n"
           "3.91;Model;;0;0;99999;91;2;RE;11;D;2\n"
           "3.99;Model code;;0;0;99999;" +
           std::to_string(code) + ";2;RE;11;D;2\n";
}

// Types `text` as a person does: Latin letters as keys, other characters as
// an input method commits them.
void Type(QWidget* widget, const QString& text) {
    // The loop goes by UTF-16 unit, so a character outside the basic plane would be sent as two
    // halves; the texts used here have none.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(c));
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(widget, &commit);
    }
}

// The three pointers are borrowed from the program and are valid until the document closes. A test
// that closes it must call Open again before it uses any helper below, since they all go through
// these pointers.
struct PropertyPage : ::testing::Test {
    testsupport::TempProgramFolder folder;
    prmtest::EnglishPack pack;
    CPrmEditDoc* doc = nullptr;
    CPrmEditView* view = nullptr;
    CPrmPropertyListPage* page = nullptr;

    void SetUp() override {
        // Models, setting and document template are in place before InitInstance, so the program
        // starts with them. The first parameter file is made after it.
        for (const auto& [name, code] : {std::pair{"TV1075", 1075}, {"TV1085", 1085}, {"TV1000", 1000}})
            folder.WriteFile(std::string("models/") + name + ".model", FixtureModel(name, code));
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "InitialDialog", 0));
        theApp.SetFileKind(0);
        theApp.AddDocTemplate(MakePrmDocTemplate());
        ASSERT_TRUE(theApp.InitInstance({}));
        ASSERT_NO_FATAL_FAILURE(Open(MakeFile("axis.FPD")));
    }
    void TearDown() override { theApp.ExitInstance(); }

    // A parameter file of a TV1075 set.
    QString MakeFile(const std::string& name) {
        // A set of its own, apart from any open document, is filled, saved and freed again. The
        // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
        const auto set = std::make_unique<CPrmDataSet>(0);
        // The last argument has to match the model.text line that FixtureModel writes, name and "
        // fixture drive" together.
        EXPECT_EQ(initSetForModel(0, 0, set->Record(), "TV1075 fixture drive"), 0);
        const QString path = QString::fromStdString(folder.FilePath(name));
        EXPECT_EQ(set->SaveToFile(path), 0);
        return path;
    }
    void Open(const QString& path) {
        CUieDocument* opened = theApp.OpenDocumentFile(path);
        ASSERT_NE(opened, nullptr);
        // Lets the events queued by opening run before the view and its pages are looked up.
        QApplication::processEvents();
        view = qobject_cast<CPrmEditView*>(opened->GetViews().front());
        ASSERT_NE(view, nullptr);
        doc = view->GetParamDocument();
        page = view->PropertyPage();
        ASSERT_NE(page, nullptr);
    }
    CPrmDataSet& Set() { return *doc->GetDataSet(); }
    QTabBar* Tabs() { return view->Sheet()->Tabs()->tabBar(); }
    // Clicks tab `index`, as a person chooses it.
    void ChooseTab(int index) {
        // A click on the tab that is already current changes nothing, so a test that wants the
        // page to read the set again goes to tab 0 first and then back to 1.
        QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(index).center());
        ASSERT_EQ(view->Sheet()->Tabs()->currentIndex(), index);
    }
    // Controls are found by object name, "c" and the control number. The result is used unchecked,
    // so a number the page does not have crashes the test instead of failing it.
    QString Text(int id) { return page->findChild<QLineEdit*>(QStringLiteral("c%1").arg(id))->text(); }
    QComboBox* Variants() { return page->findChild<QComboBox*>(QStringLiteral("c2165")); }
    QPlainTextEdit* Memo() { return page->findChild<QPlainTextEdit*>(QStringLiteral("c11427")); }
    // Codes are written without a point and under another group digit than in the model file:
    // "699" finds the entry of 3.99, "683" that of 3.83.
    SPrdPara_Entry* Entry(const char* code) { return findParaByCode(Set().Record(), code); }
    // A byte copy of the whole record, so comparing two of them shows a change in any field, not
    // just in the ones a test names.
    std::string Contents() {
        return std::string(reinterpret_cast<const char*>(Set().Record()), sizeof(SPrdPara_Data));
    }
};

} // namespace

TEST_F(PropertyPage, TheModelNumberTakesTheVariantDigitOfTheModelCode) {
    // The tens digit of the code decides: 7 adds 20000 to the 91 of P3.91, 8 adds 10000, other
    // digits add nothing. 1095 therefore composes plain 91 and shows the TV1000 model, although
    // control 3043 still shows 1095.
    const struct {
        double raw699;
        int number;
        const char* model; // the text of control 2415
    } cases[] = {
        {1075, 91 + 20000, "TV1075 ROM T075"},
        {1085, 91 + 10000, "TV1085 ROM T085"},
        {1000, 91, "TV1000 ROM T000"},
        {1095, 91, "TV1000 ROM T000"},
    };
    ASSERT_EQ(Tabs()->tabText(1), QStringLiteral("Properties"));
    ASSERT_NO_FATAL_FAILURE(ChooseTab(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw699);
        // Written straight into the record, which the page does not notice by itself; the two tab
        // clicks make it read the value.
        Entry("699")->value = c.raw699;
        ASSERT_NO_FATAL_FAILURE(ChooseTab(0));
        ASSERT_NO_FATAL_FAILURE(ChooseTab(1));
        EXPECT_EQ(Text(3043), QString::number(static_cast<int>(c.raw699)));
        EXPECT_EQ(page->GetModelNumber(), c.number);
        EXPECT_EQ(Text(2415), QString::fromLatin1(c.model));
    }
    // The set kind counts in hundred thousands: no series-1 model has that number.
    Set().Record()->setKind = 1;
    // The entry still holds 1095 from the last case, so no variant digit is added: 100000 + 91 =
    // 100091. With no model found, the variant box is empty.
    ASSERT_NO_FATAL_FAILURE(ChooseTab(0));
    ASSERT_NO_FATAL_FAILURE(ChooseTab(1));
    EXPECT_EQ(page->GetModelNumber(), 100091);
    EXPECT_EQ(Variants()->count(), 0);
}

TEST_F(PropertyPage, TheTabShowsTheSetAsItIsWhenChosen) {
    ASSERT_NO_FATAL_FAILURE(ChooseTab(1));
    EXPECT_EQ(Text(2400), QStringLiteral("TV1075"));
    EXPECT_EQ(Text(2415), QStringLiteral("TV1075 ROM T075"));
    EXPECT_EQ(Text(3043), QStringLiteral("1075"));
    EXPECT_TRUE(Text(2401).contains(QStringLiteral("ROM T075"))) << Text(2401).toStdString();
    EXPECT_EQ(Variants()->count(), 4) << "the model and its three variants";
    EXPECT_EQ(Variants()->currentIndex(), 0);
    EXPECT_TRUE(Variants()->isEnabled());
    const QString fresh = Set().GetComment();
    EXPECT_EQ(Memo()->toPlainText(), fresh);

    // Changed behind the page's back: shown when the tab is chosen again.
    Set().SetComment(QStringLiteral("bench axis"));
    Entry("690")->value = 2;
    // Leaving the page does not refresh it: the old memo text stays until the tab is chosen again.
    ASSERT_NO_FATAL_FAILURE(ChooseTab(0));
    EXPECT_EQ(Memo()->toPlainText(), fresh);
    ASSERT_NO_FATAL_FAILURE(ChooseTab(1));
    EXPECT_EQ(Memo()->toPlainText(), QStringLiteral("bench axis"));
    EXPECT_EQ(Variants()->currentIndex(), 2);
    // Filling the memo from the set must not count as typing, or merely looking at the tab would
    // mark the document as changed.
    EXPECT_FALSE(doc->IsModified()) << "showing the memo writes nothing back";

    Entry("690")->value = 50; // beyond the list: the model itself
    ASSERT_NO_FATAL_FAILURE(ChooseTab(0));
    ASSERT_NO_FATAL_FAILURE(ChooseTab(1));
    EXPECT_EQ(Variants()->currentIndex(), 0);
}

TEST_F(PropertyPage, ATypedMemoMarksTheDocumentAndComesBackFromTheFile) {
    ASSERT_NO_FATAL_FAILURE(ChooseTab(1));
    ASSERT_FALSE(doc->IsModified());
    const QString memo = QStringLiteral("轴一 bench axis, 检查完毕");
    // The click gives the memo the focus, and Ctrl+A selects the comment the set came with, so the
    // first typed character replaces it.
    QTest::mouseClick(Memo()->viewport(), Qt::LeftButton);
    QTest::keyClick(Memo(), Qt::Key_A, Qt::ControlModifier);
    Type(Memo(), memo);
    // The text reaches the set while it is typed, without leaving the tab or saving.
    EXPECT_EQ(Set().GetComment(), memo);
    EXPECT_TRUE(doc->IsModified());

    ASSERT_TRUE(testsupport::RunCommand(*theApp.GetMainWnd(), cmd::FileSave));
    EXPECT_FALSE(doc->IsModified());
    // The path is taken before closing, as the document must not be used afterwards.
    const QString path = doc->GetPathName();
    doc->OnCloseDocument();
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(Open(path));
    ASSERT_NO_FATAL_FAILURE(ChooseTab(1));
    EXPECT_EQ(Memo()->toPlainText(), memo);
    EXPECT_FALSE(doc->IsModified());
}

// The memo takes 500 characters, and no more UTF-8 bytes than the set's
// comment field holds (1,003): 334 Chinese characters.
TEST_F(PropertyPage, TheMemoTakesWhatTheSetsCommentHolds) {
    ASSERT_NO_FATAL_FAILURE(ChooseTab(1));
    // The character 0x8F74 takes three bytes in UTF-8: 334 of them make 1002 bytes, one more would
    // make 1005. In the last case 4 + 333 * 3 is exactly 1003, so the byte limit is reached to the
    // last byte. A paste that is too long is cut to what fits, not refused: "ab" leaves room for
    // 498 of the 600 letters.
    const struct {
        const char* what;
        QString start;
        QString input;
        bool paste;
        QString kept;
    } cases[] = {
        {"typed Latin", {}, QString(501, QLatin1Char('a')), false, QString(500, QLatin1Char('a'))},
        {"typed Chinese", {}, QString(340, QChar(0x8F74)), false, QString(334, QChar(0x8F74))},
        {"pasted Latin", QStringLiteral("ab"), QString(600, QLatin1Char('x')), true,
         QStringLiteral("ab") + QString(498, QLatin1Char('x'))},
        {"pasted Chinese after Latin", QStringLiteral("abcd"), QString(400, QChar(0x4E2D)), true,
         QStringLiteral("abcd") + QString(333, QChar(0x4E2D))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the memo first, so that what an earlier case left does not use up room in this
        // one.
        QTest::keyClick(Memo(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Memo(), Qt::Key_Delete);
        ASSERT_TRUE(Memo()->toPlainText().isEmpty());
        Type(Memo(), c.start);
        if (c.paste) {
            QApplication::clipboard()->setText(c.input);
            QTest::keySequence(Memo(), QKeySequence::Paste);
        } else {
            Type(Memo(), c.input);
        }
        EXPECT_EQ(Memo()->toPlainText(), c.kept);
        // Memo and set must agree after the cut; otherwise the page would show text that the file
        // does not keep.
        EXPECT_EQ(Set().GetComment(), c.kept);
        EXPECT_LE(Set().GetComment().toUtf8().size(), 1003);
    }
}

TEST_F(PropertyPage, AVariantIsChosenOnlyAfterTheQuestion) {
    ASSERT_NO_FATAL_FAILURE(ChooseTab(1));
    const QString small = QStringLiteral("TV1075 with small motor");
    const QString big = QStringLiteral("TV1075 with big motor");
    // Taken after the tab was chosen, so the comparisons below cover just what choosing a variant
    // does.
    const std::string before = Contents();
    {
        MessageBoxRecorder boxes;
        boxes.QueueAnswer(QMessageBox::Cancel);
        testsupport::ChooseInComboBox(Variants(), big, testsupport::Hand::Mouse);
        // On Cancel the page puts the box back to entry 0. That step changes the selection too and
        // must not bring up the question a second time.
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "reselecting does not ask again";
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(19049u));
        EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.Boxes()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(Variants()->currentIndex(), 0);
        EXPECT_EQ(Contents(), before) << "cancelled: the set is unchanged";
    }
    {
        MessageBoxRecorder boxes;
        // V2 has no setting to apply, so another message appears in place of the question, and the
        // box returns to the model with the set untouched.
        testsupport::ChooseInComboBox(Variants(), QStringLiteral("V2"), testsupport::Hand::Mouse);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(19052u));
        EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Warning) << "as the variant question";
        EXPECT_EQ(Variants()->currentIndex(), 0);
        EXPECT_EQ(Contents(), before);
    }
    {
        MessageBoxRecorder boxes;
        boxes.QueueAnswer(QMessageBox::Ok);
        // Accepting stores the list place in "690" and in the record's modelVariant, and applies
        // the variant's 3.83=50 over the 100 the fixture model starts with.
        testsupport::ChooseInComboBox(Variants(), small, testsupport::Hand::Mouse);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(Variants()->currentIndex(), 1);
        // The unary plus passes a copy of the value, so the macro does not bind a reference to the
        // record's own field; small integer types also become int.
        EXPECT_EQ(+Entry("690")->value, 1.0);
        EXPECT_EQ(+Entry("690")->changed, 1);
        EXPECT_EQ(+Entry("683")->value, 50.0) << "the variant's motor";
        EXPECT_EQ(+Set().Record()->modelVariant, 1);
        EXPECT_TRUE(Set().HasPendingEntries()) << "the close question follows the changed marker";
    }
    // The chart page shows the variant's value once its tab is chosen again.
    ASSERT_NO_FATAL_FAILURE(ChooseTab(0));
    // The distance from the first entry, plus one, is the entry's number counted from 1, which is
    // also its row in the grid.
    const int row = static_cast<int>(Entry("683") - Set().GetEntry(1)) + 1;
    EXPECT_EQ(view->ChartPage()->Grid()->GetTextMatrix(row, 4), QStringLiteral("50"));
}

// A set may lack "699", "691" or "690" (a file of another model): the
// controls that entry feeds stay empty and the variant box is then disabled
// where it could not change anything.
TEST_F(PropertyPage, ASetWithoutAnEntryThePageReadsLeavesItsControlsEmpty) {
    // Without "699" the number is 91 with no variant digit, hence TV1000. Without "691" no model
    // number can be composed, so there is neither model text nor variant list. Without "690" the
    // list is known but a choice has no entry to go to, so the box is filled and disabled.
    const struct {
        const char* code;
        QString raw;   // control 3043
        QString model; // control 2415
        int variants;
        bool enabled;
    } cases[] = {
        {"699", QString(), QStringLiteral("TV1000 ROM T000"), 4, true},
        {"691", QStringLiteral("1075"), QString(), 0, false},
        {"690", QStringLiteral("1075"), QStringLiteral("TV1075 ROM T075"), 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case opens a new file, because the renamed entry of the case before stays renamed
        // in its set.
        doc->OnCloseDocument();
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(Open(MakeFile(std::string("lacking") + c.code + ".FPD")));
        // Renaming the code makes the lookup miss the entry while the number of entries stays the
        // same. It has to happen before the tab is chosen, as the page reads the entries then. The
        // new code is as long as the old one, so it fits the field.
        std::strcpy(Entry(c.code)->code, "6xx");
        MessageBoxRecorder boxes;
        ASSERT_NO_FATAL_FAILURE(ChooseTab(1));
        EXPECT_EQ(Text(3043), c.raw);
        EXPECT_EQ(Text(2415), c.model);
        EXPECT_EQ(Variants()->count(), c.variants);
        EXPECT_EQ(Variants()->isEnabled(), c.enabled);
        // The name in control 2400 does not depend on these three entries: it stays TV1075 even
        // where control 2415 shows TV1000 or nothing.
        EXPECT_EQ(Text(2400), QStringLiteral("TV1075"));
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}
