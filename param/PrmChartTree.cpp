// The chart page's tree of views: the group table built from the entries'
// code texts, the tree nodes, and the view a click on a node chooses.
#include "PrmChartEditPage.h"

#include "FlexGrid.h"
#include "LanguagePack.h"
#include "ParaAuthority.h"
#include "PrmChartHost.h"
#include "PrmDataSet.h"

#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr unsigned kRootTextId = 28000;
constexpr unsigned kAllGroupsTextId = 28001;
constexpr unsigned kGroupSuffixTextId = 32885;
constexpr int kModeRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;
// Items 0 and 1 are the root and the all-groups node; groups take 2.. and
// the view nodes follow, so at most this many groups get a node.
constexpr int kMaxGroupNodes = CPrmChartEditPage::kTreeItems - 2 - 8;

struct GroupName {
    char code;
    const char* prefix;
    const char* english;
    const char* chinese;
};
const GroupName kGroupNames[] = {
    {'1', "P1", "Basic Setting", " 基本设定"},  {'2', "P1", "Gain Filter Setting", " 增益、滤波器设定"},
    {'3', "P2", "Auto Run", " 自动运行设定"},   {'4', "P2", "Extension Function", " 扩展功能设定"},
    {'5', "P3", "Input Port", " 输入端子设定"}, {'6', "P3", "Output Port", " 输出端子设定"},
    {'7', "P4", "Application 1", " 应用功能1"}, {'8', "P4", "Application 2", " 应用功能2"},
};

// "P1" + up to four characters after the code character + the group's name.
QString GroupLabel(const QString& codeText) {
    // The mid calls below drop the code character and keep up to four characters of the suffix
    // text. With a suffix of "-abcdef", code 3 would give "P2-abc" and then the name; a character
    // not in the table gives only "-abc".
    QString s = codeText;
    if (!s.isEmpty())
        s += platform::resString(kGroupSuffixTextId);
    const GroupName* name = nullptr;
    for (const GroupName& candidate : kGroupNames)
        if (!codeText.isEmpty() && codeText.at(0) == QLatin1Char(candidate.code))
            name = &candidate;
    if (!name)
        return s.mid(1, 4);
    return QString::fromLatin1(name->prefix) + s.mid(1, 4) + platform::langText(name->english, name->chinese);
}

bool LevelGranted(int level) {
    // Authority 2 includes level 1, while authority 1 does not open level 2.
    return level == 1 ? g_bParaAuthority1 || g_bParaAuthority2 : g_bParaAuthority2;
}

char CodeChar(const SPrdPara_Entry& entry) {
    return entry.code[0];
}

} // namespace

void CPrmChartEditPage::BuildGroupTable() {
    m_groups.clear();
    CPrmDataSet* set = DataSet();
    if (!set)
        return;
    const SPrdPara_Data& record = *set->Record();
    const int count = set->GetEntryCount();
    const bool headerBlock = record.headerBlock != 0;
    const int start = headerBlock ? std::max(1, static_cast<int>(record.headerBlockEnd)) : 1;

    // Position 0: the header block's character, or a blank; then each code
    // character in the order it first appears after the first entry.
    std::string characters(1, headerBlock && count >= 1 ? CodeChar(*set->GetEntry(1)) : ' ');
    // Searching from position 1 keeps the header block's character from hiding a later group with
    // the same one. Entry 1 is not scanned: first characters 1, 1, 2, 2 without a header block
    // give a blank, 1 and 2.
    for (int i = 2; i <= count; ++i) {
        const char c = CodeChar(*set->GetEntry(i));
        if (characters.find(c, 1) == std::string::npos)
            characters.push_back(c);
    }
    // At most 40 records: with two fixed nodes and up to eight view nodes they just fill the 50
    // slots of m_treeItems.
    const int records = std::min(static_cast<int>(characters.size()), kMaxGroupNodes);
    m_groups.assign(static_cast<std::size_t>(records), GroupRecord{});

    int previous = -1;
    for (int i = start; i <= count; ++i) {
        const SPrdPara_Entry& entry = *set->GetEntry(i);
        // Position 0 is never matched here, so record 0 keeps an empty code text and BuildTree
        // makes no node for it.
        const std::size_t found = characters.find(CodeChar(entry), 1);
        if (found == std::string::npos)
            continue;
        const int p = static_cast<int>(found);
        if (p == previous)
            continue;
        previous = p;
        if (p >= records)
            continue;
        GroupRecord& group = m_groups[static_cast<std::size_t>(p)];
        group.index = p;
        group.groupNumber = std::atoi(entry.code) / 100;
        group.codeText = QString(QLatin1Char(CodeChar(entry)));
        group.listed = 0;
        // The scan starts after the run's first entry, so a run of one stays unlisted. With
        // authority 2 a second entry is enough; otherwise one needs nonzero flags, or level 1 with
        // authority 1.
        for (int j = i + 1; j <= count; ++j) {
            const SPrdPara_Entry& next = *set->GetEntry(j);
            if (CodeChar(next) != CodeChar(entry))
                break;
            if (next.flags != 0 || (next.accessLevel == 1 && LevelGranted(1)) || g_bParaAuthority2) {
                group.listed = 1;
                break;
            }
        }
    }
}

