/*
 * Takes Enter from the default handling on its press and reports it to the parent on its release,
 * with m_swallowed linking the two handlers. Other keys and focus changes still reach
 * QRadioButton.
 */
#include "Radio.h"

#include "NotificationEvent.h"
#include "NotifyCodes.h"
#include "ScalableDlg.h"

namespace {
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

CUieRadio::CUieRadio(QWidget* parent) : QRadioButton(parent) {}

void CUieRadio::keyPressEvent(QKeyEvent* event) {
    if (!IsEnter(event->key())) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    m_swallowed.Pressed(event->key());
    event->accept();
}

void CUieRadio::keyReleaseEvent(QKeyEvent* event) {
    // Released erases the key it finds, so one press gives one notification. A release without a
    // recorded press goes to the base class.
    if (!IsEnter(event->key()) || !m_swallowed.Released(*event)) {
        QRadioButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    platform::notifyParent(*this, platform::Delivery::Posted, UIEN_RADIO_ENTER, scalable::ControlId(this));
}

void CUieRadio::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    platform::notifyParent(*this, platform::Delivery::Posted, UIEN_RADIO_FOCUS, scalable::ControlId(this));
}

void CUieRadio::focusOutEvent(QFocusEvent* event) {
    m_swallowed.Clear();
    QRadioButton::focusOutEvent(event);
}
