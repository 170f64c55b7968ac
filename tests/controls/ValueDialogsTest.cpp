// The value dialogs driven from the keyboard as a person would: typed
// values, the arrow keys, Enter and Esc, in English and in Chinese.
#include "ControlsPack.h"
#include "GearRatioDlg.h"
#include "OnModal.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "ValueInputDlg.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <functional>

using testsupport::MessageBoxRecorder;
using testsupport::TypeInto;

namespace {

// Resource id of the message that both dialogs show for a refused entry. Most checks compare the
// box with the loaded pack's string for this id, so rewording the English text needs no change
// here, while the Chinese test spells its text out.
constexpr unsigned kOutOfRangeId = 15380;

// Runs `steps` on the dialog once it shows; a dialog the steps left open is
// cancelled with Esc, as a person would.
template <class Dialog> int RunDialog(Dialog& dialog, const std::function<void(Dialog&)>& steps) {
    // Set up before DoModal, because that call does not return until the dialog closes, so the
    // steps have to run from inside it.
    testsupport::OnModal<Dialog> act([&](Dialog& shown) {
        // An EXPECT, not an ASSERT: an ASSERT would return from this lambda at once and leave the
        // modal dialog open with nothing to close it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(
            &shown, testsupport::kHungTestMs)); // a person starts once it has the focus
        steps(shown);
        // Steps that closed the dialog themselves, by an accepted Return or by Esc, leave it
        // hidden and no further key is sent. An entry that was refused leaves it visible, so Esc
        // is sent here and DoModal returns Rejected.
        if (shown.isVisible())
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &shown,
                            Qt::Key_Escape);
    });
    const int result = dialog.DoModal();
    // Checked after the dialog has closed, so that steps which never ran do not pass for a test
    // without failures.
    EXPECT_TRUE(act.Done());
    return result;
}

// Finds a line edit by its object name, such as "c11024". findChild gives null when there is no
// line edit of that name, so the name has to match the dialog's own exactly.
QLineEdit* Field(QWidget& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Members are built in the order they stand and destroyed in reverse, so the program folder exists
// before the pack does and outlives it. Keep this order.
struct ValueDialogs : ::testing::Test {
    testsupport::TempProgramFolder program{false};
    controlstest::PackScope pack;
};

// Same set-up with the Chinese pack; a fixture of its own, because the pack has to be in place
// before a test builds its dialogs, which take their texts from it.
struct ValueDialogsChinese : ::testing::Test {
    testsupport::TempProgramFolder program{false};
    controlstest::PackScope pack{true};
};

} // namespace

TEST_F(ValueDialogs, ValueInputTakesNumbersWithinBothBoundsAndRefusesTheRest) {
    // Both bounds are themselves allowed: 0.01 and 9000 pass, while 0 and 9000.01 are refused.
    // Blanks around a number are ignored, a decimal comma is not a number, and `value` counts for
    // accepted rows alone.
    const struct {
        const char* typed;
        bool accepted;
        double value;
    } cases[] = {
        {"0.01", true, 0.01}, {"9000", true, 9000.0}, {" 12.5 ", true, 12.5},
        {"0", false, 0},      {"9000.01", false, 0},  {"-5", false, 0},
        {"abc", false, 0},    {"1,5", false, 0},      {"", false, 0},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so the box counts below belong to this row and not to an earlier
        // one.
        MessageBoxRecorder boxes;
        CUieValueInputDlg dialog;
        // 100 is none of the accepted values in the table, so a value read back afterwards can be
        // told from the one set here.
        dialog.SetValue(100.0);
        bool stayed = false;
        const int result = RunDialog<CUieValueInputDlg>(dialog, [&](CUieValueInputDlg& shown) {
            QLineEdit* field = Field(shown, "c11024");
            TypeInto(*field, QString::fromLatin1(c.typed));
            QTest::keyClick(field, Qt::Key_Return);
            // Has to be read inside the steps: once they return, RunDialog cancels a dialog still
            // open, and it would look closed in both cases.
            stayed = shown.isVisible();
        });
        // A refused row ends as Rejected through RunDialog's Esc. For "0" the Return shows the
        // message, the dialog stays, and the Esc then closes it.
        EXPECT_EQ(result == QDialog::Accepted, c.accepted) << c.typed;
        EXPECT_EQ(stayed, !c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(dialog.GetValue(), c.value) << c.typed;
            EXPECT_TRUE(boxes.Boxes().empty()) << c.typed;
        } else {
            // An ASSERT, because the next line reads the first box and there may be none. It ends
            // the whole test, so later rows are not tried after such a failure.
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.typed;
            EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(kOutOfRangeId));
        }
    }
}

