/*
 * Runs the application's start and exit inside the test process and checks what they leave behind:
 * windows, message boxes, globals and stored files. A typical test sets up a temporary program
 * folder, writes a BrenloSRV.ini into it, calls InitInstance on the global theApp and reads the
 * results. The application object and globals such as g_bParaAuthority1 outlive a single test, so
 * ExitInstance has to run before the next start. Work that InitInstance posts runs only once a
 * test spins the event loop. One test instead launches the built program as a separate process.
 */
#include "Cindral.h"
#include "CommSetting.h"
#include "CommandIds.h"
#include "ConnectedSetData.h"
#include "DocTemplate.h"
#include "Document.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "ModalDialogCloser.h"
#include "OpeningDlg.h"
#include "ProgramFolder.h"
#include "TestDocument.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>

using testsupport::MessageBoxRecorder;
using testsupport::TempProgramFolder;

namespace {

// Only ends a hung test; a loaded machine stays far inside it.
constexpr int kHungMs = 30000;

// Shared by the tests that start theApp. A test's locals, its temporary folder among them, are
// already destroyed when TearDown runs, while the fixture's own members are still alive.
struct StartupTest : ::testing::Test {
    void TearDown() override {
        // Runs even after a failed ASSERT. Some tests have already called ExitInstance themselves,
        // so a second call in a row must do no harm.
        app.ExitInstance();
        // One test points the language pack folder at an empty directory that is deleted with it,
        // so the pack is set up again for whichever test follows.
        testsupport::UseEnglishPack();
    }
    // Lets posted commands run.
    static void ProcessEvents() {
        // Handling one event can post another; several rounds let short chains finish, without
        // waiting for timers that are due later.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // A reference to the one global application object, so whatever a test leaves in it is seen by
    // the next test in the same process.
    CTovrelApp& app = theApp;
    testsupport::ModalDialogCloser dialogs; // the settings dialog offered at start
};

} // namespace

TEST_F(StartupTest, WithoutAFileTheCommunicationSettingsAreOfferedOnceTheWindowIsUp) {
    TempProgramFolder folder(false);
    // There is no InitialDialog key here, so this start takes the default, which is to offer the
    // dialog.
    folder.WriteFile("BrenloSRV.ini", "[ServoType]\nNumOfServo=2\n");
    ASSERT_TRUE(app.InitInstance({}));
    // Connecting after InitInstance is early enough only because the command is posted. Had it run
    // inside InitInstance, the spy would have missed it and the later count of 1 would fail.
    QSignalSpy routed(app.GetMainWnd(), &CMainFrame::commandRouted);
    EXPECT_EQ(routed.count(), 0); // posted, not yet run
    // The wait spins the event loop, which delivers the posted command; the dialog is then closed
    // by the fixture's closer, so the modal loop cannot block the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Closed().isEmpty(); }, kHungMs));
    ASSERT_EQ(routed.count(), 1);
    // The signal's first argument is the command id.
    EXPECT_EQ(routed.at(0).at(0).toInt(), cmd::CommSettings);
    EXPECT_EQ(dialogs.Closed(), QStringList{QStringLiteral("CUieCommSetDlg")});
    EXPECT_TRUE(app.GetMainWnd()->MdiArea()->subWindowList().isEmpty()); // no empty document
    EXPECT_NE(app.GetTransferBuffer(), nullptr);
}

TEST_F(StartupTest, TheCommunicationSettingsWaitForTheMainWindowsFirstPaint) {
    // Notes, as the settings dialog shows, whether the main window has painted.
    struct PaintOrder : QObject {
        // Set by the first paint inside the main window and not cleared afterwards.
        bool framePainted = false;
        // Gets one entry for a dialog's Show event, holding the value framePainted had at that
        // moment.
        QList<bool> dialogShownAfterPaint;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // A filter on the application object also receives events for objects that are not
            // widgets; the static_cast below is valid only after this check.
            if (!watched->isWidgetType())
                return false;
            const auto* widget = static_cast<QWidget*>(watched);
            // Comparing window() instead of the widget itself lets the paint of any child in the
            // main window count as well.
            if (event->type() == QEvent::Paint && widget->window() == theApp.GetMainWnd())
                framePainted = true;
            // Matching by class name avoids needing the dialog's type in this test.
            if (event->type() == QEvent::Show && widget->inherits("CUieCommSetDlg"))
                dialogShownAfterPaint << framePainted;
            // Returning false passes the event on; true would swallow it and the window would not
            // paint or show.
            return false;
        }
    } order;
    // Installed before InitInstance so that no early paint is missed. The filter is removed when
    // order is destroyed at the end of the test.
    QApplication::instance()->installEventFilter(&order);
    TempProgramFolder folder(false);
    folder.WriteFile("BrenloSRV.ini", "[ServoType]\nNumOfServo=2\n");
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Closed().isEmpty(); }, kHungMs));
    // Compares the whole list: a dialog shown too early would give {false}, one shown twice {true,
    // true}.
    EXPECT_EQ(order.dialogShownAfterPaint, QList<bool>{true});
}

