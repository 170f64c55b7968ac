// The script page's tree of the drive's script functions: the root (string
// 29026, bold), the groups and their APIs, each API knowing its entry of the
// document's list.
#pragma once

#include "ScriptApiList.h"

#include <unordered_map>

class QTreeWidget;
class QTreeWidgetItem;

class CScriptApiTree {
public:
    explicit CScriptApiTree(QTreeWidget& tree);

    // Fills the tree from `list`, which must outlive the tree's items.
    void Fill(const SScriptApiList& list);
    // The API entry of an item; null for the root, a group or no item.
    const SScriptApiEntry* EntryOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(const SScriptApiEntry& entry) const;

private:
    QTreeWidget& m_tree;
    std::unordered_map<const QTreeWidgetItem*, const SScriptApiEntry*> m_entries;
};
