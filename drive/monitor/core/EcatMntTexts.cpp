/*
 * Turns the raw status numbers and PDO records of a drive into display strings. EcatStatusTextsOf
 * sends each coded state through a table lookup, after an index function where the raw value is
 * not itself an index, while EcatMappingRows walks an assignment and its records through the
 * CEcatMntData accessors. Everything works on the data passed in and keeps no state, so the
 * functions can be called in any order.
 */
#include "EcatMntTexts.h"

#include <array>
#include <cstdio>

namespace {

struct TextPair {
    const char* english;
    const char* chinese;
};

constexpr std::array<TextPair, 4> kEsmStates{{
    {"Init", "初始化(Init)"},
    {"Pre-Operation", "预运行(Pre-OP)"},
    {"Safe-Operation", "安全运行(Safe-OP)"},
    {"Operation", "运行(OP)"},
}};

constexpr std::array<TextPair, 8> kOperationModes{{
    {"Unspecified Mode", "未指定模式"},
    {"Profile Postion", "轮廓位置模式"},
    {"Profile Velocity", "轮廓速度模式"},
    {"Profile Torque", "轮廓转矩模式"},
    {"Homing", "原点复归模式"},
    {"Cyclic Sync Position", "周期同步位置模式"},
    {"Cyclic Sync Velocity", "周期同步速度模式"},
    {"Cyclic Sync Torque", "周期同步转矩模式"},
}};

constexpr std::array<TextPair, 8> kServoStates{{
    {"Servo OFF", "伺服OFF"},
    {"Low Voltage", "低电压"},
    {"Emcy Stop", "紧急停止"},
    {"Free Run", "自由运行"},
    {"Over Travel", "OT超程"},
    {"Servo ON", "伺服ON"},
    {"Quick Stop", "快速停机"},
    {"Alarm", "报警"},
}};

// The position in this table is the bit number that EcatCiaIndex returns, so the order must not
// change.
constexpr std::array<const char*, 8> kCiaStates{
    "NOT_READY_TO_SWITCH_ON", "SWITCH_ON_DISABLED", "READY_TO_SWITCH_ON",    "SWITCHED_ON",
    "OPERATION_ENABLED",      "QUICK_STOP_ACTIVE",  "FAULT_REACTION_ACTIVE", "FAULT",
};

// The range check comes before the cast, because a negative index would become a huge unsigned
// one.
template <std::size_t N> std::string Pick(const std::array<TextPair, N>& table, int index, bool chinese) {
    if (index < 0 || index >= static_cast<int>(N))
        return {};
    const TextPair& text = table[static_cast<std::size_t>(index)];
    return chinese ? text.chinese : text.english;
}

std::string Bits(int bits) {
    return std::to_string(bits) + "[Bits]";
}

// The format must consume exactly one unsigned argument; output beyond 31 characters is cut.
std::string Hex(const char* format, unsigned value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// Bits above the low four are ignored, so 0x12 is taken as 2 and gives index 1, Pre-Operation. The
// values 1, 2, 4 and 8 give 0, 1, 2 and 3, and no input leads outside kEsmStates.
int EcatEsmIndex(int esmState) {
    const int low = esmState & 15;
    return low > 4 ? 3 : low / 2;
}

// This compares the whole value instead of testing bits: 0x08 gives 3 (SWITCHED_ON), while 0 or
// 0x30 with two bits set gives -1.
int EcatCiaIndex(int ciaBits) {
    for (int n = 0; n < 8; ++n)
        if (ciaBits == 1 << n)
            return n;
    return -1;
}

EcatStatusTexts EcatStatusTextsOf(const CEcatMntData::Data& data, bool chinese) {
    EcatStatusTexts texts;
    texts.esmState = Pick(kEsmStates, EcatEsmIndex(data.esmState), chinese);
    texts.operationMode = Pick(kOperationModes, data.operationMode, chinese);
    texts.servoState = Pick(kServoStates, data.servoState, chinese);
    const int cia = EcatCiaIndex(data.ciaBits);
    if (cia >= 0)
        texts.ciaState = kCiaStates[static_cast<std::size_t>(cia)];
    // The cycle counts 62.5 µs steps.
    texts.cycle = std::to_string(data.cycle * 625 / 10);
    texts.statusValue = std::to_string(data.statusValue);
    return texts;
}

std::vector<EcatListRow> EcatMappingRows(const CEcatMntData::Assignment& assignment,
                                         const CEcatMntData::MappingRecords& records) {
    std::vector<EcatListRow> rows;
    // Record k belongs to assignment entry k. MappingCount gives at most 4, the size of the
    // records array, so the index stays in range.
    for (int k = 0; k < CEcatMntData::MappingCount(assignment); ++k) {
        const CEcatMntData::MappingRecord& record = records[static_cast<std::size_t>(k)];
        const int count = CEcatMntData::EntryCount(record);
        char title[64];
        std::snprintf(title, sizeof title, "Mapping %d: 0x%04X, Total:%d", k + 1,
                      static_cast<unsigned>(CEcatMntData::MappingIndex(assignment, k)), count);
        // The title row goes in before its bit sum is known. Its position is kept rather than a
        // reference, since the later push_back calls may move the rows.
        const std::size_t mappingRow = rows.size();
        rows.push_back({title, {}});
        int sum = 0;
        for (int e = 0; e < count; ++e) {
            const std::uint32_t entry = CEcatMntData::Entry(record, e);
            // The low byte of a mapping entry is its length in bits: 0x60400010 counts 16, and
            // together with a 32-bit entry the title row shows 48[Bits].
            const int bits = static_cast<int>(entry & 0xFF);
            sum += bits;
            rows.push_back({Hex("    0x%08X", entry), Bits(bits)});
        }
        rows[mappingRow].size = Bits(sum);
        rows.push_back({" ", {}});
    }
    return rows;
}

EcatListColumns EcatListColumnTitles(bool transmit, bool chinese) {
    if (transmit)
        return chinese ? EcatListColumns{"TxPDO映射数据", "TxPDO大小"}
                       : EcatListColumns{"TxPDO Mapping Data", "TxPDO Size"};
    return chinese ? EcatListColumns{"RxPDO映射数据", "RxPDO大小"}
                   : EcatListColumns{"RxPDO Mapping Data", "RxPDO Size"};
}

// A client area of 500 pixels leaves 280 in Chinese and 215 in English; one narrower than the
// fixed part gives a negative width.
int EcatSizeColumnWidth(int clientWidth, bool chinese) {
    return clientWidth - (chinese ? 220 : 285);
}
