// The close dialog, the option dialogs and the find dialog, clicked as a
// person would.
#include "CheckedFormat.h"
#include "ConfigFiles.h"
#include "EnglishPack.h"
#include "FileCloseDlg.h"
#include "LanguagePack.h"
#include "PrmFindDlg.h"
#include "PrmOptionDlgs.h"
#include "TestEnvironment.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <utility>

using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;
using testsupport::TypeInto;

namespace {

// Runs `steps` on the dialog once its event loop runs, then `DoModal`.
template <class Dialog> int RunDialog(Dialog& dialog, const std::function<void()>& steps) {
    // DoModal blocks until the dialog closes, so the steps are queued first and run from its event
    // loop. Capturing by reference works because this function does not return before DoModal
    // does.
    QTimer::singleShot(0, &dialog, [&] {
        steps();
        if (dialog.isVisible()) // the steps left it open: cancel
            dialog.reject();
    });
    return dialog.DoModal();
}

// Both the type and the object name must match. A missing child is reported by name here, before
// the caller uses the pointer.
template <class T> T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

struct PrmDialogs : ::testing::Test {
    testsupport::TempProgramFolder folder;
    prmtest::EnglishPack pack;
    // The confirmation for write mode 1 is a global that outlives the dialogs, so it is cleared
    // here or the next test would find the mode already available.
    void TearDown() override { g_bWriteMode1Enabled = false; }
};

} // namespace

TEST_F(PrmDialogs, CloseDialogButtons) {
    CUieFileCloseDlg dialog;
    dialog.SetDocumentName(QStringLiteral("motor.FPD"));
    dialog.SetWriteToDrive(true);
    dialog.SetSaveToFile(true);
    EXPECT_EQ(RunDialog(dialog, [&] { Child<QPushButton>(dialog, "c2")->click(); }), QDialog::Rejected);
    // Both presets were on, and Cancel leaves them as they were.
    EXPECT_TRUE(dialog.GetWriteToDrive());
    EXPECT_TRUE(dialog.GetSaveToFile());
    EXPECT_TRUE(Child<QLabel>(dialog, "c11010")->text().contains(QStringLiteral("motor.FPD")));

    // Close without saving, at once while ReconfirmSave is 0.
    EXPECT_EQ(RunDialog(dialog, [&] { Child<QPushButton>(dialog, "c7")->click(); }), QDialog::Accepted);
    // Closing without saving overrides both presets, so a caller that reads the flags after
    // Accepted finds nothing to do.
    EXPECT_FALSE(dialog.GetWriteToDrive());
    EXPECT_FALSE(dialog.GetSaveToFile());

    // OK with the boxes as the user left them.
    dialog.SetSaveToFile(true);
    EXPECT_EQ(RunDialog(dialog,
                        [&] {
                            // c11901 is the save box and c11902 the write box. Each is set
                            // opposite to its preset, so the results below can come only from the
                            // boxes, not from the values given earlier.
                            Child<QCheckBox>(dialog, "c11901")->setChecked(false);
                            Child<QCheckBox>(dialog, "c11902")->setChecked(true);
                            Child<QPushButton>(dialog, "c1")->click();
                        }),
              QDialog::Accepted);
    EXPECT_TRUE(dialog.GetWriteToDrive());
    EXPECT_FALSE(dialog.GetSaveToFile());

    // With ReconfirmSave the second question can keep the dialog open.
    folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nReconfirmSave=1\n");
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::Cancel);
    bool stayedOpen = false;
    bool boxStillChecked = false;
    // The result is not checked: the refused question leaves the dialog open, and RunDialog then
    // cancels it.
    RunDialog(dialog, [&] {
        Child<QPushButton>(dialog, "c7")->click();
        // click() returns only after the question has been answered, so this already sees the
        // outcome. The write box was preset from the previous OK and must not have been cleared by
        // the refused close.
        stayedOpen = dialog.isVisible();
        boxStillChecked = Child<QCheckBox>(dialog, "c11902")->isChecked();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(boxStillChecked);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(15427u));
}

