/*
 * Turns bar actions and keys into scroll codes, has the position helpers work out a target, and
 * applies it to the bars, the plot, the header and the time texts. Positions are samples here and
 * milliseconds in the plot, with SamplingPeriod converting between them. Window moves all end in
 * SetWindowStart, which alone writes the plot's scroll time. Cursor moves go through PlaceCursors,
 * which measures a joint shift from the old position, so the bar and m_cursorPosition must be
 * updated after it.
 */
#include "RtmScrollBars.h"

#include "PlotCtrl.h"
#include "PlotGeometry.h"
#include "RtmMeasure.h"
#include "RtmScrollBarsHost.h"
#include "TraceWindowPosition.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <optional>

namespace {

// The scroll code of a bar's action; nothing for an action that moves
// nothing.
std::optional<int> ScrollCodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return kScrollLineBack;
    case QAbstractSlider::SliderSingleStepAdd:
        return kScrollLineForward;
    case QAbstractSlider::SliderPageStepSub:
        return kScrollPageBack;
    case QAbstractSlider::SliderPageStepAdd:
        return kScrollPageForward;
    case QAbstractSlider::SliderMove:
        return kScrollThumbDragged;
    case QAbstractSlider::SliderToMinimum:
        return kScrollToStart;
    case QAbstractSlider::SliderToMaximum:
        return kScrollToEnd;
    default:
        return std::nullopt;
    }
}

// The keys of a bar that has the focus, as the bar's actions: the arrows a
// line, Page Up and Page Down a page, Home and End to the ends. Back is left
// on the time bars; on the level bar up raises the level. Taken before the
// slider's own keys, whose direction on a horizontal scroll bar is reversed.
class BarKeys final : public QObject {
public:
    // The filter is a child of its bar, so Qt deletes it with the bar and the creator keeps no
    // pointer.
    BarKeys(QScrollBar* bar, bool upRaises) : QObject(bar), m_bar(bar), m_upRaises(upRaises) {
        bar->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_bar || event->type() != QEvent::KeyPress)
            return false;
        const std::optional<QAbstractSlider::SliderAction> action =
            ActionOfKey(static_cast<QKeyEvent*>(event)->key());
        if (!action)
            return false;
        // Triggering the action sends the key along the same path as a click on the bar. Returning
        // true then keeps the slider from handling the key a second time.
        m_bar->triggerAction(*action);
        return true;
    }

private:
    std::optional<QAbstractSlider::SliderAction> ActionOfKey(int key) const {
        const auto back = [this](bool up) {
            // On the time bars upRaises is false, so Up gives the Sub step and moves back; on the
            // level bar it is true, so Up gives the Add step. The page keys follow the same rule.
            return up == m_upRaises ? QAbstractSlider::SliderSingleStepAdd
                                    : QAbstractSlider::SliderSingleStepSub;
        };
        const auto page = [this](bool up) {
            return up == m_upRaises ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub;
        };
        switch (key) {
        case Qt::Key_Left:
            return QAbstractSlider::SliderSingleStepSub;
        case Qt::Key_Right:
            return QAbstractSlider::SliderSingleStepAdd;
        case Qt::Key_Up:
            return back(true);
        case Qt::Key_Down:
            return back(false);
        case Qt::Key_PageUp:
            return page(true);
        case Qt::Key_PageDown:
            return page(false);
        case Qt::Key_Home:
            return QAbstractSlider::SliderToMinimum;
        case Qt::Key_End:
            return QAbstractSlider::SliderToMaximum;
        default:
            return std::nullopt;
        }
    }

    QScrollBar* m_bar;
    bool m_upRaises;
};

// Runs `move` for each action and for the thumb's release. The bar itself
// stays where it was: only `move` sets it, so a refused move leaves it.
template <typename Move> void ConnectBar(QObject* owner, QScrollBar* bar, Move move) {
    QObject::connect(bar, &QAbstractSlider::actionTriggered, owner, [bar, move](int action) {
        const std::optional<int> code = ScrollCodeOf(action);
        // The slider has taken the action's position but not yet its value.
        const int wanted = bar->sliderPosition();
        // Qt sets the value from the slider position once this signal returns. Putting the
        // position back makes that step change nothing unless `move` has set the bar. At value 10
        // a single step of 1 passes 11 as `wanted` while the bar stays at 10.
        bar->setSliderPosition(bar->value());
        if (code)
            move(*code, wanted);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, owner,
                     [bar, move] { move(kScrollThumbReleased, bar->value()); });
}

} // namespace

CRtmScrollBars::CRtmScrollBars(const SRtmScrollControls& controls, CUiePlotCtrl& plot, STraceSession& session,
                               CRtmScrollBarsHost& host, QObject* parent)
    : QObject(parent), m_c(controls), m_plot(plot), m_session(session), m_host(host) {
    ConnectBars();
}

