// The parameter information window: its scroll range and the placements it
// takes back, as tables; and as a person meets it in the program: following
// the chart page's row by mouse and by keys, the frame's command with its
// check mark and enable rule, its placement across a restart, scrolling a
// long range text, and a closed document's set never painted.
#include "ConfigFiles.h"
#include "FlexGrid.h"
#include "LanguagePack.h"
#include "MessageBox.h"
#include "OnModal.h"
#include "ParamCodeText.h"
#include "PrmChartEditPage.h"
#include "PrmDocTemplate.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "PrmInfoDlg.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>

#include <cstring>

namespace {

using testsupport::RunCommand;

// Checks the information window at two levels. Two table tests feed plain numbers to the scroll
// range and placement functions, with no program running. The remaining tests start the real
// program through the InfoWindow fixture, open documents in it and drive its grid, buttons, keys
// and menu command, then read the result from the shared g_pPrmInfoDlg. That pointer is filled
// while the program starts, so Start has to succeed before a test touches it, and a Restart makes
// the tests read it anew.
constexpr int kInfoCommand = 18869;

// The expected values agree with two sums over a line height of 12 pixels. Page lines are rect /
// 12 + 1, so 96 gives 9 and 10 gives 1. The maximum is (drawn - rect) / 12 + 1, kept at 0 or
// above: 600 in 96 gives 504 / 12 + 1 = 43, and 107 gives 11 / 12 + 1 = 1. Division towards zero
// explains 90 in 96: -6 / 12 is 0, so one line of movement remains.
TEST(InfoScrollRangeTable, PageAndLastPositionFollowTheDrawnHeight) {
    const struct {
        int drawn, rect;
        int pageLines, maximum;
    } cases[] = {
        {0, 96, 9, 0},    // nothing drawn
        {40, 96, 9, 0},   // fits with lines to spare
        {90, 96, 9, 1},   // fits, yet within one line of the bottom: one line to move
        {96, 96, 9, 1},   // exactly the rectangle
        {107, 96, 9, 1},  // 11 pixels over
        {108, 96, 9, 2},  // one full line over
        {600, 96, 9, 43}, // a long range text
        {600, 10, 1, 50}, // a window lower than one line
        {600, 0, 1, 51},  // no room at all
    };
    for (const auto& c : cases) {
        const InfoScrollRange range = ComputeInfoScrollRange(c.drawn, c.rect);
        EXPECT_EQ(range.pageLines, c.pageLines) << c.drawn << " in " << c.rect;
        EXPECT_EQ(range.maximum, c.maximum) << c.drawn << " in " << c.rect;
    }
}

// The cases come in pairs on both sides of each limit. For a window 250 wide on a 1366 x 768
// screen, x = -240 leaves 10 pixels visible and passes, while -241 leaves 9 and fails. On the
// right the last usable x is 1366 - 10 = 1356, at the bottom the last usable y is 768 - 10 = 758.
// The top is stricter, at -2. Changing a limit means changing both rows of its pair.
TEST(InfoPlacementTable, AStoredPlacementIsUsedOnlyWhereTheWindowCanBeReached) {
    const QSize screen(1366, 768);
    const struct {
        QRect placement;
        bool usable;
        const char* why;
    } cases[] = {
        {QRect(-500, -500, 250, 100), false, "the defaults"},
        {QRect(300, 100, 250, 100), true, "on the screen"},
        {QRect(300, 100, 49, 100), false, "49 pixels wide"},
        {QRect(300, 100, 50, 20), true, "the smallest size"},
        {QRect(300, 100, 50, 19), false, "19 pixels high"},
        {QRect(-240, 100, 250, 100), true, "10 pixels left on the screen"},
        {QRect(-241, 100, 250, 100), false, "9 pixels left on the screen"},
        {QRect(1356, 100, 250, 100), true, "left edge 10 pixels before the right screen edge"},
        {QRect(1357, 100, 250, 100), false, "left edge further right"},
        {QRect(300, -2, 250, 100), true, "title 2 pixels above the top"},
        {QRect(300, -3, 250, 100), false, "title 3 pixels above the top"},
        {QRect(300, 758, 250, 100), true, "top 10 pixels above the bottom"},
        {QRect(300, 759, 250, 100), false, "top further down"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInfoPlacementUsable(c.placement, screen), c.usable) << c.why;
}

// The program as it starts: the parameter documents and the information
// window the editor hands the frame.
struct InfoWindow : ::testing::Test {
    // Declared first, so it exists before SetUp writes its settings and is destroyed after the
    // other members. One folder serves the whole test, which lets a stored placement survive a
    // Restart.
    testsupport::TempProgramFolder folder;
    platform::MessageBoxAnswerer previousAnswerer;
    // Texts of the message boxes raised during the test, in order. Tests compare the whole list,
    // so an unexpected extra box fails them too.
    QStringList messages;

    // The settings are written and the answerer is in place before Start, so a box raised during
    // startup is already recorded and answered instead of waiting for a person.
    void SetUp() override {
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "InitialDialog", 0));
        // A new set closes without asking.
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "NewFileNeedSave", 0));
        previousAnswerer =
            platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
                // Each request is answered with Ok at once; the text is kept for the test to
                // compare.
                messages << request.text;
                return QMessageBox::Ok;
            });
        ASSERT_NO_FATAL_FAILURE(Start(MakePrmInfoWindowKind()));
    }
    // The program ends while the recording answerer is still set, so a box raised on exit is
    // answered as well. The previous answerer must come back before the fixture dies, because the
    // lambda holds a pointer to it.
    void TearDown() override {
        theApp.ExitInstance();
        platform::setMessageBoxAnswerer(previousAnswerer);
    }
    // The template and the window kind are handed over before InitInstance, which is where the
    // frame and its information window come into being. An empty kind is allowed and gives a frame
    // without the window. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, since an ASSERT in a
    // helper leaves only the helper.
    void Start(CInfoWindowKind kind) {
        theApp.SetFileKind(0);
        theApp.AddDocTemplate(MakePrmDocTemplate());
        theApp.SetInfoWindowKind(std::move(kind));
        ASSERT_TRUE(theApp.InitInstance({}));
        Frame().show();
        QApplication::processEvents();
    }
    // Ends the program and starts it again in the same process and program folder, without
    // rewriting the settings. References to the frame, the window or a document taken before this
    // call must not be used after it.
    void Restart(CInfoWindowKind kind = MakePrmInfoWindowKind()) {
        theApp.ExitInstance();
        ASSERT_NO_FATAL_FAILURE(Start(std::move(kind)));
    }
    static CMainFrame& Frame() { return *theApp.GetMainWnd(); }
    static QAction& InfoAction() {
        QAction* action = testsupport::FindCommandAction(Frame(), kInfoCommand);
        EXPECT_NE(action, nullptr);
        return *action;
    }
    // The state a person sees when opening the View menu.
    static std::pair<bool, bool> EnabledAndChecked() {
        Frame().UpdateCommandStates();
        return {InfoAction().isEnabled(), InfoAction().isChecked()};
    }
    // A new parameter set from the first servo type, in its own window.
    static CPrmEditDoc* NewDocument() {
        CUieDocument* document = theApp.GetDocTemplates().front()->OpenDocumentFile(QString());
        QApplication::processEvents();
        return qobject_cast<CPrmEditDoc*>(document);
    }
    static CPrmChartEditPage* PageOf(CPrmEditDoc* document) {
        return static_cast<CPrmEditView*>(document->GetViews().front())->ChartPage();
    }
    static QMdiSubWindow* WindowOf(CPrmEditDoc* document) {
        return qobject_cast<QMdiSubWindow*>(document->GetViews().front()->Frame());
    }
    // A choice entry of the set whose range text is its own field, made long.
    static int LongRangeEntry(CPrmDataSet& set) {
        for (int i = 1; i <= set.GetEntryCount(); ++i) {
            SPrdPara_Entry& entry = *set.GetEntry(i);
            const QString field = QString::fromUtf8(entry.rangeText);
            if (field.isEmpty() || set.GetRangeText(i) != field)
                continue;
            std::string text;
            // Pieces are added until the text has at least 1500 characters. The first ten have 35
            // characters each and later ones 37, so it ends after choice 41 with 350 + 32 * 37 =
            // 1534. The snprintf below cuts it to the field's size and keeps the ending zero.
            for (int choice = 0; text.size() < 1500; ++choice)
                text += std::to_string(choice) + ": choice number " + std::to_string(choice) +
                        " of a long list, ";
            std::snprintf(entry.rangeText, sizeof entry.rangeText, "%s", text.c_str());
            return i;
        }
        return 0;
    }
    // True when the window's text area holds no pixel but white.
    static bool PaintsWhite(CPrmInfoDlg& window) {
        const QImage image = window.grab().toImage();
        const QRect area = window.TextRect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    }
    // Row 0 is left out, and a row hidden by the tree's current view has height 0. The remaining
    // row numbers double as entry indexes, which is why tests compare them directly with
    // GetEntryIndex(). The list is a snapshot: choosing another tree item makes it stale.
    static std::vector<int> ShownRows(CPrmChartEditPage& page) {
        std::vector<int> rows;
        for (int r = 1; r < page.Grid()->GetRows(); ++r)
            if (page.Grid()->GetRowHeight(r) > 0)
                rows.push_back(r);
        return rows;
    }
    // Closes the document's window as its close button does; the window
    // and its view go at once, as after the event loop has run.
    static void CloseWindow(CPrmEditDoc* document) {
        WindowOf(document)->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The grid is scrolled first so that the row is in view and its cell rectangle can be clicked.
    // Two rows of context stay above it where possible: row 7 puts row 5 on top, row 2 puts row 1
    // there.
    static void Click(CPrmChartEditPage& page, int row, int col) {
        CUieFlexGrid* grid = page.Grid();
        grid->SetTopRow(std::max(1, row - 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(row, col).center());
    }
};

// The steps cover the four combinations of document and visibility. The command is enabled when a
// parameter document is active or the window is visible, and checked exactly when the window is
// visible. With neither it is off, and with a visible window and no document it stays on, as
// otherwise the menu could not hide the window.
TEST_F(InfoWindow, ExistsFromTheStartHiddenAndItsCommandFollowsTheActiveDocument) {
    ASSERT_TRUE(g_pPrmInfoDlg);
    EXPECT_FALSE(g_pPrmInfoDlg->isVisible());
    EXPECT_EQ(g_pPrmInfoDlg->parentWidget(), &Frame());
    EXPECT_TRUE(g_pPrmInfoDlg->windowFlags() & Qt::Tool);
    EXPECT_EQ(EnabledAndChecked(), std::make_pair(false, false)) << "no parameter document";

    CPrmEditDoc* document = NewDocument();
    ASSERT_TRUE(document);
    EXPECT_EQ(EnabledAndChecked(), std::make_pair(true, false));
    ASSERT_TRUE(RunCommand(Frame(), kInfoCommand));
    EXPECT_TRUE(g_pPrmInfoDlg->isVisible());
    EXPECT_EQ(EnabledAndChecked(), std::make_pair(true, true));

    // A visible window can be hidden whatever is active.
    theApp.GetDocTemplates().front()->CloseAllDocuments();
    QApplication::processEvents();
    ASSERT_TRUE(g_pPrmInfoDlg);
    // Shown directly, because without a document the command could not bring up a hidden window.
    g_pPrmInfoDlg->show();
    EXPECT_EQ(EnabledAndChecked(), std::make_pair(true, true));
    ASSERT_TRUE(RunCommand(Frame(), kInfoCommand));
    EXPECT_FALSE(g_pPrmInfoDlg->isVisible());
    EXPECT_EQ(EnabledAndChecked(), std::make_pair(false, false));

    // Closed by its own close button, the window is unchecked again.
    NewDocument();
    ASSERT_TRUE(RunCommand(Frame(), kInfoCommand));
    g_pPrmInfoDlg->close();
    EXPECT_EQ(EnabledAndChecked(), std::make_pair(true, false));
}

// Walks one position through each way of moving: a click on rows[5], Down to rows[6], two Ups to
// rows[4], then a double click on rows[7]. Indexing the shown rows instead of counting grid rows
// matters, since a key press skips rows of height 0.
TEST_F(InfoWindow, FollowsTheChartPagesRowByMouseAndByKeys) {
    CPrmEditDoc* document = NewDocument();
    ASSERT_TRUE(document);
    CPrmChartEditPage* page = PageOf(document);
    ASSERT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2353")));
    ASSERT_TRUE(g_pPrmInfoDlg->isVisible());
    EXPECT_EQ(g_pPrmInfoDlg->GetDataSet(), document->GetDataSet());
    const std::vector<int> rows = ShownRows(*page);
    // The test reaches up to rows[7], so eight shown rows are the least it can work with.
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(g_pPrmInfoDlg->GetEntryIndex(), rows[0]) << "the first shown row";

    Click(*page, rows[5], 3);
    EXPECT_EQ(g_pPrmInfoDlg->GetEntryIndex(), rows[5]);
    page->Grid()->setFocus();
    QTest::keyClick(page->Grid(), Qt::Key_Down);
    EXPECT_EQ(g_pPrmInfoDlg->GetEntryIndex(), rows[6]);
    QTest::keyClick(page->Grid(), Qt::Key_Up);
    QTest::keyClick(page->Grid(), Qt::Key_Up);
    EXPECT_EQ(g_pPrmInfoDlg->GetEntryIndex(), rows[4]);
    Click(*page, rows[7], 2);
    QTest::mouseDClick(page->Grid()->viewport(), Qt::LeftButton, {},
                       page->Grid()->CellRect(rows[7], 2).center());
    EXPECT_EQ(g_pPrmInfoDlg->GetEntryIndex(), rows[7]);

    // Another view of the tree points it at its first shown row.
    page->OnTreeClick(page->TreeItem(3));
    // Proves that the tree click really moved the row; without it the next check could pass on an
    // unchanged position.
    EXPECT_NE(page->GetCurrentEntry(), rows[7]);
    EXPECT_EQ(g_pPrmInfoDlg->GetEntryIndex(), page->GetCurrentEntry());
    EXPECT_EQ(page->GetCurrentEntry(), ShownRows(*page).front());
}

// A double click in the third column shows the hidden window at the entry;
// in another column it only points the window.
TEST_F(InfoWindow, ADoubleClickInTheThirdColumnShowsTheWindow) {
    CPrmEditDoc* document = NewDocument();
    ASSERT_TRUE(document);
    CPrmChartEditPage* page = PageOf(document);
    const std::vector<int> rows = ShownRows(*page);
    ASSERT_GE(rows.size(), 3u);
    ASSERT_FALSE(g_pPrmInfoDlg->isVisible());
    Click(*page, rows[1], 2);
    QTest::mouseDClick(page->Grid()->viewport(), Qt::LeftButton, {},
                       page->Grid()->CellRect(rows[1], 2).center());
    EXPECT_FALSE(g_pPrmInfoDlg->isVisible());
    Click(*page, rows[2], 3);
    QTest::mouseDClick(page->Grid()->viewport(), Qt::LeftButton, {},
                       page->Grid()->CellRect(rows[2], 3).center());
    EXPECT_TRUE(g_pPrmInfoDlg->isVisible());
    EXPECT_EQ(g_pPrmInfoDlg->GetEntryIndex(), rows[2]);
}

TEST_F(InfoWindow, TheInformationButtonWithoutARowSaysSoAndTheClosedPageHidesTheWindow) {
    CPrmEditDoc* document = NewDocument();
    ASSERT_TRUE(document);
    CPrmChartEditPage* page = PageOf(document);
    // Row 0 stands for no current row, so the button has no entry to show and raises the box
    // instead.
    page->SetCurrentRow(0);
    ASSERT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2353")));
    EXPECT_EQ(messages, QStringList{platform::resString(14191u)});
    EXPECT_FALSE(g_pPrmInfoDlg->isVisible());

    page->SetCurrentRow(4);
    ASSERT_TRUE(testsupport::ClickButton(*page, QStringLiteral("c2353")));
    EXPECT_TRUE(g_pPrmInfoDlg->isVisible());
    EXPECT_EQ(g_pPrmInfoDlg->GetEntryIndex(), 4);
    CloseWindow(document);
    ASSERT_TRUE(g_pPrmInfoDlg);
    EXPECT_FALSE(g_pPrmInfoDlg->isVisible());
}

// The window holds a pointer to a set that belongs to the document, so the close has to make it
// drop both set and index. The second document keeps the command enabled afterwards, which allows
// the window to be shown again with nothing to paint.
TEST_F(InfoWindow, NeverPaintsTheSetOfAClosedDocument) {
    CPrmEditDoc* first = NewDocument();
    CPrmEditDoc* second = NewDocument();
    ASSERT_TRUE(first && second);
    // The second document was opened last and its window is the active one, so the first is
    // activated before its page is used.
    Frame().MdiArea()->setActiveSubWindow(WindowOf(first));
    ASSERT_TRUE(testsupport::ClickButton(*PageOf(first), QStringLiteral("c2353")));
    Click(*PageOf(first), ShownRows(*PageOf(first))[3], 3);
    ASSERT_EQ(g_pPrmInfoDlg->GetDataSet(), first->GetDataSet());
    // Guards the white check further down: if painting never left a mark, that check would pass
    // for the wrong reason.
    ASSERT_FALSE(PaintsWhite(*g_pPrmInfoDlg)) << "the entry is painted";

    CloseWindow(first);
    ASSERT_EQ(theApp.GetDocTemplates().front()->GetDocuments().size(), 1u);
    ASSERT_FALSE(g_pPrmInfoDlg->isVisible());
    ASSERT_TRUE(RunCommand(Frame(), kInfoCommand)) << "shown again in the other document";
    ASSERT_TRUE(g_pPrmInfoDlg->isVisible());
    EXPECT_EQ(g_pPrmInfoDlg->GetDataSet(), nullptr);
    EXPECT_EQ(g_pPrmInfoDlg->GetEntryIndex(), 0);
    EXPECT_TRUE(PaintsWhite(*g_pPrmInfoDlg));

    // Pointed again, it paints the other document's entry.
    Click(*PageOf(second), ShownRows(*PageOf(second))[2], 3);
    EXPECT_EQ(g_pPrmInfoDlg->GetDataSet(), second->GetDataSet());
    EXPECT_FALSE(PaintsWhite(*g_pPrmInfoDlg));
}

// Valid indexes run from 1 to the set's entry count. The cases sit on both ends of that range, 0
// and 1, count and count + 1, with two far larger indexes after them. A bad index has to leave the
// area white and must not read outside the entries.
TEST_F(InfoWindow, PaintsOnlyAnEntryTheHeldSetHas) {
    CPrmInfoDlg& window = *g_pPrmInfoDlg;
    window.show();
    window.Show(3, nullptr);
    EXPECT_TRUE(PaintsWhite(window)) << "an index before any set";
    EXPECT_EQ(window.GetDataSet(), nullptr);

    CPrmEditDoc* document = NewDocument();
    ASSERT_TRUE(document);
    const int count = document->GetDataSet()->GetEntryCount();
    const struct {
        int index;
        bool painted;
    } cases[] = {{0, false}, {1, true}, {count, true}, {count + 1, false}, {1500, false}, {1501, false}};
    for (const auto& c : cases) {
        window.Show(c.index, document->GetDataSet());
        EXPECT_EQ(!PaintsWhite(window), c.painted) << "entry " << c.index << " of " << count;
    }
    window.Show(2, document->GetDataSet());
    // The two arguments are independent, each with its own value for "leave as it is": -1 for the
    // index and null for the set.
    window.Show(-1, nullptr);
    EXPECT_EQ(window.GetEntryIndex(), 2) << "-1 keeps the entry, a null set the set";
    EXPECT_EQ(window.GetDataSet(), document->GetDataSet());
}

// The program's pack, but with a range line that holds conversions the
// window does not pass.
class PackWithHostileRangeLine : public QTranslator {
public:
    explicit PackWithHostileRangeLine(const QTranslator* base) : m_base(base) {}
    // Texts are looked up by their resource number written as a decimal string. Just the range
    // line is replaced; other lookups go on to the base pack, which therefore must not be null.
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(source, "14842") == 0)
            return QStringLiteral("%s %d%n %s");
        return m_base->translate(context, source, disambiguation, n);
    }
    // A QTranslator that has loaded no file reports itself as empty, so one that answers from code
    // has to say otherwise to count as filled.
    bool isEmpty() const override { return false; }

