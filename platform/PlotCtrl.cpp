// The plot widget's properties, methods and mouse events.
#include "PlotCtrl.h"

#include "MouseEventCodes.h"
#include "SharedCellLoads.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Index of 1-based number n in an array of `size`, or -1 (with a warning).
int Slot(int n, int size, const char* property) {
    if (n >= 1 && n <= size)
        return n - 1;
    qWarning("plot: %s%d does not exist", property, n);
    return -1;
}

// Reading a number outside the array gives a value-initialised element (0, false, null, an empty
// string) without the warning that writing gives.
template <typename T, std::size_t N> T ReadSlot(const std::array<T, N>& values, int n) {
    return n >= 1 && n <= static_cast<int>(N) ? values[n - 1] : T{};
}

template <typename T, std::size_t N>
void WriteSlot(std::array<T, N>& values, int n, T value, const char* property) {
    if (const int i = Slot(n, static_cast<int>(N), property); i >= 0)
        values[i] = value;
}

} // namespace

CUiePlotCtrl::CUiePlotCtrl(QWidget* parent) : QWidget(parent) {
    // Qt no longer erases the background before a paint, so paintEvent has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and MouseMove would not fire
    // for a plain hover.
    setMouseTracking(true);
}

CUiePlotCtrl::~CUiePlotCtrl() = default;

// Negative sizes are clamped for the widget only: after SetPlotWidth(-5) the widget is 0 wide
// while GetPlotWidth still returns -5.
void CUiePlotCtrl::ApplyPlacement() {
    setGeometry(m_p.plotLeft, m_p.plotTop, std::max(m_p.plotWidth, 0), std::max(m_p.plotHeight, 0));
}

void CUiePlotCtrl::SetPlotLeft(int v) {
    m_p.plotLeft = v;
    ApplyPlacement();
}
void CUiePlotCtrl::SetPlotTop(int v) {
    m_p.plotTop = v;
    ApplyPlacement();
}
void CUiePlotCtrl::SetPlotWidth(int v) {
    m_p.plotWidth = v;
    ApplyPlacement();
}
void CUiePlotCtrl::SetPlotHeight(int v) {
    m_p.plotHeight = v;
    ApplyPlacement();
}

