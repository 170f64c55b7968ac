// The tabbed sheet view: pages, the drive selector and the close button.
#include "SheetView.h"
#include "ComboBoxChoice.h"
#include "CommandIds.h"
#include "CommandTarget.h"
#include "ConnectedSetData.h"
#include "DocTemplate.h"
#include "FileDialog.h"
#include "FileSizeLimit.h"
#include "LanguagePack.h"
#include "Link.h"
#include "MainFrame.h"
#include "TestDocument.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <vector>

using testsupport::Hand;
using testsupport::MessageBoxRecorder;
using testsupport::TempProgramFolder;

namespace {

// A page with one field that counts its refreshes.
class CountingPage : public QWidget, public CUieCmdTarget {
public:
    // The window title becomes the caption of the page's tab. The field is a child of the page,
    // which deletes it.
    explicit CountingPage(const QString& title) : field(new QLineEdit(this)) { setWindowTitle(title); }
    bool OnCmdMsg(int id) override {
        // Other commands are reported as not handled and leave the count alone.
        if (id != CUieSheetView::kPageRefresh)
            return false;
        ++refreshes;
        return true;
    }
    QLineEdit* field;
    int refreshes = 0;
};

constexpr QSize kChartPageSize(520, 300);

class TwoPageView : public CUieSheetView {
public:
    // The pages go into slots 0 and 4, yet the tabs get the indexes 0 and 1: the gap between slots
    // does not show in the tab row.
    explicit TwoPageView(CUieDocument& document) : CUieSheetView(document) {
        first = new CountingPage("Chart");
        first->resize(kChartPageSize); // as its template lays it out
        second = new CountingPage("Properties");
        SetPage(0, first);
        SetPage(4, second);
    }
    CountingPage* first;
    CountingPage* second;
};

// Starts the whole program on a temporary folder with a connection list of three drives and one
// open document. The tests work on that document's view through the real main window.
struct SheetViewTest : ::testing::Test {
    // The order matters: the settings and the connection list are on disk before the program
    // starts and the view reads them, and the template is registered before InitInstance, which
    // may already open a file. ASSERT_NO_FATAL_FAILURE is needed around Put because a failed
    // ASSERT there leaves just Put, not SetUp.
    void SetUp() override {
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n");
        CConnectedSetData list;
        ASSERT_EQ(list.readData(), 0);
        ASSERT_NO_FATAL_FAILURE(Put(list, 1, 1, "Axis X"));
        ASSERT_NO_FATAL_FAILURE(Put(list, 2, 256, "All drives"));
        ASSERT_NO_FATAL_FAILURE(Put(list, 5, 12, "Spindle"));
        // The entries 1, 2 and 5 leave a gap, so the entry number and the index in the drive box
        // differ: entry 5 is item 2. Tests that mixed up the two would fail.
        list.setConnectionNo(5);
        ASSERT_EQ(list.writeData(), 0);
        AddSheetTemplate();
        ASSERT_TRUE(theApp.InitInstance({}));
        document = theApp.GetDocTemplates().front()->OpenDocumentFile(QString());
        ASSERT_TRUE(document);
        // The cast holds because the template registered above creates no other kind of view.
        view = static_cast<TwoPageView*>(document->GetViews().front());
        QApplication::processEvents();
    }
    // theApp is shared by all tests of the program, so it is shut down after each test, before the
    // members, the temporary folder among them, are destroyed.
    void TearDown() override { theApp.ExitInstance(); }
    // Parameter files open as a text document in a two-page sheet view.
    static void AddSheetTemplate() {
        theApp.AddDocTemplate(std::make_unique<CUieDocTemplate>(
            10130, [](const OpenRequest&) { return std::make_unique<TestDocument>(); },
            [](CUieDocument& document) -> CUieView* { return new TwoPageView(document); },
            TestKind(doc::ParamSet)));
    }
    // A new file of the kind, opened with File Open; its window.
    QMdiSubWindow* OpenWithFileOpen(const std::string& name) {
        folder.WriteFile(name, name);
        const QString path = QString::fromStdString(folder.FilePath(name));
        // The answerer takes the place of the file dialog and returns the path at once. The one
        // set before is put back after the command, so later dialogs are not answered with this
        // file.
        const auto previous =
            platform::setFileDialogAnswerer([path](const platform::FileDialogRequest&) { return path; });
        // EXPECT, not ASSERT, because ASSERT needs a function that returns void. A caller has to
        // check the returned window for null.
        EXPECT_TRUE(testsupport::RunCommand(*theApp.GetMainWnd(), cmd::FileOpen));
        platform::setFileDialogAnswerer(previous);
        QApplication::processEvents();
        return theApp.GetMainWnd()->MdiArea()->activeSubWindow();
    }
    // The record starts zeroed, so fields not set here are 0, and snprintf cuts a name that is too
    // long and still ends it with a null.
    static void Put(CConnectedSetData& list, int entry, int station, const char* name) {
        stConnectedSet record{};
        record.inUse = 1;
        record.station = station;
        std::snprintf(record.name, sizeof record.name, "%s", name);
        ASSERT_EQ(list.setConntectionInf(entry, &record, 0), 0);
    }
    QComboBox* Drives() const { return view->Sheet()->DriveCombo(); }
    static QTabBar* TabRow(const TwoPageView* sheetView) { return sheetView->Sheet()->Tabs()->tabBar(); }
    // The program's window active, as a user at the keyboard has it.
    static void ActivateMainWindow() {
        // QApplication has a focus widget just while one of its windows is active, so tests that
        // look at Focus() call this first.
        CMainFrame* frame = theApp.GetMainWnd();
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame, testsupport::kHungTestMs));
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    // Chooses the drive box's item `text` by mouse, or by keyboard after
    // Tab from the page's field into the box.
    void Choose(const QString& text, Hand hand) {
        // If the box already has the focus, the keyboard starts from there, as a user choosing
        // twice in a row would. Otherwise the single Tab relies on the box being the next stop
        // after the page's field.
        if (hand == Hand::Keyboard && Focus() != Drives()) {
            view->first->field->setFocus();
            QTest::keyClick(Focus(), Qt::Key_Tab);
        }
        testsupport::ChooseInComboBox(Drives(), text, hand);
    }