void CRtmScrollBars::ConnectBars() {
    new BarKeys(m_c.timeBar, false);
    new BarKeys(m_c.cursorBar, false);
    // Level 0 lies at the plot's bottom: the thumb rises with the level.
    m_c.levelBar->setInvertedAppearance(true);
    new BarKeys(m_c.levelBar, true);
    ConnectBar(this, m_c.timeBar, [this](int code, int position) { ScrollTimeWindow(code, position); });
    ConnectBar(this, m_c.cursorBar, [this](int code, int position) { MoveTimeCursor(code, position); });
    ConnectBar(this, m_c.levelBar, [this](int code, int position) { MoveLevelCursor(code, position); });
}

int CRtmScrollBars::SampleCount() const {
    // A negative count is raised to 0, so callers need to handle just the empty case.
    return std::max(m_session.config.DigitalCount > 0 ? wavetap::LoadCount(m_session.digitalLow)
                                                      : wavetap::LoadCount(m_session.area),
                    0);
}

int CRtmScrollBars::SamplingPeriod() const {
    // The lower bound of 1 keeps divisions by the period valid, as in ShowWindowFrom, even before
    // the plot has been given one.
    return std::max(m_plot.GetSamplingPeriod(), 1);
}

int CRtmScrollBars::SetWindowStart(int start, int delta) {
    // The sum is formed in 64 bits so that start + delta cannot overflow before it is clamped.
    const int shown = ClampWindowStart(static_cast<long long>(start) + delta, SampleCount());
    const int period = SamplingPeriod();
    const long long startMs = static_cast<long long>(shown) * period;
    // The end lies one window length after the start: with a period of 10 ms, a start of 50 and a
    // length of 100 samples, the text reads 500 ms - 1500 ms.
    const long long endMs =
        static_cast<long long>(period) * (plot::WindowLength(m_plot.GetTimeSpan(), period) + shown);
    m_session.header.WindowStartMs = static_cast<std::int32_t>(startMs);
    m_plot.SetScrollTime(static_cast<int>(startMs));
    m_c.windowStart->setText(QString::number(startMs));
    m_c.windowSpan->setText(QStringLiteral("%1 ms - %2 ms").arg(startMs).arg(endMs));
    // Callers need the clamped start, which can differ from the one they asked for, to set the bar
    // to match.
    return shown;
}

void CRtmScrollBars::ScrollTimeWindow(int code, int position) {
    if (m_session.state != kTraceIdle)
        return;
    QScrollBar* bar = m_c.timeBar;
    const int period = SamplingPeriod();
    // The start is taken from the plot and not from the bar, because the two can differ:
    // ShowWholeCapture puts the bar at the last sample without scrolling the plot. MoveTimeWindow
    // is given both.
    const int start = plot::WindowStart(m_plot.GetScrollTime(), period);
    const std::optional<STimeWindowMove> move = MoveTimeWindow(
        code, bar->value(), start, position, SampleCount(), plot::WindowLength(m_plot.GetTimeSpan(), period));
    if (!move)
        return;
    // setValue does not emit actionTriggered, so setting the bar from here does not start another
    // move.
    bar->setValue(move->bar);
    SetWindowStart(move->windowStart, 0);
    m_plot.Redraw(1);
}

void CRtmScrollBars::MoveTimeCursor(int code, int position) {
    if (m_session.state != kTraceIdle || m_host.BarsCursorAxis() != CRtmMeasure::kTimeAxis)
        return;
    // Kept because ShowCursorBarAt overwrites it, and the window-following step below still needs
    // to know where the cursor came from.
    const int previous = m_cursorPosition;
    const std::optional<int> target = CursorTarget(code, previous, position, SampleCount());
    if (!target)
        return;
    // Must run before ShowCursorBarAt: with both cursors selected the shift is the target minus
    // m_cursorPosition, which would be 0 afterwards.
    PlaceCursors(*target);
    ShowCursorBarAt(*target);
    m_host.BarsUpdateMeasureValues(*target, 1);
    const int period = SamplingPeriod();
    // The window scrolls when the helper returns a new start for a cursor leaving it; otherwise it
    // stays and the redraw below shows just the moved cursor.
    if (const std::optional<int> start =
            FollowingWindowStart(previous, *target, plot::WindowStart(m_plot.GetScrollTime(), period),
                                 plot::WindowLength(m_plot.GetTimeSpan(), period)))
        ScrollTimeWindow(kScrollToPosition, *start);
    m_plot.Redraw(1);
}

void CRtmScrollBars::MoveLevelCursor(int code, int position) {
    // The limit given to CursorTarget below is the number of levels, not of samples, so an empty
    // capture has to be refused here.
    if (m_session.state != kTraceIdle || SampleCount() <= 0 ||
        m_host.BarsCursorAxis() != CRtmMeasure::kLevelAxis)
        return;
    QScrollBar* bar = m_c.levelBar;
    const std::optional<int> target = CursorTarget(code, bar->value(), position, m_plot.LevelBarLimit());
    if (!target)
        return;
    // Placed before the bar is set, because a joint move measures its shift from the bar's old
    // value.
    PlaceCursors(*target);
    bar->setValue(*target);
    m_plot.Redraw(1);
    m_host.BarsUpdateMeasureValues(*target, 1);
}

