// The main window, document windows and document opening, driven as a user
// would: commands, menus, drops, the command line, File New and File Open.
#include "ChildFrame.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "ConnectionCheck.h"
#include "DocTemplate.h"
#include "ErrorTexts.h"
#include "FileDialog.h"
#include "FileNewDlg.h"
#include "FileSizeLimit.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "OnModal.h"
#include "PrintDialogScope.h"
#include "PrintDialogs.h"
#include "RecentFiles.h"
#include "ResultCodes.h"
#include "TestDocument.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using testsupport::MessageBoxRecorder;
using testsupport::OnModal;
using testsupport::TempProgramFolder;

namespace {

// Every test works on the one global application object, so state left behind would reach the next
// test. A test first writes its ini file, then calls Start, and from then on works through frame.
// Extra ini sections have to be on disk before Start or Restart, because SetUp has already written
// the short form.
struct FrameworkTest : ::testing::Test {
    void SetUp() override {
        // Settings saved through QSettings outlive a test, so they are emptied before the program
        // starts.
        QSettings().clear();
        folder.WriteFile("BrenloSRV.ini", iniText);
    }
    // Puts the earlier file dialog answerer back before the program ends, as the one a test
    // installed captures this fixture and must not outlive it. A test that installed none puts
    // back an empty answerer, the initial value of previousAnswerer.
    void TearDown() override {
        platform::setFileDialogAnswerer(previousAnswerer);
        app.ExitInstance();
    }
    // Starts the program with test document kinds for the given templates.
    void Start(std::initializer_list<int> templateIds = {doc::Trace, doc::Script, doc::ParamSet, doc::Monitor,
                                                         doc::Trial},
               const QStringList& arguments = {}) {
        // The order of the ids is the order of registration, which the File Open filter follows.
        // Registering comes before InitInstance because a file named on the command line is opened
        // inside that call and needs its kind.
        for (int id : templateIds)
            app.AddDocTemplate(MakeTestTemplate(id));
        // A failed ASSERT only leaves this function, not the test that called it. That is why
        // callers wrap Start in ASSERT_NO_FATAL_FAILURE; without it they would go on with a null
        // or stale frame.
        ASSERT_TRUE(app.InitInstance(arguments));
        frame = app.GetMainWnd();
    }
    // Ends the program and starts it again with the default kinds and no arguments, keeping the
    // folder and its files. The frame pointer changes, so window and document pointers taken
    // earlier must not be used afterwards. The main window is not asked to close first.
    void Restart() {
        app.ExitInstance();
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    // Answers each file dialog with path and records the request; an empty path stands for a
    // cancelled dialog. Call it once per test: it keeps the answerer it replaces for TearDown, and
    // a second call would keep the first call's lambda instead.
    void AnswerFileDialogs(QString path) {
        previousAnswerer =
            platform::setFileDialogAnswerer([this, path](const platform::FileDialogRequest& request) {
                fileRequests.push_back(request);
                return path;
            });
    }
    // Runs command `id` through its menu item, as a person would.
    ::testing::AssertionResult Run(int id) { return testsupport::RunCommand(*frame, id); }
    // The list is in order of creation, Qt's default, so index 0 is the oldest open window
    // whichever one is active. It is returned by value, so a loop over it is not disturbed when
    // windows close.
    QList<QMdiSubWindow*> Windows() const { return frame->MdiArea()->subWindowList(); }
    // Null when no view is active. The cast holds only while the templates used in these tests
    // make TestDocument or a class derived from it, as RequestProbe is.
    TestDocument* ActiveDocument() const {
        CUieView* view = frame->GetActiveView();
        return view ? static_cast<TestDocument*>(view->GetDocument()) : nullptr;
    }
    QString File(const std::string& name, const std::string& content) {
        folder.WriteFile(name, content);
        return QString::fromStdString(folder.FilePath(name));
    }

    // Tests append sections to this text and write the whole file again, which replaces what was
    // there, including values the program has stored in it since.
    std::string iniText = "[FileSerive]\nInitialDialog=0\n";
    TempProgramFolder folder{false};
    CTovrelApp& app = theApp; // the windows work with the one application object
    // Null until Start has succeeded, and stale once ExitInstance has run.
    CMainFrame* frame = nullptr;
    std::vector<platform::FileDialogRequest> fileRequests;
    platform::FileDialogAnswerer previousAnswerer;
};

} // namespace

TEST_F(FrameworkTest, SingleDocumentCommandsReuseTheirDocument) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Run(cmd::DriveMonitor));
    ASSERT_EQ(Windows().size(), 1);
    ASSERT_TRUE(Run(cmd::RealTimeTrace));
    ASSERT_EQ(Windows().size(), 2);
    EXPECT_EQ(ActiveDocument()->GetDocTemplate()->ResourceId(), doc::Trace);
    // The second time the monitor window comes to the front; no second one opens.
    ASSERT_TRUE(Run(cmd::DriveMonitor));
    EXPECT_EQ(Windows().size(), 2);
    EXPECT_EQ(ActiveDocument()->GetDocTemplate()->ResourceId(), doc::Monitor);
    // A minimised window comes back; a maximised one stays maximised.
    QMdiSubWindow* monitor = frame->MdiArea()->activeSubWindow();
    // In each round the trace window is activated first, so the monitor command really has to
    // bring its window forward. Starting minimised, the window must end neither minimised nor
    // maximised; starting maximised, it must stay maximised.
    for (const auto state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        monitor->setWindowState(state);
        ASSERT_TRUE(Run(cmd::RealTimeTrace));
        ASSERT_TRUE(Run(cmd::DriveMonitor));
        EXPECT_EQ(frame->MdiArea()->activeSubWindow(), monitor);
        EXPECT_EQ(monitor->isMaximized(), state == Qt::WindowMaximized) << state;
        EXPECT_FALSE(monitor->isMinimized());
    }
    // A kind that is not built has its command disabled.
    EXPECT_FALSE(frame->QueryCommandState(cmd::MultiMonitor).IsEnabled());
    // The direct call and the menu path are tried as well as the state query, so a disabled
    // command is refused even when something sends it without looking at the menu.
    EXPECT_FALSE(frame->OnCommand(cmd::MultiMonitor));
    EXPECT_FALSE(Run(cmd::MultiMonitor));
}

