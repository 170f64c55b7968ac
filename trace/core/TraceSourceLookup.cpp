/*
 * Searches the fixed arrays of the analog and digital tables from the front, so the first match
 * wins. An analog record can be reached by array position, by rank among the records
 * IsListedSource accepts, or by SrcIndex, and position and rank differ as soon as one record is
 * skipped. Returned pointers lead into the caller's table and are valid only while that table
 * exists.
 */
#include "TraceSourceLookup.h"

#include <algorithm>

std::uint8_t SourceCodeAt(const STraceSourceTable& table, int position) {
    if (position < 0 || position >= kAnalogSources)
        return 0;
    return table.records[static_cast<std::size_t>(position)].SrcIndex;
}

bool IsListedSource(const STraceSourceTable& table, int position) {
    if (position < 0 || position >= kListedSources)
        return false;
    const STraceSource& source = table.records[static_cast<std::size_t>(position)];
    return (source.Listed == 1 || source.Listed == 3) && source.Name[0] != '\0';
}

const STraceSource* ListedSource(const STraceSourceTable& table, int k) {
    if (k < 0)
        return nullptr;
    for (int i = 0; i < kListedSources; ++i) {
        if (!IsListedSource(table, i))
            continue;
        // k counts down on listed records only. With records 0 and 2 listed and record 1 unnamed,
        // k = 1 passes over record 1 and returns record 2.
        if (k-- == 0)
            return &table.records[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

const STraceSource* SourceByCode(const STraceSourceTable& table, int code, int within) {
    // Keeps a larger limit inside the array; a limit of 0 or less searches nothing. The match
    // below needs only a non-zero Listed, not a name.
    const int end = std::min(within, kAnalogSources);
    for (int i = 0; i < end; ++i) {
        const STraceSource& source = table.records[static_cast<std::size_t>(i)];
        if (source.Listed != 0 && source.SrcIndex == code)
            return &source;
    }
    return nullptr;
}

std::optional<SDigitalPlace> FindDigitalSignal(const SDigitalTable& table, int fileNo, int bitPosi) {
    // The counts can be -1 after a load without the key, and the loops then do not run.
    for (int b = 0; b < std::min(table.NumofBlock, kDigitalBlocks); ++b) {
        const SDigitalBlock& block = table.blocks[static_cast<std::size_t>(b)];
        for (int e = 0; e < std::min(block.NumofData, kDigitalEntries); ++e) {
            const SDigitalEntry& entry = block.entries[static_cast<std::size_t>(e)];
            if (entry.FileNo == fileNo && entry.BitPosi == bitPosi)
                return SDigitalPlace{b, e};
        }
    }
    return std::nullopt;
}

const SDigitalEntry* DigitalEntryAt(const SDigitalTable& table, SDigitalPlace place) {
    if (place.block < 0 || place.block >= std::min(table.NumofBlock, kDigitalBlocks))
        return nullptr;
    const SDigitalBlock& block = table.blocks[static_cast<std::size_t>(place.block)];
    if (place.entry < 0 || place.entry >= std::min(block.NumofData, kDigitalEntries))
        return nullptr;
    return &block.entries[static_cast<std::size_t>(place.entry)];
}

bool DigitalSignalNames(const SDigitalTable& table, int fileNo, int bitPosi, std::string& signalName,
                        std::string& blockName) {
    const std::optional<SDigitalPlace> place = FindDigitalSignal(table, fileNo, bitPosi);
    if (!place)
        return false;
    // No null test is needed: FindDigitalSignal returns places within the same bounds that
    // DigitalEntryAt checks.
    signalName = DigitalEntryAt(table, *place)->Name;
    blockName = table.blocks[static_cast<std::size_t>(place->block)].BlockName;
    return true;
}
