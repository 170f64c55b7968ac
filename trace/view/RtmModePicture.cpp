// The mode picture beside the plot: which kind of capture the window takes,
// and, while one runs, a blink that shows it is alive.
#include "RtmView.h"

#include "ui_D10373.h"

#include <QPixmap>

namespace {

// The capture poll runs every 50 ms: the picture swaps every half second.
constexpr int kPollsPerBlink = 10;

QString ModeBitmap(bool triggered, bool blink) {
    const int id = triggered ? (blink ? 10391 : 10389) : (blink ? 10390 : 10266);
    return QStringLiteral(":/bitmaps/%1.png").arg(id);
}

} // namespace

void CRtmView::ConnectModeButtons() {
    connect(m_ui->c2631, &QRadioButton::clicked, this, [this] { SetCaptureMode(kCaptureRealTime); });
    connect(m_ui->c2632, &QRadioButton::clicked, this, [this] { SetCaptureMode(kCaptureTriggered); });
}

void CRtmView::SetCaptureMode(std::int32_t mode) {
    m_session.config.CaptureMode = mode;
    m_session.edit.CaptureMode = mode;
    ShowModePicture();
}

void CRtmView::ShowModePicture() {
    m_modePolls = 0;
    m_modeBlinkShown = false;
    m_ui->c11844->setPixmap(QPixmap(ModeBitmap(m_session.config.CaptureMode == kCaptureTriggered, false)));
}

void CRtmView::StepModePicture() {
    if (++m_modePolls < kPollsPerBlink)
        return;
    m_modePolls = 0;
    m_modeBlinkShown = !m_modeBlinkShown;
    m_ui->c11844->setPixmap(
        QPixmap(ModeBitmap(m_session.config.CaptureMode == kCaptureTriggered, m_modeBlinkShown)));
}