private:
    // Not owned; the program's pack must outlive this object.
    const QTranslator* m_base;
};

// Checks the normal lines first, then swaps in a pack whose range line has unexpected conversions.
// That text has to come out unchanged with the range appended, since passing it to a format
// function would read arguments nobody supplied.
TEST_F(InfoWindow, ShowsTheLabelNameAndRangeAndNeverTakesThePackTextAsAFormatBlindly) {
    CPrmEditDoc* document = NewDocument();
    ASSERT_TRUE(document);
    CPrmDataSet& set = *document->GetDataSet();
    CPrmInfoDlg& window = *g_pPrmInfoDlg;
    const int entry = 3;
    window.Show(entry, &set);
    const SPrdPara_Entry& e = *set.GetEntry(entry);
    const QString label = QString::fromStdString(MakeFunctionCodeName(e.code));
    ASSERT_EQ(window.EntryLines().size(), 2);
    EXPECT_EQ(window.EntryLines()[0], label + QStringLiteral(":\t") + QString::fromUtf8(e.name));
    EXPECT_EQ(window.EntryLines()[1], QStringLiteral("Range:\t") + set.GetRangeText(entry));

    QTranslator* programPack = platform::resourcePack();
    PackWithHostileRangeLine hostile(programPack);
    platform::setResourcePack(&hostile);
    const QStringList lines = window.EntryLines();
    window.show();
    const bool painted = !PaintsWhite(window);
    // The pack lives on this function's stack, so the program's own is put back before the first
    // check that could leave the test early. The results are collected in locals for the same
    // reason.
    platform::setResourcePack(programPack);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("%s %d%n %s") + set.GetRangeText(entry)) << "the range appended";
    EXPECT_TRUE(painted);
}

