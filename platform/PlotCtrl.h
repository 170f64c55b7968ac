// The plot widget of the trace window: analog curves and digital lanes drawn
// straight from the trace library's buffers, with grids, scale texts, time
// and level cursors and the trigger mark. The window drives it through
// typed properties and methods under their usual names, or by dispatch
// number through one table (PlotDispatch.h) when it copies them one by one.
//
// Buffers are handed over by address and never copied or freed; cells are
// read with relaxed loads and the count with acquire, so drawing while the
// acquisition writes is no data race, and the widget never locks or waits.
// A bank entry of 1 is a gap: nothing is drawn into, across or out of it.
// Each trace keeps a min/max summary (PlotSummary.h), so a frame costs in
// proportion to the width. Property setters only store; Redraw, ShowEnd,
// ScrollTo with redraw, AutoFit and Arrange schedule one repaint, so a burst
// of calls paints once. GUI thread only. docs/plot-widget.md has the rules.
#pragma once

#include "PlotColumns.h"
#include "PlotGeometry.h"
#include "PlotProperties.h"
#include "PlotSummary.h"

#include <QHash>
#include <QStaticText>
#include <QVariant>
#include <QWidget>

#include <array>
#include <cstdint>

class CUiePlotCtrl : public QWidget {
    Q_OBJECT
public:
    // Redraw's result for a trace number bound without its data address while
    // the bound count is above 0: kMissingData + the trace number.
    static constexpr int kMissingData = 1000;

    explicit CUiePlotCtrl(QWidget* parent = nullptr);
    ~CUiePlotCtrl() override;

    const plot::PlotProperties& Properties() const { return m_p; }

    // Placement in the parent; the picture always fills the widget.
    int GetPlotLeft() const { return m_p.plotLeft; }
    void SetPlotLeft(int v);
    int GetPlotTop() const { return m_p.plotTop; }
    void SetPlotTop(int v);
    int GetPlotWidth() const { return m_p.plotWidth; }
    void SetPlotWidth(int v);
    int GetPlotHeight() const { return m_p.plotHeight; }
    void SetPlotHeight(int v);

    int GetSamplingPeriod() const { return m_p.samplingPeriod; }
    void SetSamplingPeriod(int ms) { m_p.samplingPeriod = ms; }
    int GetTimeSpan() const { return m_p.timeSpan; }
    void SetTimeSpan(int ms) { m_p.timeSpan = ms; }
    int GetDivisionTime() const { return m_p.divisionTime; }
    void SetDivisionTime(int ms) { m_p.divisionTime = ms; }
    int GetScrollTime() const { return m_p.scrollTime; }
    void SetScrollTime(int ms) { m_p.scrollTime = ms; }
    int GetSampleCount() const { return m_p.sampleCount; }
    void SetSampleCount(int v) { m_p.sampleCount = v; }
    bool GetRealTimeMode() const { return m_p.realTimeMode; }
    void SetRealTimeMode(bool v) { m_p.realTimeMode = v; }

    int GetHoriGridColor() const { return m_p.horiGrid.color; }
    void SetHoriGridColor(int v) { m_p.horiGrid.color = v; }
    int GetHoriGridKind() const { return m_p.horiGrid.kind; }
    void SetHoriGridKind(int v) { m_p.horiGrid.kind = v; }
    int GetHoriGridThickness() const { return m_p.horiGrid.thickness; }
    void SetHoriGridThickness(int v) { m_p.horiGrid.thickness = v; }
    int GetVertGridColor() const { return m_p.vertGrid.color; }
    void SetVertGridColor(int v) { m_p.vertGrid.color = v; }
    int GetVertGridKind() const { return m_p.vertGrid.kind; }
    void SetVertGridKind(int v) { m_p.vertGrid.kind = v; }
    int GetVertGridThickness() const { return m_p.vertGrid.thickness; }
    void SetVertGridThickness(int v) { m_p.vertGrid.thickness = v; }
    int GetBackColor() const { return m_p.backColor; }
    void SetBackColor(int v) { m_p.backColor = v; }

