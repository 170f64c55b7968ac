// The script window in the program, offscreen: its view and page as a person
// uses them (menu commands, keys, the context menu), and the document's save
// and close questions answered through the box and file dialog answerers.
#include "ScriptEditDoc.h"

#include "CheckedFormat.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "Cp936Codec.h"
#include "EditEx.h"
#include "EnglishPack.h"
#include "FileDialog.h"
#include "FileSizeLimit.h"
#include "FindState.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "ScintillaCtrl.h"

#include "ScintillaFindReplaceDlg.h"
#include "ScriptDocTemplate.h"
#include "ScriptEditDlg.h"
#include "ScriptEditView.h"
#include "ScriptEditorProgram.h"
#include "ScriptOnlinePoll.h"
#include "ScriptPageOutput.h"
#include "ScriptPageTips.h"
#include "SscFile.h"
#include "TestEnvironment.h"
#include "TitleMarker.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WaitBound.h"
#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <lua.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

using testsupport::MessageBoxRecorder;

namespace {

// Runs the whole program with a script window and works it by keys, mouse and menu commands, then
// checks the editor, the document's record, the output pane and the files on disk. The fixture
// starts the program in SetUp and ends it in TearDown, while its folder and language pack live
// around both. A test opens an empty script or a file, reaches the page through the view, and
// finds controls by object names made of "c" and their id. Questions and file dialogs are answered
// from queues that must be filled before the action that asks. Commands are posted, so events have
// to be processed before their effect can be read.
struct ScriptPageTest : ::testing::Test, ScriptEditorProgram {
    testsupport::TempProgramFolder folder;
    testsupport::EnglishPack pack;

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartProgram()); }
    void TearDown() override {
        // Closing an edited script asks a question, and a test may end with one open. The recorder
        // is therefore in place before the program ends and lives until it has ended.
        MessageBoxRecorder boxes;
        EndProgram(boxes);
    }

    QString Path(const char* name) const { return QString::fromStdString(folder.FilePath(name)); }
    static QPlainTextEdit* Output(CScriptEditView& view) {
        return view.Page()->findChild<QPlainTextEdit*>(QStringLiteral("c3057"));
    }
    static QWidget* Editor(CScriptEditView& view) { return view.Page()->Editor().Widget(); }
    // Sets the focus but does not move the caret, so the text goes in wherever the caret was left.
    static void Type(CScriptEditView& view, const char* text) {
        Editor(view)->setFocus();
        QTest::keyClicks(Editor(view), QString::fromUtf8(text));
    }
    static QString EditorText(CScriptEditView& view) {
        return QString::fromUtf8(view.Page()->Editor().GetText());
    }
    // Waits out a few page ticks.
    static void Ticks() { QTest::qWait(4 * CScriptEditDlg::kTickMs); }

    // A failed save ends only this helper: googletest records the failure, and the calling test
    // carries on.
    static void WriteScript(const QString& path, const char* text) {
        SScriptRecord record = NewScriptRecord(false);
        record.text = text;
        ASSERT_TRUE(SaveSscFile(path, record));
    }
    CScriptEditDoc* Document(CScriptEditView& view) const { return view.GetScriptDoc(); }
};

TEST_F(ScriptPageTest, ASmallWindowScrollsOverAnEightHundredBySixHundredSheet) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    // The frame is smaller than the 800 by 600 sheet in both directions. A scroll bar maximum
    // above 0 means that part of the sheet lies outside the view.
    view->Frame()->resize(500, 400);
    QApplication::processEvents();
    EXPECT_GE(view->Sheet()->width(), 800);
    EXPECT_GE(view->Sheet()->height(), 600);
    auto* scroll = view->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

TEST_F(ScriptPageTest, PrintCommandsAreGreyedWhileAScriptWindowIsActive) {
    ASSERT_TRUE(OpenScriptWindow());
    for (int id : {cmd::FilePrint, cmd::FilePrintPreview, cmd::FilePrintSetup})
        EXPECT_FALSE(frame->QueryCommandState(id).IsEnabled()) << id;
    // RunCommand reports false for a greyed command, so the print command is also refused when it
    // is run and not just drawn grey.
    EXPECT_FALSE(testsupport::RunCommand(*frame, cmd::FilePrint));
}

TEST_F(ScriptPageTest, TheScriptMenuForwardsItsCommandsToThePageOnceConnected) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    for (int id : CScriptEditView::kForwardedCommands) {
        // Not connected: greyed, as a feature still to come.
        view->Page()->ConnectCommand(id, {});
        EXPECT_FALSE(testsupport::RunCommand(*frame, id)) << id;
        int runs = 0;
        view->Page()->ConnectCommand(id, [&runs] { ++runs; });
        EXPECT_TRUE(testsupport::RunCommand(*frame, id)) << id;
        // The menu command must return before the handler runs; the handler is called only when
        // the event loop turns, and then once.
        EXPECT_EQ(runs, 0) << "posted, not called: " << id;
        QApplication::processEvents();
        EXPECT_EQ(runs, 1) << id;
        // The handler holds a reference to the counter of this round, so it has to be disconnected
        // before the counter goes out of scope.
        view->Page()->ConnectCommand(id, {});
    }
}

// String 33033 is also a message of the parameter window: it is no prompt, so
// the export command of the Script menu must not show it in the status bar.
TEST_F(ScriptPageTest, ACommandShowsNoOtherWindowsMessageAsItsPrompt) {
    ASSERT_TRUE(OpenScriptWindow());
    QAction* exportAction = testsupport::FindCommandAction(*frame, 33033);
    ASSERT_TRUE(exportAction);
    EXPECT_FALSE(exportAction->statusTip().contains(QStringLiteral("parameters")))
        << exportAction->statusTip().toStdString();
    // The counter-check: a command that does have a prompt must still show it, otherwise an always
    // empty status bar would pass the test.
    QAction* upload = testsupport::FindCommandAction(*frame, 3051);
    ASSERT_TRUE(upload);
    EXPECT_FALSE(upload->statusTip().isEmpty());
}

