/*
 * Shows the picture of the session's capture mode, and swaps it with a second one as Step is
 * called during a capture. The radios write the mode and call Show, which also resets the blink.
 */
#include "RtmModePicture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>

namespace {

// The capture steps the picture every 50 ms: it swaps every half second.
constexpr int kPollsPerBlink = 10;

QString ModeBitmap(bool triggered, bool blink) {
    const int id = triggered ? (blink ? 10391 : 10389) : (blink ? 10390 : 10266);
    return QStringLiteral(":/bitmaps/%1.png").arg(id);
}

} // namespace

CRtmModePicture::CRtmModePicture(QLabel& picture, QAbstractButton& realTime, QAbstractButton& triggered,
                                 STraceSession& session, QObject* parent)
    : QObject(parent), m_picture(picture), m_session(session) {
    connect(&realTime, &QAbstractButton::clicked, this, [this] { SetCaptureMode(kCaptureRealTime); });
    connect(&triggered, &QAbstractButton::clicked, this, [this] { SetCaptureMode(kCaptureTriggered); });
}

void CRtmModePicture::SetCaptureMode(std::int32_t mode) {
    m_session.config.CaptureMode = mode;
    m_session.edit.CaptureMode = mode;
    Show();
}

void CRtmModePicture::Show() {
    // Starting from zero gives the still picture its full ten steps before the first swap.
    m_polls = 0;
    m_blinkShown = false;
    m_picture.setPixmap(QPixmap(ModeBitmap(m_session.config.CaptureMode == kCaptureTriggered, false)));
}

void CRtmModePicture::Step() {
    if (++m_polls < kPollsPerBlink)
        return;
    m_polls = 0;
    m_blinkShown = !m_blinkShown;
    // The mode is read anew at each swap, so the picture follows the configuration.
    m_picture.setPixmap(QPixmap(ModeBitmap(m_session.config.CaptureMode == kCaptureTriggered, m_blinkShown)));
}