// The tree owns the item; m_treeItems only points to it. The index must be below kTreeItems, the
// fixed size of that array.
QTreeWidgetItem* CPrmChartEditPage::AddTreeItem(QTreeWidgetItem* parent, const QString& text, int index) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    if (parent)
        parent->addChild(item);
    else
        m_tree->addTopLevelItem(item);
    item->setData(0, kIndexRole, index);
    m_treeItems[static_cast<std::size_t>(index)] = item;
    return item;
}

int CPrmChartEditPage::IndexOfItem(const QTreeWidgetItem* item) const {
    return item ? item->data(0, kIndexRole).toInt() : -1;
}

void CPrmChartEditPage::BuildTree() {
    // OnTreeClick returns at once while this is set, so selection changes during the rebuild
    // choose no view.
    m_nTreeRebuilding = 1;
    BuildGroupTable();
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    // clear deletes the items, so the pointers kept to them have to go. m_strLastClickedText
    // stays, and RebuildTreeKeepSelection finds the node again by it.
    m_treeItems.fill(nullptr);
    m_lastClickedItem = nullptr;

    QTreeWidgetItem* root = AddTreeItem(nullptr, platform::resString(kRootTextId), 0);
    root->setData(0, kModeRole, kAll);
    QTreeWidgetItem* allGroups = AddTreeItem(root, platform::resString(kAllGroupsTextId), 1);
    allGroups->setData(0, kModeRole, kNone);

    const bool everyGroup = m_pView && m_pView->GetFileKind() > 1;
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        const GroupRecord& group = m_groups[i];
        if (group.codeText.isEmpty() || !(everyGroup || group.listed))
            continue;
        // The slot is 2 plus the record's position even when earlier groups were left out, since
        // OnTreeClick gets the record back as index - 2.
        QTreeWidgetItem* item = AddTreeItem(allGroups, GroupLabel(group.codeText), 2 + static_cast<int>(i));
        item->setData(0, kModeRole, kGroup);
    }

    // Views start behind all group slots, used or not. With five records and no authority, the
    // changed view gets slot 7 and the marked view slot 12; authority 2 moves both up by two, so
    // some slots are kept in members.
    int n = 2 + static_cast<int>(m_groups.size());
    const auto addView = [&](unsigned textId, int mode) {
        QTreeWidgetItem* item = AddTreeItem(root, platform::resString(textId), n);
        item->setData(0, kModeRole, mode);
        return n++;
    };
    if (g_bParaAuthority1 || g_bParaAuthority2)
        addView(28053, kLevel1);
    if (g_bParaAuthority2)
        addView(28054, kLevel2);
    m_nChangedNode = addView(28046, kChangedFromDefault);
    addView(28073, kModified);
    m_nListNode = addView(28070, kUserList);
    m_nCompareNode = addView(28064, kCompareResult);
    m_nSearchNode = addView(28065, kSearchResult);
    addView(28077, kMarked);

    m_nTreeRebuilding = 0;
    root->setExpanded(true);
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setExpanded(true);
    m_tree->setUpdatesEnabled(true);
}

void CPrmChartEditPage::OnTreeClick(QTreeWidgetItem* item) {
    if (m_nTreeRebuilding || !item)
        return;
    m_nPrintSubSelection = 0;
    // A second click on the same node leaves the rows, and with them the current row, as they are.
    if (item == m_lastClickedItem)
        return;
    const int index = IndexOfItem(item);
    const int mode = item->data(0, kModeRole).toInt();
    // Clicks pass no refill, since the texts FillRow writes do not depend on the view; row
    // heights, stripes and the compare column do.
    if (index == 0) {
        ShowRows(kAll, 0, false);
    } else if (index == 1) {
        ShowRows(kNone, 0, false);
    } else {
        m_nPrintSubSelection = 1;
        if (mode == kGroup) {
            const int i = index - 2;
            const bool headerBlock = DataSet() && DataSet()->Record()->headerBlock != 0;
            if (i == 0 && headerBlock)
                ShowRows(kHeaderBlock, 0, false);
            else
                ShowRows(kGroup, m_groups[static_cast<std::size_t>(i)].groupNumber, false);
        } else {
            if (mode == kCompareResult)
                m_nPrintSubSelection = 2;
            ShowRows(mode, mode == kUserList ? -1 : 0, false);
        }
    }
    m_nCurrentNode = index;
    m_lastClickedItem = item;
    m_strLastClickedText = item->text(0);
    if (m_tree->currentItem() != item)
        m_tree->setCurrentItem(item);
}

void CPrmChartEditPage::RebuildTreeKeepSelection() {
    const SPrdPara_Entry* saved = RowEntry(m_nSavedRow);
    const int rememberedEntry = saved ? m_nSavedRow : -1;
    // Old item pointers die in BuildTree and slots can shift with the access level, so the node is
    // looked up by its label. If no label matches, m_lastClickedItem stays null and the next click
    // on any node takes effect.
    const QString text = m_strLastClickedText;
    BuildTree();
    for (QTreeWidgetItem* item : m_treeItems) {
        if (item && !text.isEmpty() && item->text(0) == text) {
            m_tree->setCurrentItem(item);
            m_lastClickedItem = item;
            break;
        }
    }
    // The refill also gets past the shortcut in ShowRows for a repeated kAll. A mode of -1 means
    // no view was shown yet.
    ShowRows(m_nViewMode < 0 ? kAll : m_nViewMode, m_nViewArgument, true);
    // Has to come after ShowRows, which sets m_nCurrentEntry to the first shown row.
    m_nCurrentEntry = rememberedEntry;
}
