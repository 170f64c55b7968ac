// Painting of CUiePlotCtrl: background, grids, scale texts, the traces by
// per-pixel min/max columns (or through the samples when a pixel holds
// fewer than one), the cursors and the trigger mark.
#include "PlotCtrl.h"

#include "ColorRef.h"
#include "LanguagePack.h"
#include "PlotRectFill.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kHorizontalDivisions = 10;
constexpr int kMaxVerticalDivisions = 100;

// OLE colours are COLORREF numbers, 0x00BBGGRR.
QColor OleColor(int color) {
    return platform::toQColor(static_cast<platform::COLORREF>(color));
}

QPen StylePen(const plot::LineStyle& style) {
    QPen pen(OleColor(style.color), std::max(style.thickness, 1), platform::toQtPenStyle(style.kind));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The dashes of a grid line of `style` along one axis, from `from` to `to`
// (inclusive) at `at` across it, as rectangles of the pen's width: a line
// parallel to an axis is exactly that, and rectangles cost far less to fill
// than a patterned line costs to stroke.
void AddGridDashes(std::vector<QRect>& rects, const plot::LineStyle& style, bool vertical, int at, int from,
                   int to) {
    const int width = std::max(style.thickness, 1);
    const int across = at - (width - 1) / 2;
    const auto add = [&](int start, int end) {
        rects.push_back(vertical ? QRect(across, start, width, end - start + 1)
                                 : QRect(start, across, end - start + 1, width));
    };
    const QPen pen = StylePen(style);
    if (pen.style() == Qt::SolidLine) {
        add(from, to);
        return;
    }
    const QList<qreal> pattern = pen.dashPattern();
    for (int position = from, k = 0; position <= to && !pattern.isEmpty(); k = (k + 1) % pattern.size()) {
        const int length = std::max(static_cast<int>(std::lround(pattern[k] * width)), 1);
        if (k % 2 == 0)
            add(position, std::min(position + length - 1, to));
        position += length;
    }
}

// How far apart two colours lie, summed over the three channels.
int ColorDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The cursors' colour: the first of a few strong colours that stands out on
// the background and cannot be taken for either grid, since the default
// grid is the inverse of the default background. Only when none does, the
// background's inverse.
QColor CursorColor(int backColor, int horiGridColor, int vertGridColor) {
    constexpr int kApart = 255;
    const QColor back = OleColor(backColor);
    const QColor grids[] = {OleColor(horiGridColor), OleColor(vertGridColor)};
    for (const QColor& candidate : {QColor(255, 0, 255), QColor(255, 128, 0), QColor(0, 128, 255)}) {
        if (ColorDistance(candidate, back) >= kApart &&
            std::all_of(std::begin(grids), std::end(grids),
                        [&](const QColor& grid) { return ColorDistance(candidate, grid) >= kApart; }))
            return candidate;
    }
    return OleColor(backColor ^ 0xFFFFFF);
}

} // namespace

void CUiePlotCtrl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    render(painter, rect());
}

