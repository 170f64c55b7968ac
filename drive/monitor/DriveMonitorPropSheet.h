// The drive monitor's sheet: the six pages in a tab widget and the band
// under it (status text, connection combo with its label, close button), all
// in the 9-point face of string 14468. While it exists it polls the active
// page every 300 ms from the end of each poll through the window's poll
// cycle; only the active page talks to the drive. The sheet sizes itself to
// its largest page.
#pragma once

#include "MonitorPageHost.h"
#include "MonitorPages.h"
#include "PollCycle.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class CConnectedSetData;
class CDMInterfacePropertyPage;
class CUieConnectionCombo;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

class CDriveMonitorPropSheet : public QWidget, public CMonitorPageHost {
    Q_OBJECT
public:
    static constexpr int kPages = 6;
    // The pages in tab order.
    enum PageIndex { kIoPage = 0, kIo16Page, kStatusPage, kAlarmPage, kDampingPage, kEcatPage };
    static constexpr int kPollPeriodMs = 300;

    // Caption string 12292; the pages come from `makePages`, page 0
    // selected; the connection table is read.
    explicit CDriveMonitorPropSheet(QWidget* parent = nullptr,
                                    const MonitorPageFactory& makePages = CreateMonitorPages);
    ~CDriveMonitorPropSheet() override; // stops the poll and joins its worker

    // Builds the band and the combo, fills it, sets the pages up and starts
    // polling at once: the first worker run asks every drive's state, then
    // every page gets the current entry's drive type and the first poll of
    // the active page follows.
    void CreateMonitor(int periodMs = kPollPeriodMs);

    // The current entry (1..32, 0 before the fill chose one).
    int GetConnNo() const override;
    // The station / state of `entry`; 0 when it cannot be read.
    int GetEntryStation(int entry) const override;
    int GetEntryState(int entry) const;
    // The status text is written only while this is nonzero (1 at first).
    void SetStatusEnabled(int enabled) override { m_statusEnabled = enabled; }
    int IsStatusEnabled() const { return m_statusEnabled; }
    // Whether a poll worker runs.
    bool IsWorkerRunning() const;

    CDMInterfacePropertyPage* Page(int index) const;
    CDMInterfacePropertyPage* ActivePage() const override;
    QTabWidget* Tabs() const { return m_tabs; }
    QLabel* StatusText() const { return m_status; }
    QComboBox* ConnectionCombo() const { return m_combo; }
    QLabel* ConnectionLabel() const { return m_comboLabel; }
    QPushButton* CloseButton() const { return m_close; }
    CUiePollCycle& PollCycle() const { return *m_poll; }

    // A poll of the active page now, or right after the one under way.
    void PollNow() override;
    // The deferred close: false while a poll runs (one wait cursor;
    // `closeAgain` runs once it ended).
    bool CanClose(std::function<void()> closeAgain);

signals:
    // The close button: the window that holds the sheet closes.
    void closeRequested();

private:
    void AddBand();
    void OnTabChanged(int index);
    CUiePollCycle::Work PreparePoll();
    void ApplyDriveTypes();
    void ShowResult(int result);

    std::unique_ptr<CConnectedSetData> m_connections;
    QLabel* m_status = nullptr;
    std::array<CDMInterfacePropertyPage*, kPages> m_pages{};
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_close = nullptr;
    QComboBox* m_combo = nullptr;
    QLabel* m_comboLabel = nullptr;
    CUieConnectionCombo* m_stations = nullptr;
    CUiePollCycle* m_poll = nullptr;
    int m_activeIndex = 0;
    int m_statusEnabled = 1;
    bool m_statesAsked = false;    // the first worker run asks every drive's state
    bool m_pollNowPending = false; // PollNow came while a poll ran
    bool m_built = false;
};
