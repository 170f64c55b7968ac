/*
 * Runs the measurement page: its radio buttons choose an axis and a cursor selection, its go-to
 * buttons jump to a cursor, and its labels show what it is handed. A choice is stored in
 * m_nCursorAxis and m_nCursorSel, shown on the buttons and the plot, and followed by a jump that
 * moves the host's bar and asks the host for new values. The page computes no reading itself;
 * FillMeasureValues reads its two choice fields and writes the texts back through the Show
 * methods. The plot is fetched from the host at each use, not kept.
 */
#include "RtmMeasure.h"
#include "ui_D10390.h"

#include "ColorStatic.h"
#include "LanguagePack.h"
#include "PlotCtrl.h"
#include "RtmMeasureHost.h"
#include "SamplingPeriod.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Unit n reads string 13999 + n of the pack.
constexpr unsigned kUnitStringBase = 13999;
constexpr int kAnalogSlots = 4;

QString UnitText(int unit) {
    return unit > 0 ? platform::loadedResString(kUnitStringBase + static_cast<unsigned>(unit)) : QString();
}

// The plot's cursor numbers 1..4 (time A, time B, level A, level B) shown for
// an axis and a selection.
std::array<bool, 4> CursorsShown(int axis, int selection) {
    const bool first = selection != CRtmMeasure::kCursor2;
    const bool second = selection != CRtmMeasure::kCursor1;
    if (axis == CRtmMeasure::kLevelAxis)
        return {false, false, first, second};
    return {first, second, false, false};
}

// A level cursor as the level bar's integer position; a level beyond the
// int range (or not a number) stands at the nearer end.
int LevelPosition(float level) {
    // Tested first because clamp would let a NaN through, and converting that to int is undefined.
    if (std::isnan(level))
        return 0;
    // Clamped as a double, which holds both int limits exactly; a float would round the upper one
    // up to 2147483648, one too many. The cast then cuts toward zero, so 2.9 becomes 2.
    const double held = std::clamp(static_cast<double>(level), double{std::numeric_limits<int>::min()},
                                   double{std::numeric_limits<int>::max()});
    return static_cast<int>(held);
}

} // namespace

CRtmMeasure::CRtmMeasure(CRtmMeasureHost& host, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D10390>()), m_host(host) {
    // Creates the widgets, so it has to run before the arrays below copy their pointers. In the
    // row arrays the index is the slot, which makes the order of the entries the order of the
    // rows.
    m_ui->setupUi(this);
    m_choices = {m_ui->c2790, m_ui->c2791, m_ui->c2792, m_ui->c2793, m_ui->c2794, m_ui->c2795};
    m_goTo = {m_ui->c2796, m_ui->c2797, m_ui->c2798};
    m_names = {m_ui->c13166, m_ui->c13167, m_ui->c13168, m_ui->c13172,
               m_ui->c13174, m_ui->c13176, m_ui->c13178, m_ui->c13180};
    m_units = {m_ui->c13169, m_ui->c13170, m_ui->c13171, m_ui->c13173,
               m_ui->c13175, m_ui->c13177, m_ui->c13179, m_ui->c13181};
    m_cursor1 = {m_ui->c13121, m_ui->c13122, m_ui->c13123, m_ui->c13124,
                 m_ui->c13125, m_ui->c13126, m_ui->c13127, m_ui->c13128};
    m_cursor2 = {m_ui->c2774, m_ui->c2775, m_ui->c2776, m_ui->c2777,
                 m_ui->c2778, m_ui->c2779, m_ui->c2780, m_ui->c2781};
    m_difference = {m_ui->c2782, m_ui->c2783, m_ui->c2784, m_ui->c2785,
                    m_ui->c2786, m_ui->c2787, m_ui->c2788, m_ui->c2789};
    m_samples = {m_ui->c2802, m_ui->c2803, m_ui->c2804, m_ui->c2805,
                 m_ui->c2806, m_ui->c2807, m_ui->c2808, m_ui->c2809};
    m_times = {m_ui->c2799, m_ui->c2800, m_ui->c2801};

    for (int i = 0; i < static_cast<int>(m_choices.size()); ++i) {
        // The order of m_choices carries the meaning: three time choices, then three level ones,
        // each by selection. ShowChoice goes back from axis and selection to the button with axis
        // * 3 + selection, so the two must change together.
        const int axis = i < 3 ? kTimeAxis : kLevelAxis;
        const int selection = i % 3;
        // clicked comes from the user, not from setChecked, so ShowChoice can check a button
        // without starting another jump.
        connect(m_choices[i], &QAbstractButton::clicked, this,
                [this, axis, selection] { OnCursorChoice(axis, selection); });
    }
    for (int target = 0; target < static_cast<int>(m_goTo.size()); ++target)
        connect(m_goTo[target], &QAbstractButton::clicked, this, [this, target] { OnGoTo(target); });
    // The view may build its plot after the page: the plot's cursors follow
    // at the first UpdateCursorControls or ResetCursors.
    ShowChoice();
}

// Defined here, where the full type of the form is known; the unique_ptr needs it to delete the
// form.
CRtmMeasure::~CRtmMeasure() = default;

// Leaves the value cells empty. The callers here follow it with GoToCursor, which has them filled
// again.
void CRtmMeasure::UpdateCursorControls() {
    ClearReadouts();
    ShowChoice();
    CUiePlotCtrl& plot = m_host.MeasurePlot();
    const std::array<bool, 4> shown = CursorsShown(m_nCursorAxis, m_nCursorSel);
    for (int n = 1; n <= 4; ++n)
        plot.SetCursorShow(n, shown[n - 1]);
}

