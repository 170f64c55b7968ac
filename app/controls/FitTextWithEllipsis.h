// Cuts a text that does not fit a width and ends it with "...", as the report
// list draws its cells. The measure is passed in, so the rule can be checked
// with a width of our own and the list can use its font.
#pragma once

#include <QString>
#include <QStringView>

#include <functional>

class QFontMetrics;

// The width in pixels of a text as drawn.
using TextExtent = std::function<int(QStringView)>;

// An empty text, or one whose extent plus `margin` fits `width`, comes back
// unchanged. Otherwise the longest prefix whose extent plus the extent of
// "..." plus `margin` fits, at least one character, followed by "...". This
// is the text that shortening one character at a time from the end gives;
// the prefix length is found by a search (probes placed by the widths seen,
// halving as the fallback), so a long text costs a handful of measurements
// of short prefixes instead of one per character. A character
// is a code point: a surrogate pair is never split.
QString FitTextWithEllipsis(const TextExtent& extent, const QString& text, int width, int margin);
QString FitTextWithEllipsis(const QFontMetrics& metrics, const QString& text, int width, int margin);

// The same for many texts in one font, as a list row draws its cells: "..."
// is measured once.
class EllipsisFitter {
public:
    explicit EllipsisFitter(const QFontMetrics& metrics);
    QString operator()(const QString& text, int width, int margin) const;

private:
    const QFontMetrics& m_metrics;
    int m_ellipsisWidth;
};