TEST_F(StartupTest, InitialDialogSwitchedOffOpensNothing) {
    TempProgramFolder folder(false);
    // The section name is spelled exactly like this in the settings file; under another spelling
    // the key would not be found and the dialog would be offered.
    folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n");
    ASSERT_TRUE(app.InitInstance({}));
    QSignalSpy routed(app.GetMainWnd(), &CMainFrame::commandRouted);
    // Nothing is expected to happen, so there is no condition to wait for; the rounds only give a
    // wrongly posted command the chance to show up.
    ProcessEvents();
    EXPECT_EQ(routed.count(), 0);
}

TEST_F(StartupTest, TheFileDialogKeepsItsOwnSettingsInTheProgramFolder) {
    TempProgramFolder folder(false);
    folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n");
    ASSERT_TRUE(app.InitInstance({}));
    {
        // Qt's file dialog stores its places and view when it goes.
        QFileDialog dialog(app.GetMainWnd());
        // A native dialog would keep its state by the platform's own means; only Qt's widget
        // dialog writes QtProject.conf.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
    }
    // Checked after the inner block, because the file is written when the dialog is destroyed. Qt
    // would otherwise put it in the user's configuration folder.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.FilePath("QtProject.conf"))));
}

TEST_F(StartupTest, AccessLevelsFromTheMainFile) {
    // The levels exclude each other: 1 grants the first only and 2 the second only. The value is
    // not a bit mask, since 3 grants neither, just like 0 and an empty entry.
    const struct {
        const char* value;
        bool level1, level2;
    } cases[] = {
        {"0", false, false}, {"1", true, false}, {"2", false, true}, {"3", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        TempProgramFolder folder(false);
        folder.WriteFile("BrenloSRV.ini",
                         std::string("[FileSerive]\nInitialDialog=0\n[Authority]\nParaAuthority=") + c.value +
                             "\n");
        // Both start as true so that a start which leaves them untouched fails the cases that
        // expect false.
        g_bParaAuthority1 = g_bParaAuthority2 = true;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(g_bParaAuthority1, c.level1) << c.value;
        EXPECT_EQ(g_bParaAuthority2, c.level2) << c.value;
        // Ends this round while its folder still exists, so the next round begins with a new
        // start.
        app.ExitInstance();
    }
}

// Fixes an order inside InitInstance: the access levels must be read from the settings before the
// command-line file is opened, because a document may look at them while it loads.
TEST_F(StartupTest, AFileNamedOnTheCommandLineOpensWithTheAccessLevelsAlreadyGranted) {
    // A parameter document that notes the access levels it was opened under.
    struct LevelsSeen {
        bool level1 = false, level2 = false;
    };
    // Static because a member function of a local class cannot use the enclosing function's
    // automatic variables.
    static LevelsSeen seen;
    struct NotingDocument : TestDocument {
        bool OnOpenDocument(const QString& path) override {
            // Noted before the base class loads anything, so the values are those in force when
            // opening begins.
            seen = {g_bParaAuthority1, g_bParaAuthority2};
            return TestDocument::OnOpenDocument(path);
        }
    };
    const struct {
        const char* value;
        bool level1, level2;
    } cases[] = {{"1", true, false}, {"2", false, true}};
    for (const auto& c : cases) {
        TempProgramFolder folder(false);
        folder.WriteFile("BrenloSRV.ini", std::string("[Authority]\nParaAuthority=") + c.value + "\n");
        folder.WriteFile("drive.FPD", "parameters");
        g_bParaAuthority1 = g_bParaAuthority2 = false;
        // Clears the previous round's result. If the document were not opened at all, both would
        // stay false and the granted level's check would fail.
        seen = {};
        // Registered before InitInstance, which opens the file itself, and again in each round
        // because ExitInstance has run in between.
        app.AddDocTemplate(std::make_unique<CUieDocTemplate>(
            doc::ParamSet, [](const OpenRequest&) { return std::make_unique<NotingDocument>(); },
            [](CUieDocument& document) -> CUieView* { return new TestView(document); },
            TestKind(doc::ParamSet)));
        ASSERT_TRUE(app.InitInstance({QString::fromStdString(folder.FilePath("drive.FPD"))}));
        EXPECT_EQ(seen.level1, c.level1) << c.value;
        EXPECT_EQ(seen.level2, c.level2) << c.value;
        app.ExitInstance();
    }
}

TEST_F(StartupTest, ServoTypesAreReadOnceAndHeldToTenTypesOfNineteenCharacters) {
    TempProgramFolder folder(false);
    // Twelve types are announced and written, two more than are kept.
    std::string ini = "[FileSerive]\nInitialDialog=0\n[ServoType]\nNumOfServo=12\n";
    for (int i = 0; i < 12; ++i)
        ini += "Servo" + std::to_string(i) + "=Type" + std::to_string(i) +
               (i == 3 ? "-with-a-very-long-name" : "") + "\n";
    // Only Servo1 has an entry here; the others show what a type without one gets.
    ini += "[EnableServo]\nServo1=0\n";
    folder.WriteFile("BrenloSRV.ini", ini);
    ASSERT_TRUE(app.InitInstance({}));

    // The configured 12 is cut to 10, so the valid indices are 0 to 9.
    EXPECT_EQ(app.GetNumOfServo(), 10);
    std::string name;
    // A value that is neither 0 nor 1, so a call that does not fill it in is noticed.
    int enabled = -1;
    // GetServoType returns 1 when the index is valid and 0 when it is not. Type 0 has no
    // EnableServo entry and so counts as enabled.
    ASSERT_EQ(app.GetServoType(0, &name, &enabled), 1);
    EXPECT_EQ(name, "Type0");
    EXPECT_EQ(enabled, 1);
    ASSERT_EQ(app.GetServoType(1, &name, &enabled), 1);
    EXPECT_EQ(enabled, 0);
    // The enabled output may be null when the caller needs only the name.
    ASSERT_EQ(app.GetServoType(3, &name, nullptr), 1);
    // The file's name has 27 characters; the first 19 remain.
    EXPECT_EQ(name, "Type3-with-a-very-l");
    // Index 10 is refused although the file does name a Servo10, because the limit is the held
    // count.
    EXPECT_EQ(app.GetServoType(10, &name, &enabled), 0);
    EXPECT_EQ(app.GetServoType(-1, &name, &enabled), 0);

    // Read once: a later change of the file shows at the next start.
    folder.WriteFile("BrenloSRV.ini", "[ServoType]\nNumOfServo=3\n");
    // Still 10, not 3: the count comes from memory until the program is started again.
    EXPECT_EQ(app.GetNumOfServo(), 10);
}

TEST_F(StartupTest, NegativeServoTypeCountGivesNoTypes) {
    TempProgramFolder folder(false);
    folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[ServoType]\nNumOfServo=-4\n");
    ASSERT_TRUE(app.InitInstance({}));
    // A count of -4 is held to 0, which makes even index 0 invalid; the null outputs are accepted
    // in that case.
    EXPECT_EQ(app.GetNumOfServo(), 0);
    EXPECT_EQ(app.GetServoType(0, nullptr, nullptr), 0);
}

TEST_F(StartupTest, DataFolderIsReadAnewEachTime) {
    TempProgramFolder folder(false);
    folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[DataFolder]\nPath=/srv/drives\n");
    ASSERT_TRUE(app.InitInstance({}));
    std::string path;
    EXPECT_EQ(app.GetDataFolder(path), "/srv/drives");
    app.SetDataFolder("/home/engineer");
    // Unlike the servo types, a changed data folder must be seen in the same run, with no restart
    // in between.
    EXPECT_EQ(app.GetDataFolder(path), "/home/engineer");
}

TEST_F(StartupTest, MissingLanguagePackShowsTheLoadErrorAndEnds) {
    TempProgramFolder folder(true);
    QTemporaryDir empty;
    // An existing but empty folder, so the failure comes from the pack file and not from the path.
    platform::setLanguagePackFolder(empty.path().toStdString());
    MessageBoxRecorder boxes;
    EXPECT_FALSE(app.InitInstance({}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // Compared with a literal and not with resString, since the pack that supplies such texts is
    // what could not be loaded.
    EXPECT_EQ(boxes.Boxes()[0].text, "The Resource DLL(resENG.qm) is not found");
    EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Information);
    // The start gives up before a main window exists.
    EXPECT_EQ(app.GetMainWnd(), nullptr);
}

TEST_F(StartupTest, CommandLineFileThatIsMissingEndsTheProgramWithAMessage) {
    TempProgramFolder folder(true);
    MessageBoxRecorder boxes;
    const QString absent = QString::fromStdString(folder.FilePath("absent.FPD"));
    EXPECT_FALSE(app.InitInstance({absent}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The message is the resource text, a blank line and then the full path in parentheses.
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14185u) + "\n\n(" + absent + ")");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Quillmark");
}

TEST_F(StartupTest, CommandLineFileOfNoKnownKindSaysSoAndEndsTheProgram) {
    TempProgramFolder folder(true);
    // ".MN2" is a kind, but not one whose files are opened.
    for (const char* name : {"notes.txt", "noextension", "window.MN2"}) {
        folder.WriteFile(name, "x");
        // With a template registered, the refusal comes from the file's name and not from an empty
        // template list.
        app.AddDocTemplate(MakeTestTemplate(doc::Monitor));
        MessageBoxRecorder boxes;
        EXPECT_FALSE(app.InitInstance({QString::fromStdString(folder.FilePath(name))})) << name;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << name;
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14137u)) << name;
        // Needed even though InitInstance returned false, so that the next name meets a fresh
        // start.
        app.ExitInstance();
    }
}