    TempProgramFolder folder{false};
    // Both pointers are borrowed from the program. They dangle once the document is closed or the
    // program is ended, so a test that does either must not use them afterwards.
    CUieDocument* document = nullptr;
    TwoPageView* view = nullptr;
};

} // namespace

// The station is padded to three places, and station 256 is shown as BRD instead of a number.
TEST_F(SheetViewTest, ListsTheDrivesAndTakesTheCurrentEntry) {
    ASSERT_EQ(Drives()->count(), 3);
    EXPECT_EQ(Drives()->itemText(0), "No. 1[  1] Axis X");
    EXPECT_EQ(Drives()->itemText(1), "No. 2[BRD] All drives");
    EXPECT_EQ(Drives()->itemText(2), "No. 5[ 12] Spindle");
    EXPECT_EQ(Drives()->currentIndex(), 2);
    EXPECT_EQ(view->GetConnectionEntry(), 5);
    EXPECT_EQ(view->GetConnectionKNo(), 12);
}

TEST_F(SheetViewTest, ChoosingADriveMakesItTheCurrentConnectionForEveryWindow) {
    QTest::keyClick(Drives(), Qt::Key_Up); // from No.5 to No.2
    EXPECT_EQ(view->GetConnectionEntry(), 2);
    EXPECT_EQ(view->GetConnectionKNo(), 256);
    // A second list object reads the file anew, so this checks what was stored and not the copy
    // the view holds.
    CConnectedSetData other;
    ASSERT_EQ(other.readData(), 0);
    EXPECT_EQ(other.getConnectionNo(), 2);
}

