// The easy-tuning tab of the trial-run window (template 30730): starts and
// stops the drive's easy tuning in one of three modes, ends a run by the
// drive's tuning status, shows the tuning values and the elapsed time, and
// opens the tuning parameter dialog.
#pragma once

#include "GetTrialData.h"
#include "TrialChildPage.h"
#include "TuningParameterHost.h"

#include <QElapsedTimer>

#include <array>
#include <cstdint>
#include <memory>

class QTimer;

namespace Ui {
class D30730;
}

class CTrialEasyTunningDlg : public CTrialChildPage, public CTuningParameterHost {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;      // IDT_EASY_TUNING
    static constexpr int kSecondStartMs = 10; // between the two start commands

    explicit CTrialEasyTunningDlg(QWidget* parent = nullptr);
    ~CTrialEasyTunningDlg() override;

    short Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
               const std::atomic<bool>* stop) const override;
    bool IsTuningRunning() const override { return m_running; }
    int TuningMode() const { return m_mode; }

    // The tuning parameter dialog's drive accesses, to the station this
    // page's window shows: P1.20..P1.23, then P1.37 and P1.38, stopping at the
    // first failure. The write shows its message.
    short ReadTuningParameters(CGetTrialData& data, std::array<int, 6>& values) const override;
    short WriteTuningParameters(CGetTrialData& data, const std::array<int, 6>& values) const override;

protected:
    void OnPolled(short result) override;

private:
    void SelectMode(int mode);
    short StartTuning();
    void SendSecondStart();
    void OnStarted();
    void OnReleased();
    void OnStop();
    void OnTick();
    void EnableModeControls(bool enable);
    void OpenParameters();

    std::unique_ptr<Ui::D30730> m_ui;
    CTrialEasyTunningData m_data;
    QTimer* m_tick = nullptr;
    QTimer* m_secondStart = nullptr;
    int m_mode = 1;
    int m_startingMode = 1; // the mode the start under way sends
    QElapsedTimer m_clock;  // since the last good poll
    std::int64_t m_elapsedMs = 0;
    bool m_running = false;
};
