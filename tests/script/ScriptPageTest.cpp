// The script window in the program, offscreen: its view and page as a person
// uses them (menu commands, keys, the context menu), and the document's save
// and close questions answered through the box and file dialog answerers.
#include "ScriptEditDoc.h"

#include "CheckedFormat.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "EditEx.h"
#include "EnglishPack.h"
#include "FileDialog.h"
#include "FileSizeLimit.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "ScintillaCtrl.h"

#include "ScriptDocTemplate.h"
#include "ScriptEditDlg.h"
#include "ScriptEditView.h"
#include "ScriptPageOutput.h"
#include "SscFile.h"
#include "TestEnvironment.h"
#include "TitleMarker.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <lua.h>

#include <optional>

using testsupport::MessageBoxRecorder;

namespace {

constexpr int kScriptCommand = cmd::ScriptEditor;

struct ScriptPageTest : ::testing::Test {
    testsupport::TempProgramFolder folder;
    testsupport::EnglishPack pack;
    CMainFrame* frame = nullptr;
    std::vector<platform::FileDialogRequest> fileRequests;
    QStringList fileAnswers;

    void SetUp() override {
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "InitialDialog", 0));
        theApp.AddDocTemplate(MakeScriptDocTemplate());
        ASSERT_TRUE(theApp.InitInstance({}));
        frame = theApp.GetMainWnd();
        frame->show();
        platform::setFileDialogAnswerer([this](const platform::FileDialogRequest& request) {
            fileRequests.push_back(request);
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
    }
    void TearDown() override {
        platform::setFileDialogAnswerer({});
        MessageBoxRecorder boxes; // a close question at the end is answered No
        boxes.QueueAnswer(QMessageBox::No);
        theApp.ExitInstance();
    }

    QString Path(const char* name) const { return QString::fromStdString(folder.FilePath(name)); }

    // Opens the script window with command 33017, as a person does.
    CScriptEditView* OpenScriptWindow() {
        EXPECT_TRUE(testsupport::RunCommand(*frame, kScriptCommand));
        QApplication::processEvents();
        auto* view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
        if (view)
            QApplication::processEvents(); // the posted refresh
        return view;
    }
    static QPlainTextEdit* Output(CScriptEditView& view) {
        return view.Page()->findChild<QPlainTextEdit*>(QStringLiteral("c3057"));
    }
    static QWidget* Editor(CScriptEditView& view) { return view.Page()->Editor().Widget(); }
    static void Type(CScriptEditView& view, const char* text) {
        Editor(view)->setFocus();
        QTest::keyClicks(Editor(view), QString::fromUtf8(text));
    }
    static QString EditorText(CScriptEditView& view) {
        return QString::fromUtf8(view.Page()->Editor().GetText());
    }
    // Waits out a few page ticks.
    static void Ticks() { QTest::qWait(4 * CScriptEditDlg::kTickMs); }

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
    EXPECT_FALSE(testsupport::RunCommand(*frame, cmd::FilePrint));
}

TEST_F(ScriptPageTest, TheScriptMenuForwardsItsCommandsToThePageOnceConnected) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    for (int id : CScriptEditView::kForwardedCommands) {
        // Not connected yet: greyed, as a feature still to come.
        EXPECT_FALSE(testsupport::RunCommand(*frame, id)) << id;
        int runs = 0;
        view->Page()->ConnectCommand(id, [&runs] { ++runs; });
        EXPECT_TRUE(testsupport::RunCommand(*frame, id)) << id;
        EXPECT_EQ(runs, 0) << "posted, not called: " << id;
        QApplication::processEvents();
        EXPECT_EQ(runs, 1) << id;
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
    const QStringList paragraphs = box.text.split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_TRUE(paragraphs[0].startsWith(
        QStringLiteral("The script language is developed based on Lua scripting language.\r\n")));
    EXPECT_TRUE(paragraphs[0].contains(QStringLiteral(LUA_COPYRIGHT)));
    EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("Lua 5.3.6")));
    EXPECT_TRUE(paragraphs[1].startsWith(QStringLiteral("The Editor is developed based on Scintilla.\r\n")));
    // The notices as the installed package states them.
    QFile copyright(QStringLiteral("/usr/share/doc/libqscintilla2-qt6-15/copyright"));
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
        view->Page()->Editor().SetSel(0, 0);
        auto* button = view->Page()->findChild<QToolButton*>(QStringLiteral("c3072"));
        ASSERT_TRUE(button);
        // The caret at the line's end, then the "if" button.
        Editor(*view)->setFocus();
        QTest::keyClick(Editor(*view), Qt::Key_End);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(EditorText(*view), QString::fromUtf8(c.line) + c.inserted) << c.line;
        EXPECT_TRUE(Editor(*view)->hasFocus());
    }
}