// clang-format off
bool CUiePlotCtrl::GetAnalogVisible(int n) const { return ReadSlot(m_p.analogVisible, n); }
void CUiePlotCtrl::SetAnalogVisible(int n, bool v) { WriteSlot(m_p.analogVisible, n, v, "AnalogVisible"); }
int CUiePlotCtrl::GetAnalogTraceNo(int n) const { return ReadSlot(m_p.analogTraceNo, n); }
int CUiePlotCtrl::GetTraceUnit(int n) const { return ReadSlot(m_p.traceUnit, n); }
void CUiePlotCtrl::SetTraceUnit(int n, int v) { WriteSlot(m_p.traceUnit, n, v, "TraceUnit"); }
QString CUiePlotCtrl::GetTraceName(int n) const { return ReadSlot(m_p.traceName, n); }
void CUiePlotCtrl::SetTraceName(int n, const QString& v) { WriteSlot(m_p.traceName, n, v, "TraceName"); }
int CUiePlotCtrl::GetTraceNameOn(int n) const { return ReadSlot(m_p.traceNameOn, n); }
void CUiePlotCtrl::SetTraceNameOn(int n, int v) { WriteSlot(m_p.traceNameOn, n, v, "TraceNameOn"); }
float CUiePlotCtrl::GetTraceFactor(int n) const { return ReadSlot(m_p.traceFactor, n); }
void CUiePlotCtrl::SetTraceFactor(int n, float v) { WriteSlot(m_p.traceFactor, n, v, "TraceFactor"); }
int CUiePlotCtrl::GetDigitalTraceNo(int n) const { return ReadSlot(m_p.digitalTraceNo, n); }
int CUiePlotCtrl::GetTraceOffset(int n) const { return ReadSlot(m_p.traceOffset, n); }
void CUiePlotCtrl::SetTraceOffset(int n, int v) { WriteSlot(m_p.traceOffset, n, v, "TraceOffset"); }
int CUiePlotCtrl::GetTraceGain(int n) const { return ReadSlot(m_p.traceGain, n); }
void CUiePlotCtrl::SetTraceGain(int n, int v) { WriteSlot(m_p.traceGain, n, v, "TraceGain"); }
int CUiePlotCtrl::GetTraceKind(int n) const { return ReadSlot(m_p.traces, n).kind; }
// Kind, thickness and colour are members of one element per trace, which WriteSlot would replace
// as a whole, so these setters ask Slot for the index themselves.
void CUiePlotCtrl::SetTraceKind(int n, int v) { if (const int i = Slot(n, plot::kTraces, "TraceKind"); i >= 0) m_p.traces[i].kind = v; }
int CUiePlotCtrl::GetTraceThickness(int n) const { return ReadSlot(m_p.traces, n).thickness; }
void CUiePlotCtrl::SetTraceThickness(int n, int v) { if (const int i = Slot(n, plot::kTraces, "TraceThickness"); i >= 0) m_p.traces[i].thickness = v; }
int CUiePlotCtrl::GetTraceColor(int n) const { return ReadSlot(m_p.traces, n).color; }
void CUiePlotCtrl::SetTraceColor(int n, int v) { if (const int i = Slot(n, plot::kTraces, "TraceColor"); i >= 0) m_p.traces[i].color = v; }
float CUiePlotCtrl::GetScaleMax(int n) const { return ReadSlot(m_p.scaleMax, n); }
void CUiePlotCtrl::SetScaleMax(int n, float v) { WriteSlot(m_p.scaleMax, n, v, "ScaleMax"); }
float CUiePlotCtrl::GetScaleMin(int n) const { return ReadSlot(m_p.scaleMin, n); }
void CUiePlotCtrl::SetScaleMin(int n, float v) { WriteSlot(m_p.scaleMin, n, v, "ScaleMin"); }
bool CUiePlotCtrl::GetCursorShow(int n) const { return ReadSlot(m_p.cursorShow, n); }
void CUiePlotCtrl::SetCursorShow(int n, bool v) { WriteSlot(m_p.cursorShow, n, v, "CursorShow"); }
const std::int32_t* CUiePlotCtrl::GetAnalogData(int n) const { return ReadSlot(m_analog, n); }
const std::uint8_t* CUiePlotCtrl::GetDigitalData(int n) const { return ReadSlot(m_digital, n); }
// clang-format on

// Trace numbers and addresses decide what each summary covers.
void CUiePlotCtrl::SetAnalogTraceNo(int n, int trace) {
    WriteSlot(m_p.analogTraceNo, n, trace, "AnalogTraceNo");
    Rebound();
}
void CUiePlotCtrl::SetDigitalTraceNo(int n, int trace) {
    WriteSlot(m_p.digitalTraceNo, n, trace, "DigitalTraceNo");
    Rebound();
}
// Only the address is kept, so the buffer must stay alive until another address or null replaces
// it.
void CUiePlotCtrl::SetAnalogData(int n, const std::int32_t* data) {
    WriteSlot(m_analog, n, data, "AnalogData");
    Rebound();
}
void CUiePlotCtrl::SetDigitalData(int n, const std::uint8_t* data) {
    WriteSlot(m_digital, n, data, "DigitalData");
    Rebound();
}
void CUiePlotCtrl::SetBankData(const std::int16_t* bank) {
    m_bank = bank;
    Rebound();
}
void CUiePlotCtrl::SetDataCount(const std::int32_t* count) {
    m_count = count;
    Rebound();
}

// A new binding ends a ClearTrace; the summaries notice changed sources
// themselves at their next update.
void CUiePlotCtrl::Rebound() {
    m_cleared = false;
}

void CUiePlotCtrl::SetFontName(const QString& name) {
    m_p.fontName = name;
}
void CUiePlotCtrl::SetFontSize(int tenths) {
    m_p.fontSize = tenths;
}

// Looks the number up with find, so that asking for one never written adds no entry.
std::int64_t CUiePlotCtrl::GetUnnamed(int dispid) const {
    const auto it = m_p.unnamed.find(dispid);
    return it == m_p.unnamed.end() ? 0 : it->second;
}
void CUiePlotCtrl::SetUnnamed(int dispid, std::int64_t value) {
    m_p.unnamed[dispid] = value;
}

QFont CUiePlotCtrl::PlotFont() const {
    QFont font(m_p.fontName);
    // The size is in tenths of a point: 85 gives 8.5 points. The floor of 10 keeps it at 1 point
    // or more, as Qt refuses sizes of zero or below.
    font.setPointSizeF(std::max(m_p.fontSize, 10) / 10.0);
    return font;
}

