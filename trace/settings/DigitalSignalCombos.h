// A digital slot's pair of lists: the named blocks of a servo type's digital
// table, and the named signals of one block. Each block item carries its
// block index and each signal item its entry index, so a choice is read
// back through the items, never through list positions, which an unnamed
// block or signal would shift.
#pragma once

#include "TraceSourceLookup.h"
#include "TraceSources.h"

#include <optional>

class QComboBox;

// Fills both lists for the signal (fileNo, bitPosi): its block's signals,
// with the signal chosen in both. When no listed signal has that pair, the
// first block and its first signal are chosen.
void FillDigitalSignalCombos(QComboBox& blockList, QComboBox& signalList, const SDigitalTable& table,
                             int fileNo, int bitPosi);

// The place the two lists choose; nothing when either has no selection.
std::optional<SDigitalPlace> ChosenDigitalPlace(const QComboBox& blockList, const QComboBox& signalList);
