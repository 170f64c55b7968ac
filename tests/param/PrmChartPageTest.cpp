// The chart page on a small set made for it: which rows each node of the tree
// shows, with and without access levels; the row texts; restoring a default
// and keeping the user's list.
#include "EnglishPack.h"
#include "FlexGrid.h"
#include "LanguagePack.h"
#include "PrmChartEditPage.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <set>
#include <vector>

namespace {

// One made-up parameter with just the properties that decide which views show it. SetUp() turns
// each into a field of a real entry.
struct FixtureEntry {
    const char* code;
    int group, number;
    const char* name;
    // Becomes flags 3 when true and 2 when false. It is separate from the level: Theta needs no
    // level, yet it is not shown in the root view.
    bool shownWithoutLevel;
    int level;
    bool differsFromDefault;
    bool changed;
    bool marked;
};

// Codes: '1' P1.01..50, '2' P1.51..99, '3' P2.01..50.
const FixtureEntry kFixture[] = {
    {"101", 1, 1, "Alpha speed", true, 0, false, false, false},
    {"102", 1, 2, "Beta gain", true, 0, true, false, false},
    {"103", 1, 3, "Gamma speed", false, 1, false, false, false},
    {"251", 1, 51, "Delta", true, 0, false, true, true},
    {"252", 1, 52, "Epsilon speed", false, 2, false, false, false},
    {"301", 2, 1, "Zeta", true, 0, false, false, false},      // in the user's list
    {"302", 2, 2, "Eta speed", true, 0, false, false, false}, // differs in the last compare
    {"303", 2, 3, "Theta", false, 0, false, true, false},
};
// Entry numbers count from 1, so 6 is Zeta at kFixture[5], and 7 is Eta at kFixture[6]. Grid rows
// use the same numbers.
constexpr int kUserListEntry = 6;
constexpr int kCompareEntry = 7;

// Builds a document, its view and the chart page on eight known entries. The view is made from the
// document, so it must be destroyed first.
struct ChartPage : ::testing::Test {
    testsupport::TempProgramFolder folder;
    prmtest::EnglishPack pack;
    std::unique_ptr<CPrmEditDoc> doc;
    std::unique_ptr<CPrmEditView> view;
    // Borrowed from the view and valid only until the view is reset.
    CPrmChartEditPage* page = nullptr;

    void SetUp() override {
        g_bParaAuthority1 = false;
        g_bParaAuthority2 = false;
        doc = std::make_unique<CPrmEditDoc>();
        CPrmDataSet& set = *doc->GetDataSet();
        ASSERT_EQ(set.NewDefaultSet(0), 0);
        ASSERT_GE(set.GetEntryCount(), static_cast<int>(std::size(kFixture)));
        SPrdPara_Data& record = *set.Record();
        // The first eight entries of a default set are overwritten and the count is cut to match.
        // Their minimum, maximum and default value stay those of the default set.
        record.entriesInUse = static_cast<int>(std::size(kFixture));
        for (int i = 0; i < record.entriesInUse; ++i) {
            const FixtureEntry& f = kFixture[i];
            SPrdPara_Entry& e = record.entries[i];
            std::snprintf(e.code, sizeof e.code, "%s", f.code);
            std::snprintf(e.name, sizeof e.name, "%s", f.name);
            e.group = f.group;
            e.number = f.number;
            // Indexes run through the groups in steps of 99: P1.51 gets 51, P2.01 gets 99 + 1 =
            // 100 and P2.03 gets 102.
            e.index = 99 * (f.group - 1) + f.number;
            e.flags = static_cast<std::uint8_t>(f.shownWithoutLevel ? 3 : 2);
            e.accessLevel = static_cast<std::int16_t>(f.level);
            // The maximum serves as a value that is in range but not the default.
            e.value = f.differsFromDefault ? e.maximum : e.defaultValue;
            e.changed = f.changed ? 1 : 0;
            e.marked = f.marked ? 1 : 0;
            e.writeStatus = 0;
        }
        SPrdOptionRecord* list = set.GetOptionList();
        ASSERT_NE(list, nullptr);
        list[0] = SPrdOptionRecord{};
        // The list refers to an entry by its index, not by its number: for entry 6 this stores
        // 100.
        list[0].entry = record.entries[kUserListEntry - 1].index;
        std::snprintf(list[0].text, sizeof list[0].text, "%s",
                      platform::resString(28043u).toUtf8().constData());
        // An id of -1 ends the list, so it starts with one entry.
        list[1].id = -1;

        view = std::make_unique<CPrmEditView>(*doc);
        // The row table counts from 0, so entry 7 is at position 6.
        view->GetRowTable()[kCompareEntry - 1].result = CPrmEditView::kCompareDifferent;
        // The tab-separated fields end with the other side's value and trailing blanks; the
        // compare view must show it as "0x1F" without them.
        view->GetRowTable()[kCompareEntry - 1].line2 = QStringLiteral("302\t5\t0x1F  ");
        page = view->ChartPage();
        // Refreshed once the compare result is in the row table, which was filled only after the
        // view had been built.
        page->OnPageRefresh();
    }
    void TearDown() override {
        view.reset();
        doc.reset();
        g_bParaAuthority1 = false;
        g_bParaAuthority2 = false;
    }

