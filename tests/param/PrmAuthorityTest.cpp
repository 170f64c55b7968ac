// The parameter access level: the level dialog clicked and keyed as a person
// does, with the password prompt answered, and the editor's Parameter menu
// that reaches it.
#include "PrmAuthority.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "DocTemplate.h"
#include "EnglishPack.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "OnModal.h"
#include "ParaAuthority.h"
#include "PasswordDlg.h"
#include "PrmChartEditPage.h"
#include "PrmDocTemplate.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;
using testsupport::OnModal;

namespace {

// What the person types into the password prompt, and whether OK or Cancel
// closes it.
struct Password {
    QString text;
    // True by default, so a braced text alone means typed and confirmed. With false the text is
    // still typed before Cancel, so the cases show that a typed password counts for nothing
    // without OK.
    bool ok = true;
};

// Answers the next password prompt as `password` says; Done() tells whether
// a prompt came.
std::unique_ptr<OnModal<CUiePasswordDlg>> AnswerPassword(std::optional<Password> password) {
    // The lambda copies `password` because it runs after this function has returned. Callers keep
    // the returned object in a local while the click or key that raises the prompt is sent, and
    // read Done() from it afterwards.
    return std::make_unique<OnModal<CUiePasswordDlg>>([password](CUiePasswordDlg& dialog) {
        // No value means that no prompt may come. One that comes anyway is recorded as a failure
        // and rejected, so the test goes on instead of staying in the modal dialog.
        if (!password) {
            ADD_FAILURE() << "a password was asked for";
            dialog.reject();
            return;
        }
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("c11904"));
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, password->text);
        EXPECT_TRUE(ClickButton(dialog, password->ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel));
    });
}

// The level radio checked now (0 when none).
int CheckedRadio(const QWidget& dialog) {
    // The radio ids run in level order, 3038 for level 0 up to 3040 for level 2, and each object
    // is named "c" plus its id.
    for (int id : {3038, 3039, 3040})
        if (const auto* radio = dialog.findChild<QRadioButton*>(QStringLiteral("c%1").arg(id));
            radio && radio->isChecked())
            return id;
    return 0;
}

// The -1 passed along equals neither a level from 0 to 2 nor kNotStored, so it cannot be mistaken
// for an expected value.
int StoredLevel() {
    return ReadMainIniInt("Authority", "ParaAuthority", -1);
}

// The level of the main configuration file before a case: no case stores it.
constexpr int kNotStored = 9;

