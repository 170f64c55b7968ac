// Texts of the result codes, in English or Chinese as the program's language
// test (platform::isChineseLanguage) says. Every code has a text: codes
// without one of their own, and codes of −9900 and below, get a general text
// that names the number.
#pragma once

#include <string>

namespace cindral {

// The text of a code of the library, of the drive, of the link or of the
// program (getErrorText).
std::string ErrorText(int code, bool chinese);
// The text of a code that a trace operation ended with (getTraceErrorText):
// the trace's own wording where it has one, else ErrorText.
std::string TraceErrorText(int code, bool chinese);

} // namespace cindral

// Writes the text of `code` into `buffer` (`max` bytes, NUL-terminated, cut
// on a character boundary). Returns 0, or kInvalidRequest without a buffer.
short getErrorText(int code, int max, char* buffer);
short getTraceErrorText(int code, int max, char* text);
