#pragma once
// The multi-drive monitor's page: a grid whose rows are the chosen monitor
// items and whose columns are the connection entries 1..32, refreshed by a
// poll worker 500 ms after the end of the previous refresh. The worker reads
// the drives on its own copies of the connection table and the item table
// and hands back the column texts; only this (GUI) thread writes the grid.
#include "ConnectedSetData.h"
#include "MultiMonitorItems.h"
#include "MultiMonitorRefresh.h"

#include <QWidget>

#include <memory>
#include <vector>

class CUieFlexGrid;
class CUiePollCycle;
class QPushButton;
namespace Ui {
class D12100;
}

class CMultiMonitorDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPollMs = 500;
    static constexpr int kNameColTwips = 2340;
    static constexpr int kEntryColTwips = 1400;
    static constexpr unsigned kEvenRowColor = 0xC0C0C0; // RGB(192, 192, 192)

    explicit CMultiMonitorDlg(QWidget* parent = nullptr);
    ~CMultiMonitorDlg() override;

    CUieFlexGrid* Grid() const;
    CUiePollCycle& Poll() const { return *m_poll; }
    int NumOfItem() const { return static_cast<int>(m_items.size()); }
    int ServoType() const { return m_section.ServoType(); }
    bool IsHidingUnset() const { return m_hideUnset; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The worker's hand-over: what the first refresh learnt of the drives'
    // types and the items of the current drive's type, then the columns.
    struct Outcome {
        CConnectedSetData table;
        StationSeries series;
        int servoType = -1; // the items' servo type changed to this; -1: unchanged
        std::vector<MultiMonitorItemEntry> items;
        MultiMonitorRefresh refresh;
    };
    void RebuildItemRows();
    void ShowItemRows();
    void ApplyRefresh(const Outcome& outcome);
    int EntryColTwips(int entry) const;
    void LayoutControls();
    void OnShowHide();
    void ShowShowHideText();
    void OnSelectItems();
    void OnClose();

    std::unique_ptr<Ui::D12100> m_ui;
    CConnectedSetData m_table;
    CMultiMonitorItemSection m_section;
    std::vector<MultiMonitorItemEntry> m_items;
    StationSeries m_series;
    int m_nextRow = 1;
    bool m_initialised = false;
    bool m_hideUnset = false;
    bool m_statesAsked = false;
    bool m_rebuild = false;
    CUiePollCycle* m_poll = nullptr;
};
