// Finding trace sources in a servo type's tables. A channel names its analog
// source by its position among the listed sources (what the source lists
// show) and its digital signal by the pair (FileNo, BitPosi); list positions
// of blocks and signals are never stored.
#pragma once

#include "TraceSources.h"

#include <cstdint>
#include <optional>
#include <string>

// The SrcIndex of record position 0..49; 0 outside.
std::uint8_t SourceCodeAt(const STraceSourceTable& table, int position);

// Whether a record is a listed source: loaded (Listed 1 or 3), among the
// first kListedSources records, with a non-empty name.
bool IsListedSource(const STraceSourceTable& table, int position);

// The k-th (0-based) listed source; null when there is none.
const STraceSource* ListedSource(const STraceSourceTable& table, int k);

// The first loaded record among the first `within` whose SrcIndex is `code`;
// null when none matches.
const STraceSource* SourceByCode(const STraceSourceTable& table, int code, int within = kAnalogSources);

// Where a digital signal lies in its table: block index and entry index, as
// the block and signal lists carry them.
struct SDigitalPlace {
    int block = 0;
    int entry = 0;
    friend bool operator==(const SDigitalPlace&, const SDigitalPlace&) = default;
};

// The first read entry with that pair, or nothing.
std::optional<SDigitalPlace> FindDigitalSignal(const SDigitalTable& table, int fileNo, int bitPosi);

// The entry at a place within what the table read; null outside.
const SDigitalEntry* DigitalEntryAt(const SDigitalTable& table, SDigitalPlace place);

// The signal's and its block's names; false (texts untouched) when no entry
// has that pair.
bool DigitalSignalNames(const SDigitalTable& table, int fileNo, int bitPosi, std::string& signalName,
                        std::string& blockName);
