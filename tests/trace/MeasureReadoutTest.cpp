// The values the measurement page lists for a small capture, filled by the
// real read-out as the view runs it when a person picks a cursor: two analog
// channels (a signed speed with one decimal, an unsigned count) and one bit,
// six samples of which the fourth is a gap.
#include "MeasureReadout.h"
#include "EnglishPack.h"
#include "PlotCtrl.h"
#include "PlotGeometry.h"
#include "RtmMeasure.h"
#include "RtmMeasureHost.h"
#include "TraceSession.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <array>
#include <cstring>

namespace {

using testsupport::kHungTestMs;

// Runs the real measurement page against a small host and checks the texts in its cells. The
// fixture fills a catalog and a session, points the session at its own sample arrays, gives the
// host its page and shows it. A test then places cursors on the plot and clicks a choice; the
// host's UpdateMeasureValues passes session, catalog and plot to FillMeasureValues, and the test
// reads the cells back by number. Cursors have to be in place before the click. The formula and
// text tests skip the page and call ParseValueFormula and FormatSourceValue directly.
constexpr int kSamples = 6;
constexpr int kGap = 3;

class ReadoutHost : public CRtmMeasureHost {
public:
    virtual ~ReadoutHost() = default;
    CUiePlotCtrl& MeasurePlot() override { return plot; }
    void SetCursorBarPosition(int) override {}
    void SetLevelBarPosition(int) override {}
    // The second argument is ignored: the level range comes from the host's own plot, so read-out
    // and plot share one limit.
    int UpdateMeasureValues(int position, int) override {
        return FillMeasureValues(*page, session, catalog, plot, position, plot.LevelBarLimit());
    }
    TraceLineStyle TraceStyle(int) const override { return {}; }
    const STraceConfig& MeasureConfig() const override { return session.config; }