TEST_F(ScriptPageTest, AboutNamesLuaFromItsHeaderAndTheEditingComponent) {
    ASSERT_TRUE(OpenScriptWindow());
    MessageBoxRecorder boxes;
    ASSERT_TRUE(testsupport::RunCommand(*frame, CScriptEditView::kAbout));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const auto& box = boxes.Boxes()[0];
    EXPECT_EQ(box.caption, "About Script Editor");
    // One blank line separates the Lua paragraph from the one on the editing component. Lines
    // inside a paragraph end with a single line break, so the split must give exactly two parts.
    const QStringList paragraphs = box.text.split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_TRUE(paragraphs[0].startsWith(
        QStringLiteral("The script language is developed based on Lua scripting language.\r\n")));
    // The macro comes from the Lua header the test is built with, so the notice in the box follows
    // the library in use; the next check pins the version by its text.
    EXPECT_TRUE(paragraphs[0].contains(QStringLiteral(LUA_COPYRIGHT)));
    EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("Lua 5.3.6")));
    EXPECT_TRUE(paragraphs[1].startsWith(QStringLiteral("The Editor is developed based on Scintilla.\r\n")));
    // The notices as the installed package states them.
    QFile copyright(QStringLiteral("/usr/share/doc/libqscintilla2-qt6-15/copyright"));
    // The package's file is compared only where it can be opened. The notices in the box itself
    // are checked below in either case.
    if (copyright.open(QIODevice::ReadOnly)) {
        const QString stated = QString::fromUtf8(copyright.readAll());
        EXPECT_TRUE(
            stated.contains(QStringLiteral("Copyright: 1998-2003, Neil Hodgson <neilh@scintilla.org>")));
        EXPECT_TRUE(stated.contains(QStringLiteral("2018-2020, Riverbank Computing Limited")));
    }
    EXPECT_TRUE(paragraphs[1].contains(QStringLiteral("1998-2003, Neil Hodgson <neilh@scintilla.org>")));
    EXPECT_TRUE(paragraphs[1].contains(QStringLiteral("2018-2020, Riverbank Computing Limited")));
}

TEST_F(ScriptPageTest, TemplatesTakeTheCaretLinesIndentAndReturnTheFocusToTheEditor) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    // The caret line's six spaces are repeated before "end" and on the new last line, and the body
    // gets four more, ten in all. The line with a tab and a letter gives no indent, so its
    // template is the same as on an empty line.
    const struct {
        const char* line;
        QString inserted;
    } cases[] = {
        {"", QStringLiteral("if(  ) then\r\n    \r\nend\r\n")},
        {"      ", QStringLiteral("if(  ) then\r\n          \r\n      end\r\n      ")},
        {"\tx", QStringLiteral("if(  ) then\r\n    \r\nend\r\n")},
    };
    for (const auto& c : cases) {
        view->Page()->Editor().SetText(QByteArray(c.line), true);
        // Puts the caret at the start, so that the End key below has to carry it to the end of the
        // line, as a person would do it.
        view->Page()->Editor().SetSel(0, 0);
        auto* button = view->Page()->findChild<QToolButton*>(QStringLiteral("c3072"));
        ASSERT_TRUE(button);
        // The caret at the line's end, then the "if" button.
        Editor(*view)->setFocus();
        QTest::keyClick(Editor(*view), Qt::Key_End);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(EditorText(*view), QString::fromUtf8(c.line) + c.inserted) << c.line;
        // The mouse click was on the button, yet typing must be able to go on in the script
        // straight away.
        EXPECT_TRUE(Editor(*view)->hasFocus());
    }
}

TEST_F(ScriptPageTest, CompileErrorLinesNameAndSelectTheirLine) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    QByteArray text;
    // Each line names itself, so the selected text alone tells which line was chosen.
    for (int i = 1; i <= 14; ++i)
        text += "line" + QByteArray::number(i) + "\r\n";
    view->Page()->Editor().SetText(text, true);
    const struct {
        const char* error;
        const char* shown;
        const char* selected;
    } cases[] = {
        {"[string \"SrvLua\"]:12: 'end' expected", "Line 12: 'end' expected", "line12"},
        {"[string \"SrvLua\"]:1: unexpected symbol", "Line 1: unexpected symbol", "line1"},
        {"out of memory", "out of memory", ""},
        {"[string \"SrvLua\"]:99: beyond", "Line 99: beyond", ""},
    };
    for (const auto& c : cases) {
        // Clears what the previous case selected; otherwise the cases that expect no selection
        // would find the old one.
        view->Page()->Editor().SetSel(0, 0);
        view->Page()->AppendResultLine(QString::fromUtf8(c.error));
        const QString last = Output(*view)->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).last();
        // Only the end of the line is compared, because something stands before the message, set
        // off by two spaces.
        EXPECT_TRUE(last.endsWith(QStringLiteral("  ") + QString::fromUtf8(c.shown))) << last.toStdString();
        CScintillaCtrl* ctrl = view->Page()->Editor().GetCtrl();
        EXPECT_EQ(ctrl->GetSelText(), QByteArray(c.selected)) << c.error;
    }
}

TEST_F(ScriptPageTest, TheOutputPaneKeepsItsLastTenThousandLines) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    QPlainTextEdit* pane = Output(*view);
    CScriptPageOutput output(*pane);
    // Fifty lines more than the pane keeps, so the oldest must go.
    for (int i = 0; i < CScriptPageOutput::kKeptLines + 50; ++i)
        output.AppendRaw(QStringLiteral("print %1\r\n").arg(i));
    const QStringList lines = pane->toPlainText().split(QLatin1Char('\n'));
    EXPECT_GE(lines.size(), CScriptPageOutput::kKeptLines);
    // The last line ends with a line break, and splitting there gives one empty piece at the end.
    // That allows one entry more than the limit and puts the last printed line at size - 2.
    EXPECT_LE(lines.size(), CScriptPageOutput::kKeptLines + 1);
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("print %1").arg(CScriptPageOutput::kKeptLines + 49));
    // The clear button empties it.
    ASSERT_TRUE(testsupport::ClickButton(*view->Page(), QStringLiteral("c3064")));
    // The button's command is posted, so the pane is emptied only once the events have run.
    QApplication::processEvents();
    EXPECT_TRUE(pane->toPlainText().isEmpty());
}

