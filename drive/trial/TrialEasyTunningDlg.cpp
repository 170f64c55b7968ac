/*
 * Runs the drive's easy tuning from a latched button. A press sends the prepare command, a
 * single-shot timer then sends the start with the mode, and only when that succeeds does the page
 * count as running and begin its one-second tick. Good polls refresh the displays, while the tick
 * judges the last polled status and ends the run. A successful stop, a failed second start and a
 * finished run all set the start button's value false, and its release cancels a waiting second
 * start and enables the mode controls again.
 */
#include "TrialEasyTunningDlg.h"

#include "DriveCommand.h"
#include "FormsToggleButton.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "TrialEasyTuneParaSetDlg.h"
#include "TrialOwnStepDecode.h"
#include "ui_D30730.h"

#include <QTimer>

namespace {
constexpr int kEasyTuning = 51;         // trial command: 0 stop, 1 prepare, 2 + mode start
constexpr unsigned kModeTextId = 15240; // + mode
constexpr unsigned kStartFailedId = 65028;
constexpr unsigned kStopFailedId = 65029;
constexpr unsigned kWriteFailedId = 65030; // 65031 on success
constexpr int kParamGroup = 1;
} // namespace

CTrialEasyTunningDlg::CTrialEasyTunningDlg(QWidget* parent)
    : CTrialChildPage(parent), m_ui(std::make_unique<Ui::D30730>()) {
    m_ui->setupUi(this);
    m_tick = new QTimer(this);
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, &CTrialEasyTunningDlg::OnTick);
    // A precise timer never fires early: the drive needs the full gap.
    m_secondStart = new QTimer(this);
    m_secondStart->setSingleShot(true);
    m_secondStart->setTimerType(Qt::PreciseTimer);
    m_secondStart->setInterval(kSecondStartMs);
    connect(m_secondStart, &QTimer::timeout, this, &CTrialEasyTunningDlg::SendSecondStart);

    // Matches the initial m_mode of 1. setChecked does not emit clicked, so the mode text is set
    // separately on the next line.
    m_ui->c2632->setChecked(true);
    m_ui->c3021->setPlainText(platform::resString(kModeTextId + m_mode));
    const std::pair<QRadioButton*, int> radios[] = {{m_ui->c2631, 0}, {m_ui->c2632, 1}, {m_ui->c2633, 2}};
    for (const auto& [radio, mode] : radios)
        connect(radio, &QRadioButton::clicked, this, [this, mode] { SelectMode(mode); });

    // The empty third entry means a failed prepare shows kStartFailedId; a failure of the second
    // command is handled in SendSecondStart.
    MakeLatchedStart(this, m_ui->c3022,
                     {[this] { return StartTuning(); }, kStartFailedId, {}, [this] { OnReleased(); }});
    MakeMomentary(this, m_ui->c3023, [this] { OnStop(); });
    connect(m_ui->c3005, &QPushButton::clicked, this, &CTrialEasyTunningDlg::OpenParameters);
}

CTrialEasyTunningDlg::~CTrialEasyTunningDlg() = default;

short CTrialEasyTunningDlg::Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
                                 const std::atomic<bool>* stop) const {
    return RunTrialPoll(data, station, items, TrialOwnStep::TuningStatus, inOut, stop);
}

void CTrialEasyTunningDlg::SelectMode(int mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_ui->c3021->setPlainText(platform::resString(kModeTextId + m_mode));
}

short CTrialEasyTunningDlg::StartTuning() {
    const short rc = SendTrialCommand(m_data, kEasyTuning, 1);
    // On success the mode is fixed for the second command, because the mode radios stay enabled
    // until OnStarted: a click during the gap changes m_mode but not the mode sent.
    if (rc == 0) {
        // The button stays locked while the drive gets its gap; the GUI runs on.
        m_startingMode = m_mode;
        m_secondStart->start();
    }
    return rc;
}

void CTrialEasyTunningDlg::SendSecondStart() {
    // A command still waiting for the drive has the bus: the second start
    // follows once it is done.
    if (IsDriveCommandRunning()) {
        m_secondStart->start();
        return;
    }
    // Modes 0, 1 and 2 are sent as 2, 3 and 4.
    if (SendTrialCommand(m_data, kEasyTuning, m_startingMode + 2) == 0) {
        OnStarted();
        return;
    }
    // The latched button's handler has already returned with the prepare's success, so the button
    // is unlocked and released here instead.
    ShowInfoMessage(kStartFailedId);
    m_ui->c3022->SetLocked(false);
    m_ui->c3022->SetValue(false);
}