TEST_F(SheetViewTest, EveryChoiceInTheOpenedListTakesEffect) {
    ActivateMainWindow();
    // Starting from No. 5, each row names another entry than the one before it, so a choice
    // without effect cannot pass unnoticed. Every entry is chosen once by mouse and once by
    // keyboard, and the hands follow each other in all four orders.
    const struct {
        const char* item;
        Hand hand;
        int entry;
        int station;
    } choices[] = {
        {"No. 1[  1] Axis X", Hand::Mouse, 1, 1},      {"No. 2[BRD] All drives", Hand::Mouse, 2, 256},
        {"No. 5[ 12] Spindle", Hand::Keyboard, 5, 12}, {"No. 1[  1] Axis X", Hand::Keyboard, 1, 1},
        {"No. 5[ 12] Spindle", Hand::Mouse, 5, 12},    {"No. 2[BRD] All drives", Hand::Keyboard, 2, 256},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.item);
        Choose(QString::fromLatin1(c.item), c.hand);
        EXPECT_EQ(Drives()->currentText(), c.item) << "the box shows the entry in effect";
        EXPECT_EQ(view->GetConnectionEntry(), c.entry);
        EXPECT_EQ(view->GetConnectionKNo(), c.station);
        CConnectedSetData other;
        ASSERT_EQ(other.readData(), 0);
        EXPECT_EQ(other.getConnectionNo(), c.entry) << "the connection list holds the choice";
    }
}

// Station 12 belongs to entry 5, the current one, so it is leaving a drive at work that is
// refused, not choosing a busy one. The second round needs the first to have put everything back,
// as it expects the same result.
TEST_F(SheetViewTest, AChoiceInTheListAwayFromABusyDriveIsRefused) {
    ActivateMainWindow();
    for (const Hand hand : {Hand::Mouse, Hand::Keyboard}) {
        drivecall::BeginStationWork(12);
        {
            MessageBoxRecorder boxes;
            Choose(QStringLiteral("No. 1[  1] Axis X"), hand);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10807u));
        }
        drivecall::EndStationWork(12);
        // The list had already been closed on No. 1, so the box must be set back to the entry
        // still in effect.
        EXPECT_EQ(Drives()->currentText(), "No. 5[ 12] Spindle");
        EXPECT_EQ(view->GetConnectionEntry(), 5);
        CConnectedSetData other;
        ASSERT_EQ(other.readData(), 0);
        EXPECT_EQ(other.getConnectionNo(), 5);
    }
}

// The same refusal for an arrow key in the closed box, which changes the item without opening the
// list.
TEST_F(SheetViewTest, ABusyDriveCannotBeLeft) {
    drivecall::BeginStationWork(12);
    {
        MessageBoxRecorder boxes;
        QTest::keyClick(Drives(), Qt::Key_Up);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10807u));
    }
    drivecall::EndStationWork(12);
    EXPECT_EQ(Drives()->currentIndex(), 2);
    EXPECT_EQ(view->GetConnectionEntry(), 5);
}

TEST_F(SheetViewTest, ASwitchThatCannotBeStoredIsReportedAndUndone) {
    {
        // While the limit is in force the list file cannot be stored in full. It ends with this
        // block, so that the choice at the end of the test can be stored again.
        testsupport::FileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.Active());
        MessageBoxRecorder boxes;
        QTest::keyClick(Drives(), Qt::Key_Up);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10804u));
    }
    // Index, entry and station have to go back together; otherwise the box would name one drive
    // while the view talks to another.
    EXPECT_EQ(Drives()->currentIndex(), 2);
    EXPECT_EQ(view->GetConnectionEntry(), 5);
    EXPECT_EQ(view->GetConnectionKNo(), 12);
    CConnectedSetData other;
    ASSERT_EQ(other.readData(), 0);
    EXPECT_EQ(other.getConnectionNo(), 5) << "the list file keeps the entry in effect";

    // The next choice that can be stored goes through.
    QTest::keyClick(Drives(), Qt::Key_Up);
    // Up leads to No. 2 from No. 5 alone, so this also shows that the undone switch left the box
    // on No. 5.
    EXPECT_EQ(view->GetConnectionEntry(), 2);
}

// A visit to the box reads the list and stores the entry it names; a list
// that cannot be read is never written over with the window's old copy, so
// the file stays as it is for the user to mend.
TEST_F(SheetViewTest, AVisitToTheBoxNeverWritesOverAListItCouldNotRead) {
    ASSERT_NO_FATAL_FAILURE(ActivateMainWindow());
    const std::string path = view->Sheet()->Connections().getPath() + "Tandel.CST";
    const std::string damaged = "[Connection]\nnot a list this program wrote\n";
    {
        // The inner block closes the stream, so the damaged text is on disk before the box gets
        // the focus.
        std::ofstream file(path, std::ios::trunc);
        file << damaged;
    }
    // The focus is first put elsewhere so that the box really receives it; setting the focus on a
    // widget that already has it brings no focus event.
    view->Sheet()->CloseButton()->setFocus(Qt::TabFocusReason);
    Drives()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(Focus(), Drives());
    EXPECT_EQ(testsupport::ReadFile(path), damaged);
    EXPECT_EQ(Drives()->count(), 3) << "the box offers the entries last read";
    EXPECT_EQ(view->GetConnectionEntry(), 5);
}