    STraceSession session;
    CUiePlotCtrl plot;
    SAnalogCatalog catalog{};
    // Not owned. SetUp has to set it before the first click, because UpdateMeasureValues
    // dereferences it without a check.
    CRtmMeasure* page = nullptr;
};

// Copies one byte less than each field holds and writes no terminator of its own, so the record
// must be zeroed beforehand, as `catalog{}` and `source{}` are.
void SetSource(STraceSource& source, const char* name, const char* formula, int sign, int unit) {
    std::strncpy(source.Name, name, sizeof source.Name - 1);
    std::strncpy(source.ConversionFormula, formula, sizeof source.ConversionFormula - 1);
    source.Sign = static_cast<std::int16_t>(sign);
    source.UnitNo = static_cast<std::int16_t>(unit);
    source.Listed = 1;
}

class MeasureReadout : public ::testing::Test {
protected:
    void SetUp() override {
        host.session.Reset();
        host.session.config.AnalogCount = 2;
        host.session.config.DigitalCount = 1;
        // At this period a cursor time divided by 10 is the sample index: 10 ms is sample 1 (speed
        // 123, shown as 12.3) and 30 ms is sample 3, the gap.
        host.session.config.SamplingIndex = 3; // 10 ms
        host.session.config.ChannelKind = {kChannelAnalog, kChannelAnalog, kChannelDigital};
        host.session.config.SourceIndex = {0, 1, 0};
        STraceSourceTable& table = host.catalog[0];
        SetSource(table.records[0], "Speed", "1/10:1", 1, 1); // rpm
        SetSource(table.records[1], "Count", "1/1:0", 0, 3);  // pulse
        table.count = 2;

        host.session.area.Count = kSamples;
        // The session gets bare pointers into the fixture's arrays. These are declared before
        // `host`, so they are destroyed after it.
        host.session.area.Data[0] = speed.data();
        host.session.area.Data[1] = count.data();
        host.session.digitalLow.Count = kSamples;
        host.session.digitalLow.Bits[0] = bits.data();
        host.session.bankBuffCache = bank.data();

        host.page = &page;
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, kHungTestMs));
        ASSERT_TRUE(testsupport::BringToFront(page));
    }
    void TearDown() override { host.session.Reset(); }

    // Finds the button by its object name, "c" plus the number. The press lands half a height in
    // from the left edge, on a radio button's indicator; the centre of a wide one may lie beyond
    // its label, where Qt takes no click. With 200 by 20 pixels it hits (10, 10), not (100, 10). A
    // failed ASSERT leaves only this function, not the calling test.
    void Click(int id) {
        auto* button = page.findChild<QAbstractButton*>("c" + QString::number(id));
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << id;
        const int half = button->height() / 2;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(half, half));
    }
    QString Cell(int id) {
        auto* cell = page.findChild<QLabel*>("c" + QString::number(id));
        // EXPECT, because ASSERT cannot be used in a function that returns a value. A missing cell
        // is recorded as a failure even where the empty text returned would match.
        EXPECT_NE(cell, nullptr) << id;
        return cell ? cell->text() : QString();
    }
    // Both level cursors, cursor 1 far above the bar's range and cursor 2
    // within it, on traces scaled -100..100.
    void ShowLevelCursorOneOver() {
        // The size comes first, since the band and the level of cursor 2 below are computed from
        // the plot's height.
        host.plot.resize(400, 300);
        for (int trace = 1; trace <= 2; ++trace) {
            host.plot.SetTraceFactor(trace, 1.0f);
            host.plot.SetScaleMax(trace, 100.0f);
            host.plot.SetScaleMin(trace, -100.0f);
        }
        host.plot.SetLevelCursorA(static_cast<float>(host.plot.LevelBarLimit() * 4));
        // Cursor 2 on the middle of the speed trace's band.
        const plot::Band band =
            plot::TraceBand(host.plot.GetTraceOffset(1), host.plot.GetTraceGain(1), host.plot.height());
        const int middle = static_cast<int>((band.top + band.bottom) / 2);
        // LevelAtY turns the pixel row back into the bar's units, which is what the level cursor
        // is set in.
        host.plot.SetLevelCursorB(
            static_cast<float>(plot::LevelAtY(middle, host.plot.height(), host.plot.LevelBarLimit())));
        // Clicked last, so that the read-out runs with scales and both cursors already set.
        Click(2795);
    }
    // Cursor 1, cursor 2 and difference of row `slot`.
    std::array<QString, 3> Row(int slot) {
        // Each column is a block of consecutive numbers, one per slot: slot 1 reads 13122, 2775
        // and 2783.
        return {Cell(13121 + slot), Cell(2774 + slot), Cell(2782 + slot)};
    }
    std::array<QString, 3> Times() { return {Cell(2799), Cell(2800), Cell(2801)}; }

    // At the gap the buffers hold -1 and every bit reads 1.
    std::array<std::int32_t, kSamples> speed{0, 123, -45, -1, 200, 7};
    // 4000000000 does not fit a signed 32-bit sample and is held as -294967296; only an unsigned
    // reading gives the number back.
    std::array<std::int32_t, kSamples> count{5, 10, 15, -1, static_cast<std::int32_t>(4000000000u), 1};
    std::array<std::uint8_t, kSamples> bits{0, 1, 1, 1, 0, 1};
    // The nonzero entry at index 3 marks the gap. The -1 in the buffers could not do so alone, as
    // it is also a possible reading.
    std::array<std::int16_t, kSamples> bank{0, 0, 0, 1, 0, 0};

    // Declared before `host` and `page`, so the language pack is in place when the page is built
    // and outlives it.
    testsupport::EnglishPack english;
    ReadoutHost host;
    CRtmMeasure page{host};
};

using Texts = std::array<QString, 3>;

// One cursor choice and the cells it must give. Each Texts holds cursor 1, cursor 2 and
// difference, in that order.
struct TimeCase {
    const char* what;
    int cursorA; // ms
    int cursorB;
    int radio;
    Texts times;
    Texts speedRow;
    Texts countRow;
    Texts bitRow;
};