TEST_F(FrameworkTest, ASecondTraceFileLoadsIntoTheOpenTraceDocument) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const QString first = File("one.sod", "first trace");
    // The capitals in the extension are deliberate: .sod and .SOD must lead to the same kind.
    const QString second = File("two.SOD", "second trace");
    TestDocument* document = static_cast<TestDocument*>(app.OpenDocumentFile(first));
    ASSERT_TRUE(document);
    // Without the modified flag the document would be replaced with no question, and the recorder
    // would have no box to show.
    document->SetModifiedFlag(true);
    {
        MessageBoxRecorder boxes;
        // The answer is queued before the open, because the question is asked inside
        // OpenDocumentFile and needs its answer there.
        boxes.QueueAnswer(QMessageBox::No); // do not save the first
        EXPECT_EQ(app.OpenDocumentFile(second), document);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "Save changes to one.sod?");
        EXPECT_EQ(boxes.Boxes()[0].owner, QApplication::activeWindow());
        // The comparison above would also pass if both sides were null, so the owner is checked
        // for existence on its own.
        EXPECT_NE(boxes.Boxes()[0].owner, nullptr);
    }
    EXPECT_EQ(Windows().size(), 1);
    EXPECT_EQ(document->text, "second trace");
    EXPECT_EQ(document->GetTitle(), "two.SOD");
    // The document's text alone would not show that the view was told about the new content, so
    // the label in the view is read too.
    EXPECT_EQ(static_cast<TestView*>(frame->GetActiveView())->label->text(), "second trace");
}

TEST_F(FrameworkTest, AFailedReloadKeepsTheOpenDocumentAsItWas) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const QString good = File("good.ssc", "print(1)");
    // Content beginning with BAD! is what the test document refuses to load.
    const QString bad = File("bad.ssc", "BAD!data");
    auto* document = static_cast<TestDocument*>(app.OpenDocumentFile(good));
    ASSERT_TRUE(document);
    MessageBoxRecorder boxes;
    // For a kind that reloads into its open document, the return value is that document even when
    // loading failed. A caller cannot tell success from the pointer; only the box and the
    // unchanged text and path show it.
    EXPECT_EQ(app.OpenDocumentFile(bad), document);
    ASSERT_EQ(boxes.Boxes().size(), 1u); // the document's own load error, once
    EXPECT_EQ(document->text, "print(1)");
    // The path is compared in canonical form, with symbolic links resolved, as the temporary
    // folder may be reached through a link.
    EXPECT_EQ(document->GetPathName(), QFileInfo(good).canonicalFilePath());
}

TEST_F(FrameworkTest, OpeningFilesByNameKindAndCase) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const QString lower = File("drive1.fpd", "parameters");
    MessageBoxRecorder boxes;
    CUieDocument* document = app.OpenDocumentFile(lower);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetTitle(), "drive1.fpd");    // the name as it stands on disk
    EXPECT_EQ(app.OpenDocumentFile(lower), document); // already open: brought to the front
    EXPECT_EQ(Windows().size(), 1);

    // OpenDocumentFile itself says nothing about an unknown extension, or about none. The File
    // Open and drop tests below show that those callers add the message.
    EXPECT_EQ(app.OpenDocumentFile(File("notes.txt", "x")), nullptr); // no such kind: silent
    EXPECT_EQ(app.OpenDocumentFile(File("noext", "x")), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    // Only the path is built here and no file is written, so the kind is known but the file is
    // missing. That case does get a message, which names the full path.
    const QString gone = QString::fromStdString(folder.FilePath("gone.FPD"));
    EXPECT_EQ(app.OpenDocumentFile(gone), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14185u) + "\n\n(" + gone + ")");
    // A file of a known kind that cannot be read: its document says why, no window stays.
    EXPECT_EQ(app.OpenDocumentFile(File("broken.FPD", "BAD!")), nullptr);
    // The recorder still holds the box for the missing file, so a count of two means exactly one
    // new box for the unreadable one.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(Windows().size(), 1);
}

// The file picked is a .txt file, which no kind claims. The open itself is silent, so the single
// box checked at the end comes from the command.
TEST_F(FrameworkTest, FileOpenOffersEveryKindAndReportsWhatDidNotOpen) {
    iniText += "[DataFolder]\nPath=/srv/drives\n";
    folder.WriteFile("BrenloSRV.ini", iniText);
    // The kinds whose files open, in the order they registered; the monitor has no files.
    ASSERT_NO_FATAL_FAILURE(
        Start({doc::ParamSet, doc::Monitor, doc::Trace, doc::PositionTable, doc::Script}));
    const QString file = File("table.txt", "x");
    AnswerFileDialogs(file);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(Run(cmd::FileOpen));
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].folder, "/srv/drives");
    // The registration order was parameter set, monitor, trace, position table, script. Leaving
    // out the monitor gives FPD, SOD, PDC, SSC in that order, neither sorted by name nor by id.
    EXPECT_EQ(platform::qtFileFilter(fileRequests[0].filter), "Quillmark files (*.FPD *.SOD *.PDC *.SSC)");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, platform::resString(14939u));
    EXPECT_TRUE(Windows().isEmpty());
}