int CUiePlotCtrl::FontHeight() const {
    return QFontMetrics(PlotFont(), const_cast<CUiePlotCtrl*>(this)).height();
}

// The font's character width is the width of an "x". The average over the
// whole font is twice that in a font with CJK glyphs (the shipped plot font),
// which made the scale column take a third of the plot.
int CUiePlotCtrl::CharWidth() const {
    return QFontMetrics(PlotFont(), const_cast<CUiePlotCtrl*>(this)).horizontalAdvance(QLatin1Char('x'));
}

// Worked out from the current properties and widget width at each call, so it follows a setter
// before any repaint has run.
plot::AxisMap CUiePlotCtrl::TimeAxisMap() const {
    return plot::TimeAxis(DataAreaLeft(), width(), m_p.scrollTime, m_p.timeSpan, m_p.samplingPeriod);
}

// The acquisition can change the count between two calls, so a pass over the samples should take
// it once and keep that number. A negative count reads as 0.
int CUiePlotCtrl::BoundCount() const {
    if (m_cleared || m_count == nullptr)
        return 0;
    return std::max(platform::LoadIndex(*m_count), 0);
}

// Pairs each array slot with the trace number assigned to it; a number outside 1..8 leaves the
// slot unbound. A slot with a valid number but a null address is still listed, because Redraw
// needs it to report the missing buffer.
std::vector<CUiePlotCtrl::TraceBinding> CUiePlotCtrl::Bindings() const {
    std::vector<TraceBinding> bindings;
    for (int j = 0; j < plot::kAnalogTraces; ++j) {
        const int trace = m_p.analogTraceNo[j];
        if (trace >= 1 && trace <= plot::kTraces)
            bindings.push_back({trace, false, {m_analog[j], nullptr, m_bank}});
    }
    for (int j = 0; j < plot::kTraces; ++j) {
        const int trace = m_p.digitalTraceNo[j];
        if (trace >= 1 && trace <= plot::kTraces)
            bindings.push_back({trace, true, {nullptr, m_digital[j], m_bank}});
    }
    return bindings;
}

// Returns the very count the summaries were updated with; callers must use it rather than ask
// BoundCount again. Traces that no slot names any more are cleared, so that no summary of a former
// binding is left.
int CUiePlotCtrl::UpdateSummaries() {
    const int count = BoundCount();
    std::array<bool, plot::kTraces> used{};
    for (const TraceBinding& binding : Bindings()) {
        m_summaries[binding.trace - 1].Update(binding.source, count);
        used[binding.trace - 1] = true;
    }
    for (int t = 0; t < plot::kTraces; ++t)
        if (!used[t])
            m_summaries[t].Clear();
    return count;
}

float CUiePlotCtrl::GetCursorValue(int n) const {
    if (n < 1 || n > plot::kCursorValues)
        return 0;
    // 1..8: under the level cursors; 9..16: the top and bottom of the
    // trace's band, the range it shows, which a level cursor can leave.
    const int j = n <= 8 ? (n + 1) / 2 : (n - 7) / 2;
    const bool first = n % 2 == 1;
    // An analog slot without a trace number falls back to its own position: slot 3 with number 0
    // uses trace 3. Numbers above the last trace are capped, which keeps the index below in range.
    const int trace = m_p.analogTraceNo[j - 1] >= 1 ? m_p.analogTraceNo[j - 1] : j;
    const int t = std::min(trace, plot::kTraces) - 1;
    const plot::Band band = plot::TraceBand(m_p.traceOffset[t], m_p.traceGain[t], height());
    double y;
    if (n <= 8)
        y = plot::YOfLevel(first ? m_p.levelCursorA : m_p.levelCursorB, height(), LevelBarLimit());
    else
        y = first ? band.top : band.bottom;
    // Goes back from pixel to physical value through the band and scale, then to raw units through
    // the factor. Band and scale belong to the trace number (t), the factor to the analog slot
    // (j), so the two indexes must not be swapped.
    const double physical = plot::ValueAtY(y, band, m_p.scaleMin[t], m_p.scaleMax[t]);
    return static_cast<float>(plot::Raw(physical, m_p.traceFactor[j - 1]));
}

