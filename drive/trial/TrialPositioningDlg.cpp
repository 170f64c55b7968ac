/*
 * Runs the chosen point on the drive and, with auto repeat on, starts it again after a dwell. A
 * successful StartPoint starts the timer m_repeat, whose tick does the rest: it waits while the
 * last poll's control mode is 8, then either releases the start button or counts m_counter up to
 * m_dwell and sends the start again. A successful OnStop, or a repeated start that fails, ends the
 * cycle. The dwell box and m_point are read afresh for a repeat, so changes made during a run
 * count for the next start.
 */
#include "TrialPositioningDlg.h"

#include "Beep.h"
#include "ConfigFiles.h"
#include "DriveCommand.h"
#include "FormsToggleButton.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "NumberText.h"
#include "TrialOwnStepDecode.h"
#include "ui_D535.h"

#include <QTimer>

#include <algorithm>
#include <climits>
#include <optional>

namespace {
// Trial commands of the positioning run.
constexpr int kStartPoint = 21;
constexpr int kStopMotion = 7;
constexpr int kSelectPoint = 56;
constexpr unsigned kStartFailedId = 65017;
constexpr unsigned kPointFailedId = 65015; // 65016 on success
// The control mode while the drive runs a point.
constexpr u8 kPositioningMode = 8;
} // namespace

CTrialPositioningDlg::CTrialPositioningDlg(QWidget* parent)
    : CTrialChildPage(parent), m_ui(std::make_unique<Ui::D535>()) {
    m_ui->setupUi(this);
    m_repeat = new QTimer(this);
    m_repeat->setInterval(kRepeatMs);
    connect(m_repeat, &QTimer::timeout, this, &CTrialPositioningDlg::OnRepeatTick);

    m_ui->c11025->setText(QStringLiteral("--"));
    m_ui->c11031->setText(QStringLiteral("--"));
    m_ui->c11030->setCurrentIndex(0);
    m_ui->c3098->setText(QString::number(m_dwell));
    ShowAutoText();

    // The combo counts from 0 and the points from 1: index 0 selects point 1.
    connect(m_ui->c11030, &QComboBox::currentIndexChanged, this, [this](int index) { m_point = index + 1; });
    MakeLatchedStart(this, m_ui->c3020, {[this] { return StartPoint(); }, kStartFailedId, {}, {}});
    MakeMomentary(this, m_ui->c3004, [this] { OnStop(); });
    MakeMomentary(this, m_ui->c3005, [this] { OnPointCommand(); });
    connect(m_ui->c3097, &QPushButton::clicked, this, &CTrialPositioningDlg::OnAutoButton);
}

CTrialPositioningDlg::~CTrialPositioningDlg() = default;

short CTrialPositioningDlg::Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
                                 const std::atomic<bool>* stop) const {
    return RunTrialPoll(data, station, items, TrialOwnStep::PositioningStatus, inOut, stop);
}

bool CTrialPositioningDlg::IsRepeating() const {
    return m_repeat->isActive();
}

void CTrialPositioningDlg::OnPolled(short result) {
    if (result != 0)
        return;
    const PositioningStatusTexts texts = DecodePositioningStatus(LastPoll().positioningStatus);
    m_ui->c11025->setText(texts.point);
    m_ui->c11026->setText(texts.mode);
    m_ui->c11031->setText(texts.position);
}

short CTrialPositioningDlg::StartPoint() {
    const short rc = SendTrialCommand(m_data, kStartPoint, PositioningPointCode(m_point));
    // Ticks begin only after an accepted start, with the counter at 0 so that the full dwell
    // follows the first run.
    if (rc == 0) {
        m_counter = 0;
        m_repeat->start();
    }
    return rc;
}

void CTrialPositioningDlg::OnStop() {
    // On failure the timer keeps running and the button stays down, since the point may still be
    // running.
    if (SendTrialCommand(m_data, kStopMotion, 1) != 0) {
        ShowInfoMessageText(platform::langText("The positioning run could not be stopped. Please try again!",
                                               "定位运行结束失败，请重试！"));
        return;
    }
    m_repeat->stop();
    m_counter = 0;
    m_ui->c3020->SetValue(false);
}

void CTrialPositioningDlg::OnPointCommand() {
    // Sends the same point code as a start, but leaves the timer and the start button alone.
    ShowResultMessage(SendTrialCommand(m_data, kSelectPoint, PositioningPointCode(m_point)), kPointFailedId);
}

void CTrialPositioningDlg::OnAutoButton() {
    m_autoRepeat = !m_autoRepeat;
    ShowAutoText();
}

void CTrialPositioningDlg::ShowAutoText() {
    m_ui->c3097->setText(m_autoRepeat ? platform::langText("Auto Stop", "自动关闭")
                                      : platform::langText("Auto Start", "自动启动"));
}

void CTrialPositioningDlg::ReleaseStart() {
    m_repeat->stop();
    m_ui->c3020->SetValue(false); // unlocks it through its Change
}

void CTrialPositioningDlg::OnRepeatTick() {
    // A command still waiting for the drive has the bus: the tick waits its turn.
    if (IsDriveCommandRunning())
        return;
    // The point still runs.
    if (LastPoll().controlMode == kPositioningMode) {
        // Cleared while the point runs, so the dwell counts from the end of the run.
        m_counter = 0;
        return;
    }
    // Switching auto repeat off during the dwell also ends the cycle here, at the next tick.
    if (!m_autoRepeat) {
        ReleaseStart();
        return;
    }
    // A dwell time that is no whole number holds the run before its next
    // start, with one beep for each such text, until it is corrected.
    const QString text = m_ui->c3098->text();
    const std::optional<double> number = ReadTypedNumber(text, {});
    if (!number) {
        if (m_refusedDwell != text)
            platform::beep();
        m_refusedDwell = text;
        return;
    }
    // A whole number clears the refused text, so the same wrong text entered later beeps again.
    m_refusedDwell.reset();
    const int typed = static_cast<int>(std::clamp<double>(*number, INT_MIN, INT_MAX));
    m_dwell = std::clamp(typed, 0, kMaxDwell);
    if (m_dwell != *number)
        m_ui->c3098->setText(QString::number(m_dwell));
    // The dwell is counted in ticks. With 3, three ticks raise the counter to 3 and the fourth
    // sends the start; with 0 the first tick sends it.
    if (m_counter < m_dwell) {
        ++m_counter;
        return;
    }
    m_counter = 0;
    if (SendTrialCommand(m_data, kStartPoint, PositioningPointCode(m_point)) != 0) {
        ShowInfoMessage(kStartFailedId);
        ReleaseStart();
    }
}