TEST_F(SheetViewTest, TheFirstPageRefreshesWhenShownAndWhenChosenAgain) {
    // The one refresh comes from opening the document in SetUp, when the first page was shown.
    EXPECT_EQ(view->first->refreshes, 1);
    QTabWidget* tabs = view->Sheet()->Tabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "Properties");
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(view->first->refreshes, 2);
    // The second page was shown in between and still got no refresh: showing a page does not by
    // itself send the command to it.
    EXPECT_EQ(view->second->refreshes, 0);
}

TEST_F(SheetViewTest, TheCloseButtonClosesTheDocument) {
    QTest::mouseClick(view->Sheet()->CloseButton(), Qt::LeftButton);
    // Lets a close that is carried out through the event loop finish. From here on document and
    // view must not be used.
    QApplication::processEvents();
    EXPECT_FALSE(theApp.GetDocTemplates().front()->HasDocument());
}

TEST_F(SheetViewTest, TheKeyboardGoesFromTheTabsThroughThePageToTheBar) {
    ASSERT_NO_FATAL_FAILURE(ActivateMainWindow());
    ASSERT_EQ(Focus(), TabRow(view)) << "the active window's tab row has the focus";

    // Tab follows the layout: the tabs, the page below them, then the bar.
    const std::vector<QWidget*> order = {view->first->field, Drives(), view->Sheet()->CloseButton(),
                                         TabRow(view)};
    // The focus starts on the tab row, which is also the last in the list, so four Tabs go once
    // round and prove that the circle closes.
    for (QWidget* expected : order) {
        QTest::keyClick(Focus(), Qt::Key_Tab);
        EXPECT_EQ(Focus(), expected);
    }

    // Space on the tab row enters the page that is shown.
    const struct {
        int tab;
        CountingPage* page;
    } cases[] = {{0, view->first}, {1, view->second}};
    for (const auto& c : cases) {
        // Space has to reach the tab row, but the round before left the focus in a page's field,
        // where it would be typed as text.
        TabRow(view)->setFocus();
        TabRow(view)->setCurrentIndex(c.tab);
        QTest::keyClick(Focus(), Qt::Key_Space);
        EXPECT_EQ(Focus(), c.page->field) << "tab " << c.tab;
    }
    // Focus given to the view itself goes to the tab row.
    view->setFocus();
    EXPECT_EQ(Focus(), TabRow(view));
}

TEST_F(SheetViewTest, ActivatingADocumentWindowPutsTheFocusOnItsTabs) {
    ASSERT_NO_FATAL_FAILURE(ActivateMainWindow());
    // An empty name makes a new document, so the same template now has two windows and the new one
    // is active.
    CUieDocument* otherDocument = theApp.GetDocTemplates().front()->OpenDocumentFile(QString());
    ASSERT_TRUE(otherDocument);
    auto* other = static_cast<TwoPageView*>(otherDocument->GetViews().front());
    QApplication::processEvents();
    QMdiArea* area = theApp.GetMainWnd()->MdiArea();
    ASSERT_EQ(area->activeSubWindow(), other->Frame());
    EXPECT_EQ(Focus(), TabRow(other));

    // Back to the first window, whose page had the focus when it was left.
    QTest::keyClick(Focus(), Qt::Key_Space);
    area->setActiveSubWindow(static_cast<QMdiSubWindow*>(view->Frame()));
    view->first->field->setFocus();
    area->setActiveSubWindow(static_cast<QMdiSubWindow*>(other->Frame()));
    EXPECT_EQ(Focus(), TabRow(other));
    area->setActiveSubWindow(static_cast<QMdiSubWindow*>(view->Frame()));
    // The page's field had the focus when this window was left, so the tab row here shows that
    // activation does not bring back the last focus.
    EXPECT_EQ(Focus(), TabRow(view));

    // A click into a control of the inactive window leaves the focus there.
    QTest::mouseClick(other->first->field, Qt::LeftButton);
    EXPECT_EQ(area->activeSubWindow(), other->Frame());
    // The click activates the window too, but the rule that sends the focus to the tabs must not
    // take it from the control that was clicked.
    EXPECT_EQ(Focus(), other->first->field);
}

