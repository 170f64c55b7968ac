// The trace view's three bars, its cursors and its time texts. The bars'
// actions become scroll codes; where the window and the cursors go is the
// arithmetic of TraceWindowPosition.h, and the view applies it to the bars,
// the plot and the measurement page.
#include "RtmView.h"

#include "MeasureReadout.h"
#include "PlotCtrl.h"
#include "PlotGeometry.h"
#include "RtmMeasure.h"
#include "TraceWindowPosition.h"

#include "ui_D10373.h"

#include <QKeyEvent>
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
        m_bar->triggerAction(*action);
        return true;
    }

private:
    std::optional<QAbstractSlider::SliderAction> ActionOfKey(int key) const {
        const auto back = [this](bool up) {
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
template <typename Move> void ConnectBar(CRtmView* view, QScrollBar* bar, Move move) {
    QObject::connect(bar, &QAbstractSlider::actionTriggered, view, [bar, move](int action) {
        const std::optional<int> code = ScrollCodeOf(action);
        // The slider has taken the action's position but not yet its value.
        const int wanted = bar->sliderPosition();
        bar->setSliderPosition(bar->value());
        if (code)
            move(*code, wanted);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, view,
                     [bar, move] { move(kScrollThumbReleased, bar->value()); });
}

} // namespace

void CRtmView::ConnectScrollBars() {
    new BarKeys(m_ui->c11446, false);
    new BarKeys(m_ui->c11815, false);
    // Level 0 lies at the plot's bottom: the thumb rises with the level.
    m_ui->c2774->setInvertedAppearance(true);
    new BarKeys(m_ui->c2774, true);
    ConnectBar(this, m_ui->c11446, [this](int code, int position) { ScrollTimeWindow(code, position); });
    ConnectBar(this, m_ui->c11815, [this](int code, int position) { MoveTimeCursor(code, position); });
    ConnectBar(this, m_ui->c2774, [this](int code, int position) { MoveLevelCursor(code, position); });
}

int CRtmView::SampleCount() const {
    return std::max(m_session.config.DigitalCount > 0 ? wavetap::LoadCount(m_session.digitalLow)
                                                      : wavetap::LoadCount(m_session.area),
                    0);
}

int CRtmView::SamplingPeriod() const {
    return std::max(Plot().GetSamplingPeriod(), 1);
}

int CRtmView::SetWindowStart(int start, int delta) {
    const int shown = ClampWindowStart(static_cast<long long>(start) + delta, SampleCount());
    const int period = SamplingPeriod();
    const long long startMs = static_cast<long long>(shown) * period;
    const long long endMs =
        static_cast<long long>(period) * (plot::WindowLength(Plot().GetTimeSpan(), period) + shown);
    m_session.header.WindowStartMs = static_cast<std::int32_t>(startMs);
    Plot().SetScrollTime(static_cast<int>(startMs));
    m_ui->c11912->setText(QString::number(startMs));
    m_ui->c2648->setText(QStringLiteral("%1 ms - %2 ms").arg(startMs).arg(endMs));
    return shown;
}

void CRtmView::ScrollTimeWindow(int code, int position) {
    if (m_session.state != kTraceIdle)
        return;
    QScrollBar* bar = m_ui->c11446;
    const int start = plot::WindowStart(Plot().GetScrollTime(), SamplingPeriod());
    const std::optional<STimeWindowMove> move =
        MoveTimeWindow(code, bar->value(), start, position, SampleCount());
    if (!move)
        return;
    bar->setValue(move->bar);
    SetWindowStart(move->windowStart, 0);
    Plot().Redraw(1);
}

void CRtmView::MoveTimeCursor(int code, int position) {
    if (m_session.state != kTraceIdle || m_measure->m_nCursorAxis != CRtmMeasure::kTimeAxis)
        return;
    const int previous = m_cursorPosition;
    const std::optional<int> target = CursorTarget(code, previous, position, SampleCount());
    if (!target)
        return;
    PlaceCursors(*target);
    ShowCursorBarAt(*target);
    UpdateMeasureValues(*target, 1);
    CUiePlotCtrl& plot = Plot();
    const int period = SamplingPeriod();
    if (const std::optional<int> start =
            FollowingWindowStart(previous, *target, plot::WindowStart(plot.GetScrollTime(), period),
                                 plot::WindowLength(plot.GetTimeSpan(), period)))
        ScrollTimeWindow(kScrollToPosition, *start);
    plot.Redraw(1);
}

void CRtmView::MoveLevelCursor(int code, int position) {
    if (m_session.state != kTraceIdle || SampleCount() <= 0 ||
        m_measure->m_nCursorAxis != CRtmMeasure::kLevelAxis)
        return;
    QScrollBar* bar = m_ui->c2774;
    const std::optional<int> target = CursorTarget(code, bar->value(), position, Plot().LevelBarLimit());
    if (!target)
        return;
    PlaceCursors(*target);
    bar->setValue(*target);
    Plot().Redraw(1);
    UpdateMeasureValues(*target, 1);
}

void CRtmView::PlaceCursors(int index) {
    CUiePlotCtrl& plot = Plot();
    const int target = m_measure->m_nJumpTarget;
    if (m_measure->m_nCursorAxis == CRtmMeasure::kTimeAxis) {
        const int period = SamplingPeriod();
        if (target == CRtmMeasure::kCursor1) {
            plot.SetTimeCursorA(index * period);
        } else if (target == CRtmMeasure::kCursor2) {
            plot.SetTimeCursorB(index * period);
        } else {
            // Both move as far as the cursor bar, from where it stands.
            const double top = static_cast<double>(period) * std::max(SampleCount() - 1, 0);
            const SCursorPair moved = MoveCursorPair(
                {static_cast<double>(plot.GetTimeCursorA()), static_cast<double>(plot.GetTimeCursorB())},
                static_cast<double>(period) * (index - m_cursorPosition), top);
            plot.SetTimeCursorA(static_cast<int>(moved.a));
            plot.SetTimeCursorB(static_cast<int>(moved.b));
        }
        return;
    }
    if (target == CRtmMeasure::kCursor1) {
        plot.SetLevelCursorA(static_cast<float>(index));
    } else if (target == CRtmMeasure::kCursor2) {
        plot.SetLevelCursorB(static_cast<float>(index));
    } else {
        const double top = std::max(plot.LevelBarLimit() - 1, 0);
        const SCursorPair moved = MoveCursorPair({plot.GetLevelCursorA(), plot.GetLevelCursorB()},
                                                 static_cast<double>(index) - m_ui->c2774->value(), top);
        plot.SetLevelCursorA(static_cast<float>(moved.a));
        plot.SetLevelCursorB(static_cast<float>(moved.b));
    }
}

int CRtmView::UpdateMeasureValues(int position, int show) {
    const bool samples = SampleCount() > 0;
    const int done = samples ? FillMeasureValues(*m_measure, m_session, *m_analog, Plot(), position,
                                                 Plot().LevelBarLimit())
                             : 0;
    if (show != 0 && (done != 0 || !samples)) {
        const bool timeAxis = m_measure->m_nCursorAxis == CRtmMeasure::kTimeAxis;
        const long long shown = !samples   ? 0
                                : timeAxis ? static_cast<long long>(position) * SamplingPeriod()
                                           : position;
        m_ui->c11814->setText(QString::number(shown));
    }
    return done;
}

void CRtmView::ShowWholeCapture() {
    const int count = SampleCount();
    QScrollBar* timeBar = m_ui->c11446;
    QScrollBar* cursorBar = m_ui->c11815;
    const int last = std::max(count - 1, 0);
    timeBar->setEnabled(count > 0);
    timeBar->setRange(0, last);
    timeBar->setValue(last);
    cursorBar->setRange(0, last);
    ShowCursorBarAt(last);
    SetLevelBarPosition(0);
    CUiePlotCtrl& plot = Plot();
    plot.SetCursorShow(1, true);
    for (int n = 2; n <= 4; ++n)
        plot.SetCursorShow(n, false);
    if (count > 0)
        PlaceCursors(last);
    RefreshTimeLabels();
    plot.Redraw(1);
}

void CRtmView::RefreshTimeLabels() {
    SetWindowStart(plot::WindowStart(Plot().GetScrollTime(), SamplingPeriod()), 0);
}