TEST_F(FrameworkTest, CommandLineFileOpensAtStartAndGoesToTheRecentList) {
    const QString file = File("start.FPD", "from the command line");
    // The file is written before Start, since it is opened during InitInstance and not by a later
    // command.
    ASSERT_NO_FATAL_FAILURE(Start({doc::ParamSet}, {file}));
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_EQ(ActiveDocument()->text, "from the command line");
    // The list keeps the canonical path, so the same file reached by another route does not look
    // like a second one.
    EXPECT_EQ(platform::RecentFiles::List().value(0), QFileInfo(file).canonicalFilePath());
}

TEST_F(FrameworkTest, RecentFilesKeepSixNewestFirstAndOpenFromTheMenu) {
    // Eight files go in, f0 to f7, and the newest six stay: f7, f6, f5, f4, f3, f2. Adding f5
    // again moves it to the front without a second entry and pushes nothing out. None of these
    // files exists, so Add must not depend on that.
    for (int i = 0; i < 8; ++i)
        platform::RecentFiles::Add(QStringLiteral("/f%1.FPD").arg(i));
    platform::RecentFiles::Add(QStringLiteral("/f5.FPD"));
    EXPECT_EQ(platform::RecentFiles::List(),
              QStringList({"/f5.FPD", "/f7.FPD", "/f6.FPD", "/f4.FPD", "/f3.FPD", "/f2.FPD"}));

    ASSERT_NO_FATAL_FAILURE(Start());
    const QString file = File("recent.FPD", "again");
    // The path is added after the main window exists, so the menu has to show the list as it is
    // now and not as it was at start. Its text is the place in the list and the file name without
    // the folder.
    platform::RecentFiles::Add(QFileInfo(file).canonicalFilePath());
    ASSERT_TRUE(testsupport::RunMenuItem(*frame, QStringLiteral("1 recent.FPD")));
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_EQ(ActiveDocument()->text, "again");
}

TEST_F(FrameworkTest, OpeningAPositionFileTakesItsModelKind) {
    ASSERT_NO_FATAL_FAILURE(Start({doc::PositionTable}));
    struct Case {
        const char* name;
        const char* content;
        int kindBefore;
        int kindAfter;
    };
    // The kind before differs from the expected one in the first two rows, so a kind that was
    // never set would be noticed. QVR7 moves 0 to 1 and QVT4 moves 1 to 0. The third row starts at
    // 5, a value neither model gives, to show that it is left alone.
    const Case cases[] = {
        {"a.PDC", "SERVO,QVR7,1\n", 0, 1},
        {"b.PDC", "SERVO,QVT4,1\n", 1, 0},
        {"c.PDC", "not a position table\n", 5, 5}, // unidentified: the kind stays
    };
    for (const Case& c : cases) {
        app.SetFileKind(c.kindBefore);
        // A recorder for each case keeps a message box about a file's content from stopping the
        // loop.
        MessageBoxRecorder boxes;
        app.OpenDocumentFile(File(c.name, c.content));
        EXPECT_EQ(app.GetFileKind(), c.kindAfter) << c.name;
    }
}

TEST_F(FrameworkTest, DroppedFilesOpenAndAFailureIsReportedPerFile) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const QString good = File("dropped.PDC", "x");
    // The position table is not among the default kinds, so it is registered here, after the
    // start. The drop must find kinds added to the running program too.
    app.AddDocTemplate(MakeTestTemplate(doc::PositionTable));
    // Qt's drag and drop events only point at this data and do not own it, so it has to live until
    // both events have been handled.
    QMimeData data;
    const QString other = File("other.doc", "x");
    data.setUrls({QUrl::fromLocalFile(good), QUrl::fromLocalFile(other)});
    const QPoint inside = frame->MdiArea()->geometry().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    MessageBoxRecorder boxes;
    QApplication::sendEvent(frame, &drop);
    // Runs whatever the drop handler posted for later, so that the counts below see the finished
    // result.
    QApplication::processEvents();
    EXPECT_EQ(Windows().size(), 1);
    // Two files were dropped and one box appears: the good file opens without a word, and the
    // other is reported with its own path.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14185u) + "\n\n(" + other + ")");
    EXPECT_EQ(boxes.Boxes()[0].caption, platform::resString(14939u));
}

TEST_F(FrameworkTest, ChildCaptionsNumberTheWindowsOfOneDocument) {
    ASSERT_NO_FATAL_FAILURE(Start());
    CUieDocument* document = app.OpenDocumentFile(File("two.FPD", "x"));
    ASSERT_TRUE(document);
    EXPECT_EQ(Windows()[0]->windowTitle(), "two.FPD");
    // A second window on the same document, not a second document. Numbers appear only while there
    // are several windows: both captions change when the second opens, and the remaining one loses
    // its number when the other closes.
    ASSERT_TRUE(Run(cmd::WindowNew));
    ASSERT_EQ(Windows().size(), 2);
    EXPECT_EQ(Windows()[0]->windowTitle(), "two.FPD:1");
    EXPECT_EQ(Windows()[1]->windowTitle(), "two.FPD:2");
    Windows()[1]->close();
    QApplication::processEvents();
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_EQ(Windows()[0]->windowTitle(), "two.FPD");
    // A child can be made as small as the user likes.
    EXPECT_EQ(Windows()[0]->minimumSizeHint(), QSize(0, 0));
}