// The repaint is scheduled whatever the result. The first listed binding without an address is
// reported, analog slots before digital ones: trace 5 gives 1005. With no samples a missing
// address is no error.
int CUiePlotCtrl::Redraw(int /*argument*/) {
    update();
    const int count = BoundCount();
    if (count <= 0)
        return 0;
    for (const TraceBinding& binding : Bindings())
        if (!binding.source.Bound())
            return kMissingData + binding.trace;
    return 0;
}

int CUiePlotCtrl::ShowEnd() {
    const plot::AxisMap axis = TimeAxisMap();
    // Puts the last sample at the right edge of the window. With 1000 samples, a length of 200 and
    // a period of 2 ms, the start is 799 and the scroll time 1598. A recording shorter than the
    // window starts at 0.
    const int start = std::max(0, BoundCount() - 1 - axis.length);
    m_p.scrollTime = start * std::max(m_p.samplingPeriod, 1);
    update();
    return 0;
}

int CUiePlotCtrl::ClearTrace(int /*argument*/) {
    // The buffers stay bound, so clearing the summaries alone would not last: the next update
    // would fill them again. The flag makes BoundCount return 0 until a trace number or address is
    // set.
    m_cleared = true;
    for (plot::CUiePlotSummary& summary : m_summaries)
        summary.Clear();
    update();
    return 0;
}

// Moves the window by a number of samples and keeps its start on an existing one. With 100
// samples, a 4 ms period and a start at 90, a delta of 20 wants 110, stops at 99, stores 396 ms
// and returns 2 to tell that it was cut short. The new scroll time is stored even when no redraw
// is asked for.
int CUiePlotCtrl::ScrollTo(int delta, int redraw) {
    const int period = std::max(m_p.samplingPeriod, 1);
    const int last = std::max(BoundCount() - 1, 0);
    // Added in 64 bits, so that a very large delta is clamped instead of overflowing.
    const long long wanted = static_cast<long long>(plot::WindowStart(m_p.scrollTime, period)) + delta;
    const long long start = std::clamp<long long>(wanted, 0, last);
    m_p.scrollTime = static_cast<int>(start * period);
    if (redraw != 0)
        update();
    return start != wanted ? 2 : 0;
}

int CUiePlotCtrl::AutoFit() {
    // The ranges below come from the summaries, which may lag behind the count until they are
    // updated here. Without samples the scales stay as they are and nothing is repainted.
    const int count = UpdateSummaries();
    if (count <= 0)
        return 1;
    for (int j = 0; j < plot::kAnalogTraces; ++j) {
        const int trace = m_p.analogTraceNo[j];
        if (trace < 1 || trace > plot::kTraces || m_analog[j] == nullptr)
            continue;
        const plot::RangeSummary range = m_summaries[trace - 1].Range(0, count - 1);
        // A trace that holds only gaps keeps its former scale.
        if (!range.hasValid)
            continue;
        const double a = plot::Physical(range.min, m_p.traceFactor[j]);
        const double b = plot::Physical(range.max, m_p.traceFactor[j]);
        // A negative factor swaps the ends: raw -100..300 with factor -0.5 gives 50 and -150, so
        // the larger result has to be picked as the maximum.
        m_p.scaleMax[trace - 1] = static_cast<float>(std::max(a, b));
        m_p.scaleMin[trace - 1] = static_cast<float>(std::min(a, b));
    }
    update();
    return 0;
}

// The repaint is scheduled even when ArrangeBands returns false and the result is 1.
int CUiePlotCtrl::Arrange(int trace) {
    const bool arranged = plot::ArrangeBands(m_p, trace);
    update();
    return arranged ? 0 : 1;
}

void CUiePlotCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit MouseDown(platform::MouseButtonCode(event->button()), platform::MouseShiftCode(event->modifiers()),
                   p.x(), p.y());
}

// Uses button(), the one just released, since buttons() no longer contains it at this point.
void CUiePlotCtrl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit MouseUp(platform::MouseButtonCode(event->button()), platform::MouseShiftCode(event->modifiers()),
                 p.x(), p.y());
}

// A move has no button of its own, so the set of held buttons is sent: left and right together
// give 3, none gives 0.
void CUiePlotCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit MouseMove(platform::MouseButtonCode(event->buttons()), platform::MouseShiftCode(event->modifiers()),
                   p.x(), p.y());
}
