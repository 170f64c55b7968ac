// The measurement page of the trace view: chooses which of the plot's two
// time or two level cursors are shown, moves the view to a cursor, and lists
// per channel row the values under the cursors and their difference, which
// the view's read-out writes through the Show operations. Enter and Escape
// do nothing on the page: it is a tab page, not a dialog to close.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

namespace Ui {
class D10390;
}

class CRtmMeasureHost;
class CColorStatic;
class QAbstractButton;
class QLabel;

class CRtmMeasure : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 8;
    enum CursorAxis : int { kTimeAxis = 0, kLevelAxis = 1 };
    enum CursorSel : int { kCursor1 = 0, kCursor2 = 1, kBothCursors = 2 };
    // The cells of the time row.
    enum TimeCell : int { kTimeCursor1 = 0, kTimeCursor2 = 1, kTimeDifference = 2 };

    // The page reaches its view only through `host`, which must outlive it.
    explicit CRtmMeasure(CRtmMeasureHost& host, QWidget* parent = nullptr);
    ~CRtmMeasure() override;

    int m_nCursorSel = kCursor1;
    // The target of the last go-to: the cursor(s) the view's cursor bar moves.
    int m_nJumpTarget = kCursor1;
    int m_nCursorAxis = kTimeAxis;

    // All four cursors and both bars at 0, time axis, cursor 1, and the view
    // at cursor 1.
    void ResetCursors();
    // Empties the value cells and the time cells, then shows the radio, the
    // go-to buttons and the plot's cursors that axis and selection call for.
    void UpdateCursorControls();

    // Operations of the view's read-out. A slot outside 0..7 is ignored.
    // With a name, sets the row's name and, for analog slots 0..3 with a unit
    // above 0, its unit text; without one changes nothing.
    void ShowChannelLabel(int slot, const QString* name, int unit);
    // Every row's line sample in the style of its trace.
    void ShowLineSamples();
    // The text into the row's cell, and the row's unit text (none for unit 0).
    void ShowCursor1Value(int slot, const QString& text, int unit);
    void ShowCursor2Value(int slot, const QString& text, int unit);
    void ShowDifference(int slot, const QString& text, int unit);
    void ShowTimeText(TimeCell cell, const QString& text);
    // Empties the 24 value cells and the three time cells.
    void ClearReadouts();

    // Enter and Escape leave the page as it is.
    void accept() override {}
    void reject() override {}

private:
    void OnCursorChoice(int axis, int selection);
    void OnGoTo(int target);
    // Moves the view to the cursor(s) of `target` on the current axis.
    void GoToCursor(int target);
    // The radio and the go-to buttons of the members' axis and selection.
    void ShowChoice();
    void ShowGoToButtons();
    void ShowValue(QLabel* const* cells, int slot, const QString& text, int unit);

    std::unique_ptr<Ui::D10390> m_ui;
    CRtmMeasureHost& m_host;
    std::array<QAbstractButton*, 6> m_choices{};
    std::array<QAbstractButton*, 3> m_goTo{};
    std::array<QLabel*, kRows> m_names{};
    std::array<QLabel*, kRows> m_units{};
    std::array<QLabel*, kRows> m_cursor1{};
    std::array<QLabel*, kRows> m_cursor2{};
    std::array<QLabel*, kRows> m_difference{};
    std::array<CColorStatic*, kRows> m_samples{};
    std::array<QLabel*, 3> m_times{};
};