// Collects the field's text after each key and compares the whole sequence at the end, so one
// failure shows where the stepping went wrong. The default step is 0.01: 0.02 goes down to 0.01,
// stays there, and comes back up to 0.02.
TEST_F(ValueDialogs, ValueInputArrowKeysStepWithinTheBoundsAndShowTheFormat) {
    CUieValueInputDlg dialog;
    dialog.SetValue(0.02);
    QStringList shown;
    RunDialog<CUieValueInputDlg>(dialog, [&](CUieValueInputDlg& d) {
        QLineEdit* field = Field(d, "c11024");
        shown << field->text();
        QTest::keyClick(field, Qt::Key_Down);
        shown << field->text();
        QTest::keyClick(field, Qt::Key_Down); // below the minimum: stays there
        shown << field->text();
        QTest::keyClick(field, Qt::Key_Up);
        shown << field->text();
        // The step starts from the typed text, not from the last stepped value: 8999.995 plus 0.01
        // would be 9000.005, which is past the maximum and becomes 9000.
        TypeInto(*field, QStringLiteral("8999.995"));
        QTest::keyClick(field, Qt::Key_Up); // above the maximum: the maximum
        shown << field->text();
        QTest::keyClick(field, Qt::Key_Return);
    });
    // The default format has two decimals and pads on the left to six characters, so 0.02 gets two
    // blanks. "9000.00" already has seven characters and gets none.
    EXPECT_EQ(shown, QStringList({"  0.02", "  0.01", "  0.01", "  0.02", "9000.00"}));
    // Return takes over the limited text the field shows, not the 8999.995 typed before it.
    EXPECT_DOUBLE_EQ(dialog.GetValue(), 9000.0);
}

