// Editing the bytes of a parameter file (docs/fpd-format.md) for tests of
// damaged and hostile files. For tests that link the parameter library.
#pragma once

#include "ParaFpdFile.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace testsupport {

// Puts a little-endian u32 at `at`.
inline void PutFpdU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// The bytes with the checksum made to match again, so that only the edit
// tells the file is bad.
inline std::string ResealedFpd(std::string bytes) {
    std::memset(bytes.data() + 16, 0, 4);
    PutFpdU32(bytes, 16, cindral::Crc32(bytes));
    return bytes;
}

} // namespace testsupport