// The difference is cursor 2 minus cursor 1: with both set, 20.0 - 12.3 = 7.7 and 4000000000 - 10
// = 3999999990. It stays empty for the bit, and for a value when either cursor is on the gap,
// while the times are still listed.
const TimeCase kTimeCases[] = {
    {"cursor 1", 10, 0, 2790, {"10", "", ""}, {"12.3", "", ""}, {"10", "", ""}, {"ON", "", ""}},
    {"cursor 2", 0, 20, 2791, {"", "20", ""}, {"", "-4.5", ""}, {"", "15", ""}, {"", "ON", ""}},
    // An unsigned source shows the word as the drive sent it.
    {"both",
     10,
     40,
     2792,
     {"10", "40", "30"},
     {"12.3", "20.0", "7.7"},
     {"10", "4000000000", "3999999990"},
     {"ON", "OFF", ""}},
    // A gap is no measurement: no -0.1, no 4294967295, no bit.
    {"cursor 1 on the gap", 30, 0, 2790, {"30", "", ""}, {"", "", ""}, {"", "", ""}, {"", "", ""}},
    {"cursor 2 on the gap", 0, 30, 2791, {"", "30", ""}, {"", "", ""}, {"", "", ""}, {"", "", ""}},
    {"both, cursor 2 on the gap",
     10,
     30,
     2792,
     {"10", "30", "20"},
     {"12.3", "", ""},
     {"10", "", ""},
     {"ON", "", ""}},
};

TEST_F(MeasureReadout, TimeCursorsListTheSamplesUnderThemAndNothingAtAGap) {
    for (const TimeCase& test : kTimeCases) {
        SCOPED_TRACE(test.what);
        // Both cursors are set even when one is listed. The other then stands on sample 0, whose
        // 0.0 and 5 would show up if its column were filled by mistake.
        host.plot.SetTimeCursorA(test.cursorA);
        host.plot.SetTimeCursorB(test.cursorB);
        // From another choice, so the click is a change.
        Click(test.radio == 2795 ? 2790 : 2795);
        Click(test.radio);
        EXPECT_EQ(Times(), test.times);
        EXPECT_EQ(Row(0), test.speedRow);
        EXPECT_EQ(Row(1), test.countRow);
        EXPECT_EQ(Row(2), test.bitRow);
        // Checked in every case, so the units must stay even where the gap leaves the values
        // empty.
        EXPECT_EQ(Cell(13169), "rpm");
        EXPECT_EQ(Cell(13170), "pulse");
        EXPECT_EQ(Cell(13171), "");
    }
}

TEST_F(MeasureReadout, ScaleAndFormatOfTheShownSlotsGoIntoTheHeader) {
    host.plot.SetTimeCursorA(10);
    Click(2795);
    Click(2790);
    EXPECT_EQ(host.session.header.Scale[0], 0.1f);
    // The top bit marks a signed source and the low digits carry the decimals: signed with one
    // decimal is 0x8001, the unsigned count with none is 0.
    EXPECT_EQ(host.session.header.ValueFormat[0], 0x8001);
    EXPECT_EQ(host.session.header.Scale[1], 1.0f);
    EXPECT_EQ(host.session.header.ValueFormat[1], 0);
    EXPECT_EQ(host.session.header.ScaleOffset[0], 0.0f);
}

TEST_F(MeasureReadout, ALevelOutsideTheShownRangeReadsOver) {
    ShowLevelCursorOneOver();
    const Texts speedRow = Row(0);
    EXPECT_EQ(speedRow[0], "over");
    // The exact number is left open, because the cursor was placed through a whole pixel row and
    // need not sit on exactly 0.
    EXPECT_NE(speedRow[1], "");
    EXPECT_NE(speedRow[1], "over");
    // One level out of range is enough to make the difference read over.
    EXPECT_EQ(speedRow[2], "over");
    // Bits have no level.
    EXPECT_EQ(Row(2), (Texts{"", "", ""}));
    EXPECT_EQ(Times(), (Texts{"", "", ""}));
}

struct FormulaCase {
    const char* formula;
    double factor;
    int decimals;
};