TEST_F(FrameworkTest, TheMainCaptionNamesTheActiveDocument) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const QString program = platform::resString(57344u);
    EXPECT_EQ(frame->windowTitle(), program);
    CUieDocument* first = app.OpenDocumentFile(File("first.FPD", "1"));
    ASSERT_TRUE(first);
    EXPECT_EQ(frame->windowTitle(), program + " - first.FPD");
    ASSERT_TRUE(app.OpenDocumentFile(File("second.FPD", "2")));
    EXPECT_EQ(frame->windowTitle(), program + " - second.FPD");
    frame->MdiArea()->setActiveSubWindow(Windows()[0]);
    EXPECT_EQ(frame->windowTitle(), program + " - first.FPD");
    // No window is activated here, so the caption has to follow the change of title itself.
    first->SetTitle(QStringLiteral("renamed.FPD"));
    EXPECT_EQ(frame->windowTitle(), program + " - renamed.FPD");
    // A maximised window's title appears once, as the window shows it.
    Windows()[0]->showMaximized();
    QApplication::processEvents();
    // Qt adds the title of a maximised subwindow to the main window's title by itself. Together
    // with the name the program puts there it could appear twice, hence the count and not a full
    // comparison.
    EXPECT_EQ(frame->windowTitle().count(QStringLiteral("renamed.FPD")), 1)
        << frame->windowTitle().toStdString();
    Windows()[0]->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), program + " - renamed.FPD");
    for (QMdiSubWindow* window : Windows())
        window->close();
    QApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), program);
}

TEST_F(FrameworkTest, NewWindowsCascadeAndStayInsideTheDocumentArea) {
    ASSERT_NO_FATAL_FAILURE(Start());
    CUieDocTemplate* parameters = app.FindTemplateByExt(QStringLiteral(".FPD"));
    // An empty path makes a new, untitled document, so no files are needed to fill the area.
    ASSERT_TRUE(parameters->OpenDocumentFile(QString()));
    ASSERT_TRUE(parameters->OpenDocumentFile(QString()));
    ASSERT_EQ(Windows().size(), 2);
    // The offset between the first two windows is measured and not assumed; the later windows are
    // held to the same value.
    const QPoint step = Windows()[1]->pos() - Windows()[0]->pos();
    EXPECT_GT(step.x(), 0);
    EXPECT_EQ(step.x(), step.y());
    // However many open, each is whole inside the area, none on another's corner.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(parameters->OpenDocumentFile(QString()));
    const QRect area(QPoint(0, 0), frame->MdiArea()->viewport()->size());
    QSet<QPair<int, int>> corners;
    for (int i = 0; i < Windows().size(); ++i) {
        QMdiSubWindow* window = Windows()[i];
        EXPECT_TRUE(area.contains(window->geometry())) << i;
        // A window either sits one step from the one before it or starts again at the top left
        // corner. The first window has no predecessor, and a restart at 0,0 is exempt from the
        // step.
        if (i > 0 && window->pos() != QPoint(0, 0)) {
            EXPECT_EQ(window->pos() - Windows()[i - 1]->pos(), step) << i;
        }
        corners.insert({window->pos().x(), window->pos().y()});
    }
    // Windows that all restarted at 0,0 would pass the loop above with a single corner, so more
    // than two distinct ones are required.
    EXPECT_GT(corners.size(), 2);
    // No recorder stands ready here to answer a save question, so no document may be left modified
    // when TearDown ends the program.
    for (CUieDocument* document : parameters->GetDocuments())
        static_cast<TestDocument*>(document)->SetModifiedFlag(false);
}

TEST_F(FrameworkTest, PlacementSurvivesARestartAndBadPlacementsAreIgnored) {
    // Never placed: three quarters of the free screen.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // Whole-number arithmetic that multiplies first: a free area of 800 by 600 gives 600 by 450.
    const QSize firstSize(free.width() * 3 / 4, free.height() * 3 / 4);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(frame->size(), firstSize);
    frame->setGeometry(120, 90, 700, 500);
    // Stored by an explicit call, because Restart does not close the window, and closing is the
    // step that stores the placement in the next test.
    frame->StoreWindowPlacement();
    // Position and size are read back and not taken from the numbers above: setGeometry leaves out
    // the window's border and title bar, while pos includes them.
    const QPoint position = frame->pos();
    const QSize size = frame->size();
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(frame->pos(), position);
    EXPECT_EQ(frame->size(), size);

    // Near the bottom edge of the screen: ignored.
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // On a screen 600 high this puts the top edge at 550. Writing the file also removes the
    // placement stored above. The size of 500 by 400 is harmless in itself, so getting firstSize
    // back shows that a bad position discards the whole placement.
    iniText += "[Window]\nMainWndX=10\nMainWndY=" + std::to_string(screenHeight - 50) +
               "\nMainWndW=500\nMainWndH=400\n";
    folder.WriteFile("BrenloSRV.ini", iniText);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(frame->size(), firstSize);
}

TEST_F(FrameworkTest, AMaximisedWindowRestartsMaximisedAndKeepsItsNormalPlacement) {
    ASSERT_NO_FATAL_FAILURE(Start());
    frame->setGeometry(100, 80, 640, 480);
    ASSERT_TRUE(frame->close());
    // The width is taken from the file after a normal close and serves as the reference once the
    // maximised window has closed.
    const int width = ReadMainIniInt("Window", "MainWndW", 0);
    // The default of -1 is neither flag value, so a key that was never written cannot pass for 0.
    EXPECT_EQ(ReadMainIniInt("Window", "MainWndZoomed", -1), 0);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_FALSE(frame->isMaximized());
    frame->showMaximized();
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(ReadMainIniInt("Window", "MainWndZoomed", -1), 1);
    EXPECT_EQ(ReadMainIniInt("Window", "MainWndW", 0), width); // only the flag is written
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_TRUE(frame->isMaximized());
}

