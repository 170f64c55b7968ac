// The parameter information window: one small floating tool window, owned
// by the main window, that shows the code label, the name and the setting
// range of one entry of a parameter set. The chart page points it at the
// entry of its current row; the main frame makes it at start (hidden), shows
// and hides it by command and keeps its placement in the main configuration
// file ([ParaInfoWnd]).
//
// The text is painted, word-wrapped, and scrolled in lines of 12 pixels by
// the bar, the keys and the wheel.
#pragma once

#include "InfoWindowKind.h"

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <memory>

class CPrmDataSet;
class QScrollBar;

namespace Ui {
class D10260;
}

// The scroll range of a text `drawnHeight` pixels high in a rectangle
// `rectHeight` pixels high: lines moved by a page, and the last position.
struct InfoScrollRange {
    int pageLines = 0;
    int maximum = 0;
};
InfoScrollRange ComputeInfoScrollRange(int drawnHeight, int rectHeight);

// Whether a stored placement (position of the frame, size inside it) shows
// enough of the window on a screen of `screen` to be used again.
bool IsInfoPlacementUsable(const QRect& placement, const QSize& screen);

class CPrmInfoDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10260;
    static constexpr int kLineHeight = 12; // pixels of one scroll line and of the gap after a text
    static constexpr int kMargin = 2;      // between the client area and the text
    // Where a window without a usable stored placement goes.
    static constexpr QPoint kFallbackPosition{300, 100};

    explicit CPrmInfoDlg(QWidget* parent = nullptr);
    ~CPrmInfoDlg() override;

    // Points the window at entry `entryIndex` (1-based) of `set`: a null set
    // keeps the set it has, a negative index the entry. Showing the window is
    // the caller's business.
    void Show(int entryIndex, CPrmDataSet* set);
    // Stores (save) or restores the window's placement; nothing without a window.
    static void SaveRestorePlacement(CPrmInfoDlg* window, bool save);
    // `set` is about to be destroyed: the window, when it shows it, forgets it
    // and paints nothing until it is pointed again.
    static void ForgetSet(const CPrmDataSet* set);

    int GetEntryIndex() const { return m_nEntryIndex; }
    const CPrmDataSet* GetDataSet() const { return m_pDataSet; }
    int GetPageLines() const { return m_nPageLines; }
    QScrollBar* ScrollBar() const;
    // The client area left of the scroll bar, less the margin.
    QRect TextRect() const;
    // The two lines of the shown entry (code label and name, setting range);
    // empty when there is none.
    QStringList EntryLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ScrollTo(int position);

    std::unique_ptr<Ui::D10260> m_ui;
    CPrmDataSet* m_pDataSet = nullptr; // not owned
    int m_nEntryIndex = 0;
    int m_nPageLines = 0;
    // The entry and text rectangle of the last paint that set the scroll range.
    bool m_bRangeSet = false;
    int m_nRangeEntry = 0;
    QRect m_rangeRect;
};

// The one information window; null before it exists and after it is gone.
extern QPointer<CPrmInfoDlg> g_pPrmInfoDlg;

// What the main frame needs to own the window without knowing its class.
CInfoWindowKind MakePrmInfoWindowKind();
