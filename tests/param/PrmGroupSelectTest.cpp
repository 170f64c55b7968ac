// The group selection dialog: which groups it lists and with which line
// texts, and what a person's choice does to the document's and the set's
// option flags, down to the entries the library then enables.
#include "EnglishPack.h"
#include "OnModal.h"
#include "ParaAuthority.h"
#include "ParaSet.h"
#include "PrmChartEditPage.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "PrmMaruMSelectFuncDlg.h"
#include "TestEnvironment.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Dlg = CPrmMaruMSelectFuncDlg;
using testsupport::ClickButton;
using testsupport::ClickCheckItem;
using testsupport::OnModal;

struct Entry {
    std::string code;
    int flags;
    int level;
};

void LoadEntries(SPrdPara_Data& set, const std::vector<Entry>& entries, int headerBlock = 0,
                 int headerEnd = 0) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SPrdPara_Entry& e = set.entries[i];
        std::snprintf(e.code, sizeof e.code, "%s", entries[i].code.c_str());
        e.flags = static_cast<std::uint8_t>(entries[i].flags);
        e.accessLevel = static_cast<std::int16_t>(entries[i].level);
    }
    set.entriesInUse = static_cast<std::int32_t>(entries.size());
    set.headerBlock = headerBlock;
    set.headerBlockEnd = headerEnd;
}

// `groups` groups of two entries each, code characters from this list; every
// group's second entry is shown without an access level.
const char kCodeChars[] = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
std::vector<Entry> ShownGroups(int groups) {
    std::vector<Entry> entries;
    for (int g = 0; g < groups; ++g) {
        const std::string code = std::string(1, kCodeChars[g]) + "01";
        entries.push_back({code, 0, 0});
        entries.push_back({code, 3, 0});
    }
    return entries;
}

// One group per rule of the list: '1' shown by an entry after its first,
// '2' flagged only in its first entry, '3' level 1, '4' level 2, '5' level 2
// with a level-1 entry, '6' nothing flagged.
const std::vector<Entry> kRuleGroups = {
    {"101", 0, 0}, {"102", 3, 0}, {"201", 3, 0}, {"202", 0, 0}, {"301", 0, 1}, {"302", 3, 1},
    {"401", 0, 2}, {"402", 0, 2}, {"501", 0, 2}, {"502", 0, 1}, {"601", 0, 0}, {"602", 0, 0},
};

struct FillCase {
    const char* name;
    std::vector<Entry> entries;
    int headerBlock, headerEnd;
    Dlg::Variant variant;
    bool level1, level2;
    std::vector<int> optionFlags; // the set's, for the set variant
    int count;
    std::string shown;   // one digit per record in use
    std::string levels;  // the groups' access levels, '-' for none
    std::string checked; // one digit per record in use
    std::string codes;   // the groups' code characters, '-' for none
};