TEST_F(FrameworkTest, AKindsStepBeforeItsOpenCommandRunsBeforeEveryOpenOrBringingForward) {
    // What the kind had when its step ran: its document count each time.
    std::vector<std::size_t> documentsAtStep;
    CUieDocTemplate* trial = nullptr;
    CUieDocTemplate::Kind kind = TestKind(doc::Trial);
    // The lambda refers to the variable trial, which is still null here. It is filled in below,
    // before a command can run the step.
    kind.beforeOpenCommand = [&] { documentsAtStep.push_back(trial->GetDocuments().size()); };
    auto made = MakeTestTemplate(doc::Trial, std::move(kind));
    // The pointer is taken before ownership moves to the application; the template object stays
    // where it is, so it remains valid.
    trial = made.get();
    app.AddDocTemplate(std::move(made));
    ASSERT_NO_FATAL_FAILURE(Start({doc::ParamSet}));
    ASSERT_TRUE(Run(cmd::TrialRun));
    ASSERT_TRUE(Run(cmd::TrialRun)); // the single document comes forward
    // At the first command the step sees 0 documents, so it runs before one is made. At the second
    // it sees 1, so it also runs when the window merely comes forward.
    EXPECT_EQ(documentsAtStep, (std::vector<std::size_t>{0u, 1u}));
    EXPECT_EQ(trial->GetDocuments().size(), 1u);
}

TEST_F(FrameworkTest, CloseIsRefusedWhileATrialRunIsOpen) {
    iniText += "[Connect]\nC_CheckInterval=20\n";
    folder.WriteFile("BrenloSRV.ini", iniText);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Run(cmd::TrialRun));
    {
        MessageBoxRecorder boxes;
        EXPECT_FALSE(frame->close());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10853u));
        EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Warning);
    }
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(Windows().size(), 1);
    // The placement is stored all the same.
    EXPECT_NE(testsupport::ReadFile(folder.FilePath("BrenloSRV.ini")).find("MainWndZoomed"),
              std::string::npos);

    // The refused close left the connection check running.
    Windows()[0]->close();
    QApplication::processEvents();
    // The spy is created after the refused close, so only a check made later can satisfy the wait.
    QSignalSpy checks(&frame->ConnectionCheck(), &CConnectionCheck::checked);
    EXPECT_TRUE(checks.wait(testsupport::kHungTestMs));
    EXPECT_TRUE(frame->close());
}

TEST_F(FrameworkTest, ClosingAsksToSaveEveryChangedDocument) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* document = static_cast<TestDocument*>(app.OpenDocumentFile(File("keep.FPD", "old")));
    ASSERT_TRUE(document);
    document->text = "new";
    document->SetModifiedFlag(true);
    MessageBoxRecorder boxes;
    // Cancel stops the close and leaves the document modified, so the second close asks again. Yes
    // then saves to the document's own path and no file dialog is needed.
    boxes.QueueAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(frame->close());
    boxes.QueueAnswer(QMessageBox::Yes);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(testsupport::ReadFile(folder.FilePath("keep.FPD")), "new");
}

TEST_F(FrameworkTest, SaveAsProposesTheTitleAndAsksBeforeCsv) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* document = static_cast<TestDocument*>(app.OpenDocumentFile(File("set.FPD", "x")));
    ASSERT_TRUE(document);
    document->SetTitle("set*");
    AnswerFileDialogs(QString::fromStdString(folder.FilePath("out.csv")));
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::Cancel);
    // Cancelling the CSV question gives the same empty result as cancelling the file dialog,
    // although a name had been chosen.
    EXPECT_EQ(app.PromptSaveAsFileName(*document), "");
    ASSERT_EQ(fileRequests.size(), 1u);
    // The star is removed before the name is proposed, and the extension travels separately as the
    // default suffix.
    EXPECT_EQ(fileRequests[0].fileName, "set");
    EXPECT_EQ(fileRequests[0].defaultSuffix, "FPD");
    EXPECT_EQ(fileRequests[0].kind, platform::FileDialogRequest::Save);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14941u));
    boxes.QueueAnswer(QMessageBox::Ok);
    EXPECT_EQ(app.PromptSaveAsFileName(*document), QString::fromStdString(folder.FilePath("out.csv")));
    // Only the trailing marker of a modified title goes: a file name may hold
    // "*" itself.
    platform::setFileDialogAnswerer([this](const platform::FileDialogRequest& request) {
        fileRequests.push_back(request);
        return QString();
    });
    // The first title loses only its last star, a*b.FPD* becoming a*b.FPD. The second ends without
    // one and goes through unchanged, inner star included.
    for (const auto& [title, proposed] :
         {std::pair{"a*b.FPD*", "a*b.FPD"}, std::pair{"a*b.FPD", "a*b.FPD"}}) {
        document->SetTitle(QString::fromUtf8(title));
        EXPECT_EQ(app.PromptSaveAsFileName(*document), "");
        ASSERT_FALSE(fileRequests.empty());
        EXPECT_EQ(fileRequests.back().fileName, proposed);
    }
}

