/*
 * Cuts, cleans and copies UTF-8 text; the copy into a fixed buffer goes through the cut, so a
 * shortened text still ends on a whole character.
 */
#include "TextUtil.h"

#include <QString>

#include <cstring>

namespace cindral {

std::string CutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return std::string(text);
    // text[end] is the first byte dropped. Cutting "aé" (61 C3 A9) to 2 bytes finds A9, steps back
    // to C3 and keeps "a".
    std::size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

std::string CleanUtf8Line(std::string_view text) {
    QString clean = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (QChar& c : clean) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return clean.toStdString();
}

void CopyToBuffer(std::string_view text, char* buffer, std::size_t size) {
    if (!buffer || size < 1)
        return;
    const std::string cut = CutUtf8(text, size - 1);
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
}

} // namespace cindral
