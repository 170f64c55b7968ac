// The EtherCAT page's texts by tables: the status block's display in both
// languages (values outside the tables too), the mapping lists' rows, and the
// object boxes' parsing and radio conversions.
#include "EcatMntTexts.h"
#include "EcatObjectBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include <initializer_list>
#include <utility>

namespace {

// Builds an assignment block as bytes: a 16-bit count, then one 16-bit index per mapping from byte
// 2, low byte first. {0x1600} becomes 01 00 00 16, and the remaining bytes stay zero. The list
// must fit the block.
CEcatMntData::Assignment AssignmentOf(std::initializer_list<std::uint16_t> indexes, int count = -1) {
    CEcatMntData::Assignment assignment{};
    // A count given by the caller goes into the header as it is, even when it differs from the
    // list, so a test can claim more mappings than it stores. Only a negative count falls back to
    // the list's length.
    const int n = count >= 0 ? count : static_cast<int>(indexes.size());
    assignment[0] = static_cast<u8>(n);
    assignment[1] = static_cast<u8>(n >> 8);
    int k = 0;
    for (std::uint16_t index : indexes) {
        assignment[static_cast<std::size_t>(2 + 2 * k)] = static_cast<u8>(index);
        assignment[static_cast<std::size_t>(3 + 2 * k)] = static_cast<u8>(index >> 8);
        ++k;
    }
    return assignment;
}

// Builds a mapping record with the same 16-bit count header, followed by four bytes per entry, low
// byte first: 0x60400010 is stored as 10 00 40 60. A count without entries leaves the entries zero
// for the test to fill in.
CEcatMntData::MappingRecord RecordOf(std::initializer_list<std::uint32_t> entries, int count = -1) {
    CEcatMntData::MappingRecord record{};
    const int n = count >= 0 ? count : static_cast<int>(entries.size());
    record[0] = static_cast<u8>(n);
    record[1] = static_cast<u8>(n >> 8);
    std::size_t at = 2;
    for (std::uint32_t entry : entries)
        for (int b = 0; b < 4; ++b)
            record[at++] = static_cast<u8>(entry >> (8 * b));
    return record;
}

using Rows = std::vector<std::pair<std::string, std::string>>;

// Turns the rows into pairs of strings, which compare as whole lists, so one EXPECT_EQ covers the
// texts, their order and the number of rows.
Rows RowsOf(const CEcatMntData::Assignment& assignment, const CEcatMntData::MappingRecords& records) {
    Rows rows;
    for (const EcatListRow& row : EcatMappingRows(assignment, records))
        rows.emplace_back(row.mapping, row.size);
    return rows;
}

} // namespace