void CUiePlotCtrl::render(QPainter& painter, const QRect& target) {
    const int count = UpdateSummaries();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    painter.setFont(PlotFont());
    const QRect local(0, 0, target.width(), target.height());
    painter.fillRect(local, OleColor(m_p.backColor));

    const int left = DataAreaLeft();
    const QRect area(left, 0, std::max(local.width() - left, 0), local.height());
    const plot::AxisMap axis =
        plot::TimeAxis(left, local.width(), m_p.scrollTime, m_p.timeSpan, m_p.samplingPeriod);
    PaintGrid(painter, area, axis);
    PaintScaleTexts(painter, area);
    if (m_p.frameColor) {
        painter.setPen(OleColor(*m_p.frameColor));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    painter.setClipRect(area, Qt::IntersectClip);
    for (const TraceBinding& binding : Bindings())
        PaintTrace(painter, area, axis, binding, count);
    PaintMarks(painter, area, axis, count);
    painter.restore();
}

void CUiePlotCtrl::PaintGrid(QPainter& painter, const QRect& area, const plot::AxisMap& axis) {
    const int divisions = m_p.divisionTime > 0
                              ? std::clamp(m_p.timeSpan / m_p.divisionTime, 1, kMaxVerticalDivisions)
                              : kHorizontalDivisions;
    // The dashes stay where they are while the grid's place and pens do: a
    // moving window or a live capture draws the same grid frame after frame.
    const GridKey key{area,
                      axis.low,
                      axis.high,
                      divisions,
                      {m_p.vertGrid.kind, m_p.vertGrid.thickness},
                      {m_p.horiGrid.kind, m_p.horiGrid.thickness}};
    if (!(key == m_gridKey)) {
        m_gridKey = key;
        m_gridVertical.clear();
        for (int k = 1; k < divisions; ++k) {
            const int x =
                axis.low +
                static_cast<int>(std::lround(static_cast<double>(k) * (axis.high - axis.low) / divisions));
            AddGridDashes(m_gridVertical, m_p.vertGrid, true, x, area.top(), area.bottom());
        }
        m_gridHorizontal.clear();
        for (int k = 1; k < kHorizontalDivisions; ++k) {
            const int y = area.top() + area.height() * k / kHorizontalDivisions;
            AddGridDashes(m_gridHorizontal, m_p.horiGrid, false, y, area.left(), area.right());
        }
    }
    plot::FillRects(painter, m_gridVertical, OleColor(m_p.vertGrid.color));
    plot::FillRects(painter, m_gridHorizontal, OleColor(m_p.horiGrid.color));
}

namespace {

// Rows the scale texts already take; a text that would cover one moves
// below it, or above when there is no room below.
class TextRows {
public:
    explicit TextRows(int height) : m_height(height) {}
    int Place(int wanted, int height) {
        const int limit = std::max(m_height - height, 0);
        const int start = std::clamp(wanted, 0, limit);
        int y = start;
        while (y <= limit) {
            const auto hit = Covered(y, height);
            if (!hit) {
                m_taken.emplace_back(y, y + height);
                return y;
            }
            y = hit->second;
        }
        y = start;
        while (y >= 0) {
            const auto hit = Covered(y, height);
            if (!hit) {
                m_taken.emplace_back(y, y + height);
                return y;
            }
            y = hit->first - height;
        }
        return start; // no free room: as the band asks
    }

private:
    std::optional<std::pair<int, int>> Covered(int y, int height) const {
        for (const auto& taken : m_taken)
            if (y < taken.second && y + height > taken.first)
                return taken;
        return std::nullopt;
    }
    int m_height;
    std::vector<std::pair<int, int>> m_taken;
};

} // namespace

void CUiePlotCtrl::PaintScaleTexts(QPainter& painter, const QRect& area) const {
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();
    const int textRight = area.left() - 3;
    const int nameWidth = m_p.labelWidth > 0 ? std::min(m_p.labelWidth, textRight - 2) : textRight - 2;
    TextRows rows(area.height());
    // The limits first, each centred on the row of the value it names, so
    // that the picture reads like a scale; only texts that would cover each
    // other (traces sharing a band) move. The names then take the free rows
    // above their band.
    std::array<int, plot::kAnalogTraces> heads{};
    for (int j = 0; j < plot::kAnalogTraces; ++j) {
        const int trace = m_p.analogTraceNo[j];
        if (trace < 1 || trace > plot::kTraces)
            continue;
        const int t = trace - 1;
        painter.setPen(OleColor(m_p.traces[t].color));
        const plot::Band band = plot::TraceBand(m_p.traceOffset[t], m_p.traceGain[t], area.height());
        const int top = static_cast<int>(std::lround(band.top)) - line / 2;
        const int bottom = static_cast<int>(std::lround(band.bottom)) - line / 2;
        const int maxRow = rows.Place(top, line);
        heads[static_cast<std::size_t>(j)] = maxRow;
        DrawScaleText(painter, QRect(2, area.top() + maxRow, textRight - 2, line), Qt::AlignRight,
                      QString::number(m_p.scaleMax[t], 'g', 6));
        if (bottom >= top + line)
            DrawScaleText(painter, QRect(2, area.top() + rows.Place(bottom, line), textRight - 2, line),
                          Qt::AlignRight, QString::number(m_p.scaleMin[t], 'g', 6));
    }
    for (int j = 0; j < plot::kAnalogTraces; ++j) {
        const int trace = m_p.analogTraceNo[j];
        if (trace < 1 || trace > plot::kTraces || m_p.traceNameOn[j] == 0)
            continue;
        painter.setPen(OleColor(m_p.traces[trace - 1].color));
        QString label = m_p.traceName[j];
        if (m_p.traceUnit[j] > 0)
            label += QStringLiteral(" [%1]").arg(
                platform::resString(13999 + static_cast<unsigned>(m_p.traceUnit[j])));
        const int head = rows.Place(heads[static_cast<std::size_t>(j)] - line, line);
        DrawScaleText(painter, QRect(2, area.top() + head, std::max(nameWidth, 0), line), Qt::AlignLeft,
                      metrics.elidedText(label, Qt::ElideRight, std::max(nameWidth, 0)));
    }
}

void CUiePlotCtrl::DrawScaleText(QPainter& painter, const QRect& box, Qt::Alignment alignment,
                                 const QString& text) const {
    // A frame shows a dozen texts at most; changed scales and names would
    // otherwise pile up for as long as the window lives.
    constexpr qsizetype kKeptTexts = 64;
    if (painter.font() != m_scaleTextsFont || m_scaleTexts.size() > kKeptTexts) {
        m_scaleTexts.clear();
        m_scaleTextsFont = painter.font();
    }
    auto kept = m_scaleTexts.find(text);
    if (kept == m_scaleTexts.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), painter.font());
        kept = m_scaleTexts.insert(text, laidOut);
    }
    const QSizeF size = kept->size();
    const qreal x = alignment & Qt::AlignRight ? box.right() + 1 - size.width() : box.left();
    const qreal y = box.top() + (box.height() - size.height()) / 2;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawStaticText(QPointF(std::round(x), std::round(y)), *kept);
    painter.restore();
}

