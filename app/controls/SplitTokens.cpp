/*
 * Walks the text once from left to right, with i as the next unread character, until max parts are
 * found or only delimiters remain. A max of 0 or less gives an empty list.
 */
#include "SplitTokens.h"

QStringList SplitTokens(const QString& text, int max, QChar delimiter) {
    QStringList parts;
    qsizetype i = 0;
    while (parts.size() < max) {
        while (i < text.size() && text[i] == delimiter)
            ++i;
        if (i >= text.size())
            break;
        const QChar first = text[i];
        if (first == QLatin1Char('"') || first == QLatin1Char('\'')) {
            const qsizetype close = text.indexOf(first, i + 1);
            const qsizetype end = close < 0 ? text.size() : close;
            parts << text.mid(i + 1, end - i - 1);
            // Steps over the closing quote. Without one, i becomes size + 1, which the bounds
            // checks also take as the end.
            i = end + 1;
            continue;
        }
        const bool last = parts.size() + 1 == max;
        // With max 2 and a space as delimiter, a b c gives a, then b c.
        const qsizetype next = last ? -1 : text.indexOf(delimiter, i);
        const qsizetype end = next < 0 ? text.size() : next;
        parts << text.mid(i, end - i);
        i = end + 1;
    }
    return parts;
}