TEST_F(PrmDialogs, CloseDialogTextsFollowThePresetsAndAlwaysNameTheDocument) {
    // A new dialog is built for each call, so no flag carries over. The steps only read the
    // labels, and RunDialog cancels the dialog afterwards.
    const auto texts = [](bool saveToFile) {
        CUieFileCloseDlg dialog;
        dialog.SetDocumentName(QStringLiteral("motor.FPD"));
        dialog.SetSaveToFile(saveToFile);
        std::pair<QString, QString> shown;
        RunDialog(dialog, [&] {
            shown = {Child<QLabel>(dialog, "c11010")->text(), Child<QLabel>(dialog, "c11896")->text()};
        });
        return shown;
    };
    EXPECT_EQ(texts(true).second, platform::resString(15425u));
    EXPECT_EQ(texts(false).second, platform::resString(15426u));
    EXPECT_EQ(texts(false).first, platform::resString(15422u).arg(QStringLiteral("motor.FPD")));

    // A pack whose prompt has no place for the name.
    struct PromptWithoutName : QTranslator {
        // Texts are looked up by their number written as a string. A null QString is how a
        // translator says it has no translation, so only 15422 is replaced.
        QString translate(const char*, const char* id, const char*, int) const override {
            return qstrcmp(id, "15422") == 0 ? QStringLiteral("Unsaved work in") : QString();
        }
    } pack;
    QTranslator* english = platform::resourcePack();
    platform::setResourcePack(&pack);
    const QString prompt = texts(true).first;
    // The replacement pack is a local object, so the former one must be back in place before this
    // test ends. The prompt is compared only after that.
    platform::setResourcePack(english);
    // Without a place for the name, the name is added after a space, so the user still sees which
    // document is meant.
    EXPECT_EQ(prompt.toStdString(), "Unsaved work in motor.FPD");
}

TEST_F(PrmDialogs, WriteDialogOptionsAndTheConfirmedAllParametersMode) {
    folder.WriteFile("BrenloSRV.ini", "[Authority]\nAllowP297=0\n");
    MessageBoxRecorder boxes;
    CfncWrtSel dialog;
    RunDialog(dialog, [&] {
        // The box starts from the stored AllowP297=0. Mode 1 is disabled and the other radio
        // button is chosen until the c2630 question has been confirmed.
        EXPECT_FALSE(Child<QCheckBox>(dialog, "c2629")->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(dialog, "c2599")->isEnabled());
        EXPECT_TRUE(Child<QRadioButton>(dialog, "c2598")->isChecked());
        Child<QCheckBox>(dialog, "c2629")->click(); // stored at once, even if cancelled
    });
    // RunDialog cancelled the dialog, so the 1 can only have been written by the click itself.
    EXPECT_EQ(ReadMainIniInt("Authority", "AllowP297", 0), 1);

    // Refusing the question leaves mode 1 unavailable.
    boxes.QueueAnswer(QMessageBox::Cancel);
    RunDialog(dialog, [&] {
        // The click checks the box and asks; on Cancel the box must uncheck itself, since it would
        // otherwise show a confirmation that was not given.
        Child<QCheckBox>(dialog, "c2630")->click();
        EXPECT_FALSE(Child<QCheckBox>(dialog, "c2630")->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(dialog, "c2599")->isEnabled());
    });
    EXPECT_FALSE(g_bWriteMode1Enabled);

    // Confirmed, mode 1 stays available in later dialogs.
    boxes.QueueAnswer(QMessageBox::Ok);
    EXPECT_EQ(RunDialog(dialog,
                        [&] {
                            // The order matters: a disabled button ignores click(), so the
                            // confirmation has to enable the mode 1 button before it can be
                            // chosen.
                            Child<QCheckBox>(dialog, "c2630")->click();
                            Child<QRadioButton>(dialog, "c2599")->click();
                            Child<QCheckBox>(dialog, "c2603")->setChecked(true);
                            EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
                        }),
              QDialog::Accepted);
    EXPECT_EQ(dialog.GetChosenRadio(), CfncWrtSel::kRadioMode1);
    // The chosen radio value is not itself the write mode; WriteModeOfRadio translates it.
    EXPECT_EQ(CfncWrtSel::WriteModeOfRadio(dialog.GetChosenRadio()), 1);
    EXPECT_EQ(dialog.GetOptionA(), 1);
    EXPECT_EQ(dialog.GetOptionB(), 1);
    // A second object shares nothing with the first but the global, which is what must enable its
    // button.
    CfncWrtSel later;
    RunDialog(later, [&] { EXPECT_TRUE(Child<QRadioButton>(later, "c2599")->isEnabled()); });

    // Withdrawing the confirmation never leaves mode 1 chosen.
    EXPECT_EQ(RunDialog(dialog,
                        [&] {
                            // The same dialog object opens again with its last accepted choice, so
                            // mode 1 is selected when the confirmation is withdrawn.
                            EXPECT_TRUE(Child<QRadioButton>(dialog, "c2599")->isChecked());
                            Child<QCheckBox>(dialog, "c2630")->click();
                            EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
                        }),
              QDialog::Accepted);
    // The choice falls back to mode 2 and the global is cleared, so mode 1 needs confirming again.
    EXPECT_EQ(dialog.GetChosenRadio(), CfncWrtSel::kRadioMode2);
    EXPECT_FALSE(g_bWriteMode1Enabled);
}