void CUiePlotCtrl::PaintTrace(QPainter& painter, const QRect& area, const plot::AxisMap& axis,
                              const TraceBinding& binding, int count) {
    if (!binding.source.Bound() || count <= 0)
        return;
    const int t = binding.trace - 1;
    const int first = std::max(axis.start, 0);
    const int last = std::min(count - 1, axis.start + axis.length);
    if (first > last)
        return;
    const plot::Band band = plot::TraceBand(m_p.traceOffset[t], m_p.traceGain[t], area.height());
    double factor = 0;
    for (int j = 0; j < plot::kAnalogTraces; ++j)
        if (!binding.digital && m_p.analogTraceNo[j] == binding.trace)
            factor = m_p.traceFactor[j];
    const double scaleMin = binding.digital ? 0.0 : m_p.scaleMin[t];
    const double scaleMax = binding.digital ? 1.0 : m_p.scaleMax[t];
    // Raw sample to row is linear: y = slope x raw + intercept.
    const double physicalPerRaw = binding.digital || factor == 0 ? 1.0 : factor;
    double top = plot::YOfValue(scaleMax, band, scaleMin, scaleMax);
    double bottom = plot::YOfValue(scaleMin, band, scaleMin, scaleMax);
    if (binding.digital) {
        // A lane keeps both levels whole inside the data area, also in a
        // band at its edge.
        const double half = std::max(m_p.traces[t].thickness, 1) / 2.0;
        const double high = std::max(area.height() - 1 - half, half);
        top = std::clamp(top, half, high);
        bottom = std::clamp(bottom, half, high);
    }
    double slope = scaleMax != scaleMin ? (top - bottom) / (scaleMax - scaleMin) * physicalPerRaw : 0.0;
    double intercept = area.top() + bottom - (scaleMax != scaleMin ? slope / physicalPerRaw * scaleMin : 0.0);
    if (!std::isfinite(slope) || !std::isfinite(intercept)) {
        slope = 0;
        intercept = area.top() + (band.top + band.bottom) / 2;
    }
    const plot::RowMap rows{slope, intercept};
    const plot::SampleSource& source = binding.source;
    painter.setPen(StylePen(m_p.traces[t]));

    if (axis.Density() <= 1.0) {
        // Fewer samples than pixels: through the samples themselves; digital
        // lanes step at each sample.
        QPolygonF run;
        const auto flush = [&] {
            if (run.size() == 1)
                painter.drawPoint(run.front());
            else if (run.size() > 1)
                painter.drawPolyline(run);
            run.clear();
        };
        for (int i = first; i <= last; ++i) {
            if (source.Gap(i)) {
                flush();
                continue;
            }
            const QPointF point(std::round(axis.PositionOf(i)), rows.Row(source.Value(i)));
            if (binding.digital && !run.isEmpty())
                run.append(QPointF(point.x(), run.back().y()));
            run.append(point);
        }
        flush();
        return;
    }

    // One column per pixel: a vertical run over the rows its samples and its
    // joins cover. A solid pen fills the runs as rectangles of its width, all
    // in one call, which costs far less than a line or a fill call each;
    // other pens keep their pattern through lines, and a single row through
    // a point.
    const std::vector<plot::ColumnSpan>& spans =
        m_spanCaches[t].Spans(m_summaries[t], axis, first, last, rows, area.left(), area.right());
    const QPen pen = painter.pen();
    const int width = std::max(m_p.traces[t].thickness, 1);
    if (pen.style() == Qt::SolidLine) {
        const int before = (width - 1) / 2;
        // Neighbours with the same run (a flat stretch, a lane between its
        // edges) share one rectangle.
        m_columnRects.clear();
        const int columns = static_cast<int>(spans.size());
        for (int k = 0, next = 0; k < columns; k = next) {
            const plot::ColumnSpan& span = spans[k];
            for (next = k + 1; next < columns && spans[next] == span;)
                ++next;
            if (!span.Empty())
                m_columnRects.emplace_back(area.left() + k - before, span.top - before, next - k + width - 1,
                                           span.bottom - span.top + width);
        }
        plot::FillRects(painter, m_columnRects, pen.color());
        return;
    }
    m_columnLines.clear();
    m_columnPoints.clear();
    for (size_t k = 0; k < spans.size(); ++k) {
        const plot::ColumnSpan& span = spans[k];
        const int column = area.left() + static_cast<int>(k);
        if (span.Empty())
            continue;
        if (span.top == span.bottom)
            m_columnPoints.emplace_back(column, span.top);
        else
            m_columnLines.emplace_back(column, span.top, column, span.bottom);
    }
    painter.drawLines(m_columnLines.data(), static_cast<int>(m_columnLines.size()));
    painter.drawPoints(m_columnPoints.data(), static_cast<int>(m_columnPoints.size()));
}