// A malformed formula, a zero denominator or a zero numerator gives factor 0 and also drops the
// decimals: "0/1:3" yields 0, not 3. Decimals outside 0 to 9 are clamped while the factor stays,
// so 12 becomes 9 and -3 becomes 0.
TEST(ValueFormula, ParsesNumeratorDenominatorAndDecimalsOrGivesZero) {
    const FormulaCase cases[] = {
        {"1/10:1", 0.1, 1}, {"3/2:2", 1.5, 2},  {"1/1:0", 1.0, 0},  {"0/1:3", 0.0, 0},
        {"", 0.0, 0},       {"1/0:2", 0.0, 0},  {"1/10", 0.0, 0},   {"a/b:c", 0.0, 0},
        {"1/2:x", 0.0, 0},  {"1/2:12", 0.5, 9}, {"1/2:-3", 0.5, 0},
    };
    for (const FormulaCase& test : cases) {
        SCOPED_TRACE(test.formula);
        char field[32] = {};
        std::strncpy(field, test.formula, sizeof field - 1);
        const SValueFormula formula = ParseValueFormula(field, sizeof field);
        EXPECT_DOUBLE_EQ(formula.factor, test.factor);
        EXPECT_EQ(formula.decimals, test.decimals);
    }
    // A field without its closing NUL is read to its end only.
    char full[32];
    // Thirty-two digits with neither slash nor NUL: no denominator is found within the given size,
    // so the factor is 0.
    std::memset(full, '1', sizeof full);
    EXPECT_EQ(ParseValueFormula(full, sizeof full).factor, 0.0);
}

struct SourceValueCase {
    const char* formula;
    int sign;
    int dataFormat;
    double value;
    const char* text;
    float scale;
    std::uint16_t valueFormat;
};

TEST(SourceValueText, FixedPointWithTheDecimalsOrWholeNumbersAndTheSlotsFormat) {
    // Halves show the two ways of shortening: 5 * 3/2 = 7.5 is cut to 7, but rounded to 8 under
    // data format 10, and -3 * 1/2 = -1.5 is cut to -1.
    const SourceValueCase cases[] = {
        {"1/10:1", 1, 0, 123, "12.3", 0.1f, 0x8001},
        {"1/10:1", 0, 0, 123, "12.3", 0.1f, 0x0001},
        {"1/10:2", 1, 0, -5, "-0.50", 0.1f, 0x8002},
        // A formula beginning with "0", an empty one and a zero denominator
        // give factor 0: every value reads 0.
        {"0...", 0, 0, 4000000000.0, "0", 0.0f, 0},
        {"", 1, 0, 77, "0", 0.0f, 0x8000},
        {"1/0:2", 1, 0, 77, "0", 0.0f, 0x8000},
        // Whole numbers are cut toward zero; data format 10 is fixed point
        // even without decimals.
        {"1/2:0", 1, 0, -3, "-1", 0.5f, 0x8000},
        {"3/2:0", 0, 0, 5, "7", 1.5f, 0},
        {"3/2:0", 0, 10, 5, "8", 1.5f, 0},
        {"1/1:0", 0, 0, 4000000000.0, "4000000000", 1.0f, 0},
        // A level from the plot is no whole number.
        {"1/1:0", 1, 0, 12.7, "12", 1.0f, 0x8000},
        {"1/4:3", 1, 0, 12.7, "3.175", 0.25f, 0x8003},
    };
    for (const SourceValueCase& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << test.formula << " format " << test.dataFormat << " value " << test.value);
        STraceSource source{};
        SetSource(source, "Speed", test.formula, test.sign, 1);
        source.DataFormat = static_cast<std::int16_t>(test.dataFormat);
        SSodHeader header;
        // A leftover value, so that the 0 expected below proves the call writes the offset.
        header.ScaleOffset[2] = 9.0f;
        EXPECT_EQ(FormatSourceValue(source, test.value, 2, header).toStdString(), test.text);
        EXPECT_EQ(header.Scale[2], test.scale);
        EXPECT_EQ(header.ScaleOffset[2], 0.0f);
        EXPECT_EQ(header.ValueFormat[2], test.valueFormat);
        EXPECT_EQ(header.ValueFormat[1], 0) << "only the slot's own format";
    }
}

TEST_F(MeasureReadout, BitsAndOverReadInChinese) {
    // Switched after the page was built, so the texts have to be looked up at each read-out rather
    // than kept from construction.
    testsupport::LanguagePackScope chinese(true);
    host.plot.SetTimeCursorA(10);
    host.plot.SetTimeCursorB(0);
    Click(2795);
    Click(2792);
    // Cursor 1 is on sample 1, whose bit is 1, and cursor 2 on sample 0, whose bit is 0.
    EXPECT_EQ(Row(2), (Texts{QString::fromUtf8("通"), QString::fromUtf8("断"), ""}));

    ShowLevelCursorOneOver();
    EXPECT_EQ(Row(0)[0], QString::fromUtf8("超出"));
}

} // namespace