TEST_F(PrmDialogs, ReadDialogRemembersItsModeAndFillsItsText) {
    CFuncReadSel dialog;
    const QString word = platform::resString(14956u).toLower();
    // The word is already in the label before the dialog is shown, so the constructor fills it in.
    EXPECT_TRUE(Child<QLabel>(dialog, "c2785")->text().contains(word));
    EXPECT_FALSE(Child<QLabel>(dialog, "c2785")->text().contains(QStringLiteral("%s")));
    EXPECT_EQ(dialog.GetReadMode(), 1);
    RunDialog(dialog, [&] {
        Child<QCheckBox>(dialog, "c2629")->setChecked(false);
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    });
    EXPECT_EQ(dialog.GetReadMode(), 0);
    // Reopening the same object must show the accepted 0 as a cleared box, not the initial 1.
    RunDialog(dialog, [&] { EXPECT_FALSE(Child<QCheckBox>(dialog, "c2629")->isChecked()); });

    // The argument is inserted only when the text has exactly one matching %s; %% then becomes a
    // single percent sign. Otherwise the text stays as it is and the argument is appended without
    // a space, so "%d items" gives "%d itemsdrive" and no conversion reads a missing or wrong
    // argument.
    const struct {
        const char* format;
        const char* result;
    } cases[] = {
        {"Read from the %s.", "Read from the drive."},
        {"100%% of the %s", "100% of the drive"},
        {"%d items", "%d itemsdrive"},
        {"%s and %s", "%s and %sdrive"},
        {"no argument", "no argumentdrive"},
        {"ends in %", "ends in %drive"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::checkedFormat(QString::fromLatin1(c.format),
                                          {platform::FormatArg::text(QStringLiteral("drive"))})
                      .toStdString(),
                  c.result)
            << c.format;
}

TEST_F(PrmDialogs, SmallOptionDialogsKeepTheirChoice) {
    CFuncSetPrintDlg print;
    RunDialog(print, [&] {
        // setChecked gives the same state whatever the box opened with, where click() would flip
        // it.
        Child<QCheckBox>(print, "c2378")->setChecked(true);
        EXPECT_TRUE(ClickButton(print, QDialogButtonBox::Ok));
    });
    EXPECT_EQ(print.GetPrintOption(), 1);

    CInitInvSelectMode init;
    EXPECT_EQ(RunDialog(init,
                        [&] {
                            Child<QCheckBox>(init, "c2629")->setChecked(true);
                            EXPECT_TRUE(ClickButton(init, QDialogButtonBox::Ok));
                        }),
              QDialog::Accepted);
    // The choice is read after the dialog has closed, so it must be held by the object and not
    // only by its box.
    EXPECT_EQ(init.GetApplyDefaults(), 1);
}

TEST_F(PrmDialogs, FindDialogOffersTheLastAcceptedText) {
    CPrmFindDlg dialog;
    EXPECT_EQ(RunDialog(dialog, [&] { EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok)); }),
              QDialog::Accepted)
        << "an empty text is accepted";
    EXPECT_EQ(dialog.GetFindText(), QString());
    RunDialog(dialog, [&] {
        // Of the 300 characters typed, 255 are kept.
        TypeInto(*Child<QLineEdit>(dialog, "c2376"), QString(300, QLatin1Char('x')));
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    });
    EXPECT_EQ(dialog.GetFindText().size(), 255);
    RunDialog(dialog, [&] {
        TypeInto(*Child<QLineEdit>(dialog, "c2376"), QStringLiteral("speed"));
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Cancel));
    });
    // Cancel drops "speed", so the text accepted before it remains, and the next opening offers
    // that one.
    EXPECT_EQ(dialog.GetFindText().size(), 255);
    QString offered;
    RunDialog(dialog, [&] { offered = Child<QLineEdit>(dialog, "c2376")->text(); });
    EXPECT_EQ(offered.size(), 255);
}