    // Hidden rows stay in the grid with height 0, so a row number remains the entry number in
    // every view. Row 0 is the heading and is skipped.
    std::set<int> ShownRows() const {
        std::set<int> rows;
        for (int r = 1; r < page->Grid()->GetRows(); ++r)
            if (page->Grid()->GetRowHeight(r) > 0)
                rows.insert(r);
        return rows;
    }
    QTreeWidgetItem* Node(const QString& text) const {
        for (int i = 0; i < CPrmChartEditPage::kTreeItems; ++i)
            if (page->TreeItem(i) && page->TreeItem(i)->text(0) == text)
                return page->TreeItem(i);
        return nullptr;
    }
    QTreeWidgetItem* Node(unsigned id) const { return Node(platform::resString(id)); }
    // Calls the page's click handler directly; no mouse event is sent.
    std::set<int> Click(QTreeWidgetItem* item) {
        EXPECT_NE(item, nullptr);
        page->OnTreeClick(item);
        return ShownRows();
    }
};

} // namespace

TEST_F(ChartPage, EveryTreeNodeShowsItsRows) {
    // Four names contain "speed", in entries 1, 3, 5 and 7. Entries 3 and 5 need a level that is
    // not granted, so only 1 and 7 are found.
    page->StartSearch(QStringLiteral("speed"));
    EXPECT_EQ(ShownRows(), (std::set<int>{1, 7})) << "hidden levels are not found";

    // The root leaves out 3, 5 and 8, none of which is shown without a level. The modified view
    // does list 8, because it goes by the changed state. The node for all groups shows no rows of
    // its own.
    const struct {
        const char* node;
        QString text;
        std::set<int> rows;
    } cases[] = {
        {"root", platform::resString(28000u), {1, 2, 4, 6, 7}},
        {"all groups", platform::resString(28001u), {}},
        {"group 1", QStringLiteral("P1 -- Basic Setting"), {1, 2}},
        {"group 2", QStringLiteral("P1 -- Gain Filter Setting"), {4}},
        {"group 3", QStringLiteral("P2 -- Auto Run"), {6, 7}},
        {"changed from default", platform::resString(28046u), {2}},
        {"modified", platform::resString(28073u), {4, 8}},
        {"user list", platform::resString(28070u), {kUserListEntry}},
        {"compare", platform::resString(28064u), {kCompareEntry}},
        {"marked", platform::resString(28077u), {4}},
        {"search", platform::resString(28065u), {1, 7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Click(Node(c.text)), c.rows) << c.node;
    EXPECT_EQ(Node(28053u), nullptr) << "no level nodes without a level";
}

TEST_F(ChartPage, TheTreeChoosesViewsFromTheKeyboardAsAClickDoes) {
    page->StartSearch(QStringLiteral("speed"));
    QTreeWidget* tree = page->Tree();
    // What a click shows, node by node from the top of the tree down.
    std::vector<std::pair<QTreeWidgetItem*, std::set<int>>> clicked;
    // itemBelow() follows the order on screen, the same order in which the Down key moves. The
    // nodes are kept as pointers and compared later, so they must stay the same objects while the
    // views change.
    for (QTreeWidgetItem* item = tree->topLevelItem(0); item; item = tree->itemBelow(item))
        clicked.emplace_back(item, Click(item));
    // Keeps the walk below from passing on a nearly empty tree.
    ASSERT_GE(clicked.size(), 10u);

    // The walk above ended on the last node; the keys must start from the root, whose rows are at
    // clicked[0].
    Click(tree->topLevelItem(0));
    for (std::size_t i = 1; i < clicked.size(); ++i) {
        QTest::keyClick(tree, Qt::Key_Down);
        ASSERT_EQ(tree->currentItem(), clicked[i].first);
        EXPECT_EQ(ShownRows(), clicked[i].second) << clicked[i].first->text(0).toStdString();
    }
    // Up again, and Home back to the root: every node reached shows its rows.
    QTest::keyClick(tree, Qt::Key_Up);
    // The Down keys ended on the last node, so one step up reaches the one before it, at size() -
    // 2.
    EXPECT_EQ(ShownRows(), clicked[clicked.size() - 2].second);
    QTest::keyClick(tree, Qt::Key_Home);
    EXPECT_EQ(ShownRows(), clicked[0].second);

    // Enter on a node the table does not show yet chooses it; keys that do
    // not move in the tree leave the view alone.
    page->StartSearch(QStringLiteral("speed"));
    // This moves only the current item. The table still shows the search until Enter is pressed.
    tree->setCurrentItem(Node(28046u));
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(page->GetViewMode(), CPrmChartEditPage::kChangedFromDefault);
    QTest::keyClick(tree, Qt::Key_Tab);
    EXPECT_EQ(page->GetViewMode(), CPrmChartEditPage::kChangedFromDefault);
}

TEST_F(ChartPage, EscapeClosesTheEditorWindowFromTheTreeAndTheTable) {
    for (QWidget* control : {static_cast<QWidget*>(page->Tree()), static_cast<QWidget*>(page->Grid())}) {
        QMdiArea area;
        QMdiSubWindow* window = area.addSubWindow(view.get());
        // By keeping the window alive after it closes, its visibility can still be asked for and
        // the view inside it is not deleted.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        area.show();
        ASSERT_TRUE(window->isVisible());
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << control->objectName().toStdString();
        // The view belongs to the fixture's unique_ptr. Still parented when the area is destroyed,
        // it would be deleted there and then again in TearDown().
        view->setParent(nullptr);
    }
}

TEST_F(ChartPage, AccessLevelsAddTheirNodesAndRows) {
    // Only the level 2 flag is set, and the level 1 node and its row must come with it.
    g_bParaAuthority2 = true;
    page->RefreshValues();
    ASSERT_NE(Node(28053u), nullptr);
    ASSERT_NE(Node(28054u), nullptr);
    // Entry 8 stays out even at level 2, since its flags and not its level keep it from the root
    // view.
    EXPECT_EQ(Click(Node(28000u)), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Click(Node(28053u)), (std::set<int>{3}));
    EXPECT_EQ(Click(Node(28054u)), (std::set<int>{5}));
    EXPECT_EQ(page->TreeItem(2 + 4), Node(28053u)) << "the level nodes follow the groups";
}

TEST_F(ChartPage, TheCompareViewShowsTheOtherValueOnlyWhileItIsChosen) {
    CUieFlexGrid* grid = page->Grid();
    Click(Node(28064u));
    // Grid widths pass through whole pixels. At 96 dpi one pixel is 1440 / 96 = 15 twips, hence
    // the tolerance.
    EXPECT_NEAR(grid->GetColWidth(5), CPrmChartEditPage::kCompareColWidth, 15) << "twips, through pixels";
    EXPECT_EQ(grid->GetTextMatrix(kCompareEntry, 5), QStringLiteral("0x1F"));
    // 0x1F is 31. The unary plus hands the macro a copy of the value instead of a reference into
    // the record.
    EXPECT_EQ(+doc->GetEntry(kCompareEntry)->compareValue, 31.0);
    EXPECT_EQ(grid->GetTextMatrix(0, 4), platform::resString(14845u));
    Click(Node(28000u));
    // Width 0 hides the column, and the heading of column 4 returns to its usual text as well.
    EXPECT_EQ(grid->GetColWidth(5), 0);
    EXPECT_EQ(grid->GetTextMatrix(0, 4), platform::resString(14820u));
}

TEST_F(ChartPage, RowsShowLabelMarkAndDriveAddress) {
    CUieFlexGrid* grid = page->Grid();
    EXPECT_EQ(grid->GetTextMatrix(1, 2), QStringLiteral("P1.01"));
    EXPECT_EQ(grid->GetTextMatrix(4, 2), QStringLiteral("P1.51"));
    // Column 1 carries the mark: blank for an entry at its default, the triangle for entry 2 at
    // its maximum, and the exclamation mark for entry 4, which is both changed and marked.
    EXPECT_EQ(grid->GetTextMatrix(1, 1), QStringLiteral(" "));
    EXPECT_EQ(grid->GetTextMatrix(2, 1), QStringLiteral("△"));
    EXPECT_EQ(grid->GetTextMatrix(4, 1), QStringLiteral("！"));
    // The expected addresses equal 0x4000 + 0x100 * (index / 99) + 2 * (index % 99). Index 1 gives
    // 0x4002, and entry 6 with index 100 gives 0x4102.
    EXPECT_EQ(grid->GetTextMatrix(1, 11), QStringLiteral("0x4002"));
    EXPECT_EQ(grid->GetTextMatrix(6, 11), QStringLiteral("0x4102"));
    const struct {
        int index;
        const char* address;
    } addresses[] = {{1, "0x4002"}, {98, "0x40C4"}, {99, "0x4100"}};
    // Steps over the edge of a block: 98 gives 0x4000 + 196 = 0x40C4, while 99 starts the next
    // block at 0x4100.
    for (const auto& a : addresses) {
        doc->GetEntry(1)->index = a.index;
        page->RefreshPage();
        EXPECT_EQ(grid->GetTextMatrix(1, 11), QString::fromLatin1(a.address)) << a.index;
    }
}

TEST_F(ChartPage, RestoringADefaultStoresItAndClearsTheMark) {
    // Entry 2 is the one that SetUp() put at its maximum, so restoring it has something to change.
    page->SetCurrentRow(2);
    page->OnRestoreDefault();
    const SPrdPara_Entry& entry = *doc->GetEntry(2);
    EXPECT_EQ(+entry.value, +entry.defaultValue);
    EXPECT_EQ(page->Grid()->GetTextMatrix(2, 1), QStringLiteral(" "));
    EXPECT_EQ(page->Grid()->GetTextMatrix(2, 4),
              CPrmDataSet::FormatEntryField(entry, CPrmDataSet::kValueField));
    EXPECT_TRUE(doc->IsModified());

    testsupport::MessageBoxRecorder boxes;
    // Row 0 is the heading and stands for no entry, so the command answers with a warning.
    page->SetCurrentRow(0);
    page->OnRestoreDefault();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(15489u));
    EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Warning) << "as the box of the information command";
}