// Gives each case its own program folder and language pack, and the helpers that drive the level
// dialog. The level flags are globals, so the fixture has to clear them itself.
struct AccessLevel : ::testing::Test {
    void SetUp() override {
        // The file starts with 9, which is no level. A case that must not store then still reads
        // 9, while a stored 0 is told apart from a file left alone.
        folder.WriteFile("BrenloSRV.ini", "[Authority]\nParaAuthority=" + std::to_string(kNotStored) + "\n");
    }
    void TearDown() override {
        // The flags outlive the fixture. Left set, they would give the next case a level it did
        // not ask for.
        g_bParaAuthority1 = false;
        g_bParaAuthority2 = false;
    }
    // Runs the level dialog: `steps` once it is up, then Cancel.
    static void RunDialog(CPrmAuthority& dialog, const std::function<void()>& steps) {
        // DoModal() blocks until the dialog closes, so the steps are queued first and run from the
        // dialog's own event loop. Capturing by reference works because this function is still
        // inside DoModal() at that point.
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, testsupport::kHungTestMs));
            steps();
            // Cancel only ends the dialog here. The cases check the flags and the file after it,
            // so a level applied by a click has to survive Cancel.
            EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Cancel));
        });
        dialog.DoModal();
    }
    // The offscreen platform has no window manager to hand the activation
    // back to the dialog when the prompt over it closes; this does.
    static void BackFromThePrompt(QWidget& dialog) {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, testsupport::kHungTestMs));
    }
    // Returns the common button base, so the same call serves the radios and push button 3041. A
    // missing control is reported with its id, and null is returned.
    static QAbstractButton* Control(QWidget& dialog, int id) {
        auto* control = dialog.findChild<QAbstractButton*>(QStringLiteral("c%1").arg(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    testsupport::TempProgramFolder folder{false};
    prmtest::EnglishPack pack;
};

// One row of the table: the levels held before, one click, the answer to the prompt, and what must
// hold afterwards in the flags, the file, the radios and the dialog result.
struct LevelCase {
    const char* name;
    // The two flags are independent. Level 2 may be held without level 1, as in
    // Level2ToLevel1AsksNothing, or together with it, as after Level1ToLevel2KeepsLevel1.
    bool level1, level2; // granted before
    int clicked;         // radio 3038..3040, or button 3041 with the radio shown
    // Without a value the click must raise no prompt; with one it must raise it. Both directions
    // are checked.
    std::optional<Password> password;
    bool level1After, level2After;
    int stored; // kNotStored: not written
    int shown;  // the radio checked after the click
    // Not every refusal brings the box: the level 2 password given for level 1 is refused
    // silently, while the level 1 password given for level 2 is reported.
    bool wrongPasswordBox;
    // Expected to be 1 only where level 2 is newly granted. Gaining level 1, or choosing level 2
    // while already holding it, gives 0.
    int result;
};

const Password kLevel1{"3941"};
const Password kLevel2{"kirva3904"};
// The text is the one that level 2 accepts, so in Level1ToLevel2Cancelled only the Cancel button
// can explain the refusal.
const Password kCancelled{"kirva3904", false};

// Take Level1ToLevel2Cancelled: it starts with level 1, clicks 3040 and cancels the prompt. The
// flags stay true and false, the file still reads 9 and the check falls back to 3039. Choosing
// level 2 again while holding it stores nothing, but applying level 1 again through button 3041
// does store 1.
const LevelCase kLevelCases[] = {
    {"Level0ToLevel0", false, false, 3038, std::nullopt, false, false, 0, 3038, false, 0},
    {"Level0ToLevel1", false, false, 3039, kLevel1, true, false, 1, 3039, false, 0},
    {"Level0ToLevel1WithTheLevel2Password", false, false, 3039, kLevel2, false, false, kNotStored, 3038,
     false, 0},
    {"Level0ToLevel1WithAWrongPassword", false, false, 3039, Password{"3942"}, false, false, kNotStored, 3038,
     true, 0},
    {"Level0ToLevel1Cancelled", false, false, 3039, kCancelled, false, false, kNotStored, 3038, false, 0},
    {"Level0ToLevel2", false, false, 3040, kLevel2, false, true, 2, 3040, false, 1},
    {"Level0ToLevel2WithTheLevel1Password", false, false, 3040, kLevel1, false, false, kNotStored, 3038, true,
     0},
    {"Level1ToLevel2KeepsLevel1", true, false, 3040, kLevel2, true, true, 2, 3040, false, 1},
    {"Level1ToLevel2Cancelled", true, false, 3040, kCancelled, true, false, kNotStored, 3039, false, 0},
    {"Level1ToLevel2WithTheLevel1Password", true, false, 3040, kLevel1, true, false, kNotStored, 3039, true,
     0},
    {"Level1ToLevel2WithAnEmptyPassword", true, false, 3040, Password{""}, true, false, kNotStored, 3039,
     true, 0},
    {"Level1ToLevel0", true, false, 3038, std::nullopt, false, false, 0, 3038, false, 0},
    {"Level1AppliedAgain", true, false, 3041, std::nullopt, true, false, 1, 3039, false, 0},
    {"Level2ToLevel1AsksNothing", false, true, 3039, std::nullopt, true, false, 1, 3039, false, 0},
    {"Level2ToLevel2ChangesNothing", true, true, 3040, std::nullopt, true, true, kNotStored, 3040, false, 0},
    {"Level2ToLevel0", true, true, 3038, std::nullopt, false, false, 0, 3038, false, 0},
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << c.name;
}

struct LevelChoice : AccessLevel, ::testing::WithParamInterface<LevelCase> {};

} // namespace

TEST_P(LevelChoice, AClickAppliesTheLevelAndTheRadiosShowTheLevelInEffect) {
    const LevelCase& c = GetParam();
    // Set before the dialog exists, since the radio it starts with must match the levels already
    // held.
    g_bParaAuthority1 = c.level1;
    g_bParaAuthority2 = c.level2;
    MessageBoxRecorder boxes;
    CPrmAuthority dialog;
    bool asked = false;
    RunDialog(dialog, [&] {
        // Level 2 outranks level 1: with both flags set the dialog must start at 3040.
        EXPECT_EQ(CheckedRadio(dialog), c.level2 ? 3040 : c.level1 ? 3039 : 3038) << "at the start";
        // The answerer has to be in place before the click, because mouseClick() returns only
        // after the modal prompt has closed.
        const auto answer = AnswerPassword(c.password);
        QTest::mouseClick(Control(dialog, c.clicked), Qt::LeftButton);
        // Copied out because the answerer ends with this lambda, while the check follows after the
        // dialog has closed.
        asked = answer->Done();
        EXPECT_EQ(CheckedRadio(dialog), c.shown);
    });
    EXPECT_EQ(asked, c.password.has_value());
    EXPECT_EQ(g_bParaAuthority1, c.level1After);
    EXPECT_EQ(g_bParaAuthority2, c.level2After);
    EXPECT_EQ(StoredLevel(), c.stored);
    EXPECT_EQ(dialog.GetResult(), c.result);
    // Fatal, so that the text check below never indexes an empty list.
    ASSERT_EQ(boxes.Boxes().size(), c.wrongPasswordBox ? 1u : 0u);
    if (c.wrongPasswordBox) {
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(15436u));
    }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(AccessLevel, LevelChoice, ::testing::ValuesIn(kLevelCases),
                         [](const ::testing::TestParamInfo<LevelCase>& param) { return param.param.name; });

// Walks from level 0 to level 1 and on to level 2, whose prompt is cancelled, then back down to
// level 0, with one arrow key at a time.
TEST_F(AccessLevel, ArrowKeysAmongTheRadiosSelectThemAndAskForThePassword) {
    MessageBoxRecorder boxes;
    CPrmAuthority dialog;
    RunDialog(dialog, [&] {
        QAbstractButton* level0 = Control(dialog, 3038);
        QAbstractButton* level1 = Control(dialog, 3039);
        QAbstractButton* level2 = Control(dialog, 3040);
        // A failed assertion leaves only these steps. RunDialog() then still presses Cancel, so
        // DoModal() returns.
        ASSERT_EQ(QApplication::focusWidget(), level0) << "the checked radio has the focus";

        const auto raise = AnswerPassword(kLevel1);
        QTest::keyClick(level0, Qt::Key_Down);
        EXPECT_TRUE(raise->Done());
        // focusWidget() gives null while no window of the program is active, so the activation
        // must be back before the focus is checked.
        BackFromThePrompt(dialog);
        EXPECT_EQ(QApplication::focusWidget(), level1);
        EXPECT_EQ(CheckedRadio(dialog), 3039);
        EXPECT_TRUE(g_bParaAuthority1);
        EXPECT_EQ(StoredLevel(), 1);

        const auto cancel = AnswerPassword(kCancelled);
        QTest::keyClick(level1, Qt::Key_Down);
        EXPECT_TRUE(cancel->Done());
        BackFromThePrompt(dialog);
        // Focus and check part here: the refused radio keeps the focus while the check returns to
        // the level still held.
        EXPECT_EQ(QApplication::focusWidget(), level2);
        EXPECT_EQ(CheckedRadio(dialog), 3039) << "level 1 still holds";
        EXPECT_FALSE(g_bParaAuthority2);

        // From the unchecked radio the key only moves the focus back; from
        // the checked one it goes down to level 0, which asks nothing.
        QTest::keyClick(level2, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), level1);
        EXPECT_EQ(CheckedRadio(dialog), 3039);
        const auto none = AnswerPassword(std::nullopt);
        QTest::keyClick(level1, Qt::Key_Up);
        EXPECT_FALSE(none->Done());
        EXPECT_EQ(CheckedRadio(dialog), 3038);
        EXPECT_FALSE(g_bParaAuthority1);
        EXPECT_EQ(StoredLevel(), 0);
    });
    // A cancelled prompt is no wrong password, so the whole walk brings no message box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(AccessLevel, ALevelThatCannotBeStoredHoldsAndIsReported) {
    // A folder where the file should be: no write can replace it.
    std::filesystem::remove(folder.FilePath("BrenloSRV.ini"));
    std::filesystem::create_directory(folder.FilePath("BrenloSRV.ini"));
    MessageBoxRecorder boxes;
    CPrmAuthority dialog;
    RunDialog(dialog, [&] {
        const auto answer = AnswerPassword(kLevel2);
        QTest::mouseClick(Control(dialog, 3040), Qt::LeftButton);
        EXPECT_TRUE(answer->Done());
    });
    // The level is in effect for the running program although the file could not take it.
    EXPECT_TRUE(g_bParaAuthority2);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QString::fromStdString(folder.FilePath("BrenloSRV.ini"))))
        << boxes.Boxes()[0].text.toStdString();
}

