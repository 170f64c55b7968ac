#include "TrialJogDlg.h"

#include "ConfigFiles.h"
#include "DriveCommand.h"
#include "FormsToggleButton.h"
#include "TypedNumberEdit.h"
#include "UpDownControl.h"
#include "ui_D532.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <optional>

namespace {
constexpr int kSpeedBound = 3000;
constexpr int kSpeedScale = 100; // P1.41 holds the speed × 100
constexpr int kSpeedGroup = 1;
constexpr int kSpeedNumber = 41;
constexpr unsigned kWriteFailedId = 65012; // 65013 on success
// Trial commands of the jog.
constexpr int kJogStart = 9;
constexpr int kJogHeartbeat = 64;
constexpr int kForward = 0;
constexpr int kReverse = 1;
} // namespace

int JogSpeedOfParameter(int value) {
    // A negative speed is a reverse jog: it reads back as written.
    if (value >= kSpeedScale || value <= -kSpeedScale)
        return value / kSpeedScale;
    return 1;
}

CTrialJogDlg::CTrialJogDlg(QWidget* parent) : CTrialChildPage(parent), m_ui(std::make_unique<Ui::D532>()) {
    m_ui->setupUi(this);
    m_forward = new QTimer(this);
    m_reverse = new QTimer(this);
    for (QTimer* timer : {m_forward, m_reverse})
        timer->setInterval(kHeartbeatMs);
    connect(m_forward, &QTimer::timeout, this, [this] { OnHeartbeat(true); });
    connect(m_reverse, &QTimer::timeout, this, [this] { OnHeartbeat(false); });

    const std::pair<CUieFormsToggleButton*, bool> jogButtons[] = {{m_ui->c3018, true}, {m_ui->c3003, false}};
    for (const auto& [button, forward] : jogButtons) {
        connect(button, &CUieFormsToggleButton::MouseDown, this,
                [this, forward](int mouseButton, int, int, int) { OnJogDown(forward, mouseButton); });
        connect(button, &CUieFormsToggleButton::MouseUp, this,
                [this, forward](int mouseButton, int, int, int) { OnJogUp(forward, mouseButton); });
        // A jog button never stays down after it is let go.
        MakeMomentary(this, button, [] {});
    }
    m_ui->c11027->setBuddy(m_ui->c3019);
    connect(m_ui->c11027, &platform::UpDownControl::deltaPos, this, &CTrialJogDlg::OnSpeedStep,
            Qt::DirectConnection);
    connect(m_ui->c3019, &QLineEdit::textChanged, this, &CTrialJogDlg::OnSpeedEdit);
    connect(m_ui->c3005, &QPushButton::clicked, this, &CTrialJogDlg::OnWrite);
    // The keyboard leaving the page ends the jog, as letting go does.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && isAncestorOf(old) && !(now && isAncestorOf(now)))
            StopJog();
    });
}

CTrialJogDlg::~CTrialJogDlg() = default;

void CTrialJogDlg::OnInitDialog() {
    ReadSpeed();
    m_ready = true;
}

short CTrialJogDlg::Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
                         const std::atomic<bool>* stop) const {
    return RunTrialPoll(data, station, items, TrialOwnStep::None, inOut, stop);
}

bool CTrialJogDlg::IsJogging(bool forward) const {
    return (forward ? m_forward : m_reverse)->isActive();
}

short CTrialJogDlg::SendSequence(const std::array<std::pair<int, int>, 3>& steps) {
    return OnShownStation([this, steps](int station) -> short {
        for (const auto& [code, value] : steps)
            if (const short rc = m_data.SendTrialCommand(station, code, value); rc != 0)
                return rc;
        return 0;
    });
}

void CTrialJogDlg::changeEvent(QEvent* event) {
    CTrialChildPage::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        StopJog();
}

void CTrialJogDlg::ReadSpeed() {
    int value = 0;
    // A failed read leaves the speed and its text as they were.
    if (ReadParameters(m_data, kSpeedGroup, kSpeedNumber, 1, &value) != 0)
        return;
    m_speed = JogSpeedOfParameter(value);
    ShowSpeed();
}

void CTrialJogDlg::ShowSpeed() {
    m_ui->c3019->setText(QString::number(m_speed));
}

void CTrialJogDlg::OnSpeedEdit(const QString& text) {
    if (!m_ready)
        return;
    // An empty edit counts as 1 while it stays empty; so does a sign alone,
    // the start of a negative speed being typed.
    // Any other text that is no whole number leaves the speed as it was; Write
    // refuses it.
    const bool unfinished = text.isEmpty() || text == QStringLiteral("-");
    const std::optional<double> number = unfinished ? 1.0 : ReadTypedNumber(text, {});
    if (!number)
        return;
    const int typed = static_cast<int>(std::clamp<double>(*number, INT_MIN, INT_MAX));
    m_speed = typed == 0 ? 1 : std::clamp(typed, -kSpeedBound, kSpeedBound);
    if (m_speed != *number)
        ShowSpeed();
}

void CTrialJogDlg::OnSpeedStep(platform::UpDownDelta* change) {
    const int next = m_speed - change->delta;
    // Zero is no speed: the step goes over it.
    m_speed = next == 0 ? -change->delta : std::clamp(next, -kSpeedBound, kSpeedBound);
    ShowSpeed();
}

void CTrialJogDlg::OnWrite() {
    // Only the speed the box shows as a whole number is written.
    const std::optional<double> speed =
        TakeTypedNumber(m_ui->c3019, {.minimum = -kSpeedBound, .maximum = kSpeedBound});
    if (!speed)
        return;
    const int value = static_cast<int>(*speed) * kSpeedScale;
    ShowResultMessage(WriteParameters(m_data, kSpeedGroup, kSpeedNumber, 1, &value), kWriteFailedId);
}

void CTrialJogDlg::OnJogDown(bool forward, int button) {
    if (button != CUieFormsToggleButton::kLeftButton)
        return;
    m_held = forward;
    // A failed start is not reported; the heartbeat finds out.
    (void)SendTrialCommand(m_data, kJogStart, 1);
    (forward ? m_reverse : m_forward)->stop();
    // Let go (or the page left) while the start was under way: the drive's
    // watchdog ends what the start began.
    if (m_held != forward)
        return;
    (forward ? m_forward : m_reverse)->start();
}

void CTrialJogDlg::OnJogUp(bool forward, int button) {
    if (button != CUieFormsToggleButton::kLeftButton)
        return;
    if (m_held == forward)
        m_held.reset();
    // No stop is sent: without heartbeats the drive's watchdog ends the motion.
    (forward ? m_forward : m_reverse)->stop();
}

void CTrialJogDlg::OnHeartbeat(bool forward) {
    // A command still waiting for the drive has the bus: this beat is left out.
    if (IsDriveCommandRunning())
        return;
    if (SendTrialCommand(m_data, kJogHeartbeat, forward ? kForward : kReverse) != 0)
        (forward ? m_forward : m_reverse)->stop();
}

void CTrialJogDlg::StopJog() {
    m_held.reset();
    m_forward->stop();
    m_reverse->stop();
}
