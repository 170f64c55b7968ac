// The homing tab of the trial-run window (template 538): starts and stops the
// drive's homing run and sends the two further homing commands. The start
// button stays pressed while the drive reports the homing control mode.
#pragma once

#include "GetTrialData.h"
#include "TrialChildPage.h"

#include <memory>

class QTimer;

namespace Ui {
class D538;
}

class CTrialHomingDlg : public CTrialChildPage {
    Q_OBJECT
public:
    static constexpr int kHomingTickMs = 1000; // IDT_HOMING

    explicit CTrialHomingDlg(QWidget* parent = nullptr);
    ~CTrialHomingDlg() override;

    short Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
               const std::atomic<bool>* stop) const override;

    bool IsWatching() const;

private:
    short StartHoming();
    void OnStop();
    void OnTick();

    std::unique_ptr<Ui::D538> m_ui;
    CTrialHomingData m_data;
    QTimer* m_tick = nullptr;
};
