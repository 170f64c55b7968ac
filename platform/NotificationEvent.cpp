/*
 * Carries a control's notice to its parent widget through Qt's event system. Both notifyParent
 * forms build the event and pass it to one helper, which sends it on the spot or queues it for the
 * event loop.
 */
#include "NotificationEvent.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace platform {

QEvent::Type NotificationEvent::notificationType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

NotificationEvent::NotificationEvent(int code, QObject* control)
    : QEvent(notificationType()), m_code(code), m_control(control) {}

NotificationEvent::NotificationEvent(int code, int controlId)
    : QEvent(notificationType()), m_code(code), m_controlId(controlId) {}

namespace {
bool deliver(QWidget& control, Delivery how, std::unique_ptr<NotificationEvent> event) {
    QWidget* parent = control.parentWidget();
    if (!parent)
        return false;
    // The unique_ptr frees a sent event on return. A posted one passes to Qt's queue, which
    // deletes it after delivery, so it must be released.
    if (how == Delivery::Sent)
        QCoreApplication::sendEvent(parent, event.get());
    else
        QCoreApplication::postEvent(parent, event.release());
    return true;
}
} // namespace

bool notifyParent(QWidget& control, Delivery how, int code, QObject* argument) {
    return deliver(control, how, std::make_unique<NotificationEvent>(code, argument));
}

bool notifyParent(QWidget& control, Delivery how, int code, int argumentId) {
    return deliver(control, how, std::make_unique<NotificationEvent>(code, argumentId));
}

} // namespace platform