void CRtmMeasure::ShowChoice() {
    // Checking one radio of the group unchecks the others.
    m_choices[static_cast<std::size_t>(m_nCursorAxis * 3 + m_nCursorSel)]->setChecked(true);
    ShowGoToButtons();
}

void CRtmMeasure::ShowGoToButtons() {
    // One cursor: only its button, pressed. Both: all three usable, "both"
    // pressed.
    for (int target = 0; target < static_cast<int>(m_goTo.size()); ++target) {
        // Sets the checked state of all three buttons, so it also undoes the toggle a click has
        // just made.
        m_goTo[target]->setChecked(target == m_nCursorSel);
        m_goTo[target]->setEnabled(m_nCursorSel == kBothCursors || target == m_nCursorSel);
    }
}

// The choice is stored first because both calls read it, and the jump comes last because
// UpdateCursorControls clears the texts it brings in.
void CRtmMeasure::OnCursorChoice(int axis, int selection) {
    m_nCursorAxis = axis;
    m_nCursorSel = selection;
    UpdateCursorControls();
    GoToCursor(selection);
}

void CRtmMeasure::OnGoTo(int target) {
    // A go-to button shows the selection, not its own toggle.
    ShowGoToButtons();
    GoToCursor(target);
}

void CRtmMeasure::GoToCursor(int target) {
    m_nJumpTarget = target;
    CUiePlotCtrl& plot = m_host.MeasurePlot();
    int position = 0;
    if (m_nCursorAxis == kTimeAxis) {
        const int a = plot.GetTimeCursorA();
        const int b = plot.GetTimeCursorB();
        // For "both" the jump goes to the smaller of the two times, the left cursor, whichever of
        // A and B that is.
        const int time = target == kCursor1 ? a : target == kCursor2 ? b : std::min(a, b);
        // The bar counts samples, not milliseconds: a cursor at 255 ms with a period of 10 ms puts
        // it at 25.
        position = time / SamplingPeriodMs(m_host.MeasureConfig().SamplingIndex);
        m_host.SetCursorBarPosition(position);
    } else {
        const float a = plot.GetLevelCursorA();
        const float b = plot.GetLevelCursorB();
        const float level = target == kCursor1 ? a : target == kCursor2 ? b : std::min(a, b);
        position = LevelPosition(level);
        m_host.SetLevelBarPosition(position);
    }
    plot.Redraw(1);
    // The position is in the units FillMeasureValues expects: a sample index on the time axis, a
    // level bar position on the level axis.
    m_host.UpdateMeasureValues(position, 1);
}

// Sets cursors and bars to 0 before the choice returns to the first time cursor, so the closing
// jump reads time 0 and asks for the values of sample 0.
void CRtmMeasure::ResetCursors() {
    CUiePlotCtrl& plot = m_host.MeasurePlot();
    plot.SetTimeCursorA(0);
    plot.SetTimeCursorB(0);
    plot.SetLevelCursorA(0.0f);
    plot.SetLevelCursorB(0.0f);
    m_host.SetCursorBarPosition(0);
    m_host.SetLevelBarPosition(0);
    m_nCursorAxis = kTimeAxis;
    m_nCursorSel = kCursor1;
    UpdateCursorControls();
    GoToCursor(kCursor1);
}

void CRtmMeasure::ShowChannelLabel(int slot, const QString* name, int unit) {
    if (slot < 0 || slot >= kRows || !name)
        return;
    m_names[slot]->setText(*name);
    // A unit of 0 leaves the old unit text standing here, while ShowValue empties it. Rows past
    // the analog ones keep their unit whatever is passed.
    if (slot < kAnalogSlots && unit > 0)
        m_units[slot]->setText(UnitText(unit));
}

void CRtmMeasure::ShowLineSamples() {
    for (int k = 0; k < kRows; ++k) {
        // The host numbers the traces from 1, the rows here start at 0.
        const TraceLineStyle style = m_host.TraceStyle(k + 1);
        CColorStatic& sample = *m_samples[k];
        sample.SetLineSample(true);
        sample.SetLineColor(style.color);
        sample.SetLineStyle(style.penStyle);
        sample.SetLineWidth(style.width);
    }
}

// `cells` must point to an array of kRows labels, since the slot is checked against that alone.
// The unit cell is shared by the row's three values, so the last call decides what it shows.
void CRtmMeasure::ShowValue(QLabel* const* cells, int slot, const QString& text, int unit) {
    if (slot < 0 || slot >= kRows)
        return;
    cells[slot]->setText(text);
    m_units[slot]->setText(UnitText(unit));
}

void CRtmMeasure::ShowCursor1Value(int slot, const QString& text, int unit) {
    ShowValue(m_cursor1.data(), slot, text, unit);
}

void CRtmMeasure::ShowCursor2Value(int slot, const QString& text, int unit) {
    ShowValue(m_cursor2.data(), slot, text, unit);
}

void CRtmMeasure::ShowDifference(int slot, const QString& text, int unit) {
    ShowValue(m_difference.data(), slot, text, unit);
}

void CRtmMeasure::ShowTimeText(TimeCell cell, const QString& text) {
    // The check matters because FillMeasureValues casts plain ints to TimeCell; a value outside
    // the three cells is ignored.
    if (cell >= kTimeCursor1 && cell <= kTimeDifference)
        m_times[cell]->setText(text);
}

// Names and units stay, as they belong to the channel and not to a cursor position.
void CRtmMeasure::ClearReadouts() {
    for (int k = 0; k < kRows; ++k) {
        m_cursor1[k]->clear();
        m_cursor2[k]->clear();
        m_difference[k]->clear();
    }
    for (QLabel* cell : m_times)
        cell->clear();
}