TEST_F(ScriptPageTest, TheTitleCarriesTheMarkerExactlyWhileModified) {
    // The name itself holds an asterisk, so code that looks for the marker anywhere in the title,
    // or removes each asterisk, fails here.
    const QString path = Path("a*b.SSC");
    WriteScript(path, "x = 1\r\n");
    ASSERT_TRUE(theApp.OpenDocumentFile(path));
    QApplication::processEvents();
    auto* view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
    ASSERT_TRUE(view);
    // The title is brought up to date with a delay, so a marker wrongly set on opening gets the
    // time to appear before the check.
    Ticks();
    EXPECT_EQ(Document(*view)->GetTitle(), "a*b.SSC");
    Type(*view, "y");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Document(*view)->GetTitle() == "a*b.SSC*"; }, testsupport::kHungTestMs))
        << Document(*view)->GetTitle().toStdString();
    // Undoing the only edit brings the text back to its saved state, and the marker has to go
    // without any save.
    QTest::keyClick(Editor(*view), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Document(*view)->GetTitle() == "a*b.SSC"; }, testsupport::kHungTestMs))
        << Document(*view)->GetTitle().toStdString();
}

// The document owns the script's text: what is typed reaches it at once, in
// code page 936, with nothing saved. A character code page 936 cannot hold
// leaves the document's text as it was and is named until it is gone.
TEST_F(ScriptPageTest, TheDocumentTakesTheTextAsItIsTyped) {
    const QString path = Path("typed.SSC");
    WriteScript(path, "x = 1\r\n");
    ASSERT_TRUE(theApp.OpenDocumentFile(path));
    QApplication::processEvents();
    auto* view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
    ASSERT_TRUE(view);
    CScriptEditDoc* doc = Document(*view);
    // Typed through the input method, as a person enters these characters.
    const auto typeIn = [&](const QString& text) {
        // The committed string reaches the editor as one input event, the way an input method
        // delivers characters that have no key of their own.
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QApplication::sendEvent(Editor(*view), &typed);
    };
    Editor(*view)->setFocus();
    QTest::keyClick(Editor(*view), Qt::Key_End, Qt::ControlModifier);
    typeIn(QString::fromUtf8("y = \"\u4e2d\""));
    // The Chinese character is the two bytes D6 D0 in code page 936, and the record already holds
    // them although nothing was saved.
    EXPECT_EQ(doc->Record().text, QByteArray("x = 1\r\ny = \"\xD6\xD0\""));
    EXPECT_FALSE(doc->UnstorableAt());

    typeIn(QString::fromUcs4(U"\U0001F600"));
    // The editor now shows the new character, but the record keeps the last text that could be
    // converted as a whole.
    EXPECT_EQ(doc->Record().text, QByteArray("x = 1\r\ny = \"\xD6\xD0\""));
    ASSERT_TRUE(doc->UnstorableAt());
    EXPECT_EQ(doc->UnstorableAt()->line, 2);
    // Columns count characters from 1: five up to the opening quote, the Chinese one, the closing
    // quote, so the next is 8. Counted in bytes of code page 936 it would be 9.
    EXPECT_EQ(doc->UnstorableAt()->column, 8);
    // One backspace removes the whole character. With it gone the text converts again, and the "z"
    // typed next reaches the record.
    QTest::keyClick(Editor(*view), Qt::Key_Backspace);
    EXPECT_FALSE(doc->UnstorableAt());
    QTest::keyClicks(Editor(*view), QStringLiteral("z"));
    EXPECT_EQ(doc->Record().text, QByteArray("x = 1\r\ny = \"\xD6\xD0\"z"));

    SScriptRecord onDisk;
    ASSERT_EQ(LoadSscFile(path, onDisk), ESscLoadError::None);
    EXPECT_EQ(onDisk.text, QByteArray("x = 1\r\n")) << "nothing was saved";
}

