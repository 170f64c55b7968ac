/*
 * Builds a three-level tree of root, groups and functions, and keeps a map from each function's
 * item to its list entry. Fill rebuilds tree and map together, and the two lookups read the map
 * only.
 */
#include "ScriptApiTree.h"

#include "LanguagePack.h"

#include <QIcon>
#include <QTreeWidget>

namespace {
constexpr unsigned kRootTextId = 29026;
}

CScriptApiTree::CScriptApiTree(QTreeWidget& tree) : m_tree(tree) {}

void CScriptApiTree::Fill(const SScriptApiList& list) {
    m_tree.clear();
    // Clearing the tree deletes its items, so the keys left in the map would point at freed items.
    m_entries.clear();
    const QIcon rootImage(QStringLiteral(":/bitmaps/tree0.png"));
    const QIcon itemImage(QStringLiteral(":/bitmaps/tree1.png"));
    auto* root = new QTreeWidgetItem(&m_tree, {platform::resString(kRootTextId)});
    root->setIcon(0, rootImage);
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    for (const SScriptApiGroup& group : list.groups) {
        auto* groupItem = new QTreeWidgetItem(root, {group.name});
        groupItem->setIcon(0, itemImage);
        for (const SScriptApiEntry& entry : group.entries) {
            auto* item = new QTreeWidgetItem(groupItem, {entry.name});
            item->setIcon(0, itemImage);
            // The address of the list's own entry is kept, so the list must not move its entries
            // while the tree shows them.
            m_entries[item] = &entry;
        }
    }
    root->setExpanded(true);
}

const SScriptApiEntry* CScriptApiTree::EntryOf(const QTreeWidgetItem* item) const {
    const auto it = m_entries.find(item);
    return it == m_entries.end() ? nullptr : it->second;
}

QTreeWidgetItem* CScriptApiTree::ItemOf(const SScriptApiEntry& entry) const {
    // The search compares addresses: an equal copy of an entry is not found.
    for (const auto& [item, candidate] : m_entries)
        if (candidate == &entry)
            return const_cast<QTreeWidgetItem*>(item);
    return nullptr;
}
