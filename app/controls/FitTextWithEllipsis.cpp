#include "FitTextWithEllipsis.h"

#include <QFontMetrics>

namespace {

const QString kEllipsis = QStringLiteral("...");

// The prefix of up to `length` code units that does not end inside a
// surrogate pair.
qsizetype WholeCharacters(const QString& text, qsizetype length) {
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate() &&
        text.at(length).isLowSurrogate())
        return length - 1;
    return length;
}

} // namespace

QString FitTextWithEllipsis(const TextExtent& extent, const QString& text, int width, int margin) {
    if (text.isEmpty())
        return text;
    const auto prefixWidth = [&](qsizetype length) { return extent(QStringView(text).first(length)); };

    // Does the whole text fit? Prefixes grow by doubling, so a long text that
    // is far too wide is found out on a short prefix (widths never shrink as
    // a text grows).
    const qsizetype size = text.size();
    qsizetype tooWide = 0; // a prefix length known not to fit on its own
    for (qsizetype length = std::min<qsizetype>(16, size);; length = std::min(2 * length, size)) {
        const qsizetype whole = WholeCharacters(text, length);
        if (prefixWidth(whole) + margin > width) {
            tooWide = whole;
            break;
        }
        if (length == size)
            return text;
    }

    // The longest prefix that fits with the ellipsis is shorter than
    // `tooWide`; the shortest allowed is one character. A length that splits
    // a pair stands for the pair's start, which keeps the test monotonic.
    const int fixed = extent(kEllipsis) + margin;
    const qsizetype first = size > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
    qsizetype fits = first;
    qsizetype low = first;
    qsizetype high = tooWide - 1;
    while (low <= high) {
        const qsizetype middle = low + (high - low) / 2;
        const qsizetype whole = WholeCharacters(text, middle);
        if (prefixWidth(whole) + fixed <= width) {
            fits = whole;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return text.first(fits) + kEllipsis;
}

QString FitTextWithEllipsis(const QFontMetrics& metrics, const QString& text, int width, int margin) {
    return FitTextWithEllipsis(
        [&metrics](QStringView part) { return metrics.horizontalAdvance(part.toString()); }, text, width,
        margin);
}
