// Small captures for the trace file and CSV tests: a header as a capture
// leaves it, and buffers whose every sample differs, with two gap samples.
#pragma once

#include "SodFile.h"
#include "TraceCsv.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tracetest {

struct CaptureFixture {
    SSodHeader header;
    std::array<std::vector<std::int32_t>, 4> channel;
    std::vector<std::int16_t> bank;
    // Bits 0-7 of the digital word of buffer 4, one array per bit.
    std::array<std::vector<std::uint8_t>, 8> bits;

    SodSampleBuffers Buffers() const;
    TraceCsvSamples CsvSamples() const;
    // The trace file of the whole capture.
    std::string FileBytes() const;
};

// `analog` + `digital` channels, `samples` samples 10 ms apart, real-time.
// Buffer b holds (b + 1) * 1000 + i at sample i, negative on odd samples,
// except at the gap samples 2 and 3 (bank word 1), which hold -1. Buffer 4
// holds the digital word i * 5 when there are digital channels.
CaptureFixture MakeCapture(int analog, int digital, int samples);

// Sets a text field of the record.
template <std::size_t N> void SetText(std::array<char, N>& field, const std::string& text) {
    field.fill('\0');
    for (std::size_t i = 0; i < text.size() && i < N; ++i)
        field[i] = text[i];
}

std::vector<std::uint8_t> AsBytes(const std::string& bytes);

} // namespace tracetest
