/*
 * Turns a language pack format into a caption only once its placeholders match the four arguments
 * supplied, then cuts the UTF-8 text so that the terminating zero still fits.
 */
#include "CaptionFormat.h"

#include "CheckedFormat.h"
#include "TextUtil.h"

namespace wavetap {
namespace {

bool HasCaptionPlaceholders(const QString& format) {
    static const QString kExpected = QStringLiteral("sdss");
    QString found;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != QLatin1Char('%'))
            continue;
        // Steps to the character after the percent sign; a format ending in a lone "%" is refused.
        // "%s %d%% %s %s" collects "sdss" and passes, while "%5d" fails at the 5.
        if (++i == format.size())
            return false;
        if (format[i] == QLatin1Char('%'))
            continue;
        if (format[i] != QLatin1Char('s') && format[i] != QLatin1Char('d'))
            return false;
        found += format[i];
    }
    return found == kExpected;
}

} // namespace

std::string FormatTriggerCaption(const QString& format, const QString& edgeText, int level,
                                 const QString& text1, const QString& text2) {
    if (!HasCaptionPlaceholders(format))
        return {};
    using platform::FormatArg;
    const QString caption =
        platform::checkedFormat(format, {FormatArg::text(edgeText), FormatArg::integer(level),
                                         FormatArg::text(text1), FormatArg::text(text2)});
    return cindral::CutUtf8(caption.toStdString(), kCaptionBytes - 1);
}

} // namespace wavetap