// The cycle text is the raw value times 62.5 with the fraction dropped: 16 gives 1000, 1 gives 62,
// 3 gives 187 and 65535 gives 4095937. The cia value is a bit mask that must have exactly one of
// its low eight bits set to get a name. Mode and servo state are plain table indexes, and an index
// outside its table gives an empty text.
TEST(EcatStatusTexts, StatusBlockValuesInBothLanguages) {
    const struct {
        int esm, cycle, status, mode, servo, cia;
        // The expected texts do not follow the order of the inputs above. They stand as state,
        // mode, cia name, servo, cycle, status value, so a new case must be written in that order.
        EcatStatusTexts english, chinese;
    } cases[] = {
        // Low four bits of the state: 1 Init, 2 and 3 Pre-Operation, 4 Safe-Operation, above 4 Operation.
        {1,
         16,
         0,
         0,
         0,
         0x01,
         {"Init", "Unspecified Mode", "NOT_READY_TO_SWITCH_ON", "Servo OFF", "1000", "0"},
         {"初始化(Init)", "未指定模式", "NOT_READY_TO_SWITCH_ON", "伺服OFF", "1000", "0"}},
        {0x12,
         1,
         7,
         1,
         1,
         0x02,
         {"Pre-Operation", "Profile Postion", "SWITCH_ON_DISABLED", "Low Voltage", "62", "7"},
         {"预运行(Pre-OP)", "轮廓位置模式", "SWITCH_ON_DISABLED", "低电压", "62", "7"}},
        {3,
         0,
         65535,
         2,
         2,
         0x04,
         {"Pre-Operation", "Profile Velocity", "READY_TO_SWITCH_ON", "Emcy Stop", "0", "65535"},
         {"预运行(Pre-OP)", "轮廓速度模式", "READY_TO_SWITCH_ON", "紧急停止", "0", "65535"}},
        {4,
         65535,
         1,
         3,
         3,
         0x08,
         {"Safe-Operation", "Profile Torque", "SWITCHED_ON", "Free Run", "4095937", "1"},
         {"安全运行(Safe-OP)", "轮廓转矩模式", "SWITCHED_ON", "自由运行", "4095937", "1"}},
        {8,
         32,
         2,
         4,
         4,
         0x10,
         {"Operation", "Homing", "OPERATION_ENABLED", "Over Travel", "2000", "2"},
         {"运行(OP)", "原点复归模式", "OPERATION_ENABLED", "OT超程", "2000", "2"}},
        {5,
         2,
         0,
         5,
         5,
         0x20,
         {"Operation", "Cyclic Sync Position", "QUICK_STOP_ACTIVE", "Servo ON", "125", "0"},
         {"运行(OP)", "周期同步位置模式", "QUICK_STOP_ACTIVE", "伺服ON", "125", "0"}},
        {0xF0,
         3,
         0,
         6,
         6,
         0x40,
         {"Init", "Cyclic Sync Velocity", "FAULT_REACTION_ACTIVE", "Quick Stop", "187", "0"},
         {"初始化(Init)", "周期同步速度模式", "FAULT_REACTION_ACTIVE", "快速停机", "187", "0"}},
        {15,
         3,
         0,
         7,
         7,
         0x80,
         {"Operation", "Cyclic Sync Torque", "FAULT", "Alarm", "187", "0"},
         {"运行(OP)", "周期同步转矩模式", "FAULT", "报警", "187", "0"}},
        // Outside the tables: indexes 8 and 255, no bit, two bits, a bit above 7.
        {8, 16, 0, 8, 255, 0, {"Operation", "", "", "", "1000", "0"}, {"运行(OP)", "", "", "", "1000", "0"}},
        {8,
         16,
         0,
         255,
         8,
         0x03,
         {"Operation", "", "", "", "1000", "0"},
         {"运行(OP)", "", "", "", "1000", "0"}},
        {8,
         16,
         0,
         0,
         0,
         0x100,
         {"Operation", "Unspecified Mode", "", "Servo OFF", "1000", "0"},
         {"运行(OP)", "未指定模式", "", "伺服OFF", "1000", "0"}},
    };
    for (const auto& c : cases) {
        CEcatMntData::Data data;
        // The flag is set for each case, so the empty texts expected above come from values
        // outside the tables and not from a block marked invalid.
        data.statusValid = true;
        data.esmState = c.esm;
        data.cycle = c.cycle;
        data.statusValue = c.status;
        data.operationMode = c.mode;
        data.servoState = c.servo;
        data.ciaBits = c.cia;
        // The same data is shown in both languages. Only state, mode and servo texts differ
        // between them; the cia name, the cycle and the status value are expected to be identical.
        for (bool chinese : {false, true}) {
            const EcatStatusTexts got = EcatStatusTextsOf(data, chinese);
            const EcatStatusTexts& want = chinese ? c.chinese : c.english;
            // The comparisons below do not say which case they belong to, so the trace names it.
            // Its numbers are decimal: state 0x12 is reported as 18.
            SCOPED_TRACE("state " + std::to_string(c.esm) + ", mode " + std::to_string(c.mode) + ", cia " +
                         std::to_string(c.cia) + (chinese ? ", Chinese" : ", English"));
            EXPECT_EQ(got.esmState, want.esmState);
            EXPECT_EQ(got.operationMode, want.operationMode);
            EXPECT_EQ(got.ciaState, want.ciaState);
            EXPECT_EQ(got.servoState, want.servoState);
            EXPECT_EQ(got.cycle, want.cycle);
            EXPECT_EQ(got.statusValue, want.statusValue);
        }
    }
}

// The low byte of an entry is its size in bits: 0x10 is 16 and 0x20 is 32, which the title row
// sums to 48. A row holding a single space closes the mapping, and that space is part of the
// expected text.
TEST(EcatMappingRows, OneMappingOfTwoEntries) {
    CEcatMntData::MappingRecords records{};
    records[0] = RecordOf({0x60400010, 0x607A0020});
    EXPECT_EQ(RowsOf(AssignmentOf({0x1600}), records), (Rows{
                                                           {"Mapping 1: 0x1600, Total:2", "48[Bits]"},
                                                           {"    0x60400010", "16[Bits]"},
                                                           {"    0x607A0020", "32[Bits]"},
                                                           {" ", ""},
                                                       }));
}