TEST_F(ScriptPageTest, CtrlSSavesThroughTheViewOnce) {
    const QString path = Path("keys.SSC");
    WriteScript(path, "x = 1\r\n");
    ASSERT_TRUE(theApp.OpenDocumentFile(path));
    QApplication::processEvents();
    auto* view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
    ASSERT_TRUE(view);
    Editor(*view)->setFocus();
    // Key_End goes to the end of the first line, before its line break, so the typed 2 turns "x =
    // 1" into "x = 12".
    QTest::keyClick(Editor(*view), Qt::Key_End);
    Type(*view, "2");
    QTest::keyClick(Editor(*view), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    SScriptRecord saved;
    ASSERT_EQ(LoadSscFile(path, saved), ESscLoadError::None);
    EXPECT_EQ(saved.text, QByteArray("x = 12\r\n"));
    EXPECT_FALSE(view->IsScriptModified());
    EXPECT_TRUE(fileRequests.empty()) << "a file with a path saves without asking";
    // The page's own Ctrl keys: select all and copy reach the editor.
    QTest::keyClick(Editor(*view), Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(view->Page()->Editor().GetCtrl()->GetSelText(), QByteArray("x = 12\r\n"));
}

// The program's keys the editor does not use itself work while it has the
// focus: Ctrl+O asks for a file to open.
TEST_F(ScriptPageTest, CtrlOInTheEditorOpensAFile) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    frame->activateWindow();
    // Qt matches shortcuts only in the active window, so the key must not be sent before the
    // window is active and the editor has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    Editor(*view)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Editor(*view)->hasFocus(); }, testsupport::kHungTestMs));
    QTest::keyClick(Editor(*view), Qt::Key_O, Qt::ControlModifier);
    // No answer was queued for the file dialog, so the request is recorded and nothing is opened.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileRequests.size() == 1u; }, testsupport::kHungTestMs));
    EXPECT_FALSE(view->IsScriptModified()) << "the key reached the text";
}

// A character code page 936 has no code for stops the save: the message
// names its line and column, the file keeps its bytes and the script stays
// modified.
TEST_F(ScriptPageTest, ACharacterWithoutAGbkCodeStopsTheSaveAndIsNamed) {
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // The expected place is counted from 1. In the third line, c, space, equals sign, space and
    // quote take columns 1 to 5, so the character stands in column 6.
    const struct {
        const char* name;
        QString text;
        int line;
        int column;
    } cases[] = {
        {"first character", emoji + QStringLiteral(" = 1\r\nx = 2\r\n"), 1, 1},
        {"third line", QStringLiteral("a = 1\r\nb = 2\r\nc = \"") + emoji + QStringLiteral("\"\r\n"), 3, 6},
    };
    const QString path = Path("kept.SSC");
    WriteScript(path, "x = 1\r\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file is kept as bytes, not just its text, so a save that stopped halfway or
    // rewrote other parts would show up.
    const QByteArray bytesBefore = file.readAll();
    file.close();
    ASSERT_TRUE(theApp.OpenDocumentFile(path));
    QApplication::processEvents();
    auto* view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
    ASSERT_TRUE(view);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the message of the previous case, so that only a message from this save can
        // satisfy the check.
        Output(*view)->clear();
        Editor(*view)->setFocus();
        // With everything selected, the committed text replaces the script instead of being added
        // to it, which keeps the expected line and column right.
        QTest::keyClick(Editor(*view), Qt::Key_A, Qt::ControlModifier);
        QApplication::processEvents();
        QInputMethodEvent typed;
        typed.setCommitString(c.text);
        QApplication::sendEvent(Editor(*view), &typed);
        // Makes sure the editor took the text as given; otherwise the named place would be
        // measured against a different script.
        ASSERT_EQ(EditorText(*view), c.text);
        QTest::keyClick(Editor(*view), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        const QString named = platform::checkedFormat(
            platform::resString(CScriptEditDlg::kNotStorableId),
            {platform::FormatArg::integer(c.line), platform::FormatArg::integer(c.column)});
        EXPECT_TRUE(Output(*view)->toPlainText().contains(named))
            << Output(*view)->toPlainText().toStdString();
        EXPECT_TRUE(view->IsScriptModified());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytesBefore);
        file.close();
    }
}

TEST_F(ScriptPageTest, F6CyclesEditorTreeOutputAndButtons) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    QWidget* tree = view->Page()->findChild<QWidget*>(QStringLiteral("c3060"));
    Editor(*view)->setFocus();
    QApplication::processEvents();
    std::vector<QWidget*> seen;
    for (int i = 0; i < 4; ++i) {
        // Each press goes to the widget that has the focus at that moment, because the step before
        // has moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        seen.push_back(QApplication::focusWidget());
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], tree);
    EXPECT_EQ(seen[1], Output(*view));
    // Any button of the row will do here; the test only fixes which group comes next, and that the
    // fourth press closes the circle.
    EXPECT_TRUE(qobject_cast<QToolButton*>(seen[2]));
    EXPECT_EQ(seen[3], Editor(*view));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(qobject_cast<QToolButton*>(QApplication::focusWidget()));
}

// Tab indents in the editor, so the walk starts in the tree: inside the page
// the order is editor, tree, output, Clear Output, then the button row, and
// only after the row does Tab leave the page for the window's own controls.
TEST_F(ScriptPageTest, TabWalksThePageFromTheEditorToTheButtonRowBeforeLeavingIt) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    CScriptEditDlg* page = view->Page();
    // These are command ids, not control ids: the button 3105 in the expected walk runs command
    // 33038. Each is connected to an empty handler, since a command without one is greyed and Tab
    // skips a disabled button.
    const int buttons[] = {3005, 3053, 3056, 3051, 3052, 3071, 3092, 33038, 33015, 3072, 3074, 3073};
    for (int command : buttons)
        page->ConnectCommand(command, [] {});
    QWidget* tree = scalable::FindControl(page, 3060);
    ASSERT_TRUE(tree);

    tree->setFocus();
    QApplication::processEvents();
    // The editor can be entered by the keyboard this way but not left with Tab, so only the
    // backward step is tried between the two.
    QTest::keyClick(tree, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Editor(*view)) << "Shift+Tab from the tree";

    tree->setFocus();
    QApplication::processEvents();
    const std::vector<int> expected = {3057, 3064, 3005, 3053,  3056, 3051, 3052,
                                       3071, 3092, 3105, 33015, 3072, 3074, 3073};
    std::vector<int> walked;
    for (size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The ids are collected first and compared as a whole, so a failure shows the entire walk
        // and not just the first wrong stop.
        walked.push_back(scalable::ControlId(QApplication::focusWidget()));
    }
    EXPECT_EQ(walked, expected);
    // Past the row the window's own controls, then round to the editor.
    for (int step = 0; step < 10 && QApplication::focusWidget() != Editor(*view); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        EXPECT_TRUE(now == Editor(*view) || !page->isAncestorOf(now)) << scalable::ControlId(now);
    }
    EXPECT_EQ(QApplication::focusWidget(), Editor(*view));
}

TEST_F(ScriptPageTest, TheMenuKeyAndARightClickOpenTheContextMenu) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    const auto opensMenu = [&](const std::function<void()>& act) {
        bool opened = false;
        // An open menu runs its own event loop and would hold up the action. The timer is armed
        // beforehand, fires inside that loop, notes whether the popup is the page's own menu and
        // closes it, so that the action returns.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = menu == view->Page()->ContextMenu();
                menu->close();
            }
        });
        act();
        return opened;
    };
    Editor(*view)->setFocus();
    EXPECT_TRUE(opensMenu([&] { QTest::keyClick(Editor(*view), Qt::Key_Menu); }));
    EXPECT_TRUE(opensMenu([&] { QTest::keyClick(Editor(*view), Qt::Key_F10, Qt::ShiftModifier); }));
    // The editor is a scroll area, whose mouse events arrive at its viewport; a click sent to the
    // outer widget would miss the text.
    auto* base = qobject_cast<QAbstractScrollArea*>(Editor(*view));
    ASSERT_TRUE(base);
    EXPECT_TRUE(opensMenu([&] { QTest::mouseClick(base->viewport(), Qt::RightButton); }));
}