TEST_F(StartupTest, DocumentKindsAreFoundByExtensionWithoutRegardToCase) {
    TempProgramFolder folder(true);
    // The lower-case extension is on disk while the lookup below uses upper case; opening and
    // lookup must both ignore case.
    folder.WriteFile("run1.sod", "trace");
    app.AddDocTemplate(MakeTestTemplate(10135));
    app.AddDocTemplate(MakeTestTemplate(10142));
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(folder.FilePath("run1.sod"))}));
    // Templates keep the order in which they were added, so index 0 is the one made for 10135.
    EXPECT_EQ(app.FindTemplateByExt(".SOD"), app.GetDocTemplates()[0].get());
    EXPECT_EQ(app.FindTemplateByExt(".ssc"), app.GetDocTemplates()[1].get());
    // An extension whose kind has not been registered gives null.
    EXPECT_EQ(app.FindTemplateByExt(".FPD"), nullptr);
    const auto windows = app.GetMainWnd()->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    // The title is the bare file name, without its folder.
    EXPECT_EQ(windows[0]->windowTitle(), "run1.sod");
}

TEST_F(StartupTest, ProgramStartsAndShutsDownCleanly) {
    TempProgramFolder folder(true);
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(app.GetMainWnd()->isVisible());
    EXPECT_EQ(app.GetMainWnd()->windowTitle(), "Quillmark");
    EXPECT_TRUE(g_pSplashWnd);

    // The user chooses File > Exit; the event loop ends with the last window.
    QTimer::singleShot(0, app.GetMainWnd(),
                       [this] { EXPECT_TRUE(testsupport::RunCommand(*app.GetMainWnd(), cmd::AppExit)); });
    // Ends the event loop if the exit command does not. It is single-shot, so it is inactive once
    // it has fired, and isActive() afterwards tells which of the two ended the loop.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    guard.start(testsupport::kHungTestMs);
    QElapsedTimer elapsed;
    elapsed.start();
    const int code = QApplication::exec();
    EXPECT_TRUE(guard.isActive()) << "the program did not end by itself";
    // Leaving the event loop only hides the main window; the object stays until ExitInstance,
    // after which GetMainWnd returns null.
    EXPECT_FALSE(app.GetMainWnd()->isVisible());
    EXPECT_EQ(app.ExitInstance(code), 0);
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    EXPECT_FALSE(g_pSplashWnd);
}