TEST_F(ValueDialogs, ValueInputShowsCaptionLabelAndUnitOnlyWhenGiven) {
    // A dialog with nothing set shows its default caption and label and an empty unit. It also
    // shows 0.00 although 0 is below the minimum: the starting value is shown as it is, and the
    // bounds are applied to steps and on Return.
    CUieValueInputDlg plain;
    RunDialog<CUieValueInputDlg>(plain, [&](CUieValueInputDlg& d) {
        EXPECT_EQ(d.windowTitle(), platform::resString(15435u));
        EXPECT_EQ(d.findChild<QLabel*>("c11010")->text(), platform::resString(15434u));
        EXPECT_TRUE(d.findChild<QLabel*>("c11369")->text().isEmpty());
        EXPECT_EQ(Field(d, "c11024")->text(), "  0.00");
    });

    CUieValueInputDlg custom;
    custom.SetCaption(QStringLiteral("Speed"));
    custom.SetLabel(QStringLiteral("&Jog speed:"));
    custom.SetUnit(QStringLiteral("r/min"));
    // Without a width in the format there is no padding, so 10 stepped up by 0.5 reads "10.5" with
    // no blanks before it.
    custom.SetFormat(QStringLiteral("%.1f"));
    custom.SetStep(0.5);
    custom.SetRange(-100, 100);
    custom.SetValue(10);
    const int result = RunDialog<CUieValueInputDlg>(custom, [&](CUieValueInputDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Speed");
        // QLabel::text() returns the text with its mnemonic mark, so the ampersand belongs in the
        // expected string.
        EXPECT_EQ(d.findChild<QLabel*>("c11010")->text(), "&Jog speed:");
        EXPECT_EQ(d.findChild<QLabel*>("c11369")->text(), "r/min");
        QTest::keyClick(Field(d, "c11024"), Qt::Key_Up);
        EXPECT_EQ(Field(d, "c11024")->text(), "10.5");
        // Esc cancels, whatever was typed
        TypeInto(*Field(d, "c11024"), QStringLiteral("50"));
        // The typed 50 is within -100 to 100 and would have been accepted by Return, so the
        // Rejected result below can come from Esc alone.
        QTest::keyClick(Field(d, "c11024"), Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);

    // Setting an empty label or caption differs from never setting one: the texts then come from
    // the ids D10224.11010 and D10224 instead of 15434 and 15435.
    CUieValueInputDlg clearedLabel;
    clearedLabel.SetLabel({});
    clearedLabel.SetCaption({});
    RunDialog<CUieValueInputDlg>(clearedLabel, [&](CUieValueInputDlg& d) {
        EXPECT_EQ(d.findChild<QLabel*>("c11010")->text(),
                  platform::resString(QStringLiteral("D10224.11010")));
        EXPECT_EQ(d.windowTitle(), platform::resString(QStringLiteral("D10224")));
    });
}

TEST_F(ValueDialogs, ValueInputMnemonicFocusesTheField) {
    CUieValueInputDlg dialog;
    RunDialog<CUieValueInputDlg>(dialog, [&](CUieValueInputDlg& d) {
        QTest::keyClick(&d, Qt::Key_Tab);
        // Makes sure that Tab has moved the focus away; if the field still had it, the check after
        // Alt+V would prove nothing.
        EXPECT_NE(QApplication::focusWidget(), Field(d, "c11024"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), Field(d, "c11024"));
    });
}

TEST_F(ValueDialogs, GearRatioNamesItsKindAndTakesOnlyBothValuesOf1To9999) {
    for (const int kind : {1, 2}) {
        CUieGearRatioDlg dialog(kind);
        RunDialog<CUieGearRatioDlg>(dialog, [&](CUieGearRatioDlg& d) {
            // The name comes from the pack and the sentence around it is spelled out, so the
            // checks cover how the dialog puts the name into its title and its prompt.
            const QString name = platform::resString(kind == 2 ? 14702u : 14701u);
            EXPECT_EQ(d.windowTitle(), "Set the " + name);
            EXPECT_EQ(d.findChild<QLabel*>("c11010")->text(),
                      "Enter the " + name + " as a numerator and a denominator of 1 to 9999.");
        });
    }

    // Each field is tried at 1 and 9999 and just outside at 0 and 10000, with the other field
    // valid, so a refusal can be traced to one entry. Fractions such as "2.5" are refused, blanks
    // around a number are not.
    const struct {
        const char* first;
        const char* second;
        bool accepted;
    } cases[] = {
        {"1", "9999", true}, {"9999", "1", true},   {" 25 ", "7", true},   {"0", "5", false},
        {"5", "0", false},   {"10000", "1", false}, {"1", "10000", false}, {"-1", "5", false},
        {"5", "-1", false},  {"abc", "5", false},   {"5", "2.5", false},   {"", "5", false},
    };
    for (const auto& c : cases) {
        MessageBoxRecorder boxes;
        CUieGearRatioDlg dialog(1);
        // No row types 3 first or 4 second, so the starting values can be told from values taken
        // over by Return.
        dialog.SetFirstValue(3);
        dialog.SetSecondValue(4);
        bool stayed = false;
        const int result = RunDialog<CUieGearRatioDlg>(dialog, [&](CUieGearRatioDlg& d) {
            TypeInto(*Field(d, "c11024"), QString::fromLatin1(c.first));
            TypeInto(*Field(d, "c11907"), QString::fromLatin1(c.second));
            QTest::keyClick(Field(d, "c11907"), Qt::Key_Return);
            stayed = d.isVisible();
        });
        EXPECT_EQ(result == QDialog::Accepted, c.accepted) << c.first << " / " << c.second;
        EXPECT_EQ(stayed, !c.accepted);
        if (c.accepted) {
            // The expected number is worked out from the row's own text: " 25 " gives 25.
            EXPECT_EQ(dialog.GetFirstValue(), QString::fromLatin1(c.first).trimmed().toInt());
            EXPECT_EQ(dialog.GetSecondValue(), QString::fromLatin1(c.second).toInt());
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.first << " / " << c.second;
            EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(kOutOfRangeId));
            // The row "5" and "0" is the telling one: its first entry is valid, yet 3 must remain,
            // so nothing may be stored until both fields have passed.
            EXPECT_EQ(dialog.GetFirstValue(), 3) << "a refused entry changes nothing";
        }
    }
}

TEST_F(ValueDialogs, GearRatioKeyboardTabMnemonicsAndArrowKeys) {
    CUieGearRatioDlg dialog(1);
    dialog.SetFirstValue(5);
    // Starts at the upper bound, so that the Up key sent to this field later has no room to move.
    dialog.SetSecondValue(9999);
    const int result = RunDialog<CUieGearRatioDlg>(dialog, [&](CUieGearRatioDlg& d) {
        QLineEdit* first = Field(d, "c11024");
        QLineEdit* second = Field(d, "c11907");
        EXPECT_EQ(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Up);
        EXPECT_EQ(first->text(), "6");
        TypeInto(*first, QStringLiteral("40"));
        QTest::keyClick(first, Qt::Key_Down); // from what the field holds
        EXPECT_EQ(first->text(), "39");
        QTest::keyClick(first, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Up); // at the top: stays
        EXPECT_EQ(second->text(), "9999");
        // The mnemonics are tried in both directions, N to the first field and D to the second,
        // and each starts with the focus in the other field.
        QTest::keyClick(second, Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), second);
        TypeInto(*first, QStringLiteral("1"));
        QTest::keyClick(first, Qt::Key_Down); // at the bottom: stays
        EXPECT_EQ(first->text(), "1");
        // Return works from the first field as well as from the second one, which the test above
        // uses. It accepts 1 and 9999, the lowest and the highest value allowed.
        QTest::keyClick(first, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.GetFirstValue(), 1);
    EXPECT_EQ(dialog.GetSecondValue(), 9999);
}

TEST_F(ValueDialogsChinese, BothDialogsShowTheChinesePack) {
    // Stops here if the pack is missing or not in force, so that this cause is not buried under a
    // row of wrong texts.
    ASSERT_TRUE(pack.Loaded());
    ASSERT_TRUE(platform::isChineseLanguage());
    CUieGearRatioDlg gear(2);
    RunDialog<CUieGearRatioDlg>(gear, [&](CUieGearRatioDlg& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("设定第二电子齿轮比"));
        EXPECT_EQ(d.findChild<QLabel*>("c11010")->text(),
                  QString::fromUtf8("请输入第二电子齿轮比的分子和分母（1～9999）。"));
        QTest::keyClick(Field(d, "c11024"), Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), Field(d, "c11024"));
    });

    // Created after the gear dialog has closed, so the single box counted below is the value
    // dialog's refusal of 0.
    MessageBoxRecorder boxes;
    CUieValueInputDlg value;
    value.SetValue(1);
    RunDialog<CUieValueInputDlg>(value, [&](CUieValueInputDlg& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("输入数值"));
        EXPECT_EQ(d.findChild<QLabel*>("c11010")->text(), QString::fromUtf8("数值(&V):"));
        TypeInto(*Field(d, "c11024"), QStringLiteral("0"));
        QTest::keyClick(Field(d, "c11024"), Qt::Key_Return);
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QString::fromUtf8("数值无效或超出允许范围。"));
}