TEST_F(ScriptPageTest, SaveModifiedAnswersAsTheUserChose) {
    const QString path = Path("close.SSC");
    WriteScript(path, "old\r\n");
    // The return value tells whether the close may go on. "No" agrees and leaves the file alone,
    // "Cancel" refuses, and "Yes" agrees only if the save worked, so a full disk counts as a
    // refusal.
    const struct {
        const char* name;
        QMessageBox::StandardButton answer;
        bool diskFull; // the save fails
        bool agree;
        QByteArray onDisk;
    } cases[] = {
        {"Yes saves", QMessageBox::Yes, false, true, "old\r\nnew"},
        {"No discards", QMessageBox::No, false, true, "old\r\n"},
        {"Cancel keeps it open", QMessageBox::Cancel, false, false, "old\r\n"},
        {"a failed save keeps it open", QMessageBox::Yes, true, false, "old\r\n"},
    };
    for (const auto& c : cases) {
        // The first case really saves, so the file is put back to its old text before each round.
        WriteScript(path, "old\r\n");
        CUieDocument* doc = theApp.OpenDocumentFile(path);
        ASSERT_TRUE(doc) << c.name;
        QApplication::processEvents();
        auto* view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
        ASSERT_TRUE(view);
        // The text is set as an edit that leaves the script modified, which the next check
        // confirms; an unmodified script would not be asked about.
        view->Page()->Editor().SetText("old\r\nnew", false);
        ASSERT_TRUE(view->IsScriptModified());
        MessageBoxRecorder boxes;
        boxes.QueueAnswer(c.answer);
        {
            // A disk with room for a few kilobytes: the script file does not fit.
            std::optional<testsupport::FileSizeLimit> full;
            if (c.diskFull)
                full.emplace(4096);
            EXPECT_EQ(doc->SaveModified(), c.agree) << c.name;
        }
        ASSERT_GE(boxes.Boxes().size(), 1u);
        // The document is modified, so its title carries the marker at this moment, but the
        // question must name the file without it.
        EXPECT_EQ(boxes.Boxes()[0].text, platform::checkedFormat(platform::resString(46043u),
                                                                 {platform::FormatArg::text("close.SSC")}))
            << "the title without its marker: " << c.name;
        SScriptRecord onDisk;
        ASSERT_EQ(LoadSscFile(path, onDisk), ESscLoadError::None);
        EXPECT_EQ(onDisk.text, c.onDisk) << c.name;
        if (c.diskFull) {
            EXPECT_TRUE(view->IsScriptModified());
            // The failed save is reported in the page's output pane as well, and the script stays
            // modified so that nothing typed is lost.
            EXPECT_TRUE(Output(*view)->toPlainText().contains(platform::resString(29060u)));
        }
        // Leave the window for the next case without a question.
        view->Page()->SetDocModified(false);
        // This closes the document directly, so the next round opens the file into a new window.
        doc->OnCloseDocument();
        QApplication::processEvents();
    }
}

TEST_F(ScriptPageTest, YesWithACancelledSaveAsKeepsTheNewScriptOpen) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    Type(*view, "x");
    MessageBoxRecorder boxes;
    // No file is queued for the dialog, which then counts as cancelled. A new script has no path,
    // so "Yes" leads to Save As, and cancelling that cancels the close too.
    boxes.QueueAnswer(QMessageBox::Yes);
    EXPECT_FALSE(Document(*view)->SaveModified());
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(view->IsScriptModified());
    // Save As then chosen: saved, and the title is the file's.
    fileAnswers << Path("new.SSC");
    boxes.QueueAnswer(QMessageBox::Yes);
    EXPECT_TRUE(Document(*view)->SaveModified());
    EXPECT_EQ(Document(*view)->GetPathName(), Path("new.SSC"));
    EXPECT_TRUE(QFile::exists(Path("new.SSC")));
}

TEST_F(ScriptPageTest, OpeningIntoTheOpenScriptChangesNothingOnFailureAndReloadsOnSuccess) {
    const QString good = Path("good.SSC");
    WriteScript(good, "good = 1\r\n");
    const QString bad = Path("bad.SSC");
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("CFX not a script at all, but long enough for a header.......");
    }
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    CScriptEditDoc* doc = Document(*view);
    // A full copy of the record, since the document's own one is the thing that may be changed by
    // the failed open.
    const SScriptRecord before = doc->Record();
    const QString textBefore = EditorText(*view);
    const QString title = doc->GetTitle();
    // The open document is returned even though the file was refused, so a caller can't tell from
    // the pointer whether anything was loaded; the message in the output pane tells it.
    EXPECT_EQ(theApp.OpenDocumentFile(bad), doc);
    QApplication::processEvents();
    EXPECT_EQ(doc->Record().text, before.text);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(doc->Record().options), 5),
              QByteArray(reinterpret_cast<const char*>(before.options), 5));
    EXPECT_EQ(EditorText(*view), textBefore);
    EXPECT_EQ(doc->GetTitle(), title);
    EXPECT_TRUE(Output(*view)->toPlainText().contains(platform::resString(29062u)));

    EXPECT_EQ(theApp.OpenDocumentFile(good), doc);
    QApplication::processEvents();
    EXPECT_EQ(doc->Record().text, QByteArray("good = 1\r\n"));
    EXPECT_EQ(EditorText(*view), QStringLiteral("good = 1\r\n"));
    EXPECT_EQ(doc->GetPathName(), good);
    EXPECT_FALSE(view->IsScriptModified());
    // Undo after a reload does not bring the old text back.
    Editor(*view)->setFocus();
    // The reload must start a new undo history; otherwise one Ctrl+Z would put the previous
    // script's text under the new file's name.
    QTest::keyClick(Editor(*view), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(EditorText(*view), QStringLiteral("good = 1\r\n"));
}