namespace {
// A document that notes the open request it was made with and whether
// another station open may start meanwhile, then is made, refuses or throws.
enum class Outcome { Made, Refused, Thrown };
// The test sets outcome; the probe fills in the rest. The starting values are ones the test does
// not expect, so a field that was never written fails its check. For nestedResult that value is 0,
// the result of a successful open.
struct RequestSeen {
    Outcome outcome = Outcome::Made;
    int station = -99;
    std::string modelText;
    int fileKind = -99;
    int nestedResult = 0;
};
struct RequestProbe : TestDocument {
    RequestProbe(RequestSeen& seen, const OpenRequest& request) : seen(seen), request(request) {}
    RequestSeen& seen;
    OpenRequest request;
    // The nested open is tried before the outcome is decided, so it runs in all three cases while
    // the outer open is still under way. It asks for station 4 to be distinct from the outer
    // station 3.
    bool OnNewDocument() override {
        seen.station = request.station;
        seen.modelText = request.request.modelText;
        seen.fileKind = request.fileKind;
        seen.nestedResult = theApp.GetMainWnd()->OpenNewDocFromStation(4, QStringLiteral(".FPD"));
        if (seen.outcome == Outcome::Thrown)
            throw std::runtime_error("no memory for the set");
        return seen.outcome == Outcome::Made;
    }
};
} // namespace

TEST_F(FrameworkTest, NewDocumentsFromAStationGetTheirRequestAndStationOpensDoNotNest) {
    RequestSeen seen;
    // The template is built by hand because its maker has to pass the open request on to the
    // probe.
    app.AddDocTemplate(std::make_unique<CUieDocTemplate>(
        doc::ParamSet,
        [&seen](const OpenRequest& request) { return std::make_unique<RequestProbe>(seen, request); },
        [](CUieDocument& document) -> CUieView* { return new TestView(document); }, TestKind(doc::ParamSet)));
    ASSERT_NO_FATAL_FAILURE(Start({doc::Monitor}));
    NewDocRequest request;
    request.modelText = "QS700-1";
    app.SetFileKind(1);
    const struct {
        Outcome outcome;
        int result;
    } cases[] = {{Outcome::Made, 0}, {Outcome::Refused, -20}, {Outcome::Thrown, -20}};
    for (const auto& c : cases) {
        // The object is reset in place, since the maker and the probes hold references to it.
        seen = RequestSeen();
        seen.outcome = c.outcome;
        int result = -1;
        // A thrown error may leave OpenNewDocFromStation as an exception or come back as -20; the
        // test accepts both by giving them the same result.
        try {
            result = frame->OpenNewDocFromStation(3, ".FPD", request);
        } catch (const std::runtime_error&) {
            result = -20;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(seen.station, 3);
        EXPECT_EQ(seen.modelText, "QS700-1");
        EXPECT_EQ(seen.fileKind, 1);
        EXPECT_EQ(seen.nestedResult, -20); // one station open at a time
        // Whichever way the open ended, the next station open may start.
        EXPECT_EQ(g_nNewDocStation, -1);
    }
    // Of the three rounds only the one that was made leaves a window.
    EXPECT_EQ(Windows().size(), 1);
    EXPECT_EQ(frame->OpenNewDocFromStation(3, ".XYZ"), -20);
    ASSERT_TRUE(Run(cmd::DriveMonitor));
    // A document opened by a plain command afterwards must not inherit station 3 from the earlier
    // opens.
    EXPECT_EQ(ActiveDocument()->createdForStation, -1);
}

TEST_F(FrameworkTest, OtherDriveUseIsConfirmedOnlyWhileDrivesAreInUse) {
    ASSERT_NO_FATAL_FAILURE(Start());
    {
        MessageBoxRecorder boxes;
        EXPECT_TRUE(frame->ConfirmOtherDriveUse());
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    ASSERT_TRUE(Run(cmd::DriveMonitor));
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::No);
    EXPECT_FALSE(frame->ConfirmOtherDriveUse());
    boxes.QueueAnswer(QMessageBox::Yes);
    EXPECT_TRUE(frame->ConfirmOtherDriveUse());
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14430u));
}

