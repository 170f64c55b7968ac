// The trial-run window's page (template 524): the station combo, the five
// mode pages in a tab control, four monitor slots, the drive's state, control
// mode and alarm, servo on and off. Its poll runs the active mode page's poll
// on a worker against the station of the entry the combo shows.
#pragma once

#include "PollCycle.h"
#include "TrialMonitorItems.h"
#include "TrialPageHost.h"
#include "TrialPoll.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <utility>

class CConnectedSetData;
class CTrialChildPage;
class CUieConnectionCombo;
class CUieFormsLabel;
class CUieFormsToggleButton;
class QComboBox;

namespace Ui {
class D524;
}

class CTrialPage : public QWidget, public CTrialPageHost {
    Q_OBJECT
public:
    // The mode pages in tab order.
    enum ModeTab { kJog = 0, kPositioning = 1, kHoming = 2, kEasyTuning = 3, kOther = 4, kModeTabs = 5 };

    explicit CTrialPage(QWidget* parent = nullptr);
    ~CTrialPage() override;

    // The entry (1..32) and station the station combo shows; 0 when none.
    int ShownEntry() const;
    int ShownStation() const override;

    CTrialChildPage* ModePage(int tab) const;
    int CurrentTab() const;

    // Set by a successful servo on, cleared by a successful servo off.
    bool IsServoOn() const { return m_servoOn; }

    CUiePollCycle& PollCycle() const { return *m_poll; }

    // Whether the window may close now (deferred while a poll runs; asks
    // 65038 while the servo is on). `closeAgain` closes it once the poll ends.
    bool CanClose(std::function<void()> closeAgain);

signals:
    // The close button: the window that holds the page closes.
    void closeRequested();

private:
    void CreateModePages();
    void InitMonitorCombos();
    void OnTick();
    void ShowLabels();
    void OnTabChanged(int index);
    short ServoOn();
    void ServoOff();
    short RunSequence(const std::array<std::pair<int, int>, 3>& steps) const;
    std::array<QComboBox*, TrialMonitorTable::kSlots> ItemCombos() const;
    CUiePollCycle::Work PreparePoll();
    // `asked` false: no drive was shown, so none was asked.
    void ApplyPoll(int tab, bool asked, short result, const TrialPollData& data);

    std::unique_ptr<Ui::D524> m_ui;
    std::unique_ptr<CConnectedSetData> m_connections;
    CUieConnectionCombo* m_stations = nullptr;
    std::array<CTrialChildPage*, kModeTabs> m_pages{};
    int m_previousTab = 0;
    int m_currentTab = 0;
    TrialMonitorTable m_items;
    int m_periodMs = 500;
    u8 m_lastState = 0;
    u8 m_lastMode = 0;
    int m_lastAlarm = 0;
    int m_modelCode = 0;
    bool m_servoOn = false;
    bool m_statesAsked = false; // the first poll asks every drive's state first
    CUiePollCycle* m_poll = nullptr;
};
