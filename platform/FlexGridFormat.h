// The grid's format conventions: the FormatString that sets up columns and
// headers in one text, the alignment codes of ColAlignment, and OLE colours
// (0x00BBGGRR, or a system colour with the top bit set).
#pragma once

#include <QColor>
#include <QString>
#include <Qt>

#include <vector>

class QPalette;

namespace flexgrid {

// ColAlignment codes: horizontal left/centre/right times vertical
// top/centre/bottom; kGeneral puts numbers right and other texts left.
enum Alignment : int {
    kLeftTop = 0,
    kLeftCenter = 1,
    kLeftBottom = 2,
    kCenterTop = 3,
    kCenterCenter = 4,
    kCenterBottom = 5,
    kRightTop = 6,
    kRightCenter = 7,
    kRightBottom = 8,
    kGeneral = 9,
};

bool IsValidAlignment(int code);
// The Qt alignment that paints `text` with alignment code `code`.
Qt::Alignment ToQtAlignment(int code, const QString& text);

// A FormatString: '|' separates the columns, whose texts go into the fixed
// row; a leading '<', '^' or '>' aligns the column left, centred or right.
// After a ';' the same for the rows, whose texts go into the fixed column.
struct FormatColumn {
    QString text;
    int alignment = -1; // -1 when the segment names none
};
struct ParsedFormat {
    std::vector<FormatColumn> columns;
    std::vector<QString> rows;
    bool hasRows = false;
};
ParsedFormat ParseFormatString(const QString& format);

using OleColor = quint32;
// The colour of an OLE colour value; an invalid QColor for 0 (the grid's
// standard colour) and for system colours it does not know.
QColor OleColorToQColor(OleColor color, const QPalette& palette);

} // namespace flexgrid
