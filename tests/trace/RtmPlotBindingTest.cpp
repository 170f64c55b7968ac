// The trace window's binding of its plot, on a plot of its own: which traces
// it draws from which buffers and count, the time base, the scales from the
// sources' ranges and stored positions, the styles, and the messages of a
// binding the plot cannot draw.
#include "RtmPlotBinding.h"

#include "PlotCtrl.h"
#include "TraceSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// What the binding reports is collected as id and value. The defaulted equality lets a test
// compare the whole list at once, so a missing, extra or reordered message fails it.
struct Message {
    unsigned id;
    int value;
    friend bool operator==(const Message&, const Message&) = default;
};

// The fixture holds one session, catalog and plot, and works BindPlot directly, with no window.
// Slots and table positions count from 0, but the plot's traces count from 1, so slot 0 is trace
// 1.
class RtmPlotBinding : public ::testing::Test {
protected:
    void SetUp() override {
        m_session.Reset();
        // Type 0 lists "Speed" (-3000..3000 rpm, tenths) and "Torque".
        STraceSourceTable& table = m_catalog->at(0);
        table.count = 2;
        AddSource(table.records[0], 7, "Speed", 3000.0f, -3000.0f, 2, "1/10:1");
        AddSource(table.records[1], 9, "Torque", 300.0f, -100.0f, 5, "1/1:0");
    }
    void TearDown() override { m_session.Reset(); }
    // Fills one catalog record. The last byte of each text array is not written; strncpy pads a
    // shorter text with zeros, which ends it.
    static void AddSource(STraceSource& source, int code, const char* name, float max, float min, int unit,
                          const char* formula) {
        // This code, 7 or 9 here, is not what a slot refers to: the slots name a record by its
        // position in the table, 0 or 1.
        source.SrcIndex = static_cast<std::uint8_t>(code);
        std::strncpy(source.Name, name, sizeof source.Name - 1);
        std::strncpy(source.ConversionFormula, formula, sizeof source.ConversionFormula - 1);
        source.MaxValue = max;
        source.MinValue = min;
        source.UnitNo = static_cast<std::int16_t>(unit);
        source.Listed = 1;
    }
    // Analog slots first, on sources 0, 1, 0, 1 of type 0; then digital ones.
    void Configure(int analog, int digital) {
        STraceConfig& c = m_session.config;
        c.AnalogCount = static_cast<std::int16_t>(analog);
        c.DigitalCount = static_cast<std::int16_t>(digital);
        for (int s = 0; s < kTraceSlots; ++s) {
            const auto i = static_cast<std::size_t>(s);
            // Analog slots come first, digital ones next, and the rest of the slots are unused.
            // Configure(2, 3) gives analog in slots 0 and 1, digital in 2 to 4 and unused from 5
            // on.
            c.ChannelKind[i] = s < analog             ? kChannelAnalog
                               : s < analog + digital ? kChannelDigital
                                                      : kChannelUnused;
            c.SourceIndex[i] = static_cast<std::uint8_t>(s < analog ? s % 2 : 0);
        }
    }
    // Messages are appended, not replaced, so a test that binds more than once and checks them has
    // to clear the list between the calls.
    SPlotBinding Bind(bool quiet = false) {
        return BindPlot(m_plot, m_session, *m_catalog, true, quiet, [this](unsigned id, int value) {
            m_messages.push_back({id, value});
        });
    }

    STraceSession m_session;
    std::unique_ptr<SAnalogCatalog> m_catalog = std::make_unique<SAnalogCatalog>();
    // Declared after the session, so it is destroyed first: the plot holds addresses inside the
    // session, such as that of the sample count.
    CUiePlotCtrl m_plot;
    std::vector<Message> m_messages;
};