// The window is kept small and the text long, so there is room to scroll in both directions. Each
// way of moving is then tried in the middle and at the ends, where the position must stop at 0 or
// at the maximum.
TEST_F(InfoWindow, ScrollsALongRangeTextByKeysWheelAndBarAndStartsAnotherEntryAtTheTop) {
    CPrmEditDoc* document = NewDocument();
    ASSERT_TRUE(document);
    const int entry = LongRangeEntry(*document->GetDataSet());
    ASSERT_GT(entry, 0);
    CPrmInfoDlg& window = *g_pPrmInfoDlg;
    window.resize(250, 100);
    window.show();
    window.Show(entry, document->GetDataSet());
    window.grab(); // painted once: the range is set
    QScrollBar& bar = *window.ScrollBar();
    const int max = bar.maximum();
    // The later steps set positions such as 3 and 5 directly, and those must lie inside the range.
    ASSERT_GT(max, 10) << "a long text";
    EXPECT_EQ(window.GetPageLines(), window.TextRect().height() / 12 + 1);

    // Each row sets its own start, so the cases do not depend on each other. A page step is the
    // full page line count, cut at the ends: from max - 1 a Page Down moves one line, and from 1 a
    // Page Up goes to 0.
    const struct {
        Qt::Key key;
        int from, to;
    } keys[] = {
        {Qt::Key_Up, 0, 0},
        {Qt::Key_Down, 0, 1},
        {Qt::Key_Down, max, max},
        {Qt::Key_Up, max, max - 1},
        {Qt::Key_PageDown, 0, window.GetPageLines()},
        {Qt::Key_PageDown, max - 1, max},
        {Qt::Key_PageUp, 1, 0},
        {Qt::Key_PageUp, max, max - window.GetPageLines()},
        {Qt::Key_End, 3, max},
        {Qt::Key_Home, 3, 0},
    };
    for (const auto& k : keys) {
        bar.setValue(k.from);
        QTest::keyClick(&window, k.key);
        EXPECT_EQ(bar.value(), k.to) << "key " << k.key << " from " << k.from;
    }

    // Sends one wheel turn with an angle of 120, the usual size of one notch, and tells whether
    // the window took it. At an end the window must leave the event unaccepted, which is what the
    // false results below check.
    const auto wheel = [&window](int delta) {
        QWheelEvent event(QPointF(20, 20), window.mapToGlobal(QPointF(20, 20)), {}, QPoint(0, delta),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&window, &event);
        return event.isAccepted();
    };
    bar.setValue(0);
    EXPECT_TRUE(wheel(-120));
    EXPECT_EQ(bar.value(), 1) << "rolled towards the user: down one line";
    EXPECT_TRUE(wheel(120));
    EXPECT_EQ(bar.value(), 0);
    EXPECT_FALSE(wheel(120)) << "above the top: left to the default";
    EXPECT_EQ(bar.value(), 0);
    bar.setValue(max);
    EXPECT_FALSE(wheel(-120));
    EXPECT_EQ(bar.value(), max);

    // The bar's own arrow and its page area.
    bar.setValue(0);
    // Three pixels above the bottom edge lies the bar's down arrow. The next click, at three
    // quarters of the height, falls below the slider, which is still near the top at position 1.
    // Its step is checked only as a movement.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() / 2, bar.height() - 3));
    EXPECT_EQ(bar.value(), 1);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() / 2, bar.height() * 3 / 4));
    EXPECT_GT(bar.value(), 1);

    // The text moves with the position; another entry starts at the top.
    bar.setValue(5);
    const QImage scrolled = window.grab().toImage();
    bar.setValue(0);
    EXPECT_NE(window.grab().toImage(), scrolled);
    bar.setValue(5);
    // Picks an entry different from the long one whatever index that has; the null set keeps the
    // document's set.
    window.Show(entry == 1 ? 2 : 1, nullptr);
    window.grab();
    EXPECT_EQ(bar.value(), 0);
}

