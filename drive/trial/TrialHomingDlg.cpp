/*
 * Sends the homing start and stop and keeps the start button c3015 down while a run lasts.
 * StartHoming starts the timer m_tick only once the drive took the command; from then on a tick
 * compares the control mode of the last poll with 9. When the mode differs, OnTick stops the timer
 * and releases the button, and a successful OnStop does the same at once.
 */
#include "TrialHomingDlg.h"

#include "FormsToggleButton.h"
#include "ui_D538.h"

#include <QTimer>

namespace {
// Trial commands of the homing page.
constexpr int kHomingStart = 19;
constexpr int kStopMotion = 7;
constexpr int kPresetOrigin = 24;
constexpr int kHomingCommand = 50;
constexpr unsigned kStartFailedId = 65018;
constexpr unsigned kStopFailedId = 65019;
constexpr unsigned kPresetFailedId = 65020;  // 65021 on success
constexpr unsigned kCommandFailedId = 65022; // 65023 on success
// The control mode while the drive homes.
constexpr u8 kHomingMode = 9;
} // namespace

CTrialHomingDlg::CTrialHomingDlg(QWidget* parent)
    : CTrialChildPage(parent), m_ui(std::make_unique<Ui::D538>()) {
    m_ui->setupUi(this);
    m_tick = new QTimer(this);
    m_tick->setInterval(kHomingTickMs);
    connect(m_tick, &QTimer::timeout, this, &CTrialHomingDlg::OnTick);

    MakeLatchedStart(this, m_ui->c3015, {[this] { return StartHoming(); }, kStartFailedId, {}, {}});
    MakeMomentary(this, m_ui->c3016, [this] { OnStop(); });
    MakeMomentary(this, m_ui->c3017,
                  [this] { ShowResultMessage(SendTrialCommand(m_data, kPresetOrigin, 1), kPresetFailedId); });
    MakeMomentary(this, m_ui->c3006, [this] {
        ShowResultMessage(SendTrialCommand(m_data, kHomingCommand, 1), kCommandFailedId);
    });
}

// Defined here, where Ui::D538 is complete: the unique_ptr in the header cannot destroy a type
// that is only declared.
CTrialHomingDlg::~CTrialHomingDlg() = default;

short CTrialHomingDlg::Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
                            const std::atomic<bool>* stop) const {
    // Runs on the page's poll worker, so it must not touch widgets.
    return RunTrialPoll(data, station, items, TrialOwnStep::None, inOut, stop);
}

bool CTrialHomingDlg::IsWatching() const {
    return m_tick->isActive();
}

short CTrialHomingDlg::StartHoming() {
    const short rc = SendTrialCommand(m_data, kHomingStart, 1);
    if (rc == 0)
        m_tick->start();
    return rc;
}

void CTrialHomingDlg::OnStop() {
    const short rc = SendTrialCommand(m_data, kStopMotion, 1);
    ShowFailureMessage(rc, kStopFailedId);
    // A failed stop leaves the timer and the button alone, since the drive may still be homing.
    if (rc != 0)
        return;
    m_tick->stop();
    m_ui->c3015->SetValue(false);
}

void CTrialHomingDlg::OnTick() {
    // The mode of this page's last poll: a hidden tab keeps a stale one.
    if (LastPoll().controlMode == kHomingMode)
        return;
    m_tick->stop();
    m_ui->c3015->SetValue(false); // unlocks it through its Change
}