TEST_F(StartupTest, ANewUserFindsADriveOnTheBuiltInSimulator) {
    TempProgramFolder folder(true);
    ASSERT_TRUE(app.InitInstance({}));
    SCommSetting setting;
    // The calls in this test return 0 on success.
    ASSERT_EQ(getCommSetting(&setting), 0);
    EXPECT_EQ(setting.port, drivecall::kBuiltInPort);
    // Starts at 0, so the 49 checked below must have come from the read.
    int modelCode = 0;
    std::uint16_t reply = 0xFFFF;
    ASSERT_EQ(readParaValue(1, 3, 99, &modelCode, &reply), 0);
    EXPECT_EQ(modelCode, 49);
    CConnectedSetData list;
    ASSERT_EQ(list.readData(), 0);
    // Cleared first, so station 1 can come only from getInformation.
    stConnectedSet entry{};
    ASSERT_EQ(list.getInformation(1, &entry), 0);
    EXPECT_EQ(entry.station, 1);
}

TEST_F(StartupTest, SplashClosesAfterTwoSecondsOrAtAClick) {
    TempProgramFolder folder(true);
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(g_pSplashWnd);
    EXPECT_TRUE(g_pSplashWnd->isVisible());
    EXPECT_EQ(g_pSplashWnd->size(), QSize(480, 260));
    // The pointer turning null is the sign that the splash has been deleted; the limit only ends a
    // hung test.
    EXPECT_TRUE(QTest::qWaitFor([] { return !g_pSplashWnd; }, testsupport::kHungTestMs));

    // The first splash is gone, so the click needs a second start with a new one.
    app.ExitInstance();
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(g_pSplashWnd);
    QTest::mouseClick(g_pSplashWnd.data(), Qt::LeftButton);
    // The click closes it at once, long before its own time is up.
    EXPECT_TRUE(!g_pSplashWnd || !g_pSplashWnd->isVisible());
    // The click may only hide the window at first; its deletion can wait for the event loop, which
    // runs here.
    EXPECT_TRUE(QTest::qWaitFor([] { return !g_pSplashWnd; }, testsupport::kHungTestMs));
}