    int GetTraceCount() const { return m_p.traceCount; }
    void SetTraceCount(int v) { m_p.traceCount = v; }
    int GetAnalogTraceCount() const { return m_p.analogTraceCount; }
    void SetAnalogTraceCount(int v) { m_p.analogTraceCount = v; }
    int GetDigitalTraceCount() const { return m_p.digitalTraceCount; }
    void SetDigitalTraceCount(int v) { m_p.digitalTraceCount = v; }
    bool GetDigitalVisible() const { return m_p.digitalVisible; }
    void SetDigitalVisible(bool v) { m_p.digitalVisible = v; }

    // Per analog trace n = 1..4; other numbers read 0 and set nothing.
    bool GetAnalogVisible(int n) const;
    void SetAnalogVisible(int n, bool v);
    int GetAnalogTraceNo(int n) const;
    void SetAnalogTraceNo(int n, int trace);
    int GetTraceUnit(int n) const;
    void SetTraceUnit(int n, int unit);
    QString GetTraceName(int n) const;
    void SetTraceName(int n, const QString& name);
    int GetTraceNameOn(int n) const;
    void SetTraceNameOn(int n, int on);
    // Ours: the conversion factor of analog trace n (physical = raw x factor).
    float GetTraceFactor(int n) const;
    void SetTraceFactor(int n, float factor);

    // Per digital trace n = 1..8.
    int GetDigitalTraceNo(int n) const;
    void SetDigitalTraceNo(int n, int trace);

    // Per trace number n = 1..8.
    int GetTraceOffset(int n) const;
    void SetTraceOffset(int n, int v);
    int GetTraceGain(int n) const;
    void SetTraceGain(int n, int v);
    int GetTraceKind(int n) const;
    void SetTraceKind(int n, int v);
    int GetTraceThickness(int n) const;
    void SetTraceThickness(int n, int v);
    int GetTraceColor(int n) const;
    void SetTraceColor(int n, int v);
    float GetScaleMax(int n) const;
    void SetScaleMax(int n, float v);
    float GetScaleMin(int n) const;
    void SetScaleMin(int n, float v);

    int GetTriggerMarkMode() const { return m_p.triggerMarkMode; }
    void SetTriggerMarkMode(int v) { m_p.triggerMarkMode = v; }
    int GetTriggerPosition() const { return m_p.triggerPosition; }
    void SetTriggerPosition(int v) { m_p.triggerPosition = v; }
    int GetTriggerChannel() const { return m_p.triggerChannel; }
    void SetTriggerChannel(int v) { m_p.triggerChannel = v; }

    // n = 1..4: time cursor A, time cursor B, level cursor A, level cursor B.
    bool GetCursorShow(int n) const;
    void SetCursorShow(int n, bool v);
    int GetTimeCursorA() const { return m_p.timeCursorA; }
    void SetTimeCursorA(int ms) { m_p.timeCursorA = ms; }
    int GetTimeCursorB() const { return m_p.timeCursorB; }
    void SetTimeCursorB(int ms) { m_p.timeCursorB = ms; }
    float GetLevelCursorA() const { return m_p.levelCursorA; }
    void SetLevelCursorA(float level) { m_p.levelCursorA = level; }
    float GetLevelCursorB() const { return m_p.levelCursorB; }
    void SetLevelCursorB(float level) { m_p.levelCursorB = level; }
    // n = 1..16, raw units: for analog trace j, 2j-1 and 2j the values under
    // level cursors A and B, 2j+7 and 2j+8 those at the data area's top and
    // bottom edges.
    float GetCursorValue(int n) const;

    // Buffers. Rebinding an address rebuilds that trace's summary; DataCount
    // points at the count the acquisition publishes.
    const std::int32_t* GetAnalogData(int n) const;
    void SetAnalogData(int n, const std::int32_t* data);
    // n = 1..8 bits 0..7 of the digital word (drawn by digital trace n),
    // 9..16 bits 8..15 (held for copies, not drawn).
    const std::uint8_t* GetDigitalData(int n) const;
    void SetDigitalData(int n, const std::uint8_t* data);
    const std::int16_t* GetBankData() const { return m_bank; }
    void SetBankData(const std::int16_t* bank);
    const std::int32_t* GetDataCount() const { return m_count; }
    void SetDataCount(const std::int32_t* count);

    QString GetFontName() const { return m_p.fontName; }
    void SetFontName(const QString& name);
    int GetFontSize() const { return m_p.fontSize; }
    void SetFontSize(int tenths);
    int GetLabelWidth() const { return m_p.labelWidth; }
    void SetLabelWidth(int v) { m_p.labelWidth = v; }

