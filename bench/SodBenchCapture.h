// A capture as the acquisition leaves it, for the trace file benchmarks:
// analog channels of changing values, a digital word whose five low bits
// toggle, and a gap every `gapEvery` samples, whose cells hold -1 (every bit
// of the word set), as the acquisition marks them.
#pragma once

#include "SodFile.h"
#include "TraceCsv.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace benchsod {

// Builds a repeatable synthetic capture entirely in the constructor, so equal arguments give equal
// data. The two accessors then lend raw pointers into the vectors, one struct for each consumer.
// Those pointers hold only while this object lives and its vectors keep their size.
struct Capture {
    SSodHeader header;
    std::array<std::vector<std::int32_t>, 4> channel;
    std::vector<std::int16_t> bank;
    std::array<std::vector<std::uint8_t>, 8> bits;

    Capture(int analog, int digital, int samples, int gapEvery = 1000) : bank(samples) {
        header.FormatWord = kSodFormatWord;
        header.CaptureKind = kSodRealTime;
        header.PlotFlag = 1;
        header.SamplingPeriodMs = 1;
        header.TimeSpanMs = 1000;
        header.TimeDivMs = 100;
        header.SampleCount = samples;
        header.Scale = {0.1f, 0.7f, 1.0f, 1.0f};
        header.ValueFormat = {1, 2, 0, 0};
        STraceConfig& config = header.TraceConfig;
        config.AnalogCount = static_cast<std::int16_t>(analog);
        config.DigitalCount = static_cast<std::int16_t>(digital);
        for (int k = 0; k < analog + digital; ++k) {
            config.ChannelKind[k] = k < analog ? kChannelAnalog : kChannelDigital;
            std::snprintf(config.ChannelName[k].data(), config.ChannelName[k].size(), "Channel %d", k + 1);
        }
        // A slot not in use stays empty, which the accessors turn into a null pointer.
        for (int b = 0; b < 4; ++b)
            if (b < analog || (b == 3 && digital > 0))
                channel[b].resize(samples);
        for (auto& array : bits)
            array.resize(samples);
        for (int i = 0; i < samples; ++i) {
            // gapEvery must not be 0; at 1000 the gaps fall on samples 999, 1999 and so on.
            const bool gap = i % gapEvery == gapEvery - 1;
            bank[i] = gap ? 1 : 0;
            // Values stay within -20000 to 19999: b = 1 at sample 10000 gives 40000 % 40000 -
            // 20000 = -20000.
            for (int b = 0; b < analog && b < 3; ++b)
                channel[b][i] = gap ? -1 : (i * (b + 3)) % 40000 - 20000;
            if (digital > 0) {
                // The word steps every 7 samples, so bit 4 first rises at sample 112; bits 5 to 7
                // are 1 only in gaps.
                channel[3][i] = gap ? -1 : (i / 7) & 0x1F;
                for (int k = 0; k < 8; ++k)
                    bits[k][i] = static_cast<std::uint8_t>((channel[3][i] >> k) & 1);
            }
            // Sample 1 is also -1 here, so only bank tells it from a gap.
            if (analog == 4)
                channel[3][i] = gap ? -1 : -i;
        }
    }
    SodSampleBuffers Buffers() const {
        SodSampleBuffers buffers;
        for (int b = 0; b < 4; ++b)
            buffers.channel[b] = channel[b].empty() ? nullptr : channel[b].data();
        buffers.bank = bank.data();
        return buffers;
    }
    TraceCsvSamples CsvSamples() const {
        TraceCsvSamples samples;
        for (int b = 0; b < 4; ++b)
            samples.channel[b] = channel[b].empty() ? nullptr : channel[b].data();
        // Never null when samples is above 0: without digital channels the bits are still sized
        // and stay 0.
        for (int k = 0; k < 8; ++k)
            samples.bits[k] = bits[k].data();
        return samples;
    }
};

} // namespace benchsod
