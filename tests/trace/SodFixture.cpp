/*
 * Builds captures with predictable contents and hands them out in the forms the trace file and CSV
 * writers take. MakeCapture fills the header, asks SodRecordLayoutOf which buffers the counts use,
 * fills those, overwrites the gaps and last derives the digital bits from buffer 4, so the bits
 * agree with the gaps. Buffers and CsvSamples lend pointers into the fixture, which must outlive
 * them and not be resized meanwhile. FileBytes runs the same buffers through the real encoder.
 */
#include "SodFixture.h"

namespace tracetest {

namespace {
constexpr std::array<const char*, 8> kNames{"Speed", "Torque", "Current", "Voltage",
                                            "S-ON",  "ALM",    "INP",     "ZSP"};
}

CaptureFixture MakeCapture(int analog, int digital, int samples) {
    CaptureFixture c;
    SSodHeader& h = c.header;
    h.FormatWord = kSodFormatWord;
    h.CaptureKind = kSodRealTime;
    h.PlotFlag = 1;
    h.SamplingPeriodMs = 10;
    h.TimeSpanMs = 2000;
    h.TimeDivMs = 200;
    h.WindowStartMs = 0;
    h.SampleCount = samples;
    h.Scale = {0.5F, 0.1F, 1.0F, 0.25F};
    h.ValueFormat = {0x8002, 0x8001, 0, 0x0003};
    h.TriggeredSamples = 500;
    STraceConfig& r = h.TraceConfig;
    r.AnalogCount = static_cast<std::int16_t>(analog);
    r.DigitalCount = static_cast<std::int16_t>(digital);
    // Analog channels take the first slots and digital ones follow. The slot indexes the eight
    // names unchecked, so the two counts together must not exceed 8.
    for (int slot = 0; slot < analog + digital; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        r.ChannelKind[s] = slot < analog ? kChannelAnalog : kChannelDigital;
        SetText(r.ChannelName[s], kNames[s]);
        SetText(r.ChannelAux[s], "No. 1[ A ] Axis X");
    }
    r.SamplingIndex = 3;
    r.TimeDivIndex = 4;
    r.ConnectionNo.fill(1);
    r.GainIndex = {1, 1, 1, 0, 0, 0, 0, 0};
    r.Offset = {20, 203, 396, 0, 0, 0, 0, 0};

    const auto n = static_cast<std::size_t>(samples);
    const SodRecordLayout layout = SodRecordLayoutOf(analog, digital);
    c.bank.assign(n, 0);
    for (std::size_t b = 0; b < 4; ++b) {
        if (!layout.buffer[b])
            continue;
        c.channel[b].resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const auto value = static_cast<std::int32_t>((b + 1) * 1000 + i);
            // Sample 5 of buffer 2 is -2005; in a digital buffer 4 it is 25.
            c.channel[b][i] = b == 3 && digital > 0 ? static_cast<std::int32_t>(i * 5)
                              : i % 2               ? -value
                                                    : value;
        }
    }
    for (const std::size_t gap : {std::size_t{2}, std::size_t{3}}) {
        // Short captures have fewer gaps: 3 samples have only the one at 2.
        if (gap >= n)
            continue;
        c.bank[gap] = 1;
        for (auto& buffer : c.channel)
            if (!buffer.empty())
                buffer[gap] = -1;
    }
    if (digital > 0)
        for (std::size_t bit = 0; bit < 8; ++bit) {
            c.bits[bit].resize(n);
            // The word 25 sets bits 0, 3 and 4, and a gap's -1 sets all eight.
            for (std::size_t i = 0; i < n; ++i)
                c.bits[bit][i] = static_cast<std::uint8_t>(c.channel[3][i] >> bit & 1);
        }
    return c;
}

SodSampleBuffers CaptureFixture::Buffers() const {
    SodSampleBuffers buffers;
    // An unused buffer is lent as null, not as an empty vector's pointer.
    for (std::size_t b = 0; b < 4; ++b)
        buffers.channel[b] = channel[b].empty() ? nullptr : channel[b].data();
    buffers.bank = bank.data();
    return buffers;
}

TraceCsvSamples CaptureFixture::CsvSamples() const {
    TraceCsvSamples samples;
    for (std::size_t b = 0; b < 4; ++b)
        samples.channel[b] = channel[b].empty() ? nullptr : channel[b].data();
    for (std::size_t bit = 0; bit < 8; ++bit)
        samples.bits[bit] = bits[bit].empty() ? nullptr : bits[bit].data();
    return samples;
}

std::string CaptureFixture::FileBytes() const {
    return SodFileBytes(header, Buffers(), 0);
}

std::vector<std::uint8_t> AsBytes(const std::string& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace tracetest