TEST_F(RtmPlotBinding, DigitalTracesFollowTheAnalogOnesAndCountFromTheDigitalArea) {
    Configure(2, 3);
    // Sixteen separate buffers, so that each bit has its own address and a swap of two bits or of
    // the low and high halves would show.
    std::array<std::array<std::uint8_t, 4>, 16> bits{};
    for (int b = 0; b < 8; ++b) {
        m_session.digitalLow.Bits[b] = bits[static_cast<std::size_t>(b)].data();
        m_session.digitalHigh.Bits[b] = bits[static_cast<std::size_t>(8 + b)].data();
    }
    std::array<std::int32_t, 4> samples{};
    m_session.area.Data[0] = samples.data();
    m_session.area.Data[1] = samples.data();
    Bind();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_plot.GetTraceCount(), 5);
    EXPECT_EQ(m_plot.GetAnalogTraceCount(), 2);
    EXPECT_EQ(m_plot.GetDigitalTraceCount(), 3);
    EXPECT_TRUE(m_plot.GetDigitalVisible());
    // Trace numbers by position, with 0 for a position that has no trace. The digital ones go on
    // from the last analog one: two analog traces, so the first digital trace is 3.
    const std::array<int, 4> analogNo{1, 2, 0, 0};
    const std::array<int, 8> digitalNo{3, 4, 5, 0, 0, 0, 0, 0};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(m_plot.GetAnalogTraceNo(n), analogNo[static_cast<std::size_t>(n - 1)]) << n;
        EXPECT_EQ(m_plot.GetAnalogVisible(n), n <= 2) << n;
    }
    for (int j = 1; j <= 8; ++j) {
        EXPECT_EQ(m_plot.GetDigitalTraceNo(j), digitalNo[static_cast<std::size_t>(j - 1)]) << j;
        // All sixteen bit buffers are handed over, not just those of the three digital traces
        // shown.
        EXPECT_EQ(m_plot.GetDigitalData(j), m_session.digitalLow.Bits[j - 1]) << j;
        EXPECT_EQ(m_plot.GetDigitalData(8 + j), m_session.digitalHigh.Bits[j - 1]) << j;
    }
    EXPECT_EQ(m_plot.GetAnalogData(1), samples.data());
    // The address is compared, not the number: the plot is given the session's own counter.
    EXPECT_EQ(m_plot.GetDataCount(), &m_session.digitalLow.Count);
    EXPECT_EQ(m_session.header.PlotFlag, 1);
    EXPECT_EQ(m_plot.GetTraceName(1), "Speed");
    EXPECT_EQ(m_plot.GetTraceName(2), "Torque");
    EXPECT_EQ(m_plot.GetTraceUnit(2), 5);
    EXPECT_EQ(m_plot.GetTraceUnit(3), 0);
    // The formula "1/10:1" makes one raw step a tenth of a unit.
    EXPECT_FLOAT_EQ(m_plot.GetTraceFactor(1), 0.1f);
}

TEST_F(RtmPlotBinding, WithoutDigitalChannelsTheCountIsTheTraceArea) {
    // No buffers are set here; the test looks only at which counter is bound and at the absence of
    // digital traces.
    Configure(3, 0);
    Bind();
    EXPECT_EQ(m_plot.GetDataCount(), &m_session.area.Count);
    EXPECT_FALSE(m_plot.GetDigitalVisible());
    for (int j = 1; j <= 8; ++j)
        EXPECT_EQ(m_plot.GetDigitalTraceNo(j), 0) << j;
}

TEST_F(RtmPlotBinding, TheTimeBaseFallsBackToTenMillisecondsAndOneSecond) {
    struct Case {
        int samplingIndex, timeDivIndex, period, span;
    };
    // Sampling indexes 0 and 7 and time indexes 0 and 13 are accepted. One past either end, 8 and
    // 14 or -1, gives 10 ms and 1000 ms.
    for (const Case c : {Case{0, 0, 1, 100}, Case{3, 3, 10, 1000}, Case{7, 13, 200, 600000},
                         Case{8, 14, 10, 1000}, Case{-1, -1, 10, 1000}, Case{2, 11, 5, 60000}}) {
        Configure(1, 0);
        m_session.config.SamplingIndex = static_cast<std::int16_t>(c.samplingIndex);
        m_session.config.TimeDivIndex = static_cast<std::int16_t>(c.timeDivIndex);
        // A scroll time other than 0 beforehand, so that the 0 expected below proves that binding
        // resets it.
        m_plot.SetScrollTime(500);
        const SPlotBinding binding = Bind();
        SCOPED_TRACE(testing::Message() << c.samplingIndex << "/" << c.timeDivIndex);
        EXPECT_EQ(m_plot.GetSamplingPeriod(), c.period);
        EXPECT_EQ(m_session.header.SamplingPeriodMs, c.period);
        EXPECT_EQ(m_plot.GetTimeSpan(), c.span);
        EXPECT_EQ(binding.timeSpanMs, c.span);
        EXPECT_EQ(m_session.header.TimeSpanMs, c.span);
        EXPECT_EQ(m_plot.GetDivisionTime(), c.span / 10);
        EXPECT_EQ(m_session.header.TimeDivMs, c.span / 10);
        EXPECT_EQ(m_plot.GetScrollTime(), 0);
    }
}

