// The trigger caption of a printed channel, built from a format of the
// language pack. The pack's text is data: only a format with exactly the
// placeholders the caption fills is used.
#pragma once

#include <QString>

#include <string>

namespace wavetap {

inline constexpr std::size_t kCaptionBytes = 80; // a caption line and its zero

// Fills `format` with (edge text, level, text1, text2). The format must hold
// exactly the placeholders %s %d %s %s in that order ("%%" writes a percent
// sign); any other format gives an empty caption. The result is UTF-8, cut on
// a character boundary to fit a caption line.
std::string FormatTriggerCaption(const QString& format, const QString& edgeText, int level,
                                 const QString& text1, const QString& text2);

} // namespace wavetap