TEST(GroupFill, ListsTheGroupsTheRulesShowUnderTheOptionFlagsIndex) {
    std::vector<Entry> headerAndTwo = {{"001", 3, 0}, {"002", 3, 0}, {"101", 0, 0},
                                       {"102", 3, 0}, {"201", 0, 0}, {"202", 3, 0}};
    // 31 groups of level 2 followed by one whose second entry is level 1: the
    // 31st group is not recorded, so nothing it holds reaches record 29.
    std::vector<Entry> beyond30;
    for (int g = 0; g < 31; ++g) {
        const std::string code = std::string(1, kCodeChars[g]) + "01";
        beyond30.push_back({code, 0, 2});
        beyond30.push_back({code, 0, g == 30 ? 1 : 2});
    }
    const std::vector<int> flags = {1, 0, 1, 0, 1, 1};
    const std::vector<FillCase> cases = {
        {"no level granted",
         kRuleGroups,
         0,
         0,
         Dlg::Variant::Document,
         false,
         false,
         {},
         6,
         "100000",
         "001210",
         "000000",
         "123456"},
        {"level 1",
         kRuleGroups,
         0,
         0,
         Dlg::Variant::Document,
         true,
         false,
         {},
         6,
         "101010",
         "001210",
         "000000",
         "123456"},
        {"level 2",
         kRuleGroups,
         0,
         0,
         Dlg::Variant::Document,
         false,
         true,
         {},
         6,
         "111111",
         "001210",
         "000000",
         "123456"},
        {"set, no level", kRuleGroups, 0, 0, Dlg::Variant::Set, false, false, flags, 6, "010000", "001210",
         "101011", "123456"},
        {"set, level 1", kRuleGroups, 0, 0, Dlg::Variant::Set, true, false, flags, 6, "011010", "001210",
         "101011", "123456"},
        {"header block",
         headerAndTwo,
         1,
         2,
         Dlg::Variant::Document,
         false,
         false,
         {},
         3,
         "011",
         "-00",
         "000",
         "-12"},
        {"header block, set",
         headerAndTwo,
         1,
         2,
         Dlg::Variant::Set,
         false,
         false,
         {1, 0, 1},
         3,
         "000",
         "-00",
         "001",
         "-12"},
        {"header block ending at 0",
         headerAndTwo,
         1,
         0,
         Dlg::Variant::Document,
         false,
         false,
         {},
         4,
         "0111",
         "-000",
         "0000",
         "-012"},
        {"ten groups",
         ShownGroups(10),
         0,
         0,
         Dlg::Variant::Document,
         false,
         false,
         {},
         10,
         "1111111111",
         "0000000000",
         "0000000000",
         "123456789A"},
        {"more than 30 groups",
         beyond30,
         0,
         0,
         Dlg::Variant::Document,
         true,
         false,
         {},
         30,
         std::string(30, '0'),
         std::string(30, '2'),
         std::string(30, '0'),
         std::string(kCodeChars, kCodeChars + 30)},
    };
    auto set = std::make_unique<SPrdPara_Data>();
    for (const FillCase& c : cases) {
        *set = SPrdPara_Data{};
        LoadEntries(*set, c.entries, c.headerBlock, c.headerEnd);
        for (std::size_t g = 0; g < c.optionFlags.size(); ++g)
            set->optionFlags[g] = c.optionFlags[g];
        Dlg::GroupRecords records{};
        const int count = Dlg::FillGroups(*set, c.variant, records, c.level1, c.level2);
        ASSERT_EQ(count, c.count) << c.name;
        std::string shown, levels, checked, codes;
        for (int i = 0; i < count; ++i) {
            const Dlg::GroupRecord& r = records[static_cast<std::size_t>(i)];
            shown += static_cast<char>('0' + r.shown);
            levels += r.groupCode ? static_cast<char>('0' + r.accessLevel) : '-';
            checked += static_cast<char>('0' + r.checked);
            codes += r.groupCode ? r.groupCode : '-';
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(levels, c.levels) << c.name;
        EXPECT_EQ(checked, c.checked) << c.name;
        EXPECT_EQ(codes, c.codes) << c.name;
        for (int i = count; i < Dlg::kMaxGroups; ++i)
            EXPECT_EQ(records[static_cast<std::size_t>(i)].groupCode, 0) << c.name << " record " << i;
    }
}

TEST(GroupFill, TakesTheGroupNumberFromTheFirstEntrysCode) {
    auto set = std::make_unique<SPrdPara_Data>();
    LoadEntries(*set, {{"151", 0, 0}, {"152", 3, 0}, {"299", 0, 0}, {"201", 3, 0}});
    Dlg::GroupRecords records{};
    ASSERT_EQ(Dlg::FillGroups(*set, Dlg::Variant::Document, records, false, false), 2);
    EXPECT_EQ(+records[0].groupNumber, 1);
    EXPECT_EQ(+records[1].groupNumber, 2);
}

// A program folder, the granted levels cleared, and the pack of the language
// chosen.
struct GroupDialogBase : ::testing::Test {
    testsupport::TempProgramFolder folder;
    void SetUp() override {
        g_bParaAuthority1 = false;
        g_bParaAuthority2 = false;
    }
    void TearDown() override {
        g_bParaAuthority1 = false;
        g_bParaAuthority2 = false;
    }
    static QStringList Lines(const QListWidget& list) {
        QStringList lines;
        for (int row = 0; row < list.count(); ++row)
            lines << list.item(row)->text();
        return lines;
    }
    static std::vector<int> CheckMarks(const QListWidget& list) {
        std::vector<int> marks;
        for (int row = 0; row < list.count(); ++row)
            marks.push_back(list.item(row)->checkState() == Qt::Checked ? 1 : 0);
        return marks;
    }
    static QListWidget& List(QDialog& dialog) {
        return *dialog.findChild<QListWidget*>(QStringLiteral("c2374"));
    }
    static QCheckBox& AllGroupsBox(QDialog& dialog) {
        return *dialog.findChild<QCheckBox*>(QStringLiteral("c2557"));
    }
};

// The chart page of a document with three groups of two entries ('1', '2',
// '3'), or with a header block in front of them.
struct GroupDialogFromPage : GroupDialogBase {
    prmtest::EnglishPack pack;
    std::unique_ptr<CPrmEditDoc> doc;
    std::unique_ptr<CPrmEditView> view;

    void Open(const std::vector<Entry>& entries, int headerBlock, int headerEnd,
              const std::vector<int>& markers) {
        doc = std::make_unique<CPrmEditDoc>();
        CPrmDataSet& set = *doc->GetDataSet();
        ASSERT_EQ(set.NewDefaultSet(0), 0);
        LoadEntries(*set.Record(), entries, headerBlock, headerEnd);
        // The option markers as a file would bring them; the document takes
        // its groups from them as after opening.
        for (std::size_t i = 0; i < entries.size(); ++i)
            set.Record()->entries[i].optionMarker = static_cast<std::uint8_t>(markers[i]);
        doc->DeriveOptionGroups();
        view = std::make_unique<CPrmEditView>(*doc);
        view->resize(1000, 700);
        view->show();
        view->ChartPage()->OnPageRefresh();
    }
    void TearDown() override {
        view.reset();
        doc.reset();
        GroupDialogBase::TearDown();
    }
    // Clicks Select Groups and lets `person` work the dialog.
    void SelectGroups(std::function<void(Dlg&)> person) {
        OnModal<Dlg> work(std::move(person));
        ASSERT_TRUE(ClickButton(*view->ChartPage(), QStringLiteral("c2605")));
        ASSERT_TRUE(work.Done());
    }
    std::vector<int> DocFlags(int n) const {
        const auto& flags = doc->GetOptionFlags();
        return {flags.begin(), flags.begin() + n};
    }
    std::vector<int> SetFlags(int n) const {
        const SPrdPara_Data& record = *doc->GetDataSet()->Record();
        return {record.optionFlags, record.optionFlags + n};
    }
    // The library's marks: which entries the enabled groups hold.
    std::string Enabled() const {
        const SPrdPara_Data& record = *doc->GetDataSet()->Record();
        std::string marks;
        for (int i = 0; i < record.entriesInUse; ++i)
            marks += record.entries[i].optionMarker ? '1' : '0';
        return marks;
    }
};

const std::vector<Entry> kThreeGroups = {{"101", 3, 0}, {"102", 3, 0}, {"201", 3, 0},
                                         {"202", 3, 0}, {"301", 3, 0}, {"302", 3, 0}};

// Line 2 of the list is the second group of the set: its entries, and only
// they, are what the library enables after OK. The chart page's own group
// table would call this group 2 (its record 0 is empty); the option flags
// call it 1.
TEST_F(GroupDialogFromPage, TheGroupTickedIsTheGroupTheLibraryEnables) {
    ASSERT_NO_FATAL_FAILURE(Open(kThreeGroups, 0, 0, {0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(doc->GetGroupCount(), 3);
    SelectGroups([](Dlg& dialog) {
        EXPECT_EQ(Lines(List(dialog)),
                  (QStringList{QStringLiteral("P1 Basic Setting"), QStringLiteral("P1 Gain、Filter Setting"),
                               QStringLiteral("P2 Auto Run")}));
        EXPECT_EQ(CheckMarks(List(dialog)), (std::vector<int>{0, 0, 0}));
        EXPECT_TRUE(ClickCheckItem(List(dialog), 1));
        EXPECT_EQ(CheckMarks(List(dialog)), (std::vector<int>{0, 1, 0}));
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    });
    EXPECT_EQ(DocFlags(3), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(SetFlags(3), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(doc->GetGroupCount(), 3);
    EXPECT_FALSE(doc->IsAllGroups());
    EXPECT_EQ(Enabled(), "001100");
}

// With a header block the list starts at the first group after it, which is
// option flag 1: the header block's own flag stays as it was.
TEST_F(GroupDialogFromPage, AfterAHeaderBlockTheListStartsAtFlagOne) {
    const std::vector<Entry> entries = {{"001", 3, 0}, {"002", 3, 0}, {"101", 3, 0},
                                        {"102", 3, 0}, {"201", 3, 0}, {"202", 3, 0}};
    ASSERT_NO_FATAL_FAILURE(Open(entries, 1, 2, {1, 1, 1, 1, 0, 0}));
    ASSERT_EQ(DocFlags(3), (std::vector<int>{1, 1, 0}));
    SelectGroups([](Dlg& dialog) {
        EXPECT_EQ(Lines(List(dialog)),
                  (QStringList{QStringLiteral("P1 Gain、Filter Setting"), QStringLiteral("P2 Auto Run")}));
        EXPECT_EQ(CheckMarks(List(dialog)), (std::vector<int>{1, 0})) << "the document's flags 1 and 2";
        EXPECT_TRUE(ClickCheckItem(List(dialog), 0));
        EXPECT_TRUE(ClickCheckItem(List(dialog), 1));
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    });
    EXPECT_EQ(DocFlags(3), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(SetFlags(3), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(Enabled(), "110011");
}

TEST_F(GroupDialogFromPage, AllGroupsUnticksAndLocksTheListAndEnablesEveryGroup) {
    ASSERT_NO_FATAL_FAILURE(Open(kThreeGroups, 0, 0, {0, 0, 1, 1, 0, 0}));
    ASSERT_FALSE(doc->IsAllGroups());
    SelectGroups([](Dlg& dialog) {
        EXPECT_EQ(CheckMarks(List(dialog)), (std::vector<int>{0, 1, 0}));
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2557")));
        EXPECT_TRUE(AllGroupsBox(dialog).isChecked());
        EXPECT_EQ(CheckMarks(List(dialog)), (std::vector<int>{0, 0, 0}));
        EXPECT_FALSE(List(dialog).isEnabled());
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    });
    EXPECT_TRUE(doc->IsAllGroups());
    EXPECT_EQ(DocFlags(3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Enabled(), "111111");

    // Opened again, the box is ticked and the list locked; clearing the box
    // frees the list, and the lines ticked then are the choice.
    SelectGroups([](Dlg& dialog) {
        EXPECT_TRUE(AllGroupsBox(dialog).isChecked());
        EXPECT_FALSE(List(dialog).isEnabled());
        EXPECT_EQ(CheckMarks(List(dialog)), (std::vector<int>{0, 0, 0}));
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2557")));
        EXPECT_TRUE(List(dialog).isEnabled());
        EXPECT_TRUE(ClickCheckItem(List(dialog), 2));
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    });
    EXPECT_FALSE(doc->IsAllGroups());
    EXPECT_EQ(DocFlags(3), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Enabled(), "000011");
}

TEST_F(GroupDialogFromPage, CancelChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Open(kThreeGroups, 0, 0, {1, 1, 0, 0, 0, 0}));
    SelectGroups([](Dlg& dialog) {
        EXPECT_TRUE(ClickCheckItem(List(dialog), 0));
        EXPECT_TRUE(ClickCheckItem(List(dialog), 2));
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Cancel));
    });
    EXPECT_EQ(DocFlags(3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(SetFlags(3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Enabled(), "110000");
}

// A group the access level hides is not listed; OK keeps its flag, and the
// lines map onto the shown groups only.
TEST_F(GroupDialogFromPage, AHiddenGroupKeepsItsFlagAndTheLinesSkipIt) {
    const std::vector<Entry> entries = {{"101", 3, 0}, {"102", 3, 0}, {"201", 0, 2},
                                        {"202", 0, 2}, {"301", 3, 0}, {"302", 3, 0}};
    ASSERT_NO_FATAL_FAILURE(Open(entries, 0, 0, {0, 0, 1, 1, 0, 0}));
    SelectGroups([](Dlg& dialog) {
        EXPECT_EQ(Lines(List(dialog)),
                  (QStringList{QStringLiteral("P1 Basic Setting"), QStringLiteral("P2 Auto Run")}));
        EXPECT_TRUE(ClickCheckItem(List(dialog), 1));
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Ok));
    });
    EXPECT_EQ(DocFlags(3), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Enabled(), "001111");

    g_bParaAuthority2 = true;
    SelectGroups([](Dlg& dialog) {
        EXPECT_EQ(Lines(List(dialog)).size(), 3) << "level 2 lists the level-2 group";
        EXPECT_TRUE(ClickButton(dialog, QDialogButtonBox::Cancel));
    });
}

// The set variant, as the new-set dialog runs it: the ticks come from the
// set's option flags, and OK gives the ticked lines back by record.
struct GroupDialogOnSet : GroupDialogBase {
    prmtest::EnglishPack pack;
};

TEST_F(GroupDialogOnSet, TicksComeFromTheSetsFlagsAndGoBackByRecord) {
    auto set = std::make_unique<SPrdPara_Data>();
    // '1' and '3' flagged in their first entries; '2' is not listed.
    LoadEntries(*set,
                {{"101", 3, 0}, {"102", 0, 0}, {"201", 0, 0}, {"202", 3, 0}, {"301", 1, 0}, {"302", 0, 0}});
    set->optionFlags[0] = 0;
    set->optionFlags[1] = 1;
    set->optionFlags[2] = 1;
    Dlg dialog(nullptr, set.get());
    OnModal<Dlg> work([](Dlg& d) {
        EXPECT_EQ(Lines(List(d)),
                  (QStringList{QStringLiteral("P1 Basic Setting"), QStringLiteral("P2 Auto Run")}));
        EXPECT_EQ(CheckMarks(List(d)), (std::vector<int>{0, 1}));
        EXPECT_TRUE(ClickCheckItem(List(d), 0));
        EXPECT_TRUE(ClickCheckItem(List(d), 1));
        EXPECT_TRUE(ClickButton(d, QDialogButtonBox::Ok));
    });
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    ASSERT_TRUE(work.Done());
    int allGroups = -1;
    Dlg::GroupRecords* records = nullptr;
    dialog.GetSelection(&allGroups, &records);
    EXPECT_EQ(allGroups, 0);
    EXPECT_EQ(dialog.GetGroupCount(), 3);
    EXPECT_EQ((*records)[0].checked, 1);
    EXPECT_EQ((*records)[1].checked, 1) << "the unlisted group keeps its flag";
    EXPECT_EQ((*records)[2].checked, 0);
}

// The line texts by record index, in English or in Chinese by the language
// test, with "--" from the ninth line on.
struct GroupLineTexts : GroupDialogBase, ::testing::WithParamInterface<bool> {};

TEST_P(GroupLineTexts, FollowTheRecordIndexInTheProgramsLanguage) {
    const bool chinese = GetParam();
    if (chinese)
        testsupport::UseChinesePack();
    prmtest::EnglishPack pack; // the pack of the folder chosen above
    ASSERT_EQ(platform::isChineseLanguage(), chinese);
    const QStringList expected =
        chinese
            ? QStringList{"P1 基本设定", "P1 增益、滤波器设定", "P2 自动运行",  "P2 扩展功能", "P3 输入端子",
                          "P3 输出端子", "P4 应用功能1",        "P4 应用功能2", "--",          "--"}
            : QStringList{"P1 Basic Setting",
                          "P1 Gain、Filter Setting",
                          "P2 Auto Run",
                          "P2 Extension Function",
                          "P3 Input Port",
                          "P3 Output Port",
                          "P4 Application 1",
                          "P4 Application 2",
                          "--",
                          "--"};
    auto set = std::make_unique<SPrdPara_Data>();
    LoadEntries(*set, ShownGroups(10));
    for (auto& e : set->entries)
        e.flags = 3;
    Dlg dialog(nullptr, set.get());
    QStringList lines;
    QString title;
    OnModal<Dlg> look([&](Dlg& d) {
        lines = Lines(List(d));
        title = d.windowTitle() + QLatin1Char('|') + AllGroupsBox(d).text();
        d.reject();
    });
    dialog.DoModal();
    ASSERT_TRUE(look.Done());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(title,
              chinese ? QStringLiteral("选择组|全部组(&A)") : QStringLiteral("Select Groups|&All groups"));
}

INSTANTIATE_TEST_SUITE_P(Languages, GroupLineTexts, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Chinese" : "English";
                         });

} // namespace
