// The texts of the script variable dialogs in the English pack and in the
// tests' Chinese pack: the write, password and clear dialogs take every caption
// from the pack (a missing entry shows its raw id), each dialog's mnemonics
// are distinct, and the clear-all question speaks the pack's language.
#include "ScriptCommandsFixture.h"

#include "EnglishPack.h"
#include "ScriptMonitorDataWriteDlg.h"
#include "ScriptMonitorDlg.h"
#include "ScriptPasswordDlg.h"
#include "ScriptVarClearDlg.h"
#include "ScriptVarListMenu.h"
#include "ScriptVarRules.h"
#include "ScriptVarWindows.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>

#include <map>

namespace {

struct SCaption {
    QString control;
    QString text;
};

// The window title and the captions of labels, group boxes and buttons the
// template names; the standard buttons' texts come from Qt, not from our pack.
std::vector<SCaption> CaptionsOf(const QDialog& dialog) {
    std::vector<SCaption> captions{{QStringLiteral("title"), dialog.windowTitle()}};
    for (const auto* label : dialog.findChildren<QLabel*>())
        captions.push_back({label->objectName(), label->text()});
    for (const auto* group : dialog.findChildren<QGroupBox*>())
        captions.push_back({group->objectName(), group->title()});
    for (const auto* button : dialog.findChildren<QAbstractButton*>())
        if (!qobject_cast<QDialogButtonBox*>(button->parentWidget()))
            captions.push_back({button->objectName(), button->text()});
    return captions;
}

bool HasChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// Every caption comes from the pack, and no two controls share a mnemonic.
void ExpectPackCaptions(const QDialog& dialog, int templateId, bool chinese) {
    const QString rawId = QStringLiteral("D%1").arg(templateId);
    std::map<QString, QString> mnemonics;
    for (const SCaption& caption : CaptionsOf(dialog)) {
        EXPECT_FALSE(caption.text.isEmpty()) << rawId.toStdString() << " " << caption.control.toStdString();
        EXPECT_FALSE(caption.text.startsWith(rawId))
            << caption.control.toStdString() << " shows its id: " << caption.text.toStdString();
        const QString key = QKeySequence::mnemonic(caption.text).toString();
        if (key.isEmpty())
            continue;
        const auto [at, added] = mnemonics.emplace(key, caption.control);
        EXPECT_TRUE(added) << rawId.toStdString() << ": " << caption.control.toStdString() << " and "
                           << at->second.toStdString() << " share " << key.toStdString();
    }
    EXPECT_EQ(HasChinese(dialog.windowTitle()), chinese) << dialog.windowTitle().toStdString();
}

struct ScriptVarDialogTextsTest : ScriptCommandsFixture, ::testing::WithParamInterface<bool> {
    // The fixture's English pack, or the Chinese one for the test's life.
    std::optional<testsupport::LanguagePackScope> language;
    void SetUp() override {
        ScriptCommandsFixture::SetUp();
        language.emplace(GetParam());
    }
    void TearDown() override {
        language.reset();
        ScriptCommandsFixture::TearDown();
    }
};

TEST_P(ScriptVarDialogTextsTest, TheWriteDialogsCaptionsComeFromThePack) {
    CScriptMonitorDataWriteDlg dialog(kScriptVarM, 3, QStringLiteral("3"), QStringLiteral("1"), Page());
    ExpectPackCaptions(dialog, CScriptMonitorDataWriteDlg::kTemplateId, GetParam());
    const auto* write = dialog.findChild<QAbstractButton*>(QStringLiteral("c3005"));
    ASSERT_TRUE(write);
    EXPECT_EQ(write->text(), GetParam() ? QStringLiteral("写入(&W)") : QStringLiteral("&Write"));
}

TEST_P(ScriptVarDialogTextsTest, ThePasswordAndClearDialogsCaptionsComeFromThePack) {
    bool seen = false;
    WhenShown<CScriptPasswordDlg>([&, this](CScriptPasswordDlg& dialog) {
        ExpectPackCaptions(dialog, 587, GetParam());
        // Differing entries are refused in the pack's language.
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("c3082")), "a");
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("c3083")), "b");
        QTest::keyClick(&dialog, Qt::Key_Return);
        ASSERT_EQ(BoxTexts().size(), 1);
        EXPECT_FALSE(BoxTexts().front().isEmpty());
        EXPECT_EQ(HasChinese(BoxTexts().front()), GetParam()) << BoxTexts().front().toStdString();
        seen = true;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kSetPassword));
    EXPECT_TRUE(seen);

    seen = false;
    WhenShown<CScriptVarClearDlg>([&](CScriptVarClearDlg& dialog) {
        ExpectPackCaptions(dialog, 599, GetParam());
        seen = true;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kClearVariables));
    EXPECT_TRUE(seen);
}

// Clear All of the variable list's menu asks in the pack's language.
TEST_P(ScriptVarDialogTextsTest, TheClearAllQuestionSpeaksThePacksLanguage) {
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kMonitorCommand));
    CScriptMonitorDlg* monitor = Page().VarWindows().MonitorDlg();
    ASSERT_TRUE(monitor);
    auto* menu = monitor->findChild<QMenu*>(QStringLiteral("M597"));
    ASSERT_TRUE(menu);
    QAction* clearAll = nullptr;
    for (QAction* action : menu->actions())
        if (action->data().toInt() == kVarListClearAll)
            clearAll = action;
    ASSERT_TRUE(clearAll);
    boxes.QueueAnswer(QMessageBox::Cancel);
    clearAll->trigger();
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_EQ(BoxTexts().front(), GetParam() ? QStringLiteral("是否要清空所有变量？")
                                             : QStringLiteral("Do you want to clear all variables?"));
}

INSTANTIATE_TEST_SUITE_P(Packs, ScriptVarDialogTextsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pack) {
                             return pack.param ? "Chinese" : "English";
                         });

} // namespace
