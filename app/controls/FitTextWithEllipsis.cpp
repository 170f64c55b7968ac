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

// The rule, for any measure of a prefix length. Widths never shrink as a
// prefix grows, so "the first prefix that fits, shortening from the end" is
// the longest prefix that fits, and a search finds it.
template <typename PrefixWidth>
QString Fit(const QString& text, int width, int margin, int ellipsisWidth, PrefixWidth prefixWidth) {
    if (text.isEmpty())
        return text;
    const qsizetype size = text.size();

    // Does the whole text fit? Prefixes grow by doubling, so a long text that
    // is far too wide is found out on a short prefix.
    qsizetype high = 0; // a length whose prefix does not fit, even alone
    int highWidth = 0;
    for (qsizetype length = std::min<qsizetype>(16, size);; length = std::min(2 * length, size)) {
        const int lengthWidth = prefixWidth(WholeCharacters(text, length));
        if (lengthWidth + margin > width) {
            high = length;
            highWidth = lengthWidth;
            break;
        }
        if (length == size)
            return text;
    }

    // The longest length below `high` whose prefix fits with the ellipsis.
    // A length that splits a pair stands for the pair's start. Probes are
    // placed by the widths seen so far (texts are mostly even), with halving
    // as the fallback, so a cut takes a handful of measurements.
    const int room = width - ellipsisWidth - margin;
    qsizetype low = 0; // fits; length 0 fits by definition
    int lowWidth = 0;
    for (int probe = 0; high - low > 1; ++probe) {
        qsizetype middle = low + (high - low) / 2;
        if (probe < 3 && highWidth > lowWidth) {
            const qsizetype guess = low + static_cast<qsizetype>(static_cast<double>(room - lowWidth) *
                                                                 (high - low) / (highWidth - lowWidth));
            middle = std::clamp(guess, low + 1, high - 1);
        }
        const int middleWidth = prefixWidth(WholeCharacters(text, middle));
        if (middleWidth <= room) {
            low = middle;
            lowWidth = middleWidth;
        } else {
            high = middle;
            highWidth = middleWidth;
        }
    }
    // At least one character, a pair counted as one.
    const qsizetype first = size > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
    return text.first(std::max(WholeCharacters(text, low), first)) + kEllipsis;
}

} // namespace

QString FitTextWithEllipsis(const TextExtent& extent, const QString& text, int width, int margin) {
    return Fit(text, width, margin, extent(kEllipsis),
               [&](qsizetype length) { return extent(QStringView(text).first(length)); });
}

EllipsisFitter::EllipsisFitter(const QFontMetrics& metrics)
    : m_metrics(metrics), m_ellipsisWidth(metrics.horizontalAdvance(kEllipsis)) {}

QString EllipsisFitter::operator()(const QString& text, int width, int margin) const {
    return Fit(text, width, margin, m_ellipsisWidth, [&](qsizetype length) {
        // The prefix alone, as it is drawn: given the whole text and a
        // length, the font would shape all of it.
        return m_metrics.horizontalAdvance(QString::fromRawData(text.constData(), length));
    });
}

QString FitTextWithEllipsis(const QFontMetrics& metrics, const QString& text, int width, int margin) {
    return EllipsisFitter(metrics)(text, width, margin);
}
