// The trace file ".SOD" (docs/sod-format.md): the header, then one record of
// raw samples per sample, then one bank status word per sample.
//
// Writing takes the live buffers and writes them whole through a temporary
// file and a rename. Reading goes into a staging object: the whole file is
// read and checked before the caller changes anything live, so a file that
// fails a check leaves the open capture exactly as it was.
#pragma once

#include "AtomicSave.h"
#include "SodHeader.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The samples the writer takes: channel buffers 1..4 and the bank status
// buffer, each holding at least start + SampleCount entries where used.
struct SodSampleBuffers {
    std::array<const std::int32_t*, 4> channel{};
    // Null when the capture has no bank buffer (a triggered capture): the
    // file then carries zeros, every sample valid.
    const std::int16_t* bank = nullptr;
};

// The file's bytes: `header` as it stands (its SampleCount the number of
// samples stored), then the records and bank words of samples `start` ..
// start + SampleCount - 1. The records carry the buffers of the header's own
// configuration.
std::string SodFileBytes(const SSodHeader& header, const SodSampleBuffers& buffers, std::int32_t start);

// Writes those bytes to `path` atomically; on failure the old file is
// untouched and `error` and `failure` (each may be null) say why.
[[nodiscard]] bool SaveSodFile(const std::string& path, const SSodHeader& header,
                               const SodSampleBuffers& buffers, std::int32_t start,
                               std::string* error = nullptr, platform::SaveFailure* failure = nullptr);

// A checked trace file, ready to be copied into the live objects.
struct SSodCapture {
    SSodHeader header;
    // The buffers a record carries, SampleCount samples each; the others empty.
    std::array<std::vector<std::int32_t>, 4> channel;
    // SampleCount words; zeros when the file stores none.
    std::vector<std::int16_t> bank;
};

enum class SodLoadError {
    kNone,
    kUnreadable,     // cannot be opened or read: missing, a folder, no permission
    kNotTraceFile,   // no trace file header
    kDamaged,        // the header's settings, sample count or length do not fit together
    kCutShort,       // ends inside its header, records or bank words
    kTooManySamples, // more samples than the trace buffers hold
};

struct SodLoadResult {
    SodLoadError error = SodLoadError::kNone;
    std::int64_t sampleCount = 0; // the file's, for kTooManySamples
    std::int64_t capacity = 0;    // the buffers', for kTooManySamples
    bool ok() const { return error == SodLoadError::kNone; }
};

// Reads and checks a file image or a file; `out` is replaced only on success.
// `capacity` is the number of samples a channel buffer holds. Display fields
// with a defined fallback are held in range rather than refused.
SodLoadResult ReadSodImage(std::span<const std::uint8_t> image, std::int64_t capacity, SSodCapture& out);
SodLoadResult ReadSodFile(const std::string& path, std::int64_t capacity, SSodCapture& out);

// The message for a refused file, naming it (`fileName`, as the user knows
// it) and what is wrong with it, in the user's language.
QString SodLoadMessage(const SodLoadResult& result, const QString& fileName);

// Copies the checked samples into the live buffers: the channel buffers a
// record carries and, when `bank` is not null, the bank words. Each target
// holds at least SampleCount entries.
void CopySodSamples(const SSodCapture& capture, const std::array<std::int32_t*, 4>& channel,
                    std::int16_t* bank);