// An older file without the global names and initial variables, opened into
// the open script, takes its text and monitor table; the two tables it lacks
// keep what the open script had.
TEST_F(ScriptPageTest, AnOlderFileOpenedIntoTheOpenScriptKeepsTheTablesItLacks) {
    SScriptRecord old = NewScriptRecord(false);
    old.text = "old = 1\r\n";
    old.monitor.entries[0].slot = 3;
    // Cutting the image 5647 bytes behind the text's length drops the two last tables. For the
    // nine bytes of this text that leaves a file of 5656 bytes.
    QByteArray image = BuildSscImage(old).left(old.text.size() + 5647);
    const auto length = static_cast<int32_t>(image.size());
    // The header carries the file's length as a 32-bit number at offset 8. It has to match the
    // shortened image, or the file would contradict itself.
    std::memcpy(image.data() + 8, &length, sizeof length);
    const QString path = Path("old.SSC");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(image), image.size());
    }
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    CScriptEditDoc* doc = Document(*view);
    // Marks one value in each table the file lacks, so tables reset to their defaults can't pass
    // for kept ones.
    doc->Record().varNames.values[7] = 4242;
    doc->Record().initVars.rows[5].value = 5151;
    const SScriptRecord before = doc->Record();

    EXPECT_EQ(theApp.OpenDocumentFile(path), doc);
    QApplication::processEvents();
    EXPECT_EQ(doc->Record().text, old.text);
    EXPECT_EQ(doc->Record().monitor.entries[0].slot, 3);
    // The tables are compared whole, so a single changed value elsewhere in them is noticed as
    // well.
    EXPECT_EQ(std::memcmp(&doc->Record().varNames, &before.varNames, sizeof before.varNames), 0);
    EXPECT_EQ(std::memcmp(&doc->Record().initVars, &before.initVars, sizeof before.initVars), 0);
}

TEST_F(ScriptPageTest, AnApiOfTheTreeGoesInAtTheCaretWithEnter) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    const SScriptApiList& list = Document(*view)->ApiList();
    ASSERT_FALSE(list.groups.empty());
    ASSERT_FALSE(list.groups[0].entries.empty());
    auto* tree = view->Page()->findChild<QTreeWidget*>(QStringLiteral("c3060"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), platform::resString(29026u));
    view->Page()->Editor().SetText("", true);
    tree->setFocus();
    // The tree has three levels: the list's title, the groups and the functions in them. Return on
    // a group inserts nothing; only an item of the third level has a call to insert.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QTest::keyClick(tree, Qt::Key_Return); // a group: nothing
    EXPECT_EQ(EditorText(*view), QString());
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));
    QTest::keyClick(tree, Qt::Key_Return);
    QApplication::processEvents();
    // The editor was emptied before, so the call text must be all it holds.
    EXPECT_EQ(EditorText(*view), list.groups[0].entries[0].callText);
    EXPECT_TRUE(Editor(*view)->hasFocus());
}

TEST_F(ScriptPageTest, ControlsFollowTheirAnchorsAtTwoSizes) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    CScriptEditDlg* page = view->Page();
    // Which edges follow the width (x) and the height (y) change.
    const struct {
        int id;
        int left, top, right, bottom;
    } anchors[] = {
        {3049, 0, 0, 1, 1}, {3060, 1, 0, 1, 1}, {3057, 0, 1, 1, 1}, {3064, 0, 1, 0, 1}, {3058, 0, 1, 0, 1},
        {3061, 1, 1, 1, 1}, {3063, 1, 1, 1, 1}, {3069, 1, 1, 1, 1}, {3070, 1, 1, 1, 1}, {3065, 1, 1, 1, 1},
        {3066, 1, 1, 1, 1}, {3067, 1, 1, 1, 1}, {3062, 1, 1, 1, 1}, {3093, 1, 1, 1, 1}, {3053, 0, 0, 0, 0},
        {3056, 0, 0, 0, 0}, {3005, 0, 0, 0, 0}, {3071, 0, 0, 0, 0}, {3051, 0, 0, 0, 0}, {3052, 0, 0, 0, 0},
    };
    const QSize base = page->size();
    std::map<int, QRect> before;
    for (const auto& a : anchors) {
        QWidget* control = scalable::FindControl(page, a.id);
        ASSERT_TRUE(control) << a.id;
        before[a.id] = control->geometry();
    }
    // Both sizes are measured against the first layout and not against each other, so an error
    // that builds up from one resize to the next shows at the second size.
    for (const QSize frameSize : {QSize(1100, 820), QSize(1600, 1100)}) {
        view->Frame()->resize(frameSize);
        QApplication::processEvents();
        const int dx = page->width() - base.width();
        const int dy = page->height() - base.height();
        // With no change in size each control would stand right whatever its anchors are, so the
        // frame must really have grown in both directions.
        ASSERT_GT(dx, 0);
        ASSERT_GT(dy, 0);
        for (const auto& a : anchors) {
            SCOPED_TRACE(a.id);
            const QRect was = before[a.id];
            EXPECT_EQ(scalable::FindControl(page, a.id)->geometry(),
                      was.adjusted(a.left * dx, a.top * dy, a.right * dx, a.bottom * dy));
        }
    }
}