// The counts come from the data and may exceed what the blocks hold, so the rows must stop at the
// limits whatever the header says. No mapping gives no rows at all, while a mapping with an empty
// record still gets its title and its closing row.
TEST(EcatMappingRows, CountsHeldToFourMappingsAndTwentyEntries) {
    const struct {
        const char* what;
        CEcatMntData::Assignment assignment;
        CEcatMntData::MappingRecords records;
        Rows rows;
    } cases[] = {
        {"no mapping assigned", AssignmentOf({}), {}, {}},
        {"an empty record",
         AssignmentOf({0x1A03}),
         {},
         {{"Mapping 1: 0x1A03, Total:0", "0[Bits]"}, {" ", ""}}},
        {"a count of 7 lists four mappings",
         AssignmentOf({0x1600, 0x1601, 0x1602, 0x1603}, 7),
         {RecordOf({0x60400008}), RecordOf({0x60410008}), RecordOf({}), RecordOf({0x60600108})},
         {{"Mapping 1: 0x1600, Total:1", "8[Bits]"},
          {"    0x60400008", "8[Bits]"},
          {" ", ""},
          {"Mapping 2: 0x1601, Total:1", "8[Bits]"},
          {"    0x60410008", "8[Bits]"},
          {" ", ""},
          {"Mapping 3: 0x1602, Total:0", "0[Bits]"},
          {" ", ""},
          {"Mapping 4: 0x1603, Total:1", "8[Bits]"},
          {"    0x60600108", "8[Bits]"},
          {" ", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RowsOf(c.assignment, c.records), c.rows);
    }

    // A record claiming 300 entries lists its 20 and sums them.
    CEcatMntData::MappingRecords records{};
    // 300 is 0x012C and needs both bytes of the count, so reading only the low byte would give 44.
    records[0] = RecordOf({}, 300);
    // Writes only the low byte of each entry, giving sizes from 1 to 20. Their sum is 20 * 21 / 2
    // = 210, a total that comes out differently if an entry is skipped or one too many is read.
    for (int e = 0; e < 20; ++e)
        records[0][static_cast<std::size_t>(2 + 4 * e)] = static_cast<u8>(e + 1);
    const Rows rows = RowsOf(AssignmentOf({0x1600}), records);
    // One title, 20 entries and the closing row make 22, so row 20 is the last entry, with the
    // value 20 or 0x14.
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Mapping 1: 0x1600, Total:20", "210[Bits]"}));
    EXPECT_EQ(rows[20], (std::pair<std::string, std::string>{"    0x00000014", "20[Bits]"}));
    EXPECT_EQ(rows[21].first, " ");
}

// For the titles, the first argument chooses between RxPDO and TxPDO and the second between
// English and Chinese.
TEST(EcatMappingRows, ColumnTitlesAndSizeWidth) {
    EXPECT_EQ(EcatListColumnTitles(false, false).mapping, "RxPDO Mapping Data");
    EXPECT_EQ(EcatListColumnTitles(false, false).size, "RxPDO Size");
    EXPECT_EQ(EcatListColumnTitles(true, false).mapping, "TxPDO Mapping Data");
    EXPECT_EQ(EcatListColumnTitles(true, false).size, "TxPDO Size");
    EXPECT_EQ(EcatListColumnTitles(false, true).mapping, "RxPDO映射数据");
    EXPECT_EQ(EcatListColumnTitles(false, true).size, "RxPDO大小");
    EXPECT_EQ(EcatListColumnTitles(true, true).mapping, "TxPDO映射数据");
    EXPECT_EQ(EcatListColumnTitles(true, true).size, "TxPDO大小");
    EXPECT_EQ(EcatSizeColumnWidth(400, false), 115);
    EXPECT_EQ(EcatSizeColumnWidth(400, true), 180);
}

// This parser accepts whatever is in the box. A "0x" prefix selects base 16, otherwise base 10;
// reading stops at the first character that is no digit, and a text without digits gives 0. A
// negative number wraps to 32 bits, so -5 becomes 0xFFFFFFFB.
TEST(EcatObjectBox, ParsingInBothNotations) {
    const struct {
        const char* text;
        std::uint32_t value;
    } cases[] = {
        {"0x6041", 0x6041},
        {"0X6041", 0x6041},
        {"24641", 0x6041},
        {"  24641", 24641},
        {"12abc", 12},
        {"0x1Fz", 0x1F},
        {"abc", 0},
        {"", 0},
        {"0x", 0},
        {"0", 0},
        {"-1", 0xFFFFFFFFu},
        {"-5", 0xFFFFFFFBu},
        {"4294967295", 0xFFFFFFFFu},
        {"4294967296", 0xFFFFFFFFu}, // out of range: held as strtoul does
        {"0x123456789", 0xFFFFFFFFu},
        {"0xffffffff", 0xFFFFFFFFu},
        {"0x80000000", 0x80000000u},
        {"060", 60}, // decimal, not octal
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseEcatBox(c.text), c.value) << '"' << c.text << '"';
}

// What a write takes: a whole number within the box's bounds, or nothing.
TEST(EcatObjectBox, AWriteTakesOnlyAWholeNumberWithinItsBounds) {
    // The lower bound is a signed 64-bit number and the upper one unsigned 32-bit, so a single
    // range takes both ways of writing a 32-bit value: -1000 and 0xFFFFFC18 yield the same bits.
    // With a minimum of 0, "-1" is refused instead of wrapping to a large number.
    constexpr std::int64_t kValueMin = INT32_MIN;
    const struct {
        const char* text;
        std::int64_t minimum;
        std::uint32_t maximum;
        // An empty optional differs from a value of 0, so a refused text cannot be mistaken for a
        // zero to write. Where ParseEcatBox reads "12abc" as 12, this one gives nothing.
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"0x6041", 0, 0xFFFF, 0x6041},
        {" 0X607a ", 0, 0xFFFF, 0x607A},
        {"24641", 0, 0xFFFF, 24641},
        {"+7", 0, 0xFF, 7},
        {"0x10000", 0, 0xFFFF, std::nullopt},
        {"65536", 0, 0xFFFF, std::nullopt},
        {"256", 0, 0xFF, std::nullopt},
        {"-1", 0, 0xFF, std::nullopt},
        {"-1000", kValueMin, 0xFFFFFFFFu, 0xFFFFFC18u},
        {"-2147483648", kValueMin, 0xFFFFFFFFu, 0x80000000u},
        {"-2147483649", kValueMin, 0xFFFFFFFFu, std::nullopt},
        {"4294967295", kValueMin, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"4294967296", kValueMin, 0xFFFFFFFFu, std::nullopt},
        {"0xFFFFFC18", kValueMin, 0xFFFFFFFFu, 0xFFFFFC18u},
        {"0x123456789", kValueMin, 0xFFFFFFFFu, std::nullopt},
        {"abc", kValueMin, 0xFFFFFFFFu, std::nullopt},
        {"12abc", kValueMin, 0xFFFFFFFFu, std::nullopt},
        {"0x1Fz", kValueMin, 0xFFFFFFFFu, std::nullopt},
        {"FFFF", kValueMin, 0xFFFFFFFFu, std::nullopt}, // hexadecimal digits need their "0x"
        {"0x", kValueMin, 0xFFFFFFFFu, std::nullopt},
        {"0x-5", kValueMin, 0xFFFFFFFFu, std::nullopt},
        {"+-5", kValueMin, 0xFFFFFFFFu, std::nullopt},
        {"1.5", kValueMin, 0xFFFFFFFFu, std::nullopt},
        {"", kValueMin, 0xFFFFFFFFu, std::nullopt},
        {"   ", kValueMin, 0xFFFFFFFFu, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseWholeEcatBox(c.text, c.minimum, c.maximum), c.value) << '"' << c.text << '"';
}

// Hexadecimal texts show the 32-bit pattern in capitals without leading zeros, so -1 is
// 0xFFFFFFFF; decimal texts keep the sign.
TEST(EcatObjectBox, ValueTextsAndRadioConversions) {
    EXPECT_EQ(EcatValueText(100, true), "0x64");
    EXPECT_EQ(EcatValueText(100, false), "100");
    EXPECT_EQ(EcatValueText(-1, true), "0xFFFFFFFF");
    EXPECT_EQ(EcatValueText(-1, false), "-1");

    // The box is read as signed decimal here, so "0x10" stops at the x and gives 0. Too large a
    // number is held at 0x7FFFFFFF, not at 0xFFFFFFFF as in ParseEcatBox.
    const struct {
        const char* box;
        const char* hex;
    } toHex[] = {{"100", "0x64"},
                 {"-1", "0xFFFFFFFF"},
                 {"abc", "0x0"},
                 {"", "0x0"},
                 {" 255x", "0xFF"},
                 {"0x10", "0x0"},
                 {"2147483647", "0x7FFFFFFF"},
                 {"99999999999", "0x7FFFFFFF"}};
    for (const auto& c : toHex)
        EXPECT_EQ(EcatBoxToHex(c.box), c.hex) << '"' << c.box << '"';

    // The box is read as hexadecimal with or without its prefix, so "64" gives 100. The conversion
    // therefore must not run on a box that is already decimal, since it would change the number.
    // Patterns from 0x80000000 up come back negative.
    const struct {
        const char* box;
        const char* decimal;
    } toDecimal[] = {
        {"0x64", "100"}, {"0X64", "100"}, {"64", "100"}, {"0xFFFFFFFF", "-1"}, {"0x80000000", "-2147483648"},
        {"zz", "0"},     {"", "0"}};
    for (const auto& c : toDecimal)
        EXPECT_EQ(EcatBoxToDecimal(c.box), c.decimal) << '"' << c.box << '"';

    // There and back.
    EXPECT_EQ(EcatBoxToDecimal(EcatBoxToHex("100")), "100");
    // A negative number survives only because both directions agree on the 32-bit pattern: -123456
    // becomes 0xFFFE1DC0, which is read back as signed.
    EXPECT_EQ(EcatBoxToDecimal(EcatBoxToHex("-123456")), "-123456");
}
