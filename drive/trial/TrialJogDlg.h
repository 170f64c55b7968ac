// The jog tab of the trial-run window (template 532): jogs the drive while a
// jog button is held, and reads, edits and writes the jog speed (P1.41 / 100).
// Its data holder also carries the window's servo on and off sequences.
#pragma once

#include "GetTrialData.h"
#include "TrialChildPage.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

class QTimer;

namespace platform {
struct UpDownDelta;
}
namespace Ui {
class D532;
}

// The speed a value of P1.41 stands for: v / 100 toward zero, 1 when the
// value is smaller than one unit either way.
int JogSpeedOfParameter(int value);

class CTrialJogDlg : public CTrialChildPage {
    Q_OBJECT
public:
    static constexpr int kHeartbeatMs = 750;

    explicit CTrialJogDlg(QWidget* parent = nullptr);
    ~CTrialJogDlg() override;

    // Reads the speed and makes the edit live.
    void OnInitDialog() override;
    short Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
               const std::atomic<bool>* stop) const override;
    void OnTabActivated() override { ReadSpeed(); }

    int Speed() const { return m_speed; }
    // Sends the steps in order as one drive command and stops at the first
    // failure (its result).
    short SendSequence(const std::array<std::pair<int, int>, 3>& steps);
    bool IsJogging(bool forward) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ReadSpeed();
    void OnSpeedEdit(const QString& text);
    void OnSpeedStep(platform::UpDownDelta* change);
    void OnWrite();
    void OnJogDown(bool forward, int button);
    void OnJogUp(bool forward, int button);
    void OnHeartbeat(bool forward);
    void StopJog();
    void ShowSpeed();

    std::unique_ptr<Ui::D532> m_ui;
    CTrialJogData m_data;
    int m_speed = 1;
    bool m_ready = false;
    QTimer* m_forward = nullptr;
    QTimer* m_reverse = nullptr;
    // The direction whose button is held: a button let go while its start
    // was under way must not start the heartbeats.
    std::optional<bool> m_held;
};