void CUiePlotCtrl::PaintMarks(QPainter& painter, const QRect& area, const plot::AxisMap& axis,
                              int count) const {
    const int period = std::max(m_p.samplingPeriod, 1);
    const QColor cursor = CursorColor(m_p.backColor, m_p.horiGrid.color, m_p.vertGrid.color);
    const auto timeCursor = [&](int ms, Qt::PenStyle style) {
        const int x = static_cast<int>(std::lround(axis.PositionOf(static_cast<double>(ms / period))));
        painter.setPen(QPen(cursor, 1, style));
        painter.drawLine(x, area.top(), x, area.bottom());
    };
    if (m_p.cursorShow[0])
        timeCursor(m_p.timeCursorA, Qt::SolidLine);
    if (m_p.cursorShow[1])
        timeCursor(m_p.timeCursorB, Qt::DashLine);
    const int limit = plot::LevelLimit(area.height(), painter.fontMetrics().height());
    const auto levelCursor = [&](float level, Qt::PenStyle style) {
        const int y =
            std::min(area.top() + static_cast<int>(std::lround(plot::YOfLevel(level, area.height(), limit))),
                     area.bottom());
        painter.setPen(QPen(cursor, 1, style));
        painter.drawLine(area.left(), y, area.right(), y);
    };
    if (m_p.cursorShow[2])
        levelCursor(m_p.levelCursorA, Qt::SolidLine);
    if (m_p.cursorShow[3])
        levelCursor(m_p.levelCursorB, Qt::DashLine);

    if (m_p.triggerPosition < 0 || m_p.triggerMarkMode == 0 || m_p.triggerPosition >= std::max(count, 1))
        return;
    const QColor color = m_p.triggerChannel >= 1 && m_p.triggerChannel <= plot::kTraces
                             ? OleColor(m_p.traces[m_p.triggerChannel - 1].color)
                             : cursor;
    const int x = static_cast<int>(std::lround(axis.PositionOf(m_p.triggerPosition)));
    if (m_p.triggerMarkMode == 5) {
        painter.setPen(QPen(color, 1, Qt::DashDotLine));
        painter.drawLine(x, area.top(), x, area.bottom());
    }
    const int size = std::max(painter.fontMetrics().height() / 2, 4);
    const QPolygon triangle(
        {QPoint(x - size, area.top()), QPoint(x + size, area.top()), QPoint(x, area.top() + size)});
    painter.setPen(color);
    painter.setBrush(color);
    painter.drawPolygon(triangle);
    painter.setBrush(Qt::NoBrush);
}
