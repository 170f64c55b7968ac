#include "EditBox.h"

#include "NotificationEvent.h"
#include "NotifyCodes.h"
#include "ScalableDlg.h"

#include <QCoreApplication>

namespace {
// The code a key notifies on its release; 0 for a key with no code.
int NotifyCodeOf(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return UIEN_EDIT_ENTER;
    case Qt::Key_Up:
        return UIEN_EDIT_UP;
    case Qt::Key_Down:
        return UIEN_EDIT_DOWN;
    case Qt::Key_Escape:
        return UIEN_EDIT_ESCAPE;
    default:
        return 0;
    }
}
} // namespace

CUieEditBox::CUieEditBox(QWidget* parent) : QLineEdit(parent) {}

void CUieEditBox::keyPressEvent(QKeyEvent* event) {
    if (m_passingEscape || NotifyCodeOf(event->key()) == 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    m_swallowed.Pressed(event->key());
    event->accept();
}

void CUieEditBox::keyReleaseEvent(QKeyEvent* event) {
    const int code = NotifyCodeOf(event->key());
    if (code == 0 || !m_swallowed.Released(*event)) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    event->accept();
    platform::notifyParent(*this, platform::Delivery::Posted, code, scalable::ControlId(this));
    if (code != UIEN_EDIT_ESCAPE)
        return;
    // Esc then gets its default handling: the press goes the way it would
    // have gone, through the field to the dialog, which may close.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, event->modifiers());
    m_passingEscape = true;
    QCoreApplication::sendEvent(this, &press);
    m_passingEscape = false;
}

void CUieEditBox::focusOutEvent(QFocusEvent* event) {
    m_swallowed.Clear();
    QLineEdit::focusOutEvent(event);
}
