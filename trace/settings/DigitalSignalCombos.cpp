/*
 * Turns a signal's pair of numbers into a choice in two linked lists, and reads that choice back
 * as table indexes. Both filling and searching skip blocks and signals with an empty name. They
 * must keep the same tests, because the filling code looks up the place found with findData and
 * relies on it being listed.
 */
#include "DigitalSignalCombos.h"

#include <QComboBox>

#include <algorithm>

namespace {

int BlockCount(const SDigitalTable& table) {
    // A count outside the array is cut to its bounds, so -1 reads as an empty table.
    return std::clamp(table.NumofBlock, 0, kDigitalBlocks);
}

int EntryCount(const SDigitalBlock& block) {
    return std::clamp(block.NumofData, 0, kDigitalEntries);
}

const SDigitalBlock& BlockAt(const SDigitalTable& table, int b) {
    return table.blocks[static_cast<std::size_t>(b)];
}

const SDigitalEntry& EntryAt(const SDigitalBlock& block, int e) {
    return block.entries[static_cast<std::size_t>(e)];
}

// The first signal with the pair that the lists can show: a named signal in
// a named block.
std::optional<SDigitalPlace> FindListedSignal(const SDigitalTable& table, int fileNo, int bitPosi) {
    // When the pair occurs more than once, the lowest block wins, then the lowest entry.
    for (int b = 0; b < BlockCount(table); ++b) {
        const SDigitalBlock& block = BlockAt(table, b);
        if (block.BlockName[0] == '\0')
            continue;
        for (int e = 0; e < EntryCount(block); ++e) {
            const SDigitalEntry& entry = EntryAt(block, e);
            if (entry.Name[0] != '\0' && entry.FileNo == fileNo && entry.BitPosi == bitPosi)
                return SDigitalPlace{b, e};
        }
    }
    return std::nullopt;
}

} // namespace

void FillDigitalSignalCombos(QComboBox& blockList, QComboBox& signalList, const SDigitalTable& table,
                             int fileNo, int bitPosi) {
    // Both lists are emptied before the early return below, so a table with no named block leaves
    // no selection and ChosenDigitalPlace returns nothing.
    blockList.clear();
    signalList.clear();
    for (int b = 0; b < BlockCount(table); ++b) {
        const SDigitalBlock& block = BlockAt(table, b);
        if (block.BlockName[0] != '\0')
            blockList.addItem(QString::fromUtf8(block.BlockName), b);
    }
    if (blockList.count() == 0)
        return;
    const std::optional<SDigitalPlace> place = FindListedSignal(table, fileNo, bitPosi);
    // With block 1 unnamed, block 2 sits at list item 1; findData makes that step from index to
    // item.
    const int blockItem = place ? blockList.findData(place->block) : 0;
    blockList.setCurrentIndex(blockItem);

    // Item 0 need not be block 0, so the index is read back from the item.
    const SDigitalBlock& block = BlockAt(table, blockList.itemData(blockItem).toInt());
    for (int e = 0; e < EntryCount(block); ++e) {
        const SDigitalEntry& entry = EntryAt(block, e);
        if (entry.Name[0] != '\0')
            signalList.addItem(QString::fromUtf8(entry.Name), e);
    }
    // The fallback block may hold no named signal.
    if (signalList.count() > 0)
        signalList.setCurrentIndex(place ? signalList.findData(place->entry) : 0);
}

std::optional<SDigitalPlace> ChosenDigitalPlace(const QComboBox& blockList, const QComboBox& signalList) {
    if (blockList.currentIndex() < 0 || signalList.currentIndex() < 0)
        return std::nullopt;
    return SDigitalPlace{blockList.currentData().toInt(), signalList.currentData().toInt()};
}