TEST_F(RtmPlotBinding, AStoredPositionNarrowsTheSourcesRange) {
    struct Case {
        std::int16_t stored;
        float max, min;
    };
    // Speed is -3000..3000; 0 and anything above 999 (read unsigned) show it all.
    for (const Case c : {Case{0, 3000, -3000}, Case{500, 1500, -1500}, Case{999, 3, -3},
                         Case{1000, 3000, -3000}, Case{-1, 3000, -3000}, Case{750, 750, -750}}) {
        Configure(1, 0);
        m_session.config.Position[0] = c.stored;
        Bind();
        EXPECT_FLOAT_EQ(m_plot.GetScaleMax(1), c.max) << c.stored;
        EXPECT_FLOAT_EQ(m_plot.GetScaleMin(1), c.min) << c.stored;
    }
}

TEST_F(RtmPlotBinding, ASlotWithoutASourceKeepsItsScaleAndHasNoUnit) {
    Configure(2, 0);
    m_session.config.SourceIndex[1] = 40; // nothing listed there
    // Values set beforehand tell the two outcomes apart: the scale of 77 has to survive the
    // binding, while the unit 9 has to be replaced by 0.
    m_plot.SetScaleMax(2, 77.0f);
    m_plot.SetTraceUnit(2, 9);
    Bind();
    EXPECT_FLOAT_EQ(m_plot.GetScaleMax(2), 77.0f);
    EXPECT_EQ(m_plot.GetTraceUnit(2), 0);
    EXPECT_EQ(m_plot.GetTraceNameOn(2), 1);
    EXPECT_FLOAT_EQ(m_plot.GetTraceFactor(2), 0.0f);
}

TEST_F(RtmPlotBinding, ADigitalSlotWithoutItsBitsIsReportedUnlessQuiet) {
    Configure(1, 2);
    for (const bool quiet : {false, true}) {
        m_messages.clear();
        Bind(quiet);
        EXPECT_EQ(m_plot.GetDigitalData(1), nullptr);
        // The value is the trace number: with one analog slot, the two digital slots are traces 2
        // and 3, reported in that order.
        const std::vector<Message> expected =
            quiet ? std::vector<Message>{}
                  : std::vector<Message>{{kMsgDigitalTraceUnbound, 2}, {kMsgDigitalTraceUnbound, 3}};
        EXPECT_EQ(m_messages, expected) << quiet;
    }
}

TEST_F(RtmPlotBinding, ACountWithoutItsBufferIsADrawingErrorUnlessQuiet) {
    Configure(1, 0);
    m_session.area.Count = 10; // samples, but no buffer for trace 1
    for (const bool quiet : {false, true}) {
        m_messages.clear();
        const SPlotBinding binding = Bind(quiet);
        // The result carries the error in both passes; quiet holds back the message alone, so a
        // quiet caller can still see the failure.
        EXPECT_EQ(binding.redrawResult, CUiePlotCtrl::kMissingData + 1);
        const std::vector<Message> expected =
            quiet ? std::vector<Message>{}
                  : std::vector<Message>{{kMsgPlotCannotDraw, CUiePlotCtrl::kMissingData + 1}};
        EXPECT_EQ(m_messages, expected) << quiet;
    }
}

TEST_F(RtmPlotBinding, DefaultsAndStylesComeFromTheRecordAndTheStyleTable) {
    Configure(2, 0);
    // Entry i belongs to trace i + 1, so 203 is trace 2's offset. Gains are stored one lower than
    // the plot's: index 19 is gain 20 and index 4 is gain 5.
    m_session.config.Offset = {20, 203, 396, 7, 0, 0, 0, 800};
    m_session.config.GainIndex = {1, 0, 19, 0, 0, 0, 0, 4};
    SScopeStyles styles = DefaultScopeStyles();
    // A style is colour, kind, thickness. The traces' styles are indexed from 0, so this one is
    // trace 3's.
    styles[2] = {0x123456, 3, 1};
    styles[kScopeHorizontalGrid] = {0x0000FF, 2, 1};
    styles[kScopeVerticalGrid] = {0x00FF00, 4, 2};
    ApplyPlotDefaults(m_plot, m_session.config, styles, 0x202020, 60);
    EXPECT_EQ(m_plot.GetTraceOffset(2), 203);
    EXPECT_EQ(m_plot.GetTraceOffset(8), 800);
    EXPECT_EQ(m_plot.GetTraceGain(3), 20);
    EXPECT_EQ(m_plot.GetTraceGain(8), 5);
    EXPECT_EQ(m_plot.GetTraceColor(3), 0x123456);
    EXPECT_EQ(m_plot.GetTraceKind(3), 3);
    EXPECT_EQ(m_plot.GetHoriGridKind(), 2);
    EXPECT_EQ(m_plot.GetVertGridColor(), 0x00FF00);
    EXPECT_EQ(m_plot.GetVertGridThickness(), 2);
    EXPECT_EQ(m_plot.GetBackColor(), 0x202020);
    EXPECT_EQ(m_plot.GetLabelWidth(), 140);
    EXPECT_EQ(m_plot.GetTriggerPosition(), -1);
    EXPECT_EQ(m_plot.GetProperty(310).toInt(), 0xE0E0E0);
    EXPECT_EQ(m_plot.GetFontSize(), 90);
}

