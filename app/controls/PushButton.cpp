#include "PushButton.h"

#include "NotificationEvent.h"
#include "NotifyCodes.h"

#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace {
constexpr int kShortestTick = 10; // ms
} // namespace

CUiePushButton::CUiePushButton(QWidget* parent) : QPushButton(parent) {
    // Qt's pressed and released are the button's state changes: a mouse press
    // or Space, dragging off and back onto the button while holding it, and
    // the focus leaving a held button.
    connect(this, &QAbstractButton::pressed, this, &CUiePushButton::Press);
    connect(this, &QAbstractButton::released, this, &CUiePushButton::Release);
}

void CUiePushButton::Press() {
    m_pressed = true;
    m_repeat.start(std::max(m_repeatInterval, kShortestTick), this);
    platform::notifyParent(*this, platform::Delivery::Posted, UIEN_PUSH_DOWN, this);
}

void CUiePushButton::Release() {
    // The mouse release and the state change both end a press; the first
    // one tells the parent.
    if (!m_pressed)
        return;
    m_pressed = false;
    m_repeat.stop();
    platform::notifyParent(*this, platform::Delivery::Sent, UIEN_PUSH_UP, this);
}

void CUiePushButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pressed) {
        const QPointer<CUiePushButton> alive(this);
        Release(); // the parent may close the window that holds the button
        if (!alive)
            return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void CUiePushButton::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_repeat.timerId()) {
        QPushButton::timerEvent(event);
        return;
    }
    if (!m_pressed)
        m_repeat.stop();
    else if (isActiveWindow())
        platform::notifyParent(*this, platform::Delivery::Posted, UIEN_PUSH_REPEAT, this);
    else
        Release();
}
