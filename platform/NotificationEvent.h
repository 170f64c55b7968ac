// A control's notice to its parent widget that something happened to it (a
// key released in it, a button held down): a code the control defines and an
// argument that is either the control itself or its numeric id. The parent
// reads it in its event() or an event filter.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

class NotificationEvent : public QEvent {
public:
    // The event type, registered with Qt once.
    static QEvent::Type notificationType();

    NotificationEvent(int code, QObject* control);
    NotificationEvent(int code, int controlId);

    int code() const { return m_code; }
    // The control the argument names; null when the argument is an id, or
    // when the control went before a posted notice arrived.
    QObject* control() const { return m_control.data(); }
    // The id the argument names; 0 when the argument is the control.
    int controlId() const { return m_controlId; }

private:
    int m_code;
    QPointer<QObject> m_control;
    int m_controlId = 0;
};

// Posted notices reach the parent from the event loop, after the control's
// own handling has finished; a sent one is handled before the call returns.
enum class Delivery { Posted, Sent };

// Delivers the notice to the parent widget of `control`. A control without a
// parent notifies no one; returns whether there was a parent.
bool notifyParent(QWidget& control, Delivery how, int code, QObject* argument);
bool notifyParent(QWidget& control, Delivery how, int code, int argumentId);

} // namespace platform
