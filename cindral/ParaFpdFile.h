// The parameter file (".FPD"): a parameter set as stored on disk, in the
// binary format of docs/fpd-format.md. Encoding and decoding are kept apart
// from the set record so that a file is checked whole before any set changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cindral {

inline constexpr char kFpdMagic[8] = {'Q', 'M', 'F', 'P', 'D', '\x1A', '\r', '\n'};
inline constexpr std::uint16_t kFpdVersion = 1;
inline constexpr std::size_t kFpdHeaderBytes = 48;
// No valid file is larger: every text at its limit, 1,500 entries, 1,519 records.
inline constexpr std::size_t kFpdMaxBytes = 256 * 1024;

struct FpdEntry {
    int group = 0;
    int number = 0;
    std::int32_t raw = 0;
    bool changed = false;
    bool marked = false;
    std::int32_t writeStatus = 0;
};

struct FpdOptionRecord {
    std::int32_t id = 0;
    std::int32_t entry = 0;
    std::string text; // at most 79 bytes
};

struct FpdContent {
    std::int32_t modelCode = 0;
    std::int32_t setKind = 0;
    std::int32_t modelVariant = 0;
    std::int32_t optionGroupCount = 0;
    bool romTextSet = false;
    // Texts, each at most the size of its header field less its NUL.
    std::string title, stamp, setName, secondName, romText, comment;
    std::array<std::uint8_t, 30> optionFlags{};
    std::vector<FpdEntry> entries;
    std::vector<FpdOptionRecord> options;
};

// The file's bytes. Texts and lists beyond their limits are cut.
std::string EncodeFpd(const FpdContent& content);
// Checks the bytes and decodes them: 0, or the ResultCode of what is wrong
// (truncated, too large, wrong magic, newer version, checksum, counts,
// damaged fields). `out` is filled only on success.
[[nodiscard]] short DecodeFpd(std::string_view bytes, FpdContent& out);

// Reads and decodes a file; a file larger than kFpdMaxBytes is refused
// before it is read.
[[nodiscard]] short ReadFpdFile(const std::string& path, FpdContent& out);
// Encodes and saves atomically: 0, or kParaFileNotSaved (the old file stays).
[[nodiscard]] short WriteFpdFile(const std::string& path, const FpdContent& content);

// CRC-32 (IEEE 802.3, reflected, as zip uses it).
std::uint32_t Crc32(std::string_view bytes);

} // namespace cindral
