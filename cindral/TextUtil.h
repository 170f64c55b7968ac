// Small text helpers shared by the library: UTF-8 texts cut without breaking
// a character, and copies into callers' fixed-size buffers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cindral {

// The longest prefix of `text` of at most `maxBytes` bytes that ends on a
// UTF-8 character boundary.
std::string CutUtf8(std::string_view text, std::size_t maxBytes);

// Valid UTF-8: invalid sequences become U+FFFD, control characters spaces.
std::string CleanUtf8Line(std::string_view text);

// Copies `text` into `buffer` of `size` bytes, cut on a character boundary
// and NUL-terminated. Nothing happens when the buffer is null or size < 1.
void CopyToBuffer(std::string_view text, char* buffer, std::size_t size);

} // namespace cindral