// Covers storing and reading back. The placement has to be written as soon as a close is
// attempted, before the question about the modified document can refuse it, and the next start
// must find the same rectangle.
TEST_F(InfoWindow, KeepsItsPlacementAcrossARestartAndAlsoWhenTheCloseIsRefused) {
    EXPECT_EQ(g_pPrmInfoDlg->pos(), CPrmInfoDlg::kFallbackPosition) << "no placement stored yet";
    EXPECT_EQ(g_pPrmInfoDlg->size(), QSize(250, 100));

    const QRect placed(420, 180, 310, 140);
    g_pPrmInfoDlg->move(placed.topLeft());
    g_pPrmInfoDlg->resize(placed.size());
    // A document whose close question is cancelled keeps the program open.
    CPrmEditDoc* document = NewDocument();
    ASSERT_TRUE(document);
    document->SetModifiedFlag(true);
    {
        // Armed before close(), which does not return until the modal question has been answered.
        testsupport::OnModal<QDialog> cancel([](QDialog& dialog) { dialog.reject(); });
        Frame().close();
    }
    ASSERT_TRUE(Frame().isVisible()) << "the close was refused";
    EXPECT_EQ(ReadMainIniInt("ParaInfoWnd", "WndX", 0), placed.x());
    EXPECT_EQ(ReadMainIniInt("ParaInfoWnd", "WndY", 0), placed.y());
    EXPECT_EQ(ReadMainIniInt("ParaInfoWnd", "WndW", 0), placed.width());
    EXPECT_EQ(ReadMainIniInt("ParaInfoWnd", "WndH", 0), placed.height());
    // Without this the second close would ask again and wait for an answer.
    document->SetModifiedFlag(false);
    // A connection check under way ends first; the window then closes itself.
    Frame().close();
    ASSERT_TRUE(QTest::qWaitFor([] { return !Frame().isVisible(); }, testsupport::kHungTestMs));

    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_TRUE(g_pPrmInfoDlg);
    EXPECT_EQ(QRect(g_pPrmInfoDlg->pos(), g_pPrmInfoDlg->size()), placed);

    // One that cannot be reached keeps the window's size at the fallback.
    ASSERT_TRUE(WriteMainIniInt("ParaInfoWnd", "WndW", 49));
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(g_pPrmInfoDlg->pos(), CPrmInfoDlg::kFallbackPosition);
    EXPECT_EQ(g_pPrmInfoDlg->size(), QSize(250, 100));
}

