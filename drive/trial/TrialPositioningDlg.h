// The positioning tab of the trial-run window (template 535): runs one point
// of the drive's position table, repeats it after a dwell time when auto
// repeat is on, stops it, selects a point, and shows the drive's positioning
// status from its poll.
#pragma once

#include "GetTrialData.h"
#include "TrialChildPage.h"

#include <memory>
#include <optional>

class QTimer;

namespace Ui {
class D535;
}

class CTrialPositioningDlg : public CTrialChildPage {
    Q_OBJECT
public:
    static constexpr int kRepeatMs = 1000; // IDT_POSITIONING_REPEAT
    static constexpr int kMaxDwell = 30000;

    explicit CTrialPositioningDlg(QWidget* parent = nullptr);
    ~CTrialPositioningDlg() override;

    short Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
               const std::atomic<bool>* stop) const override;

    int Point() const { return m_point; }
    bool IsRepeating() const;

protected:
    void OnPolled(short result) override;

private:
    short StartPoint();
    void OnStop();
    void OnPointCommand();
    void OnAutoButton();
    void OnRepeatTick();
    void ShowAutoText();
    void ReleaseStart();

    std::unique_ptr<Ui::D535> m_ui;
    CTrialPositioningData m_data;
    QTimer* m_repeat = nullptr;
    int m_point = 1;
    int m_dwell = 2; // seconds
    // The dwell text last refused, beeped for once.
    std::optional<QString> m_refusedDwell;
    int m_counter = 0; // timer ticks dwelt
    bool m_autoRepeat = false;
};