TEST(RtmFittedPosition, TheLargerRatioToTheSourcesRangeNarrowsIt) {
    struct Case {
        float sourceMax, sourceMin, max, min;
        std::int16_t stored;
    };
    // The position is 1000 minus the larger ratio in thousandths, cut to a whole number. For 300
    // and -2250 the ratios are 0.1 and 0.75, so 250 is stored. Results outside 1 to 999 are stored
    // as 0, the whole range.
    const Case cases[] = {
        {3000, -3000, 1500, -300, 500}, // the maximum's ratio is the larger
        {3000, -3000, 300, -2250, 250}, // the minimum's
        {3000, -3000, 3000, -10, 0},    // the whole range stores 0
        {3000, -3000, 4500, -4500, 0},  // beyond it as well
        {0, -3000, 1000, -1500, 500},   // a zero maximum counts 0
        {3000, 0, 1500, -700, 500},     // a zero minimum as well
        {0, 0, 10, -10, 0},             // both: 1000, stored as 0
        {3000, -3000, 2999.7f, 0, 0},   // 0.1 truncates to 0
        {3000, -3000, 2997, 0, 1},
    };
    for (const Case& c : cases) {
        STraceSource source;
        source.MaxValue = c.sourceMax;
        source.MinValue = c.sourceMin;
        EXPECT_EQ(FittedPosition(source, c.max, c.min), c.stored) << c.max << " " << c.min;
    }
}

TEST_F(RtmPlotBinding, TheFitIsKeptInBothRecordsAndShownThroughTheStoredPosition) {
    Configure(1, 0);
    // Raw tenths of rpm: -30.0 .. 150.0 rpm of Speed's -3000..3000.
    std::array<std::int32_t, 5> samples{-300, 0, 1500, 200, 40};
    // The session points at an array local to this test, so the fit has to run before the body
    // ends.
    m_session.area.Data[0] = samples.data();
    m_session.area.Count = static_cast<std::int32_t>(samples.size());
    m_session.config.Offset[0] = 123;
    m_session.config.GainIndex[0] = 4;
    Bind();
    ApplyScales(m_plot, m_session, *m_catalog);
    FitPlotToData(m_plot, m_session, *m_catalog);
    for (const STraceConfig* record : {&m_session.config, &m_session.header.TraceConfig}) {
        // The peak of 150 is 0.05 of 3000 and the low of -30 only 0.01 of -3000. The larger ratio
        // leaves 50 thousandths, so 1000 - 50 = 950 is stored.
        EXPECT_EQ(record->Position[0], 950);
        EXPECT_EQ(record->Offset[0], m_plot.GetTraceOffset(1));
        // The record keeps the gain as an index from 0, the plot as a number from 1.
        EXPECT_EQ(record->GainIndex[0], m_plot.GetTraceGain(1) - 1);
    }
    // The header's copy held nothing of them before.
    EXPECT_EQ(m_session.header.TraceConfig.Offset[0], 123);
    // Since the loop found the header equal to the plot, these values also fix the plot's own
    // offset at 123 and its gain at 5.
    EXPECT_EQ(m_session.header.TraceConfig.GainIndex[0], 4);
    EXPECT_FLOAT_EQ(m_plot.GetScaleMax(1), 150.0f);
    // One position narrows both ends alike, so the minimum is -150 although the data goes down
    // only to -30.
    EXPECT_FLOAT_EQ(m_plot.GetScaleMin(1), -150.0f);
}

} // namespace