    // The frame around the data area; 0 (and no frame drawn) until set.
    int GetFrameColor() const { return m_p.frameColor.value_or(0); }
    void SetFrameColor(int color) { m_p.frameColor = color; }

    // Properties without a name, by dispatch number (0 when never written).
    std::int64_t GetUnnamed(int dispid) const;
    void SetUnnamed(int dispid, std::int64_t value);

    // Methods.
    int Redraw(int argument);
    int ShowEnd();
    int ClearTrace(int argument);
    int ScrollTo(int delta, int redraw);
    int AutoFit();
    int Arrange(int trace);

    // By dispatch number through the table; false (and nothing changes) for
    // a number the table lacks, a method, or a read-only property.
    QVariant GetProperty(int dispid) const;
    bool SetProperty(int dispid, const QVariant& value);
    // A method by number with up to two arguments; -1 for a number that is
    // not a method or a method the trace window never calls.
    int Invoke(int dispid, int argument1 = 0, int argument2 = 0);

    // Draws the picture into `target` of `painter`, as on the screen.
    void render(QPainter& painter, const QRect& target);
    using QWidget::render;

    // The geometry the view shares.
    int FontHeight() const;
    int CharWidth() const;
    int DataAreaLeft() const { return plot::LeftMargin(CharWidth(), FontHeight()); }
    plot::AxisMap TimeAxisMap() const;
    int LevelBarLimit() const { return plot::LevelLimit(height(), FontHeight()); }
    // The count at DataCount (0 without one, or after ClearTrace).
    int BoundCount() const;

signals:
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x and
    // y in pixels from the widget's top-left corner.
    void MouseDown(short button, short shift, std::int32_t x, std::int32_t y);
    void MouseUp(short button, short shift, std::int32_t x, std::int32_t y);
    void MouseMove(short button, short shift, std::int32_t x, std::int32_t y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // A bound trace: which buffers it draws and how.
    struct TraceBinding {
        int trace = 0; // 1..8
        bool digital = false;
        plot::SampleSource source;
    };
    std::vector<TraceBinding> Bindings() const;
    // Brings the summaries up to the count; returns that count.
    int UpdateSummaries();
    void Rebound();
    void ApplyPlacement();
    QFont PlotFont() const;

    void PaintGrid(QPainter& painter, const QRect& area, const plot::AxisMap& axis);
    void PaintScaleTexts(QPainter& painter, const QRect& area) const;
    // Text in `box` as drawText with `alignment` (left or right, centred
    // vertically) places it, from the kept layouts.
    void DrawScaleText(QPainter& painter, const QRect& box, Qt::Alignment alignment,
                       const QString& text) const;
    void PaintTrace(QPainter& painter, const QRect& area, const plot::AxisMap& axis,
                    const TraceBinding& binding, int count);
    void PaintMarks(QPainter& painter, const QRect& area, const plot::AxisMap& axis, int count) const;

    plot::PlotProperties m_p;
    std::array<const std::int32_t*, plot::kAnalogTraces> m_analog{};
    std::array<const std::uint8_t*, plot::kDigitalArrays> m_digital{};
    const std::int16_t* m_bank = nullptr;
    const std::int32_t* m_count = nullptr;
    bool m_cleared = false;
    // One per trace number, rebuilt when its buffers change.
    std::array<plot::CUiePlotSummary, plot::kTraces> m_summaries;
    // Scratch of PaintTrace, kept so that a frame allocates nothing.
    std::array<plot::ColumnSpanCache, plot::kTraces> m_spanCaches;
    std::vector<QRect> m_columnRects;
    // The grid's dashes and what they were made for.
    struct GridKey {
        QRect area;
        int low = 0, high = 0, divisions = 0;
        std::pair<int, int> verticalPen, horizontalPen; // kind, thickness
        bool operator==(const GridKey&) const = default;
    };
    GridKey m_gridKey;
    std::vector<QRect> m_gridVertical;
    std::vector<QRect> m_gridHorizontal;
    std::vector<QLine> m_columnLines;
    std::vector<QPoint> m_columnPoints;
    // The scale texts' laid-out glyphs, kept while their text and font
    // stay: a frame draws the same few numbers and names again.
    mutable QHash<QString, QStaticText> m_scaleTexts;
    mutable QFont m_scaleTextsFont;
};