TEST_F(SheetViewTest, ASmallWindowScrollsOverASheetOfAtLeast300By150) {
    // The frame's border counts in these 250 x 100, so the view inside is smaller still and well
    // below the sheet's minimum.
    view->Frame()->resize(250, 100);
    QApplication::processEvents();
    EXPECT_GE(view->Sheet()->width(), 300);
    EXPECT_GE(view->Sheet()->height(), 150);
}

// In each direction the sheet is as large as the largest of three: the view, the minimum set here
// and the fixed floor of 300 x 150. A minimum set later has to reach a sheet that already exists.
TEST_F(SheetViewTest, AViewsOwnMinimumKeepsTheSheetAtLeastThatLargeAfterItWasBuilt) {
    view->SetMinimumLayoutSize(QSize(640, 480));
    view->resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(view->Sheet()->size(), QSize(640, 480));
    // Below the base's own floor it keeps the floor.
    view->SetMinimumLayoutSize(QSize(100, 50));
    QApplication::processEvents();
    // With the minimum at 100 x 50 the view's own 400 x 300 decides; in the 200 x 100 view below
    // it is the floor.
    EXPECT_EQ(view->Sheet()->size(), QSize(400, 300));
    view->resize(200, 100);
    QApplication::processEvents();
    EXPECT_EQ(view->Sheet()->size(), QSize(300, 150));
}

TEST_F(SheetViewTest, TheTabsFillTheSheetAboveTheBarAtAnySize) {
    // The view's size, and the sheet it shows: the smallest sheet is 300 x 150.
    const struct {
        QSize view;
        QSize sheet;
    } cases[] = {{{250, 100}, {300, 150}}, {{900, 640}, {900, 640}}};
    for (const auto& c : cases) {
        view->resize(c.view);
        QApplication::processEvents();
        CUieSheet* sheet = view->Sheet();
        ASSERT_EQ(sheet->size(), c.sheet) << "view " << c.view.width() << " x " << c.view.height();
        const int w = c.sheet.width();
        const int h = c.sheet.height();
        // The tabs keep 8 pixels to the left, the top and the right, and 36 at the bottom: 8 of
        // gap, 20 of bar and 8 of margin. For a sheet of 300 x 150 they are 284 x 106 and end at
        // 114, and the bar runs from 122 to 142.
        EXPECT_EQ(sheet->Tabs()->geometry(), QRect(8, 8, w - 16, h - 44)) << "sheet " << w << " x " << h;
        const QRect close = sheet->CloseButton()->geometry();
        EXPECT_EQ(close.y(), h - 28);
        EXPECT_EQ(close.height(), 20);
        // QRect::right() is x + width - 1, the last column inside, so 8 free pixels mean w - 9.
        EXPECT_EQ(close.right(), w - 9) << "8 pixels from the right edge";
        const QRect drives = sheet->DriveCombo()->geometry();
        EXPECT_EQ(drives.y(), h - 28);
        EXPECT_LT(drives.right(), close.left()) << "the drive list sits left of the close button";
    }
}