void CTrialEasyTunningDlg::OnStarted() {
    m_elapsedMs = 0;
    m_clock.start(); // the elapsed time counts from the start, not from an older poll
    m_running = true;
    m_tick->start();
    EnableModeControls(false);
}

void CTrialEasyTunningDlg::OnReleased() {
    // A stop during the gap must also keep the waiting start from being sent.
    m_secondStart->stop();
    EnableModeControls(true);
}

void CTrialEasyTunningDlg::EnableModeControls(bool enable) {
    for (QWidget* control : {static_cast<QWidget*>(m_ui->c2631), static_cast<QWidget*>(m_ui->c2632),
                             static_cast<QWidget*>(m_ui->c2633), static_cast<QWidget*>(m_ui->c3005)})
        control->setEnabled(enable);
}

void CTrialEasyTunningDlg::OnStop() {
    // The first stop's result is not looked at; the second decides.
    const short rc = OnShownStation([this](int station) {
        (void)m_data.SendTrialCommand(station, kEasyTuning, 0);
        return m_data.SendTrialCommand(station, kEasyTuning, 0);
    });
    // After a failure the tick, m_running and the button stay as they were, so a run is still
    // followed and the stop can be pressed again.
    if (rc != 0) {
        ShowInfoMessage(kStopFailedId);
        return;
    }
    m_tick->stop();
    m_running = false;
    EnableModeControls(true);
    m_ui->c3022->SetValue(false);
}

void CTrialEasyTunningDlg::OnTick() {
    const TuningTickOutcome outcome = TuningTick(m_mode, LastPoll().tuningStatus);
    if (!outcome.ends)
        return;
    // Stopped before the message, so no further tick can bring up a second one while it shows.
    m_tick->stop();
    if (outcome.messageId != 0)
        ShowInfoMessage(outcome.messageId);
    m_running = false;
    m_ui->c3022->SetValue(false); // unlocks it through its Change
}

void CTrialEasyTunningDlg::OnPolled(short result) {
    // A failed poll leaves the clock running, so the next good one covers its time: good polls at
    // 0 and 900 ms with a failed one at 450 give 900.
    if (result != 0)
        return;
    const std::int64_t sinceLastPoll = m_clock.isValid() ? m_clock.restart() : (m_clock.start(), 0);
    m_elapsedMs = NextTuningElapsed(m_mode, m_running, m_elapsedMs, sinceLastPoll);
    const auto texts = TuningValueTexts(LastPoll().tuningStatus, m_elapsedMs);
    QLabel* const labels[] = {m_ui->c11029, m_ui->c11031, m_ui->c11033, m_ui->c11035, m_ui->c11036};
    for (std::size_t i = 0; i < texts.size(); ++i)
        labels[i]->setText(texts[i]);
}

short CTrialEasyTunningDlg::ReadTuningParameters(CGetTrialData& data, std::array<int, 6>& values) const {
    std::array<int, 6> read = values;
    const short rc = OnShownStation([&data, &read](int station) {
        short result = ReadParametersAt(data, station, kParamGroup, 20, 4, &read[0]);
        if (result == 0)
            result = ReadParametersAt(data, station, kParamGroup, 37, 2, &read[4]);
        return result;
    });
    // Copied back after a failure too: when only the second access fails, entries 0 to 3 already
    // hold the new P1.20 to P1.23.
    values = read;
    return rc;
}

short CTrialEasyTunningDlg::WriteTuningParameters(CGetTrialData& data,
                                                  const std::array<int, 6>& values) const {
    const std::array<int, 6> written = values;
    const short rc = OnShownStation([&data, &written](int station) {
        short result = WriteParametersAt(data, station, kParamGroup, 20, 4, &written[0]);
        if (result == 0)
            result = WriteParametersAt(data, station, kParamGroup, 37, 2, &written[4]);
        return result;
    });
    ShowResultMessage(rc, kWriteFailedId);
    return rc;
}

void CTrialEasyTunningDlg::OpenParameters() {
    // The dialog takes the mode as it is at opening: 0 and 1 disable its two time edits, 2 leaves
    // them enabled.
    CTrialEasyTuneParaSetDlg dialog(m_mode, *this, this);
    dialog.exec();
}