// At start the online and run lamps are dark and the error lamp shows "no
// error"; resetting the lamps shows the same pictures again.
TEST_F(ScriptPageTest, TheLampsStartDarkWithTheErrorLampShowingNoError) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    const auto image = [](int bitmap) {
        return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(bitmap)).toImage();
    };
    const auto shown = [&](int id) {
        auto* lamp = view->Page()->findChild<QLabel*>(QStringLiteral("c%1").arg(id));
        return lamp ? lamp->pixmap().toImage() : QImage();
    };
    const QImage dark = image(10384);
    const QImage noError = image(10388);
    // Two null images compare equal, so a picture missing from the resources could make the lamp
    // checks pass for nothing.
    ASSERT_FALSE(dark.isNull());
    ASSERT_FALSE(noError.isNull());
    ASSERT_NE(dark, noError);
    // The first pass checks the lamps as the window opens, the second what the reset at the end of
    // the first pass has left.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "at start" : "after a reset");
        EXPECT_EQ(shown(3065), dark);
        EXPECT_EQ(shown(3066), dark);
        EXPECT_EQ(shown(3067), noError);
        view->Page()->Poll().ResetStatusLamps();
    }
}

TEST_F(ScriptPageTest, TheScanCycleShowsOnlyWithItsDebugSetting) {
    // Only the value 1 turns the display on; 2 is there to show that not just any value other than
    // 0 does.
    for (const int setting : {0, 1, 2}) {
        SCOPED_TRACE(setting);
        ASSERT_TRUE(WriteMainIniInt("Debug", "ScanCycle", setting));
        CScriptEditView* view = OpenScriptWindow();
        ASSERT_TRUE(view);
        for (int id : {3062, 3093}) {
            QWidget* control = scalable::FindControl(view->Page(), id);
            ASSERT_TRUE(control) << id;
            EXPECT_EQ(control->isVisible(), setting == 1) << id;
        }
        // The page looks at the setting when its window opens, so each value needs a window of its
        // own.
        Document(*view)->OnCloseDocument();
        QApplication::processEvents();
    }
}

TEST_F(ScriptPageTest, TipsShowForAnApiAtRestAndForTheKeyboardsCurrentItem) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    CScriptPageTips* tips = view->Page()->Tips();
    const SScriptApiList& list = Document(*view)->ApiList();
    // The Down key below moves from the first function to the second, so the group needs at least
    // two.
    ASSERT_GE(list.groups.at(0).entries.size(), 2u);
    auto* tree = view->Page()->findChild<QTreeWidget*>(QStringLiteral("c3060"));
    QTreeWidgetItem* group = tree->topLevelItem(0)->child(0);
    // The children of a collapsed item have no rectangle in the tree, and the mouse positions
    // below are taken from those rectangles.
    tree->expandItem(group);
    QApplication::processEvents();
    // A tip appears only after the pointer has rested, and the tip shown before may still be up,
    // so this waits until the wanted text is there instead of looking once.
    const auto tipHolds = [&](const QString& text) {
        return QTest::qWaitFor([&] { return tips->ShownTip() && tips->ShownTip()->text().contains(text); },
                               testsupport::kHungTestMs);
    };

    // The mouse comes to rest over an API, then over a button.
    const QPoint first = tree->visualItemRect(group->child(0)).center();
    QMouseEvent move(QEvent::MouseMove, first, tree->viewport()->mapToGlobal(first), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    // The function's texts are put into the tip as HTML, so they are escaped here in the same way;
    // a "<" in a call would not be found otherwise.
    EXPECT_TRUE(tipHolds(list.groups[0].entries[0].callText.toHtmlEscaped()));
    EXPECT_TRUE(tipHolds(list.groups[0].entries[0].description.toHtmlEscaped()));
    QWidget* start = scalable::FindControl(view->Page(), 3053);
    QTest::mouseMove(start, start->rect().center());
    EXPECT_TRUE(tipHolds(QStringLiteral("Start")));

    // The keyboard makes the second API current: its tip shows beside it.
    tree->setFocus();
    // Sets the starting item from code; it is the key press after it that makes the second
    // function current from the keyboard.
    tree->setCurrentItem(group->child(0));
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentItem(), group->child(1));
    EXPECT_TRUE(tipHolds(list.groups[0].entries[1].callText.toHtmlEscaped()));
    const QRect second = tree->visualItemRect(group->child(1));
    ASSERT_TRUE(tips->ShownTip());
    // The tip stands to the right of the item, so it doesn't cover the text, and its top is at
    // most one item height away from the item's top.
    EXPECT_GT(tips->ShownTip()->x(), tree->viewport()->mapToGlobal(second.topRight()).x());
    EXPECT_LE(std::abs(tips->ShownTip()->y() - tree->viewport()->mapToGlobal(second.topLeft()).y()),
              second.height());
}

TEST_F(ScriptPageTest, EveryButtonIsReachedAndPressedFromTheKeyboard) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    CScriptEditDlg* page = view->Page();
    // The buttons in their Tab order, and the command each one runs.
    const std::pair<int, int> buttons[] = {{3005, 3005},   {3053, 3053}, {3056, 3056}, {3051, 3051},
                                           {3052, 3052},   {3071, 3071}, {3092, 3092}, {3105, 33038},
                                           {33015, 33015}, {3072, 3072}, {3074, 3074}, {3073, 3073}};
    std::map<int, int> runs;
    for (const auto& [id, command] : buttons)
        page->ConnectCommand(command, [&runs, command = command] { ++runs[command]; });
    // F6 leads from the editor past the tree and the output pane to the row;
    // Tab walks along it.
    Editor(*view)->setFocus();
    QApplication::processEvents();
    // Three steps, past the tree and the output pane, end on the first button, which is why the
    // loop below sends no Tab before its first round.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    bool first = true;
    for (const auto& [id, command] : buttons) {
        SCOPED_TRACE(id);
        if (!first)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        first = false;
        QWidget* button = QApplication::focusWidget();
        ASSERT_EQ(scalable::ControlId(button), id);
        EXPECT_FALSE(button->accessibleName().isEmpty());
        // A text the language pack doesn't have is left as its id, so a name beginning with "D554"
        // would be read out as a number instead of a word.
        EXPECT_FALSE(button->accessibleName().startsWith(QLatin1String("D554")));
        // Space presses the focused button. Its command is posted, so the events are run before
        // the counter is read.
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(runs[command], 1);
    }
}