namespace {

// Starts the whole application in a folder of its own, so the menu is reached through the real
// main frame.
struct ParameterMenu : ::testing::Test {
    void SetUp() override {
        // The setting, the file kind and the document template are all in place before
        // InitInstance() runs. A fatal failure here skips the test body, but TearDown() still
        // runs.
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "InitialDialog", 0));
        theApp.SetFileKind(0);
        theApp.AddDocTemplate(MakePrmDocTemplate());
        ASSERT_TRUE(theApp.InitInstance({}));
        frame = theApp.GetMainWnd();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override { theApp.ExitInstance(); }

    // A new parameter set of model kind 0, shown.
    CPrmEditView* NewDocument() {
        CUieDocument* document = theApp.GetDocTemplates().front()->OpenDocumentFile(QString());
        EXPECT_NE(document, nullptr);
        QApplication::processEvents();
        return document ? qobject_cast<CPrmEditView*>(document->GetViews().front()) : nullptr;
    }
    // The command states are updated first, so the answer reflects the document active now. The
    // menu must be visible and also stand in the menu bar.
    bool MenuShown() const {
        QMenu* menu = frame->findChild<QMenu*>(QStringLiteral("M10130.0"));
        frame->UpdateCommandStates();
        return menu && menu->menuAction()->isVisible() &&
               frame->menuBar()->actions().contains(menu->menuAction());
    }
    // Looks a node up by its text in the current language. Slots of the tree may be empty, hence
    // the null check.
    bool TreeHolds(CPrmEditView& view, unsigned textId) const {
        for (int i = 0; i < CPrmChartEditPage::kTreeItems; ++i)
            if (QTreeWidgetItem* item = view.ChartPage()->TreeItem(i);
                item && item->text(0) == platform::resString(textId))
                return true;
        return false;
    }