TEST_F(ChartPage, TheUserListTakesAnEntryOnceAndGivesItBack) {
    SPrdOptionRecord* list = doc->GetDataSet()->GetOptionList();
    page->SetCurrentRow(1);
    page->AddToList(0);
    EXPECT_EQ(page->GetListKind(doc->GetEntry(1)->index), 0);
    // The list held index 100 and the end record. With index 1 added, the end moves from position
    // 1 to position 2.
    EXPECT_EQ(list[2].id, -1) << "the end record moved one further";
    EXPECT_TRUE(doc->IsModified());

    // Cleared so that the next check sees only what the second call does.
    doc->SetModifiedFlag(false);
    page->AddToList(0);
    EXPECT_EQ(list[2].id, -1) << "an entry is listed once";
    EXPECT_TRUE(doc->IsModified()) << "adding always marks the document";

    doc->SetModifiedFlag(false);
    page->OnRemoveFromList();
    EXPECT_EQ(page->GetListKind(doc->GetEntry(1)->index), -1);
    EXPECT_EQ(list[1].id, -1);
    // Taking an entry out leaves the document unmarked, unlike adding one.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Click(Node(28070u)), (std::set<int>{kUserListEntry}));
}

TEST_F(ChartPage, AFullListRefusesAnotherEntry) {
    SPrdOptionRecord* list = doc->GetDataSet()->GetOptionList();
    for (int r = 1; r < cindral::kOptionRecords - 1; ++r) {
        list[r] = SPrdOptionRecord{};
        // Indexes above 1000 match no entry of the fixture, whose indexes end at 102, so entry 1
        // is not taken for one already listed.
        list[r].entry = 1000 + r;
    }
    // With record 0 from SetUp() and the loop above, every record but the last is taken, and the
    // last holds the end mark. One more entry would have to overwrite it.
    list[cindral::kOptionRecords - 1].id = -1;
    page->SetCurrentRow(1);
    page->AddToList(0);
    EXPECT_EQ(page->GetListKind(doc->GetEntry(1)->index), -1);
    EXPECT_EQ(list[cindral::kOptionRecords - 1].id, -1) << "the end record stays in the list";
}