// The program started with the tests' Chinese pack.
struct ScriptPageChineseTest : ScriptPageTest {
    // The language is settled while the program starts, so the Chinese pack has to be in place
    // before the base SetUp. Switching back afterwards does not change the running program, as the
    // first check of the test below confirms.
    void SetUp() override {
        testsupport::UseChinesePack();
        ScriptPageTest::SetUp();
        testsupport::UseEnglishPack();
    }
};

TEST_F(ScriptPageChineseTest, ThePageSpeaksChineseWithTheChinesePack) {
    ASSERT_TRUE(platform::isChineseLanguage());
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    // The Chinese default script, in the editor as text.
    const QByteArray stored = Document(*view)->Record().text;
    // The record holds the script in code page 936, so this is its size in bytes and not in
    // characters; the editor must show the same bytes decoded.
    EXPECT_EQ(stored.size(), 89);
    EXPECT_EQ(EditorText(*view), platform::DecodeCp936Lenient(stored));
    EXPECT_TRUE(EditorText(*view).contains(QString::fromUtf8("变量定义")));

    auto* tree = view->Page()->findChild<QTreeWidget*>(QStringLiteral("c3060"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf8("函数列表"));
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QString::fromUtf8("通用函数"));

    CScriptPageTips* tips = view->Page()->Tips();
    QWidget* start = scalable::FindControl(view->Page(), 3053);
    // The tip's text is asked for directly first, so a wrong text can be told apart from a tip
    // that fails to appear under the mouse.
    EXPECT_EQ(tips->ButtonTipText(start), QString::fromUtf8("运行"));
    EXPECT_EQ(tips->ButtonTipText(scalable::FindControl(view->Page(), 3005)), QString::fromUtf8("在线"));
    QTest::mouseMove(start, start->rect().center());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return tips->ShownTip() && tips->ShownTip()->text() == QString::fromUtf8("运行"); },
        testsupport::kHungTestMs));

    // An API's tip carries the Chinese file's texts.
    const SScriptApiEntry& entry = Document(*view)->ApiList().groups.at(0).entries.at(0);
    QTreeWidgetItem* group = tree->topLevelItem(0)->child(0);
    tree->expandItem(group);
    QApplication::processEvents();
    const QPoint over = tree->visualItemRect(group->child(0)).center();
    QMouseEvent move(QEvent::MouseMove, over, tree->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return tips->ShownTip() && tips->ShownTip()->text().contains(entry.description.toHtmlEscaped());
        },
        testsupport::kHungTestMs));
    // At least one Chinese character must be in the description, otherwise an English text shown
    // in the tip would have passed the check above.
    EXPECT_TRUE(entry.description.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))));
}

// With the Chinese pack no text of the script window is left as its raw id
// ("D554.3005", "M3071"): the page, its context menu, the main window's
// Script menu and the find and replace dialogs.
TEST_F(ScriptPageChineseTest, EveryTextOfTheWindowHasItsChineseEntry) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    // Matches a text that is nothing but an id: an optional D or M, digits, and further groups of
    // digits after dots. "D554.3005" and plain "3071" match, while a text with other words around
    // a number does not.
    const QRegularExpression rawId(QStringLiteral("^[DM]?\\d+(\\.\\d+)*$"));
    QStringList rawTexts;
    const auto check = [&](const QString& where, const QString& text) {
        // Collects each hit with the name of its widget instead of failing at once, so one run
        // lists all the texts that lack an entry.
        if (rawId.match(text).hasMatch())
            rawTexts << where + QStringLiteral(": ") + text;
    };
    const auto checkWidgets = [&](QWidget* top) {
        check(top->objectName(), top->windowTitle());
        // The search goes down through all levels, so controls inside groups and panes are checked
        // along with the direct children.
        for (QWidget* w : top->findChildren<QWidget*>()) {
            check(w->objectName(), w->accessibleName());
            check(w->objectName(), w->toolTip());
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                check(w->objectName(), button->text());
            // 3093 shows the scan-cycle value, a number of its own.
            if (auto* label = qobject_cast<QLabel*>(w); label && w->objectName() != QLatin1String("c3093"))
                check(w->objectName(), label->text());
            if (auto* box = qobject_cast<QGroupBox*>(w))
                check(w->objectName(), box->title());
        }
    };
    // A std::function and not a plain lambda, because the check calls itself for submenus and
    // needs a name it can refer to.
    std::function<void(QMenu*)> checkMenu = [&](QMenu* menu) {
        check(menu->objectName(), menu->title());
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            check(menu->objectName(), action->text());
            if (action->menu())
                checkMenu(action->menu());
        }
    };
    checkWidgets(view->Page());
    ASSERT_TRUE(view->Page()->ContextMenu());
    checkMenu(view->Page()->ContextMenu());
    auto* scriptMenu = frame->findChild<QMenu*>(QStringLiteral("M10142.0"));
    ASSERT_TRUE(scriptMenu);
    checkMenu(scriptMenu);
    EXPECT_EQ(scriptMenu->title(), QString::fromUtf8("脚本(&S)"));

    for (const Qt::Key key : {Qt::Key_F, Qt::Key_H}) {
        Editor(*view)->setFocus();
        QTest::keyClick(Editor(*view), key, Qt::ControlModifier);
        QApplication::processEvents();
        // The pointer becomes null by itself when the dialog is deleted, so it can't be left
        // pointing at a dialog that is gone.
        QPointer<CScintillaFindReplaceDlg> dialog = FindState().openDialog;
        ASSERT_TRUE(dialog);
        checkWidgets(dialog);
        dialog->close();
        // A closed dialog that is marked for later deletion goes only when these events are
        // delivered. Doing it here clears the first dialog away before the next key opens the
        // other one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The find state is shared by the whole program and outlives this window, so it is reset to
    // keep the next test from starting with what was left here.
    FindState() = SFindState{};
    EXPECT_TRUE(rawTexts.isEmpty()) << rawTexts.join(QLatin1Char('\n')).toStdString();
}

} // namespace