TEST_F(StartupTest, ARestartFindsTheProgramAsAFreshProcessHasIt) {
    // A copy taken before the start, since the start below changes the global colours.
    const std::array<QColor, 4> freshColours = g_clrCellColor;
    {
        TempProgramFolder folder(false);
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[Authority]\nParaAuthority=2\n"
                                          "[ServoType]\nNumOfServo=2\nServo0=QS700\nServo1=QA100\n"
                                          "[TrialRun]\nEnable=1\n[CellColor]\nError=00FF00\n");
        ASSERT_TRUE(app.InitInstance({}));
        // These checks make sure the settings really took effect; otherwise the resets checked
        // later would prove nothing.
        ASSERT_TRUE(g_bParaAuthority2);
        // The Error entry, read as hexadecimal red, green and blue, lands in the second slot.
        ASSERT_EQ(g_clrCellColor[1], QColor(0x00, 0xFF, 0x00));
        app.SetFileKind(1); // as File New leaves it
        app.ExitInstance();
    }
    // From here on ExitInstance alone must have cleared the state, as no new start has happened
    // yet.
    EXPECT_EQ(app.GetFileKind(), 0);
    EXPECT_FALSE(g_bParaAuthority2);
    EXPECT_EQ(app.GetNumOfServo(), 0);
    EXPECT_FALSE(app.IsTrialRunEnabled());
    EXPECT_EQ(g_nNewDocStation, -1);

    // A start with none of it configured keeps none of it either.
    TempProgramFolder folder(false);
    folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n");
    // Set after the exit this time, so it is InitInstance that must bring it back to 0.
    app.SetFileKind(1);
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.GetFileKind(), 0);
    EXPECT_FALSE(g_bParaAuthority2);
    // The green from the first run must be gone although this file has no CellColor section.
    EXPECT_EQ(g_clrCellColor, freshColours);
}