TEST_F(ChartPage, AValueAnotherParameterRestrictsIsRefusedButACorrectionIsTaken) {
    // Rows 1 and 2 stand for the electronic gear numerator and denominator,
    // whose ratio the set keeps within bounds.
    SPrdPara_Entry& numerator = *doc->GetEntry(1);
    SPrdPara_Entry& denominator = *doc->GetEntry(2);
    numerator.number = 30;
    denominator.number = 31;
    for (SPrdPara_Entry* e : {&numerator, &denominator}) {
        // The range is wide enough for 5000, so only the ratio between the two entries can be the
        // reason for a refusal.
        e->minimum = 1;
        e->maximum = 1000000;
        e->defaultValue = 1;
        e->value = 1;
    }
    page->RefreshPage();
    CUieFlexGrid* grid = page->Grid();

    {
        // The block ends this recorder before the one for the second half is made.
        testsupport::MessageBoxRecorder boxes;
        page->SetCurrentRow(2);
        page->UpdateLinkedParameters(5000);
        EXPECT_EQ(+denominator.value, 1.0) << "a ratio of 1/5000 is refused";
        EXPECT_EQ(grid->GetTextMatrix(2, 4),
                  CPrmDataSet::FormatEntryField(denominator, CPrmDataSet::kValueField))
            << "the cell shows what the set holds";
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(23042u));
    }

    // A set that arrived with the ratio out of bounds takes its correction.
    denominator.value = 5000;
    page->RefreshPage();
    page->SetCurrentRow(2);
    testsupport::MessageBoxRecorder boxes;
    // The default is 1, so the ratio goes from 1/5000 to 1/1. It must be accepted without a box
    // although the set was out of bounds before.
    page->OnRestoreDefault();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(+denominator.value, 1.0);
    EXPECT_EQ(grid->GetTextMatrix(2, 1), QStringLiteral(" "));
}