namespace {

// Every label and button of a shown dialog that shows a text is as large as
// the text needs, and every field shows its whole text: nothing is cut off.
// With QUILLMARK_SCREENSHOT_DIR set, the dialog is also saved there as a
// picture to look at.
void ExpectNothingCutOff(QDialog& dialog, const QString& pictureName) {
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(widget);
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        // A widget that is neither a label nor a button gets an empty text here and is skipped
        // below; line edits have their own loop further down.
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (!widget->isVisible() || text.isEmpty())
            continue;
        // For labels and buttons Qt works this size out from the current text and font, so it
        // follows the language without any fixed numbers here.
        const QSize needed = widget->minimumSizeHint();
        EXPECT_GE(widget->width(), needed.width()) << text.toStdString();
        EXPECT_GE(widget->height(), needed.height()) << text.toStdString();
    }
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
        const int textWidth = field->fontMetrics().horizontalAdvance(field->text());
        // The text must be more than 8 pixels narrower than the field: a text of 60 pixels needs a
        // field of at least 69.
        EXPECT_LT(textWidth, field->width() - 8) << field->objectName().toStdString();
    }
    // An unset variable reads as an empty byte array, so an ordinary run writes no picture.
    if (const QByteArray folder = qgetenv("QUILLMARK_SCREENSHOT_DIR"); !folder.isEmpty())
        dialog.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + pictureName +
                           QStringLiteral(".png"));
}

// The steps press no key, so RunDialog closes both dialogs with Esc. The language goes into the
// picture names, as in "value-english", which keeps the two runs from overwriting each other.
void ExpectValueDialogsFit(const QString& language) {
    CUieValueInputDlg value;
    // Shown as "8888.88", seven characters like the maximum "9000.00", so the field is measured
    // with as many characters as an allowed value takes.
    value.SetValue(8888.88);
    value.SetUnit(QStringLiteral("r/min"));
    RunDialog<CUieValueInputDlg>(value,
                                 [&](CUieValueInputDlg& d) { ExpectNothingCutOff(d, "value-" + language); });
    CUieGearRatioDlg gear(2);
    gear.SetFirstValue(9999);
    gear.SetSecondValue(9999);
    RunDialog<CUieGearRatioDlg>(gear,
                                [&](CUieGearRatioDlg& d) { ExpectNothingCutOff(d, "gear-" + language); });
}

} // namespace

TEST_F(ValueDialogs, NothingIsCutOff) {
    ExpectValueDialogsFit(QStringLiteral("english"));
}

TEST_F(ValueDialogsChinese, NothingIsCutOff) {
    ExpectValueDialogsFit(QStringLiteral("chinese"));
}
