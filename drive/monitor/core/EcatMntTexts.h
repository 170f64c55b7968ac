// What the EtherCAT page shows for its holder's data: the state texts in
// English or Chinese, and the rows of the two PDO mapping lists. GUI-free.
#pragma once

#include "EcatMntData.h"

#include <string>
#include <vector>

struct EcatStatusTexts {
    std::string esmState;      // 3160
    std::string operationMode; // 3161
    std::string ciaState;      // 3162
    std::string servoState;    // 3163
    std::string cycle;         // 3164
    std::string statusValue;   // 3165
};

// The state machine's text index: 3 above 4, else half the low four bits.
int EcatEsmIndex(int esmState);
// The CiA 402 state of a single set bit 0..7; -1 for any other value.
int EcatCiaIndex(int ciaBits);
// An index outside a table shows "".
EcatStatusTexts EcatStatusTextsOf(const CEcatMntData::Data& data, bool chinese);

struct EcatListRow {
    std::string mapping; // column 0
    std::string size;    // column 1
};

// One direction's list: per assigned mapping a row "Mapping k: 0xINDEX,
// Total:n" with the bit sum, a row per entry with its bit length, and a
// spacer row.
std::vector<EcatListRow> EcatMappingRows(const CEcatMntData::Assignment& assignment,
                                         const CEcatMntData::MappingRecords& records);

// The lists' column titles and the size column's width for a list whose
// client area is `clientWidth` pixels wide.
struct EcatListColumns {
    std::string mapping;
    std::string size;
};
EcatListColumns EcatListColumnTitles(bool transmit, bool chinese);
inline constexpr int kEcatMappingColumnWidth = 200;
int EcatSizeColumnWidth(int clientWidth, bool chinese);
