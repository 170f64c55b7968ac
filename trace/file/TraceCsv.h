// The CSV export of a capture (docs/trace-csv.md): header lines of label and
// value cells, a column-title line, then one row per sample with its time,
// the scaled analog values, the digital bits and the 32-bit position pairs.
// UTF-8 with a byte-order mark, every line ending in CR LF, numbers in the C
// locale whatever the user's, and saved so that a failed export leaves the
// old file as it was. GUI-free.
#pragma once

#include "AtomicSave.h"
#include "SodHeader.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>

// The pack texts of the header lines. Each is a format for one argument (or
// none where noted); the texts carry their own cell separators, the writer
// the line ends.
struct TraceCsvTexts {
    QString title;          // 14351: the kind of capture's name
    QString realTimeTitle;  // 14270
    QString triggeredTitle; // 14271
    QString triggerSeen;    // 14353: 1 or 0
    QString triggerIndex;   // 14354
    QString triggerChannel; // 14355
    QString plotFlag;       // 14357
    QString samplingPeriod; // 14358
    QString timeSpan;       // 14359
    QString timeDivision;   // 14360
    QString channels;       // 14361, no argument
    QString analogCount;    // 14362
    QString digitalCount;   // 14363
    QString samplingIndex;  // 14373
    QString samples;        // 14378, no argument
    QString sampleCount;    // 14379
    QString timeColumn;     // 14384, no argument

    // The texts of the program's language pack.
    static TraceCsvTexts FromPack();
};

// The samples the export reads: channel buffers 1..4 and the bit arrays of
// the low digital area (bits 0-7), SampleCount entries each. A missing bit
// array writes 0 cells; a missing channel buffer empty cells.
struct TraceCsvSamples {
    std::array<const std::int32_t*, 4> channel{};
    std::array<const std::uint8_t*, 8> bits{};
};

// The file's bytes for the capture `header` describes.
std::string TraceCsvBytes(const SSodHeader& header, const TraceCsvSamples& samples,
                          const TraceCsvTexts& texts);

// Writes them to `path` atomically; on failure the old file is untouched and
// `error` and `failure` (each may be null) say why.
[[nodiscard]] bool SaveTraceCsv(const std::string& path, const SSodHeader& header,
                                const TraceCsvSamples& samples, const TraceCsvTexts& texts,
                                std::string* error = nullptr, platform::SaveFailure* failure = nullptr);