TEST_F(SheetViewTest, AFileNamedOnTheCommandLineOpensAtTheSizeFileOpenGives) {
    // Ends the program SetUp started, so that it can start again with a file name. The fixture's
    // document and view are gone with it, and the template is registered anew before InitInstance
    // opens the file.
    theApp.ExitInstance();
    folder.WriteFile("start.FPD", "x");
    AddSheetTemplate();
    ASSERT_TRUE(theApp.InitInstance({QString::fromStdString(folder.FilePath("start.FPD"))}));
    QApplication::processEvents();
    QMdiArea* area = theApp.GetMainWnd()->MdiArea();
    ASSERT_EQ(area->subWindowList().size(), 1);
    const QRect fromCommandLine = area->subWindowList().front()->geometry();
    // The second window must open into an empty area like the first, as the comparison covers the
    // position and not just the size.
    theApp.GetDocTemplates().front()->CloseAllDocuments();
    QApplication::processEvents();
    ASSERT_TRUE(area->subWindowList().isEmpty());

    QMdiSubWindow* opened = OpenWithFileOpen("later.FPD");
    ASSERT_TRUE(opened);
    EXPECT_EQ(fromCommandLine, opened->geometry());
    EXPECT_TRUE(QRect(QPoint(0, 0), area->viewport()->size()).contains(fromCommandLine));
    // The product is taken before the division, since 3 / 4 alone would be 0 in integers. An area
    // of 1000 x 800 and a hint of 900 x 400 give 900 x 600: the hint's width, three quarters of
    // the height.
    EXPECT_EQ(
        fromCommandLine.size(),
        opened->sizeHint().expandedTo(area->viewport()->size() * 3 / 4).boundedTo(area->viewport()->size()))
        << "three quarters of the area, or the sheet's size where that is more, within the area";
}

TEST_F(SheetViewTest, AWindowOpenedMaximisedIsRestoredALittleInFromTheCornerAtItsSheetsSize) {
    QMdiArea* area = theApp.GetMainWnd()->MdiArea();
    // None of the windows is closed, so an offset that grew with every new window would run out of
    // the range from 15 to 39 checked below.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // A new window takes over the state of the active one, so that one is maximised first.
        area->activeSubWindow()->showMaximized();
        QMdiSubWindow* opened = OpenWithFileOpen("set" + std::to_string(i) + ".FPD");
        ASSERT_TRUE(opened);
        EXPECT_TRUE(opened->isMaximized()) << "it opens as the window before it";
        opened->showNormal();
        QApplication::processEvents();
        const QRect normal = opened->geometry();
        EXPECT_GE(normal.x(), 15);
        EXPECT_LE(normal.x(), 39);
        EXPECT_GE(normal.y(), 15);
        EXPECT_LE(normal.y(), 39);
        // Bounded by the area without the scroll bars a window reaching past
        // it brings.
        EXPECT_EQ(normal.size(), opened->sizeHint().boundedTo(area->contentsRect().size()));
        // The whole page shows, as it does in a window opened at its size.
        const auto* view = static_cast<TwoPageView*>(opened->widget());
        // The pages were laid out at this size before they went into the sheet, so a narrower or
        // lower page would cut off part of its template.
        EXPECT_GE(view->first->width(), kChartPageSize.width());
        EXPECT_GE(view->first->height(), kChartPageSize.height());
    }
}

TEST(SheetPrinting, PageCountFromThePrintersHeight) {
    EXPECT_EQ(CUieSheetView::PrintLinesPerPage(287), 54);
    // The 7 is added to the lines before dividing: 107 lines at 54 a page need 2 pages, and 47 + 7
    // = 54 below fill exactly one.
    EXPECT_EQ(CUieSheetView::PrintPageCount(287, 100, 7), 2);
    EXPECT_EQ(CUieSheetView::PrintPageCount(287, 47, 7), 1);
    // A printer that tells a tiny or no height: at least one line a page, or no count.
    EXPECT_EQ(CUieSheetView::PrintLinesPerPage(30), 1);
    // At one line a page, 3 lines take 3 pages. With height 0 the count is 0, so there is no
    // division by a page of no lines.
    EXPECT_EQ(CUieSheetView::PrintPageCount(30, 3, 0), 3);
    EXPECT_EQ(CUieSheetView::PrintPageCount(0, 100, 7), 0);
}

TEST_F(SheetViewTest, ThePrintersPrintableHeightGivesTheLastPage) {
    // A4 (297 mm) less 5 mm at top and bottom: 287 mm, 54 lines a page.
    QPrinter printer(QPrinter::HighResolution);
    // Output to a PDF needs no installed printer, and the page count comes from the layout without
    // anything being painted.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.FilePath("page.pdf")));
    ASSERT_TRUE(printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                  QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter)));
    // The base view adds 8 lines: 46 + 8 fill one page, 47 + 8 need two.
    EXPECT_EQ(view->PrintPageCount(printer, 46), 1);
    EXPECT_EQ(view->PrintPageCount(printer, 47), 2);
}
