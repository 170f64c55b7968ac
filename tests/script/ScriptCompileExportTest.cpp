// The page's compile (3071) and export (33033) commands as a person runs
// them: the button and the menu item, the export dialog's radios and box,
// Enter and Esc, the save dialog, and the output pane and boxes they leave.
#include "ScriptCommandsFixture.h"

#include "CheckedFormat.h"
#include "ScintillaCtrl.h"
#include "ScriptCompileLimits.h"
#include "ScriptExportCommand.h"
#include "ScriptExportDlg.h"
#include "ScriptImage.h"
#include "SefFile.h"

#include <Qsci/qsciscintillabase.h>

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>

namespace {

using ScriptCompileTest = ScriptCommandsFixture;

// Builds the expected text from the same resource string and formatter as the program, so the
// tests hold no wording of their own. `values` must hold one or two numbers: with one the short
// path is taken, otherwise the first two are read and a third would be ignored.
QString Formatted(unsigned id, std::initializer_list<long long> values) {
    if (values.size() == 1)
        return platform::checkedFormat(platform::resString(id),
                                       {platform::FormatArg::integer(*values.begin())});
    return platform::checkedFormat(
        platform::resString(id),
        {platform::FormatArg::integer(*values.begin()), platform::FormatArg::integer(*(values.begin() + 1))});
}

// A copy of what the last compile left in the global g_ScriptImage. QByteArray copies the bytes
// here, so a later compile does not change an array taken earlier.
QByteArray ImageBytes() {
    return QByteArray(reinterpret_cast<const char*>(g_ScriptImage.bytes),
                      static_cast<qsizetype>(g_ScriptImage.length));
}

// "x=1" on `lines` lines: a few bytes of text that each cost more bytecode.
QByteArray ManyStatements(int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "x=1\n";
    return text;
}

TEST_F(ScriptCompileTest, ASyntaxErrorNamesAndSelectsItsLine) {
    // The doubled "=" stands on the second line, so the number in the message and the selected
    // text both have to point past the first, correct line.
    SetScript("local a = 1\nlocal b = = 2\nprint(a)\n");
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kCompile));
    const QStringList lines = OutputLines();
    // An assertion that ends the test, since the checks below index both lines.
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Line 2:"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], Text(29003));
    EXPECT_EQ(BoxTexts(), QStringList{Text(29003)});
    // The selection is the whole line without its line break, not just the place of the error.
    EXPECT_EQ(Page().Editor().GetCtrl()->GetSelText(), QByteArray("local b = = 2"));
}

TEST_F(ScriptCompileTest, AGoodScriptReportsItsBytecodeAndTextLengths) {
    const QByteArray text = "local a = 1\nprint(a + 2)\n";
    SetScript(text);
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kCompile));
    ASSERT_GT(g_ScriptImage.length, 0u);
    // The lengths are read after the click, when g_ScriptImage already holds this script's
    // bytecode; the text length is counted in bytes.
    EXPECT_EQ(OutputLines(), QStringList{Formatted(29002, {g_ScriptImage.length, text.size()})});
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Document().Record().text, text);
    // The hex escape ends before the L, which is no hex digit, so the literal is the four bytes 1B
    // 4C 75 61 that begin a precompiled Lua chunk.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(g_ScriptImage.bytes), 4), QByteArray("\x1bLua"));
}

TEST_F(ScriptCompileTest, AnEmptyScriptIsRefused) {
    SetScript("");
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kCompile));
    // The refusal is the page's own: CompileLuaScript takes an empty text and returns 0. The pane
    // gets the reason and then the general failure, while the box shows the general failure alone.
    EXPECT_EQ(OutputLines(), (QStringList{Text(29029), Text(29003)}));
    EXPECT_EQ(BoxTexts(), QStringList{Text(29003)});
}

TEST_F(ScriptCompileTest, ALongTextWhoseBytecodeFitsCompilesWithItsWarning) {
    // A comment leaves no bytecode, so the text is 3 + 70000 + 1 + 9 = 70013 bytes, beyond 65535,
    // while its image stays small.
    const QByteArray text = "-- " + QByteArray(70000, 'x') + "\nprint(1)\n";
    SetScript(text);
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kCompile));
    const QStringList lines = OutputLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], FormatCompileSizeMessage(kTextTooLongId, g_ScriptImage.length, text.size()));
    EXPECT_EQ(lines[1], Formatted(29002, {g_ScriptImage.length, text.size()}));
    // One length beyond the limit is a warning, so the command still succeeds and shows no box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A dump that does not fit says so itself: the message of an earlier failed
// compile must not come back, nor select its line.
TEST_F(ScriptCompileTest, BytecodeThatDoesNotFitFailsWithoutAnEarlierError) {
    // This compile is there to leave an error with a line number behind, which the second compile
    // could wrongly repeat.
    SetScript("a = = 1\n");
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kCompile));
    // Emptied so that the line count below covers the second compile alone.
    Output().clear();
    // 12000 lines of 4 bytes are 48000 bytes of text, under the limit, so the bytecode is the part
    // that does not fit.
    SetScript(ManyStatements(12000));
    ASSERT_TRUE(ClickPageButton(CScriptEditDlg::kCompile));
    const QStringList lines = OutputLines();
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines[0].startsWith(QStringLiteral("Line "))) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_EQ(lines[1], Text(29003));
    EXPECT_TRUE(Page().Editor().GetCtrl()->GetSelText().isEmpty());
}