// A real box, shown and answered with the mouse: the splash closes itself
// while the box about the missing command-line file is still up, and the box
// stays until its button is pressed.
TEST(StartupMessageBoxTest, TheSplashClosingUnderARealBoxLeavesTheBoxUpUntilItIsAnswered) {
    TempProgramFolder folder(true);
    // An empty answerer lets the real box appear; the call returns the previous one, which is kept
    // for putting back.
    const platform::MessageBoxAnswerer testAnswerer = platform::setMessageBoxAnswerer({});
    // This test has no fixture, so the guard does the clean-up, on an early return too. Declared
    // after the folder, it runs before the folder is removed.
    const auto restore = qScopeGuard([&] {
        platform::setMessageBoxAnswerer(testAnswerer);
        theApp.ExitInstance();
    });
    const QString missing = QString::fromStdString(folder.FilePath("missing.FPD"));

    // Becomes null when the box is deleted, so it can be tested after InitInstance without
    // touching a dead object.
    QPointer<QMessageBox> seen;
    QString shownText;
    bool splashUpWhenShown = false;
    bool upAfterSplash = false;
    QTimer user;
    // InitInstance blocks in the box's own event loop, so a timer has to play the user. A tick
    // finds no box yet, notes a new one, waits for the splash to go or answers the box.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The splash may be up before the box; keep polling until then.
        if (!box || !box->isVisible())
            return;
        if (!seen) {
            seen = box;
            shownText = box->text();
            splashUpWhenShown = g_pSplashWnd && g_pSplashWnd->isVisible();
            return;
        }
        if (g_pSplashWnd)
            return; // the user reads until the splash has gone by itself
        // Stopped before the click, which lets InitInstance return. A timer still active at the
        // end therefore means that the box was not answered.
        user.stop();
        // The box on screen must be the one first seen, not a second one opened later.
        upAfterSplash = box == seen;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    user.start(20);

    EXPECT_FALSE(theApp.InitInstance({missing}));
    EXPECT_TRUE(splashUpWhenShown);
    EXPECT_TRUE(shownText.startsWith(platform::resString(14185u))) << shownText.toStdString();
    EXPECT_TRUE(shownText.contains(missing)) << shownText.toStdString();
    EXPECT_TRUE(upAfterSplash) << "the box went with the splash";
    EXPECT_FALSE(seen) << "the box is gone once answered";
    EXPECT_FALSE(user.isActive()) << "no box was shown";
}

TEST_F(StartupTest, ACopyOfTheProgramWithoutItsMainFileKeepsItsSettingsInTheUsersFolder) {
    // The program, its language pack and its libraries alone in a folder, as
    // a copied build: no main file beside the program.
    QTemporaryDir copy;
    QTemporaryDir home;
    ASSERT_TRUE(copy.isValid() && home.isValid());
    const QDir built(QStringLiteral(QUILLMARK_BIN_DIR));
    // The copy repeats the build's layout, with lib/quillmark beside bin, so that the program
    // finds its libraries from its new place.
    ASSERT_TRUE(QDir(copy.path()).mkpath(QStringLiteral("bin")) &&
                QDir(copy.path()).mkpath(QStringLiteral("lib/quillmark")));
    for (const char* name : {"quillmark", "resENG.qm"})
        ASSERT_TRUE(QFile::copy(built.filePath(name), copy.filePath(QStringLiteral("bin/") + name))) << name;
    const QDir libraries(built.filePath(QStringLiteral("../lib/quillmark")));
    for (const QString& name : libraries.entryList(QDir::Files))
        ASSERT_TRUE(
            QFile::copy(libraries.filePath(name), copy.filePath(QStringLiteral("lib/quillmark/") + name)))
            << name.toStdString();
    // The copy must be executable by its owner to be started.
    QFile(copy.filePath("bin/quillmark")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QString mainFile = home.filePath("config/quillmark/BrenloSRV.ini");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These apply to the child process alone. The fresh home holds no earlier settings, and the
    // offscreen platform needs no display.
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("HOME", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(copy.filePath("bin/quillmark"), {});
    ASSERT_TRUE(program.waitForStarted());
    // The result is kept instead of asserted here, so the program is killed and waited for even
    // when no file appears.
    const bool seeded = QTest::qWaitFor([&] { return QFile::exists(mainFile); }, testsupport::kHungTestMs);
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(seeded) << "no main file in the user's folder";
    // The new user's file must equal the one in the source tree.
    EXPECT_EQ(testsupport::ReadFile(mainFile.toStdString()),
              testsupport::ReadFile(QUILLMARK_SOURCE_DIR "/data/BrenloSRV.ini"));
}

TEST_F(StartupTest, SettingsThatCannotBeKeptAreReportedOnceAtStart) {
    TempProgramFolder folder(false);
    // A regular file stands where a folder would be needed, so plain/quillmark/ cannot be created
    // beneath it.
    folder.WriteFile("plain", "a file, not a folder");
    platform::setProgramFolder(folder.FilePath("plain/quillmark/"));
    MessageBoxRecorder boxes;
    // Having nowhere to keep settings must not prevent the start.
    ASSERT_TRUE(app.InitInstance({}));
    ProcessEvents();
    // A setting that cannot be stored.
    ASSERT_TRUE(testsupport::RunCommand(*app.GetMainWnd(), cmd::ConnectionCheck));
    // There were two occasions to complain, the start and the command that stores a setting, yet
    // only one box may appear.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10830u) + "\n\n(" +
                                         QString::fromStdString(folder.FilePath("plain/quillmark/")) + ")");
}