TEST_F(InfoWindow, WithoutAKindTheFrameHasNoWindowAndTheCommandStaysOff) {
    ASSERT_NO_FATAL_FAILURE(Restart(CInfoWindowKind{}));
    EXPECT_FALSE(g_pPrmInfoDlg);
    // An open document normally enables the command, so this shows that the missing window alone
    // keeps it off.
    ASSERT_TRUE(NewDocument());
    EXPECT_EQ(EnabledAndChecked(), std::make_pair(false, false));
    EXPECT_FALSE(RunCommand(Frame(), kInfoCommand));
}

// A failed creation must not be remembered as final. The first attempt, at startup, gives one
// message and no window; running the command tries again, and from then on the existing window is
// returned.
TEST_F(InfoWindow, AWindowThatCouldNotBeMadeIsTriedAgainOnTheNextCall) {
    int attempts = 0;
    CInfoWindowKind kind = MakePrmInfoWindowKind();
    // Copied out before kind.create is replaced; a wrapper that called kind.create itself would
    // end up calling itself.
    const auto make = kind.create;
    kind.create = [&attempts, make](QWidget* parent) { return ++attempts == 1 ? nullptr : make(parent); };
    ASSERT_NO_FATAL_FAILURE(Restart(kind));
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(messages, QStringList{platform::resString(14161u)});
    EXPECT_FALSE(g_pPrmInfoDlg);

    ASSERT_TRUE(NewDocument());
    ASSERT_TRUE(RunCommand(Frame(), kInfoCommand));
    EXPECT_EQ(attempts, 2);
    ASSERT_TRUE(g_pPrmInfoDlg);
    EXPECT_TRUE(g_pPrmInfoDlg->isVisible());
    EXPECT_EQ(Frame().GetInfoWindow(), g_pPrmInfoDlg.data());
    EXPECT_EQ(attempts, 2) << "made once";
}

} // namespace