using ScriptExportTest = ScriptCommandsFixture;

TEST_F(ScriptExportTest, BytecodeGoesToTheChosenFileWithItsReport) {
    const QByteArray text = "local a = 1\nprint(a)\n";
    SetScript(text);
    const QString path = QString::fromStdString(folder.FilePath("out.SEF"));
    // The path is queued before the command runs, because the command returns only after its
    // dialogs have been answered.
    fileAnswers << path;
    WhenShown<CScriptExportDlg>([](CScriptExportDlg& dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("c2631")->isChecked());
        // The end flag can be chosen for source text only, and bytecode is the choice at first.
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("c2629")->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kExport));

    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].kind, platform::FileDialogRequest::Save);
    EXPECT_EQ(fileRequests[0].defaultSuffix, "SEF");
    EXPECT_EQ(fileRequests[0].filter, "SCRIPT EXPORT(*.SEF)|*.SEF|");
    EXPECT_EQ(fileRequests[0].fileName, SefDefaultName(view->GetDocTitle()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The export compiles the script itself, so g_ScriptImage holds the very bytecode that went
    // into the file.
    EXPECT_EQ(written, BuildSefRecords(ImageBytes(), false, true));
    // The reported length is that of the whole file with its records, not that of the bytecode
    // inside.
    EXPECT_EQ(OutputLines().last(), Formatted(29051, {written.size()}));
    EXPECT_EQ(BoxTexts(), QStringList{Text(29050)});
}

TEST_F(ScriptExportTest, SourceTextWithTheEndFlagAndTheOptionsKeptForNextTime) {
    const QByteArray text = "print('hello')\n";
    SetScript(text);
    const QString path = QString::fromStdString(folder.FilePath("source.SEF"));
    fileAnswers << path;
    WhenShown<CScriptExportDlg>([](CScriptExportDlg& dialog) {
        auto* source = dialog.findChild<QRadioButton*>("c2632");
        auto* endFlag = dialog.findChild<QCheckBox*>("c2629");
        source->setFocus();
        // Space on the focused radio picks source text, which in turn enables the end flag box
        // clicked next.
        QTest::keyClick(source, Qt::Key_Space);
        EXPECT_TRUE(endFlag->isEnabled());
        QTest::mouseClick(endFlag, Qt::LeftButton);
        EXPECT_TRUE(testsupport::ClickButton(dialog, QDialogButtonBox::Ok));
    });
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kExport));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), BuildSefRecords(text, true, false));
    EXPECT_FALSE(Page().ExportCommand().Options().bytecode);
    // The stored end flag stays true until the next export, yet the dialog opened then starts with
    // its box unchecked.
    EXPECT_TRUE(Page().ExportCommand().Options().endFlag);
    EXPECT_EQ(Document().Record().options[kOptionBytecode], 1) << "the export's options are the page's only";

    // Next time: source text chosen, the end flag unchecked again.
    WhenShown<CScriptExportDlg>([](CScriptExportDlg& dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("c2632")->isChecked());
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("c2629")->isEnabled());
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("c2629")->isChecked());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Counted before the second run, since the first export has already made a request.
    const int requests = static_cast<int>(fileRequests.size());
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kExport));
    EXPECT_EQ(static_cast<int>(fileRequests.size()), requests) << "Esc ends the command";
}

TEST_F(ScriptExportTest, ACancelledSaveDialogEndsQuietly) {
    SetScript("print(1)\n");
    // No path is queued in this test, so the save dialog is answered as cancelled; its request is
    // still recorded.
    WhenShown<CScriptExportDlg>([](CScriptExportDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kExport));
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ScriptExportTest, AFileThatCannotBeWrittenKeepsTheOldOneAndSaysSo) {
    SetScript("print(1)\n");
    // "plain" is a file, so a path that uses it as a folder cannot be created, whatever rights the
    // test runs with.
    const QString blocker = QString::fromStdString(folder.FilePath("plain"));
    folder.WriteFile("plain", "old");
    fileAnswers << blocker + QStringLiteral("/out.SEF");
    WhenShown<CScriptExportDlg>([](CScriptExportDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kExport));
    EXPECT_EQ(BoxTexts(), QStringList{Text(29048)});
    // Just the first ten characters of the success message are searched for, so the number filled
    // in here does not have to match a real length.
    EXPECT_FALSE(OutputLines().join('\n').contains(Formatted(29051, {1216}).left(10)));
    EXPECT_EQ(testsupport::ReadFile(blocker.toStdString()), "old");
}

TEST_F(ScriptExportTest, ACompileFailureExportsNothing) {
    SetScript("a = = 1\n");
    WhenShown<CScriptExportDlg>([](CScriptExportDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    ASSERT_TRUE(RunMenuCommand(CScriptEditDlg::kExport));
    // The compile comes after the export dialog and before the save dialog: a script that fails
    // gets the export's own box, and no file name is asked for.
    EXPECT_EQ(BoxTexts(), QStringList{Text(29047)});
    EXPECT_TRUE(fileRequests.empty());
}

} // namespace
