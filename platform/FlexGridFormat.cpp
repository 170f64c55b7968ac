/*
 * Turns the grid's text and number conventions into Qt values. ParseFormatString cuts a format
 * text at its first semicolon and sends the segments before it through ParseColumn, while those
 * after it are stored as they stand. ToQtAlignment and OleColorToQColor are lookups used when a
 * cell is painted. No function here keeps state that a later call depends on.
 */
#include "FlexGridFormat.h"

#include <QPalette>

namespace flexgrid {

bool IsValidAlignment(int code) {
    return code >= kLeftTop && code <= kGeneral;
}

Qt::Alignment ToQtAlignment(int code, const QString& text) {
    if (code == kGeneral || !IsValidAlignment(code)) {
        // General and out-of-range codes are decided by the text: "12.5" goes right, "abc" and an
        // empty text go left.
        bool number = false;
        text.trimmed().toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Codes run through the vertical places within each horizontal one: 5 gives 5 / 3 = 1, centre,
    // and 5 % 3 = 2, bottom.
    return horizontal[code / 3] | vertical[code % 3];
}

namespace {
FormatColumn ParseColumn(const QString& segment) {
    FormatColumn column;
    column.text = segment;
    if (!segment.isEmpty()) {
        const QChar first = segment.front();
        const int alignment = first == u'<'   ? kLeftCenter
                              : first == u'^' ? kCenterCenter
                              : first == u'>' ? kRightCenter
                                              : -1;
        // One marker at most is cut off, so "<<A" becomes a left-aligned "<A".
        if (alignment >= 0) {
            column.alignment = alignment;
            column.text = segment.mid(1);
        }
    }
    return column;
}
} // namespace

ParsedFormat ParseFormatString(const QString& format) {
    ParsedFormat parsed;
    const qsizetype semicolon = format.indexOf(u';');
    const QString columnPart = semicolon < 0 ? format : format.left(semicolon);
    // Splitting an empty text yields one empty segment, so without this test ";A" would set up a
    // column.
    if (!columnPart.isEmpty()) {
        for (const QString& segment : columnPart.split(u'|'))
            parsed.columns.push_back(ParseColumn(segment));
    }
    if (semicolon >= 0) {
        parsed.hasRows = true;
        for (const QString& segment : format.mid(semicolon + 1).split(u'|'))
            parsed.rows.push_back(segment);
    }
    return parsed;
}

QColor OleColorToQColor(OleColor color, const QPalette& palette) {
    if (color == 0)
        return QColor();
    if (color & 0x80000000u) {
        // System colours by their index.
        switch (color & 0xFFu) {
        case 5: // window
            return palette.color(QPalette::Base);
        case 8: // window text
            return palette.color(QPalette::Text);
        case 12: // application workspace
        case 16: // button shadow
            return palette.color(QPalette::Dark);
        case 13: // highlight
            return palette.color(QPalette::Highlight);
        case 14: // highlight text
            return palette.color(QPalette::HighlightedText);
        case 15: // button face
            return palette.color(QPalette::Button);
        case 18: // button text
            return palette.color(QPalette::ButtonText);
        default:
            return QColor();
        }
    }
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                  static_cast<int>((color >> 16) & 0xFFu));
}

} // namespace flexgrid