TEST_F(ScriptPageTest, CompileErrorLinesNameAndSelectTheirLine) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    QByteArray text;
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
        view->Page()->Editor().SetSel(0, 0);
        view->Page()->AppendResultLine(QString::fromUtf8(c.error));
        const QString last = Output(*view)->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).last();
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
    for (int i = 0; i < CScriptPageOutput::kKeptLines + 50; ++i)
        output.AppendRaw(QStringLiteral("print %1\r\n").arg(i));
    const QStringList lines = pane->toPlainText().split(QLatin1Char('\n'));
    EXPECT_GE(lines.size(), CScriptPageOutput::kKeptLines);
    EXPECT_LE(lines.size(), CScriptPageOutput::kKeptLines + 1);
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("print %1").arg(CScriptPageOutput::kKeptLines + 49));
    // The clear button empties it.
    ASSERT_TRUE(testsupport::ClickButton(*view->Page(), QStringLiteral("c3064")));
    QApplication::processEvents();
    EXPECT_TRUE(pane->toPlainText().isEmpty());
}

TEST_F(ScriptPageTest, TheTitleCarriesTheMarkerExactlyWhileModified) {
    const QString path = Path("a*b.SSC");
    WriteScript(path, "x = 1\r\n");
    ASSERT_TRUE(theApp.OpenDocumentFile(path));
    QApplication::processEvents();
    auto* view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
    ASSERT_TRUE(view);
    Ticks();
    EXPECT_EQ(Document(*view)->GetTitle(), "a*b.SSC");
    Type(*view, "y");
    Ticks();
    EXPECT_EQ(Document(*view)->GetTitle(), "a*b.SSC*");
    QTest::keyClick(Editor(*view), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    Ticks();
    EXPECT_EQ(Document(*view)->GetTitle(), "a*b.SSC");
}

TEST_F(ScriptPageTest, CtrlSSavesThroughTheViewOnce) {
    const QString path = Path("keys.SSC");
    WriteScript(path, "x = 1\r\n");
    ASSERT_TRUE(theApp.OpenDocumentFile(path));
    QApplication::processEvents();
    auto* view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
    ASSERT_TRUE(view);
    Editor(*view)->setFocus();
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

TEST_F(ScriptPageTest, F6CyclesEditorTreeOutputAndButtons) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    QWidget* tree = view->Page()->findChild<QWidget*>(QStringLiteral("c3060"));
    Editor(*view)->setFocus();
    QApplication::processEvents();
    std::vector<QWidget*> seen;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        seen.push_back(QApplication::focusWidget());
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], tree);
    EXPECT_EQ(seen[1], Output(*view));
    EXPECT_TRUE(qobject_cast<QToolButton*>(seen[2]));
    EXPECT_EQ(seen[3], Editor(*view));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(qobject_cast<QToolButton*>(QApplication::focusWidget()));
}

TEST_F(ScriptPageTest, TheMenuKeyAndARightClickOpenTheContextMenu) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    const auto opensMenu = [&](const std::function<void()>& act) {
        bool opened = false;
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
    auto* base = qobject_cast<QAbstractScrollArea*>(Editor(*view));
    ASSERT_TRUE(base);
    EXPECT_TRUE(opensMenu([&] { QTest::mouseClick(base->viewport(), Qt::RightButton); }));
}

TEST_F(ScriptPageTest, SaveModifiedAnswersAsTheUserChose) {
    const QString path = Path("close.SSC");
    WriteScript(path, "old\r\n");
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
        WriteScript(path, "old\r\n");
        CUieDocument* doc = theApp.OpenDocumentFile(path);
        ASSERT_TRUE(doc) << c.name;
        QApplication::processEvents();
        auto* view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
        ASSERT_TRUE(view);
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
        EXPECT_EQ(boxes.Boxes()[0].text, platform::checkedFormat(platform::resString(46043u),
                                                                 {platform::FormatArg::text("close.SSC")}))
            << "the title without its marker: " << c.name;
        SScriptRecord onDisk;
        ASSERT_EQ(LoadSscFile(path, onDisk), ESscLoadError::None);
        EXPECT_EQ(onDisk.text, c.onDisk) << c.name;
        if (c.diskFull) {
            EXPECT_TRUE(view->IsScriptModified());
            EXPECT_TRUE(Output(*view)->toPlainText().contains(platform::resString(29060u)));
        }
        // Leave the window for the next case without a question.
        view->Page()->SetDocModified(false);
        doc->OnCloseDocument();
        QApplication::processEvents();
    }
}

TEST_F(ScriptPageTest, YesWithACancelledSaveAsKeepsTheNewScriptOpen) {
    CScriptEditView* view = OpenScriptWindow();
    ASSERT_TRUE(view);
    Type(*view, "x");
    MessageBoxRecorder boxes;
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
    const SScriptRecord before = doc->Record();
    const QString textBefore = EditorText(*view);
    const QString title = doc->GetTitle();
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
    QTest::keyClick(Editor(*view), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(EditorText(*view), QStringLiteral("good = 1\r\n"));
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
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QTest::keyClick(tree, Qt::Key_Return); // a group: nothing
    EXPECT_EQ(EditorText(*view), QString());
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));
    QTest::keyClick(tree, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(EditorText(*view), list.groups[0].entries[0].callText);
    EXPECT_TRUE(Editor(*view)->hasFocus());
}

} // namespace
