// Position tables the tests share: one unlike the drive's defaults in every
// point, and the comparison of two tables' points field by field.
#pragma once

#include "PosTableData.h"

#include <gtest/gtest.h>

// Decimals 3, value 5 in thousandths, and no point like another or like the
// default point.
inline SPosTableData DistinctPosTable() {
    SPosTableData table = PosTableNewRecord();
    table.nDecimals = 3;
    table.bValue5Milli = 1;
    for (int n = 0; n < kPosTablePoints; ++n)
        table.Points[n] = {0,
                           0,
                           n % 2,
                           static_cast<std::uint8_t>(n % 3),
                           static_cast<std::uint8_t>((n + 1) % 3),
                           static_cast<std::uint8_t>(n * 11),
                           (n % 2 ? -1 : 1) * (100000 * n + 7),
                           100 * n + 1,
                           1000 + n,
                           20 * n,
                           999999 - n};
    return table;
}

inline void ExpectSamePosPoints(const SPosTableData& a, const SPosTableData& b) {
    for (int n = 0; n < kPosTablePoints; ++n)
        for (int column = 1; column <= 9; ++column)
            EXPECT_EQ(PosTableGetField(n, column, &a), PosTableGetField(n, column, &b)) << n << "/" << column;
}