void CRtmScrollBars::PlaceCursors(int index) {
    const int target = m_host.BarsJumpTarget();
    if (m_host.BarsCursorAxis() == CRtmMeasure::kTimeAxis) {
        const int period = SamplingPeriod();
        if (target == CRtmMeasure::kCursor1) {
            m_plot.SetTimeCursorA(index * period);
        } else if (target == CRtmMeasure::kCursor2) {
            m_plot.SetTimeCursorB(index * period);
        } else {
            // Both move as far as the cursor bar, from where it stands.
            const double top = static_cast<double>(period) * std::max(SampleCount() - 1, 0);
            // With a period of 10 ms, going from sample 100 to 103 shifts the pair by 30 ms:
            // cursors at 200 and 500 ms go to 230 and 530, if the limit leaves room.
            const SCursorPair moved = MoveCursorPair(
                {static_cast<double>(m_plot.GetTimeCursorA()), static_cast<double>(m_plot.GetTimeCursorB())},
                static_cast<double>(period) * (index - m_cursorPosition), top);
            m_plot.SetTimeCursorA(static_cast<int>(moved.a));
            m_plot.SetTimeCursorB(static_cast<int>(moved.b));
        }
        return;
    }
    if (target == CRtmMeasure::kCursor1) {
        m_plot.SetLevelCursorA(static_cast<float>(index));
    } else if (target == CRtmMeasure::kCursor2) {
        m_plot.SetLevelCursorB(static_cast<float>(index));
    } else {
        // Levels count from 0, so the highest one is the limit minus 1; a limit of 0 is held to
        // level 0.
        const double top = std::max(m_plot.LevelBarLimit() - 1, 0);
        const SCursorPair moved = MoveCursorPair({m_plot.GetLevelCursorA(), m_plot.GetLevelCursorB()},
                                                 static_cast<double>(index) - m_c.levelBar->value(), top);
        m_plot.SetLevelCursorA(static_cast<float>(moved.a));
        m_plot.SetLevelCursorB(static_cast<float>(moved.b));
    }
}

void CRtmScrollBars::ShowWholeCapture() {
    const int count = SampleCount();
    QScrollBar* timeBar = m_c.timeBar;
    QScrollBar* cursorBar = m_c.cursorBar;
    // With no samples the range becomes 0 to 0, and the time bar is disabled.
    const int last = std::max(count - 1, 0);
    timeBar->setEnabled(count > 0);
    // The range is set before the value, since a Qt slider clamps a new value to the range it has
    // at that moment.
    timeBar->setRange(0, last);
    timeBar->setValue(last);
    cursorBar->setRange(0, last);
    ShowCursorBarAt(last);
    ShowLevelBarAt(0);
    m_plot.SetCursorShow(1, true);
    for (int n = 2; n <= 4; ++n)
        m_plot.SetCursorShow(n, false);
    // Without samples there is no position a cursor could mark, so the plot's cursors keep their
    // values.
    if (count > 0)
        PlaceCursors(last);
    RefreshTimeLabels();
    m_plot.Redraw(1);
}

void CRtmScrollBars::RefreshTimeLabels() {
    // Sending the current start through SetWindowStart rebuilds the texts and also clamps the
    // window to the present sample count.
    SetWindowStart(plot::WindowStart(m_plot.GetScrollTime(), SamplingPeriod()), 0);
}

int CRtmScrollBars::LevelPosition() const {
    return m_c.levelBar->value();
}

void CRtmScrollBars::ShowCursorBarAt(int position) {
    // The bar clamps the value to its range but m_cursorPosition keeps it as given, so the two
    // agree as long as the position lies within the bar's range.
    m_cursorPosition = position;
    m_c.cursorBar->setValue(position);
}

void CRtmScrollBars::ShowLevelBarAt(int position) {
    m_c.levelBar->setValue(position);
}

void CRtmScrollBars::GoToCursor(int position) {
    ShowCursorBarAt(position);
    // The measurement page went to a cursor: the window shows it.
    const int period = SamplingPeriod();
    const int start = plot::WindowStart(m_plot.GetScrollTime(), period);
    if (m_session.state == kTraceIdle && SampleCount() > 0 &&
        (position < start || position >= start + plot::WindowLength(m_plot.GetTimeSpan(), period))) {
        ScrollTimeWindow(kScrollToPosition, position);
        m_plot.Redraw(1);
    }
}

void CRtmScrollBars::ShowWindowFrom(int startMs) {
    // Whole division turns the stored milliseconds into a sample: 1234 ms at a period of 10 gives
    // sample 123. The start that comes back is already clamped to the loaded samples.
    const int start = SetWindowStart(startMs / SamplingPeriod(), 0);
    const int last = std::max(SampleCount() - 1, 0);
    for (QScrollBar* bar : {m_c.timeBar, m_c.cursorBar}) {
        bar->setEnabled(true);
        bar->setRange(0, last);
    }
    // Just the time bar is moved; the cursor bar gets its new range above, while m_cursorPosition
    // is left unchanged.
    m_c.timeBar->setValue(start);
}