    testsupport::TempProgramFolder folder;
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(ParameterMenu, ShownWhileAParameterDocumentIsActiveWithTheViewsStates) {
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(testsupport::RunCommand(*frame, CPrmEditView::kAuthority)) << "no document, no menu";

    CPrmEditView* view = NewDocument();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(MenuShown());
    QMenu* menu = frame->findChild<QMenu*>(QStringLiteral("M10130.0"));
    EXPECT_EQ(menu->title(), platform::resString(QStringLiteral("M10130.0")));
    // It stands before the Window menu.
    const QList<QAction*> bar = frame->menuBar()->actions();
    const auto* window = frame->findChild<QMenu*>(QStringLiteral("M10128.5"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(bar.indexOf(menu->menuAction()) + 1, bar.indexOf(window->menuAction()));

    // Emitted by hand, as QMenu does on opening, so that whatever is connected to it runs before
    // the actions are read and no popup has to be closed.
    emit menu->aboutToShow();
    std::set<int> commands;
    std::set<QChar> mnemonics;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const int id = action->data().toInt();
        commands.insert(id);
        const QString text = action->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << id << " has no mnemonic: " << text.toStdString();
        // Lower-cased first, so that "&A" and "&a" count as the same key; insert() reports false
        // for a repeat.
        EXPECT_TRUE(mnemonics.insert(text.at(amp + 1).toLower()).second) << "mnemonic used twice: " << id;
        EXPECT_TRUE(action->isEnabled()) << id;
    }
    emit menu->aboutToHide();
    // Compared as sets: a missing or an extra command fails, the order in the menu does not
    // matter.
    EXPECT_EQ(commands, (std::set<int>{32864, 32862, 32863, 32884, 32866, 32867, 32868, 32865, 32922, 18873,
                                       32900, 32968}));

    // Gone with the document.
    view->GetDocument()->OnCloseDocument();
    QApplication::processEvents();
    EXPECT_FALSE(MenuShown());
}

TEST_F(ParameterMenu, AccessLevelFromTheMenuRefreshesTheChartPage) {
    CPrmEditView* view = NewDocument();
    ASSERT_NE(view, nullptr);
    // Without this starting point, finding the node at the end would prove nothing.
    ASSERT_FALSE(TreeHolds(*view, 28053u)) << "the level-1 node needs level 1";

    bool choseLevel1 = false;
    // Set up before the command, which does not return until the dialog is closed. The password
    // prompt is answered by a second, nested answerer.
    OnModal<CPrmAuthority> choose([&](CPrmAuthority& dialog) {
        const auto answer = AnswerPassword(kLevel1);
        QTest::mouseClick(dialog.findChild<QRadioButton*>(QStringLiteral("c3039")), Qt::LeftButton);
        choseLevel1 = answer->Done();
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    });
    ASSERT_TRUE(testsupport::RunCommand(*frame, CPrmEditView::kAuthority));
    EXPECT_TRUE(choose.Done());
    EXPECT_TRUE(choseLevel1);
    EXPECT_TRUE(g_bParaAuthority1);
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_TRUE(TreeHolds(*view, 28053u));
    // Level 1 brings only its own node; the one for level 2 stays away.
    EXPECT_FALSE(TreeHolds(*view, 28054u));
}
