/*
 * Builds message and stamp texts from pack texts and the library's error words, using fixed local
 * buffers that are copied out on return.
 */
#include "CaptureTexts.h"

#include "ErrorTexts.h"
#include "LanguagePack.h"

#include <array>
#include <ctime>

namespace {

constexpr int kErrorTextBytes = 400;

} // namespace

QString PackFormat(unsigned id, std::initializer_list<QString> values) {
    QString text = platform::resString(id);
    int from = 0;
    for (const QString& value : values) {
        int at = from;
        // Any other pair, such as "%%", is stepped over whole. Surplus values are ignored, and
        // surplus placeholders stay in the text.
        while ((at = text.indexOf(QLatin1Char('%'), at)) >= 0 && at + 1 < text.size() &&
               text[at + 1] != QLatin1Char('s') && text[at + 1] != QLatin1Char('d'))
            at += 2;
        if (at < 0 || at + 1 >= text.size())
            break;
        text.replace(at, 2, value);
        // The search resumes behind the inserted value, so a "%d" inside a value is not filled.
        from = at + static_cast<int>(value.size());
    }
    return text;
}

QString TraceErrorString(int code) {
    std::array<char, kErrorTextBytes> text{};
    getTraceErrorText(code, kErrorTextBytes, text.data());
    return QString::fromUtf8(text.data());
}

std::string StampNow(unsigned formatId) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string format = platform::resString(formatId).toStdString();
    std::array<char, 64> text{};
    // A result of 0 leaves the buffer's content undefined, so an empty text is returned.
    if (std::strftime(text.data(), text.size(), format.c_str(), &local) == 0)
        return {};
    return text.data();
}
