// The tabbed sheet that fills the window of a parameter set, a position table
// or a script: its pages as tabs, and below them a bar with the drive
// selector and a close button. The drive chosen in the selector is the drive
// the view's commands talk to, and it becomes the current connection of the
// connection list.
#pragma once

#include "ConnectedSetData.h"
#include "View.h"

#include <array>

class CUieConnectionCombo;
class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTabWidget;

// The sheet: tabs and the bar. The view owns it.
class CUieSheet : public QWidget {
    Q_OBJECT
public:
    explicit CUieSheet(QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_tabs; }
    // Adds `page` as the last tab; the bar stays last in the Tab order, as it
    // sits below the pages.
    void AddPage(QWidget* page);
    // Gives the keyboard focus to the tab row.
    void FocusTabs();
    // Gives the keyboard focus to the first control of the page shown.
    void FocusActivePage();
    QComboBox* DriveCombo() const { return m_driveCombo; }
    QPushButton* CloseButton() const { return m_closeButton; }
    // The sheet at the size its largest page was laid out for, with the tab
    // row and the bar around it.
    QSize sizeHint() const override;

    // Re-reads the connection list and lists its drives; selects the list's
    // current entry.
    void FillDriveCombo();
    // The connection entry in effect (0 when none) and its station.
    int CurrentEntry() const;
    const CConnectedSetData& Connections() const { return m_connections; }

signals:
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabWidget* m_tabs;
    QComboBox* m_driveCombo;
    QLabel* m_driveLabel;
    QPushButton* m_closeButton;
    CConnectedSetData m_connections;
    CUieConnectionCombo* m_driveSelector;
    QSize m_pageSize; // the largest page's own size
};

class CUieSheetView : public CUieView {
    Q_OBJECT
public:
    static constexpr int kPageSlots = 20;
    static constexpr int kPageCount = 6; // the slots that the view walks
    static constexpr int kPageRefresh = 11000;
    static constexpr QSize kMinimumSize{300, 150};

    explicit CUieSheetView(CUieDocument& document, QWidget* parent = nullptr);
    ~CUieSheetView() override;

    // Puts a page into a slot; the view shows the pages of the filled slots
    // below kPageCount, in slot order, and owns them.
    void SetPage(int slot, QWidget* page);
    QWidget* Page(int slot) const;

    CUieSheet* Sheet() const { return m_sheet; }
    // The connection entry chosen in the drive selector, and its station.
    int GetConnectionEntry() const;
    int GetConnectionKNo() const;

    // Lays out the sheet, lists the drives and asks page 0 to refresh itself.
    void OnInitialUpdate() override;
    // The whole sheet: its own size, at least the minimum layout size.
    QSize sizeHint() const override;

    // The sheet is never laid out smaller than `size` (at least 300 × 150);
    // a smaller window scrolls.
    void SetMinimumLayoutSize(QSize size);
    QSize MinimumLayoutSize() const { return m_minimumSize; }

    // Lines of a printed page of a printer of `verticalMm` millimetres
    // (at least 1), and the pages that `lines` printable lines need; 0 pages
    // when the printer does not tell its size.
    static int PrintLinesPerPage(double verticalMm);
    static int PrintPageCount(double verticalMm, int lines, int extraLines);
    // The pages that `lines` printable lines and the view's extra lines take
    // on the printable height of `printer`: the last page of the print dialog.
    int PrintPageCount(const QPrinter& printer, int lines) const;
    virtual int GetPrintExtraLines() const { return 8; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildSheet();
    // Each time its document window becomes the active one, the focus goes
    // to the tab row, unless it already went to a control of the view (a
    // click into an inactive window).
    void OnFrameStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    void RefreshPage(int slot);

    std::array<QWidget*, kPageSlots> m_pages{};
    QScrollArea* m_scroll = nullptr;
    CUieSheet* m_sheet = nullptr;
    QWidget* m_watchedFrame = nullptr;
    QSize m_minimumSize = kMinimumSize;
};
