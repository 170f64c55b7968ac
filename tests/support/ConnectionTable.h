// The connection table a test needs, written as the list file of the test's
// program folder: only the entries given are in use.
#pragma once

#include "ConnectedSetData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>

struct TableEntry {
    int entry;
    int station;
    const char* name;
};

// Writes the list file with only `entries` in use and entry `current` current.
inline void WriteConnectionTable(std::initializer_list<TableEntry> entries, int current) {
    CConnectedSetData list;
    ASSERT_EQ(list.readData(), 0);
    for (int entry = 1; entry <= 32; ++entry) {
        stConnectedSet none{};
        none.station = -1;
        ASSERT_EQ(list.setConntectionInf(entry, &none, 1), 0);
    }
    for (const TableEntry& e : entries) {
        stConnectedSet record{};
        record.inUse = 1;
        record.station = e.station;
        std::snprintf(record.name, sizeof record.name, "%s", e.name);
        ASSERT_EQ(list.setConntectionInf(e.entry, &record, 0), 0);
    }
    list.setConnectionNo(current);
    ASSERT_EQ(list.writeData(), 0);
}
