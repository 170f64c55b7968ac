// The password prompt, answered as a person does: typing into the masked
// field and pressing OK, Enter, Cancel or Esc.
#include "PasswordDlg.h"
#include "LanguagePack.h"
#include "OnModal.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTranslator>

#include <functional>
#include <memory>
#include <optional>

using testsupport::MessageBoxRecorder;
using testsupport::OnModal;

namespace {

enum class Close { OkButton, EnterKey, CancelButton, EscKey };

// setResourcePack is given a bare pointer while the fixture keeps the ownership, so TearDown
// withdraws the pack before the member destroys it.
struct PasswordPrompt : ::testing::Test {
    void SetUp() override { platform::setResourcePack(pack.get()); }
    void TearDown() override { platform::setResourcePack(nullptr); }

    // Answers the next prompt: `text` typed into its field, then closed as
    // `close` says. Checks that the field is masked and has the focus.
    static std::unique_ptr<OnModal<CUiePasswordDlg>> Answer(const QString& text, Close close) {
        // The prompt blocks its caller, so this object has to exist before the prompt opens and
        // live until it has closed. The handler runs after Answer has returned, hence the captures
        // by value.
        return std::make_unique<OnModal<CUiePasswordDlg>>([text, close](CUiePasswordDlg& dialog) {
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("c11904"));
            ASSERT_NE(field, nullptr);
            // Focus is settled only once the window is active, so the check of the focused widget
            // waits for that.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, testsupport::kHungTestMs));
            EXPECT_EQ(QApplication::focusWidget(), field);
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
            EXPECT_TRUE(field->text().isEmpty());
            QTest::keyClicks(field, text);
            switch (close) {
            case Close::OkButton:
                EXPECT_TRUE(testsupport::ClickButton(dialog, QDialogButtonBox::Ok));
                break;
            case Close::EnterKey:
                QTest::keyClick(field, Qt::Key_Return);
                break;
            case Close::CancelButton:
                EXPECT_TRUE(testsupport::ClickButton(dialog, QDialogButtonBox::Cancel));
                break;
            case Close::EscKey:
                QTest::keyClick(field, Qt::Key_Escape);
                break;
            }
            // A prompt left open would keep the modal call from returning and hang the test.
            // Rejecting it turns that into a plain failure.
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the prompt is still open";
                dialog.reject();
            }
        });
    }

    std::unique_ptr<QTranslator> pack = platform::loadLanguagePack("resENG.qm");
};

} // namespace

// A password counts only when typed in full and in its own case, and a blank at the end is not
// trimmed. The way the prompt is closed comes first: a right password followed by Cancel or Esc
// gives kNotConfirmed, without a box. A wrong entry gives kWrongPassword and a box, unless the
// check was asked to be quiet.
TEST_F(PasswordPrompt, CheckPasswordClassifiesTheEntryExactly) {
    struct Case {
        const char* name;
        QString typed;
        Close close;
        bool quiet;
        int result;
        bool wrongPasswordBox;
    };
    const Case cases[] = {
        {"level-1 password", "3941", Close::OkButton, false, CUiePasswordDlg::kLevel1Password, false},
        {"level-2 password by Enter", "kirva3904", Close::EnterKey, false, CUiePasswordDlg::kLevel2Password,
         false},
        {"empty entry", "", Close::OkButton, false, CUiePasswordDlg::kWrongPassword, true},
        {"other case", "KIRVA3904", Close::OkButton, false, CUiePasswordDlg::kWrongPassword, true},
        {"trailing blank", "3941 ", Close::EnterKey, false, CUiePasswordDlg::kWrongPassword, true},
        {"a prefix", "kirva", Close::OkButton, false, CUiePasswordDlg::kWrongPassword, true},
        {"wrong, quiet", "1234", Close::OkButton, true, CUiePasswordDlg::kWrongPassword, false},
        {"right, then Cancel", "3941", Close::CancelButton, false, CUiePasswordDlg::kNotConfirmed, false},
        {"right, then Esc", "kirva3904", Close::EscKey, false, CUiePasswordDlg::kNotConfirmed, false},
    };
    for (const Case& c : cases) {
        MessageBoxRecorder boxes;
        const auto answer = Answer(c.typed, c.close);
        int result = 0;
        // The quiet check goes straight to the dialog, whose third argument turns the box off. The
        // others go through RunPasswordCheck, which is given no such choice here.
        if (c.quiet) {
            CUiePasswordDlg dialog;
            result = dialog.CheckPassword("3941", "kirva3904", true);
        } else {
            result = RunPasswordCheck("3941", "kirva3904");
        }
        // Done shows that the handler ran to answer a prompt; the result alone would not prove
        // that one was opened.
        EXPECT_TRUE(answer->Done()) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        ASSERT_EQ(boxes.Boxes().size(), c.wrongPasswordBox ? 1u : 0u) << c.name;
        if (c.wrongPasswordBox) {
            EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(15436u)) << c.name;
            EXPECT_FALSE(boxes.Boxes()[0].text.isEmpty()) << c.name;
        }
    }
}

// The optional keeps two cases apart: OK on an empty field gives an empty text, while Cancel or
// Esc gives no value, whatever was typed. A caller has to test for a value before using the text.
TEST_F(PasswordPrompt, PromptPasswordTellsACancelFromAnyText) {
    struct Case {
        const char* name;
        QString typed;
        Close close;
        std::optional<QString> result;
    };
    // A default QString is null, yet Qt compares it equal to an empty one, so it can stand for the
    // empty entry.
    const Case cases[] = {
        {"empty entry and OK", "", Close::OkButton, QString()},
        {"a text and Enter", "Ab1 x", Close::EnterKey, QStringLiteral("Ab1 x")},
        // A text that once stood for a cancelled prompt is a text like any other.
        {"tstunb", "tstunb", Close::OkButton, QStringLiteral("tstunb")},
        {"a text, then Cancel", "secret", Close::CancelButton, std::nullopt},
        {"empty, then Esc", "", Close::EscKey, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto answer = Answer(c.typed, c.close);
        const std::optional<QString> result = PromptPassword();
        EXPECT_TRUE(answer->Done()) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

TEST_F(PasswordPrompt, ClosingTheWindowIsACancel) {
    OnModal<CUiePasswordDlg> close([](CUiePasswordDlg& dialog) {
        // The field is filled first, to show that text already typed is dropped when the window is
        // closed without a button.
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("c11904")), QStringLiteral("3941"));
        dialog.close();
    });
    EXPECT_EQ(PromptPassword(), std::nullopt);
    EXPECT_TRUE(close.Done());
}