TEST_F(FrameworkTest, CellColoursComeFromTheMainFile) {
    iniText += "[CellColor]\nError=00FF00\nModified=\n";
    folder.WriteFile("BrenloSRV.ini", iniText);
    ASSERT_NO_FATAL_FAILURE(Start());
    // Error is entry 1 of the colour table and Modified is entry 2. The key with no value must not
    // turn its colour into black or an invalid one.
    EXPECT_EQ(g_clrCellColor[1], QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(g_clrCellColor[2], QColor(0x00, 0x00, 0xFF)); // empty: kept
}

TEST_F(FrameworkTest, MenusAndToolbarFollowTheActiveDocument) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(frame->QueryCommandState(cmd::FileSave).IsEnabled());
    EXPECT_TRUE(frame->QueryCommandState(cmd::FileOpen).IsEnabled());
    EXPECT_TRUE(frame->QueryCommandState(cmd::ViewToolbar).IsChecked());
    app.OpenDocumentFile(File("x.FPD", "x"));
    EXPECT_TRUE(frame->QueryCommandState(cmd::FileSave).IsEnabled());
    // The keyboard reaches the commands too.
    AnswerFileDialogs(QString());
    frame->activateWindow();
    // Shortcuts only work in the active window, and activateWindow is just a request to the window
    // system, so the active window is also set directly.
    QApplication::setActiveWindow(frame);
    QTest::keyClick(frame, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(fileRequests.size(), 1u);
}

// Checks the test helper itself: if Run carried out commands that are disabled, hidden or missing
// from the menus, the other tests would pass where a user is stuck.
TEST_F(FrameworkTest, ACommandAPersonCannotReachFailsTheTest) {
    ASSERT_NO_FATAL_FAILURE(Start());
    AnswerFileDialogs(QString());
    EXPECT_TRUE(Run(cmd::FileOpen));
    EXPECT_FALSE(Run(cmd::FileSave)) << "disabled with nothing open";
    EXPECT_FALSE(Run(12345)) << "no such command";
    QAction loose(frame); // known to the window but in no menu and on no toolbar
    loose.setData(cmd::FileOpen + 1000);
    EXPECT_FALSE(Run(cmd::FileOpen + 1000));
    QAction* open = testsupport::FindCommandAction(*frame, cmd::FileOpen);
    ASSERT_NE(open, nullptr);
    open->setVisible(false);
    EXPECT_FALSE(Run(cmd::FileOpen)) << "hidden";
    open->setVisible(true);
    // The dialog from the first Run is the only one recorded, so the refused runs did nothing
    // besides returning false.
    EXPECT_EQ(fileRequests.size(), 1u) << "only the reachable command ran";
}

TEST_F(FrameworkTest, PrintSetupsPaperCarriesIntoTheNextPrintJob) {
    ASSERT_NO_FATAL_FAILURE(Start());
    testsupport::PrintDialogScope printDialogs;
    platform::SuppliedPrinter a5;
    a5.pdfPath = QString::fromStdString(folder.FilePath("setup.pdf"));
    a5.pageSize = QPageSize(QPageSize::A5);
    a5.orientation = QPageLayout::Landscape;
    const auto supply = platform::supplyPrinter(a5);
    std::vector<platform::PrintDialogRequest::Kind> kinds;
    // The supplied answerer is wrapped so that the kind of dialog is noted before the A5 landscape
    // settings are applied.
    platform::setPrintDialogAnswerer([&](platform::PrintDialogRequest& request) {
        kinds.push_back(request.kind);
        return supply(request);
    });
    EXPECT_TRUE(Run(cmd::FilePrintSetup));
    ASSERT_EQ(kinds, std::vector{platform::PrintDialogRequest::Kind::Setup});

    QPageLayout seen;
    // The second answerer reads the layout at the moment the dialog would appear and then cancels,
    // so nothing is printed. The printer is a new one, so A5 landscape can only have come from the
    // earlier setup.
    platform::setPrintDialogAnswerer([&](platform::PrintDialogRequest& request) {
        seen = request.printer->pageLayout();
        return false;
    });
    QPrinter printer(QPrinter::HighResolution);
    platform::PrintDialogRequest request;
    request.printer = &printer;
    EXPECT_FALSE(platform::runPrintDialog(frame, request));
    EXPECT_EQ(seen.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(seen.orientation(), QPageLayout::Landscape);
}

namespace {
struct FileNewCase {
    const char* ini;
    int openTraceFirst;
    std::vector<QString> expected; // offered for servo type 0
};
} // namespace

TEST_F(FrameworkTest, FileNewOffersTheConfiguredFunctions) {
    // In a key such as Servo03 the first digit is the servo type and the second the function. Row
    // one leaves out function 3 although it is set, because without NumofFunction only 0 to 2
    // count; row two raises the number to 4. Rows three and four differ in the value: with the
    // trace open, 1 withholds the trace and 2 still offers it. A number as large as 99 adds
    // nothing by itself.
    const FileNewCase cases[] = {
        {"[SrvFunction]\nServo00=1\nServo01=2\nServo02=1\nServo03=1\n",
         0,
         {"Parameter set", "Real-time trace", "Position table"}},
        {"[SrvFunction]\nNumofFunction=4\nServo00=1\nServo03=2\n", 0, {"Parameter set", "Drive script"}},
        {"[SrvFunction]\nServo01=1\n", 1, {}},
        {"[SrvFunction]\nServo01=2\n", 1, {"Real-time trace"}},
        {"[SrvFunction]\nNumofFunction=99\nServo00=1\n", 0, {"Parameter set"}},
    };
    for (const FileNewCase& c : cases) {
        folder.WriteFile("BrenloSRV.ini",
                         iniText + "[ServoType]\nNumOfServo=2\nServo0=QS700\nServo1=QA100\n" + c.ini);
        ASSERT_NO_FATAL_FAILURE(Start({doc::ParamSet, doc::Trace, doc::PositionTable, doc::Script}));
        if (c.openTraceFirst) {
            ASSERT_TRUE(Run(cmd::RealTimeTrace));
        }
        {
            // The dialog is a child of the main window, so it sits in a block of its own and is
            // gone before ExitInstance runs.
            CUieFileNewDlg dialog(frame);
            auto* list = dialog.findChild<QListWidget*>("c11001");
            std::vector<QString> offered;
            for (int i = 0; i < list->count(); ++i)
                offered.push_back(list->item(i)->text());
            EXPECT_EQ(offered, c.expected) << c.ini;
            EXPECT_EQ(dialog.findChild<QTabBar*>("c11367")->count(), 2);
        }
        // Each case needs a fresh start to read its own ini file. TearDown calls ExitInstance once
        // more after the last case, so a second call must do no harm.
        app.ExitInstance();
    }
}

TEST_F(FrameworkTest, FileNewChoosesKindByServoTypeAndOpensTheChosenKind) {
    folder.WriteFile("BrenloSRV.ini", iniText + "[ServoType]\nNumOfServo=2\nServo0=QS700\nServo1=QA100\n"
                                                "[SrvFunction]\nServo00=2\nServo10=2\nServo12=2\n");
    ASSERT_NO_FATAL_FAILURE(Start({doc::ParamSet, doc::Trace, doc::PositionTable}));
    CUieFileNewDlg dialog(frame);
    auto* list = dialog.findChild<QListWidget*>("c11001");
    auto* ok = dialog.findChild<QPushButton*>("c1");
    EXPECT_FALSE(ok->isEnabled()); // nothing chosen yet
    // The kind is not the servo type's number: the first tab, servo type 0, gives kind 1, and the
    // second tab, servo type 1, gives kind 0.
    EXPECT_EQ(dialog.GetKind(), 1);
    dialog.findChild<QTabBar*>("c11367")->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetKind(), 0);
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(1);
    EXPECT_TRUE(ok->isEnabled());
    // Servo type 1 offers functions 0 and 2, so row 1 of the list is function 2. GetFunction
    // returns the function's number, not its row.
    EXPECT_EQ(dialog.GetFunction(), 2);
    // A double-click (or Enter) on the function closes with OK.
    emit list->itemActivated(list->item(1));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(FrameworkTest, FileNewWithoutAnyServoTypeSaysSoAndOffersNothing) {
    folder.WriteFile("BrenloSRV.ini",
                     iniText + "[ServoType]\nNumOfServo=1\nServo0=QS700\n[EnableServo]\nServo0=0\n");
    ASSERT_NO_FATAL_FAILURE(Start({doc::ParamSet}));
    // The message comes from the dialog's constructor, so the recorder has to exist before the
    // dialog does.
    MessageBoxRecorder boxes;
    CUieFileNewDlg dialog(frame);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(23065u));
    EXPECT_EQ(dialog.findChild<QListWidget*>("c11001")->count(), 0);
    EXPECT_FALSE(dialog.findChild<QPushButton*>("c1")->isEnabled());
}

TEST_F(FrameworkTest, AKindDeclaredWhereItRegistersIsOfferedThroughoutTheProgram) {
    // A kind the program knows nothing of: files of its own, place 1 of File
    // New, one document that reloads, a command, and a drive it holds.
    CUieDocTemplate::Kind fake;
    fake.extension = QStringLiteral(".QKD");
    fake.opensFiles = fake.singleDocument = fake.reloadsOnOpen = true;
    fake.usesDrives = fake.pausesConnectionCheck = true;
    // Place 1 pairs with the key Servo01 in the ini text below, and the parameter set takes place
    // 0 through Servo00. That is why the list is expected to hold two entries, with this kind in
    // row 1.
    fake.fileNewFunction = 1;
    fake.openCommand = cmd::MultiMonitor;
    folder.WriteFile("BrenloSRV.ini", iniText + "[ServoType]\nNumOfServo=1\nServo0=QS700\n"
                                                "[SrvFunction]\nServo00=2\nServo01=2\n");
    // Registered before Start adds the parameter set, so its pattern comes first in the filter
    // checked below.
    app.AddDocTemplate(MakeTestTemplate(10999, fake));
    ASSERT_NO_FATAL_FAILURE(Start({doc::ParamSet}));

    AnswerFileDialogs(QString());
    ASSERT_TRUE(Run(cmd::FileOpen));
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(platform::qtFileFilter(fileRequests[0].filter), "Quillmark files (*.QKD *.FPD)");

    // File New offers it beside the parameter set and makes it offline.
    OnModal<CUieFileNewDlg> choose([](CUieFileNewDlg& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("c11001"));
        // A wrong count is reported and the dialog closed through its other button. Merely
        // returning would leave the modal dialog open and the test waiting inside Run.
        if (list->count() != 2) {
            ADD_FAILURE() << "offered: " << list->count();
            EXPECT_TRUE(testsupport::ClickButton(dialog, QStringLiteral("c2")));
            return;
        }
        list->setCurrentRow(1);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
    });
    // Run does not return until the dialog has closed, so the handler that answers it had to be
    // set up beforehand. Done then confirms that the dialog really appeared.
    ASSERT_TRUE(Run(cmd::FileNew));
    ASSERT_TRUE(choose.Done());
    CUieDocTemplate* kind = app.FindTemplateByExt(QStringLiteral(".qkd"));
    ASSERT_TRUE(kind);
    ASSERT_EQ(kind->GetDocuments().size(), 1u);
    auto* document = static_cast<TestDocument*>(kind->GetDocuments().front());
    EXPECT_EQ(document->createdForStation, -1);

    // It talks to drives: another window that wants them asks first.
    {
        MessageBoxRecorder boxes;
        // Passing the document leaves it out of the search for drive users. Without an argument
        // the same open document counts, and the question is asked.
        EXPECT_TRUE(frame->ConfirmOtherDriveUse(document)); // itself: no question
        EXPECT_TRUE(boxes.Boxes().empty());
        boxes.QueueAnswer(QMessageBox::No);
        EXPECT_FALSE(frame->ConfirmOtherDriveUse());
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }

    // One document: its command brings it forward, another file loads into it.
    app.OpenDocumentFile(File("other.FPD", "p"));
    ASSERT_EQ(Windows().size(), 2);
    ASSERT_TRUE(Run(cmd::MultiMonitor));
    EXPECT_EQ(Windows().size(), 2);
    EXPECT_EQ(ActiveDocument(), document);
    // With the flag cleared, the reload that follows has no changes to ask about.
    document->SetModifiedFlag(false);
    EXPECT_EQ(app.OpenDocumentFile(File("data.qkd", "reloaded")), document);
    EXPECT_EQ(document->text, "reloaded");
    EXPECT_EQ(Windows().size(), 2);

    // It holds a drive: the program stays open.
    MessageBoxRecorder boxes;
    // The refusal uses the same text as for an open trial run, though this kind is unknown to the
    // program; it follows from what the kind declares about itself.
    EXPECT_FALSE(frame->close());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10853u));
}
