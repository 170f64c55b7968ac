// The drive status page's field texts: the scaled monitor items, the
// further all-monitor fields, the positioning status and the alarm text.
#include "DTMonitorFields.h"

#include "AlarmTexts.h"
#include "EnglishPack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>

namespace {

// Lays the value out low byte first whatever the host's byte order, so -42 becomes D6 FF FF FF.
// The cast to unsigned comes first so that the shifts work on a plain bit pattern for negative
// values too. The offset is not checked: offset + 4 must stay within allMonitor.
void PutInt32(CDTMonitorData::Data& data, int offset, std::int32_t value) {
    std::uint8_t bytes[4];
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
    std::memcpy(data.allMonitor.data() + offset, bytes, 4);
}

// Indexes the field list by control id. emplace keeps the first text of an id and reports failure
// on a second one, so a control that is filled twice fails here instead of overwriting silently. A
// control missing from the list reads back through operator[] as an empty text, which fails
// against any non-empty expectation.
std::map<int, QString> Fields(const CDTMonitorData::Data& data) {
    std::map<int, QString> fields;
    for (const DTFieldText& f : DTMonitorFieldTexts(data))
        EXPECT_TRUE(fields.emplace(f.control, f.text).second) << "control " << f.control << " twice";
    return fields;
}

// Checks each case twice: through DTMonitorItemText alone and through the whole field list, so
// that an item wired to the wrong control is found as well.
TEST(DTMonitorCoreTest, MonitorItemsScaleInDoublePrecisionAndTruncateForIntegers) {
    struct Case {
        int item;
        std::int32_t raw;
        const char* text;
    };
    // Raw values just beside a round figure show which way the text is cut. Item 1 with 4095 is
    // 4095 * 1000 / 4096 = 999.76 and must read 999, not 1000; item 0 with -4097 is -1000.24 and
    // reads -1000. Items with decimals are rounded instead: raw 1 in item 3 gives 0.04.
    const Case cases[] = {
        {0, 4096, "1000"},       {0, -4097, "-1000"},
        {1, 4095, "999"},        {2, 8192, "300.00"},
        {5, -8192, "-300.00"},   {3, 1, "0.04"},
        {6, -123456, "-123456"}, {9, 12345, "1234.5"},
        {9, -5, "-0.5"},         {11, 2147483647, "2147483647"},
        {12, 4096, "100"},       {12, 4095, "99"},
        {13, 256, "1.0"},        {13, -2560, "-10.0"},
        {14, 1024, "550"},       {15, -1023, "-549"},
        {16, 512, "0.19"},       {17, 2048, "2.67"},
        {18, -1, "-1"},          {19, 7, "7"},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so the item under test is the only one set.
        CDTMonitorData::Data data;
        // Byte offset of each item's value, indexed by item number. The values are four bytes
        // apart from 3, but not in item order throughout: item 12 sits at 75 while items 13 to 17
        // use 55 to 71.
        static const int kOffsets[] = {3,  7,  11, 15, 19, 23, 27, 31, 35, 39,
                                       43, 47, 75, 55, 59, 63, 67, 71, 99, 103};
        PutInt32(data, kOffsets[c.item], c.raw);
        EXPECT_EQ(DTMonitorItemText(c.item, data), QString(c.text)) << "item " << c.item << " raw " << c.raw;
        // The field list gives the same text to control 2885 + item.
        EXPECT_EQ(Fields(data)[kDTFirstItemControl + c.item], QString(c.text));
    }
    // A raw 0 shows 0 in every item's own form.
    const CDTMonitorData::Data zero;
    // One text for each item, in item order. The loop below runs to kDTMonitorItems, so this table
    // has to grow with that constant.
    const char* const zeros[] = {"0", "0", "0.00", "0.00", "0.00", "0.00", "0",    "0",    "0", "0.0",
                                 "0", "0", "0",    "0.0",  "0",    "0",    "0.00", "0.00", "0", "0"};
    for (int i = 0; i < kDTMonitorItems; ++i)
        EXPECT_EQ(DTMonitorItemText(i, zero), QString(zeros[i])) << i;
}

TEST(DTMonitorCoreTest, FurtherAllMonitorFields) {
    // Has to exist before the first text lookup and stay until the last one, since both the fields
    // and the expected texts come from string resources.
    testsupport::EnglishPack pack;
    CDTMonitorData::Data data;
    data.allMonitor[0] = 1;
    data.allMonitor[1] = 2;
    PutInt32(data, 107, -42);
    PutInt32(data, 111, 365);
    PutInt32(data, 87, 10);
    PutInt32(data, 123, 77);
    // A snapshot: later changes to data do not reach it, which is why the checks further down call
    // Fields again.
    auto fields = Fields(data);
    EXPECT_EQ(fields[2928], platform::resString(15001u));
    EXPECT_EQ(fields[11026], platform::resString(15005u));
    // Guards the two comparisons above, which would also hold if both sides were empty.
    EXPECT_FALSE(fields[2928].isEmpty());
    EXPECT_EQ(fields[2915], QString("-42"));
    EXPECT_EQ(fields[2916], QString("36.5"));
    EXPECT_EQ(fields[2917], QString("2"));
    EXPECT_EQ(fields[2918], QString("77"));
    PutInt32(data, 87, -10);
    EXPECT_EQ(Fields(data)[2917], QString("-2"));
    // A raw 10 gives 2, so the divisor is at most 5 and a raw 3 is at least 0.6. Showing 0
    // therefore means that the fraction is dropped, not rounded.
    PutInt32(data, 87, 3);
    EXPECT_EQ(Fields(data)[2917], QString("0"));
}

TEST(DTMonitorCoreTest, PositioningStatusFields) {
    testsupport::EnglishPack pack;
    struct Case {
        const char* what;
        // The length of this array is also the number of bytes copied into the record.
        std::uint8_t bytes[25];
        std::map<int, const char*> want; // texts; ids below 0 stand for string ids
        // Controls whose text depends on the language: the value is a string id, looked up at run
        // time, not a literal.
        std::map<int, unsigned> strings;
    };
    // Point 0x42, flags 0x31 (bit 0, mode 1 = 0, bit 4 and bit 5), negative
    // position 12345, speed 1500 (15.00), value 5 1234 with thousandths,
    // code 0x2b, values 6 and 7.
    const Case cases[] = {
        {"thousandths, negative",
         {0x42, 0x31, 0x01, 0x00, 0x00, 0x01, 0x23, 0x45, 0x20, 0x00, 0x15, 0x00, 0x3A,
          0x00, 0x12, 0x34, 0x2B, 0x10, 0x00, 0x01, 0x23, 0x10, 0x09, 0x99, 0x99},
         {{2905, "42"},
          {2908, "-12345"},
          {2909, "15.00"},
          {2912, "1.234"},
          {2913, "0x2b"},
          {2910, "12.3"},
          {2911, "9999.9"}},
         {{2906, 15071}, {2907, 15016}, {2914, 15024}}},
        {"hundredths, positive",
         {0x07, 0x0C, 0x00, 0x99, 0x99, 0x99, 0x99, 0x99, 0x20, 0x99, 0x99, 0x99, 0x2A,
          0x00, 0x12, 0x34, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x05},
         {{2905, "7"},
          {2908, "9999999999"},
          {2909, "9999.99"},
          {2912, "12.34"},
          {2913, "0x0"},
          {2910, "0.0"},
          {2911, "0.5"}},
         {{2906, 15070}, {2907, 15018}, {2914, 15022}}},
        {"mode 2 is 1",
         {0x00, 0x16, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20,
          0x00, 0x00, 0x00, 0xF0, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00},
         {{2905, "0"}, {2908, "0"}, {2912, "0.00"}, {2913, "0xf0"}},
         {{2906, 15070}, {2907, 15019}, {2914, 15023}}},
    };
    // Only the controls a case lists are compared. The last case, for example, says nothing about
    // 2909, 2910 and 2911.
    for (const Case& c : cases) {
        CDTMonitorData::Data data;
        std::memcpy(data.positioning.data(), c.bytes, sizeof c.bytes);
        auto fields = Fields(data);
        for (const auto& [control, text] : c.want)
            EXPECT_EQ(fields[control], QString(text)) << c.what << " control " << control;
        for (const auto& [control, id] : c.strings) {
            // An id without a text would make the next comparison pass with two empty strings.
            EXPECT_FALSE(platform::resString(id).isEmpty()) << id;
            EXPECT_EQ(fields[control], platform::resString(id)) << c.what << " control " << control;
        }
    }
}

TEST(DTMonitorCoreTest, AlarmTextIsTheLibrarysUpTo63AndDashesAbove) {
    struct Case {
        int code;
        int modelCode;
        int family; // -1: "--"
    };
    // The model code selects the family whose alarm list is asked: 49 gives 0, 170 and 379 give 1,
    // 285 gives 2. Codes 63 and 64 stand on both sides of the limit.
    const Case cases[] = {{0, 49, 0},   {22, 49, 0},  {63, 49, 0},    {30, 170, 1}, {30, 285, 2},
                          {48, 379, 1}, {64, 49, -1}, {200, 170, -1}, {255, 0, -1}};
    for (const Case& c : cases) {
        QString want = QStringLiteral("--");
        if (c.family >= 0) {
            char text[cindral::kAlarmNameBytes] = {};
            // A failed lookup ends the whole test, not just this case, so want is never built from
            // an unfilled buffer.
            ASSERT_EQ(getAlarmName(c.family, c.code, text), 0);
            want = QString::fromUtf8(text);
        }
        EXPECT_EQ(DTAlarmText(c.code, c.modelCode), want) << c.code << " " << c.modelCode;
        CDTMonitorData::Data data;
        // The code is held in one byte of the record, so cases must stay within 0 to 255.
        data.alarm[0] = static_cast<std::uint8_t>(c.code);
        data.modelCode = c.modelCode;
        EXPECT_EQ(Fields(data)[11027], want);
    }
    // The families' texts differ where the test relies on them.
    EXPECT_NE(DTAlarmText(30, 170), DTAlarmText(30, 49));
}

} // namespace