TEST_F(ChartPage, ASetWithMoreGroupsThanTheTreeHoldsKeepsItsViewNodes) {
    // A file from elsewhere may hold entries of many distinct code characters.
    SPrdPara_Data& record = *doc->GetDataSet()->Record();
    const int count = 70;
    for (int i = 0; i < count; ++i) {
        // Every entry is a copy of the first one, unmarked and with no level, so only the code
        // characters tell them apart.
        record.entries[i] = record.entries[0];
        record.entries[i].code[0] = static_cast<char>('0' + i); // '0'..'u'
        record.entries[i].flags = 3;
    }
    record.entriesInUse = count;
    g_bParaAuthority2 = true; // every view node
    page->OnPageRefresh();

    // The 2 stands for the root and the node of all groups, the 8 for the view nodes listed below.
    // The groups have to give way so that the sum fits the tree.
    EXPECT_LE(2 + static_cast<int>(page->Groups().size()) + 8, CPrmChartEditPage::kTreeItems);
    for (unsigned id : {28053u, 28054u, 28046u, 28073u, 28070u, 28064u, 28065u, 28077u})
        EXPECT_NE(Node(id), nullptr) << id;
    // Groups left out of the tree do not cost rows: the root still shows all 70.
    EXPECT_EQ(Click(Node(28000u)).size(), static_cast<std::size_t>(count));
    EXPECT_EQ(Click(Node(28077u)), (std::set<int>{})) << "view nodes still choose their view";
}
