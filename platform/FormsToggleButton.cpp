/*
 * Wraps Qt's checkable button so that presses are reported before Qt acts on them and a lock can
 * stop them at each stage. A handler first tests m_locked, then emits its signal, tests the lock
 * again because a listener may have set it, and at last calls QPushButton, which does the
 * toggling. Space is reported as a left button press, with m_spaceDown pairing each down with its
 * up.
 */
#include "FormsToggleButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// Buttons other than left, right and middle are reported as 0.
int ButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return CUieFormsToggleButton::kLeftButton;
    case Qt::RightButton:
        return CUieFormsToggleButton::kRightButton;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// The masks are combined: Shift with Alt gives 1 | 4 = 5.
int ShiftCode(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= CUieFormsToggleButton::kShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= CUieFormsToggleButton::kCtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= CUieFormsToggleButton::kAltMask;
    return shift;
}
} // namespace

CUieFormsToggleButton::CUieFormsToggleButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
    // A toggle is never the dialog's default button: Enter must not toggle it.
    setAutoDefault(false);
    setDefault(false);
    // Qt emits toggled before clicked, so Change reaches listeners ahead of Click.
    connect(this, &QAbstractButton::toggled, this, &CUieFormsToggleButton::OnToggled);
    connect(this, &QAbstractButton::clicked, this, [this] { emit Click(); });
}

void CUieFormsToggleButton::SetValue(bool value) {
    // Qt emits toggled just when the state differs, so setting the same value fires no Change. The
    // lock doesn't hold back changes by code.
    setChecked(value);
}

void CUieFormsToggleButton::SetLocked(bool locked) {
    m_locked = locked;
    if (locked) {
        // A press under way ends without a click.
        m_spaceDown = false;
        // The locked handlers swallow the coming release, so the button would otherwise stay drawn
        // as pressed.
        setDown(false);
    }
}

void CUieFormsToggleButton::OnToggled(bool) {
    emit Change();
}

bool CUieFormsToggleButton::event(QEvent* event) {
    // A mnemonic would click the button past the lock.
    if (m_locked && event->type() == QEvent::Shortcut) {
        event->accept();
        return true;
    }
    return QPushButton::event(event);
}

void CUieFormsToggleButton::mousePressEvent(QMouseEvent* event) {
    if (m_locked) {
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    emit MouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), at.x(), at.y());
    if (m_locked) { // locked by a MouseDown listener
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void CUieFormsToggleButton::mouseReleaseEvent(QMouseEvent* event) {
    if (m_locked) {
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    emit MouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), at.x(), at.y());
    // A lock set by a MouseUp listener keeps the release from Qt, so there is no toggle and no
    // Click.
    if (m_locked) {
        event->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void CUieFormsToggleButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_locked) {
        event->accept();
        return;
    }
    // Qt's default handling calls mousePressEvent, so the second press of a double-click also
    // raises MouseDown.
    QPushButton::mouseDoubleClickEvent(event);
}

void CUieFormsToggleButton::mouseMoveEvent(QMouseEvent* event) {
    if (m_locked) {
        event->accept();
        return;
    }
    QPushButton::mouseMoveEvent(event);
}

void CUieFormsToggleButton::keyPressEvent(QKeyEvent* event) {
    // Tab and Backtab still go to the base class, so a locked button doesn't swallow the keys that
    // move the focus.
    if (m_locked && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        // Held Space repeats; only the first press counts.
        if (event->isAutoRepeat() || m_spaceDown) {
            event->accept();
            return;
        }
        // Set before the signal: a listener that locks the button clears the flag through
        // SetLocked, and setting it afterwards would undo that.
        m_spaceDown = true;
        const QPoint at = rect().center();
        emit MouseDown(kLeftButton, ShiftCode(event->modifiers()), at.x(), at.y());
        if (m_locked) {
            event->accept();
            return;
        }
    }
    QPushButton::keyPressEvent(event);
}

void CUieFormsToggleButton::keyReleaseEvent(QKeyEvent* event) {
    if (m_locked && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        // A release without a recorded press, such as one whose press was ended by a lock, raises
        // no MouseUp.
        if (event->isAutoRepeat() || !m_spaceDown) {
            event->accept();
            return;
        }
        m_spaceDown = false;
        const QPoint at = rect().center();
        emit MouseUp(kLeftButton, ShiftCode(event->modifiers()), at.x(), at.y());
        if (m_locked) {
            event->accept();
            return;
        }
    }
    QPushButton::keyReleaseEvent(event);
}

void CUieFormsToggleButton::focusOutEvent(QFocusEvent* event) {
    // Space held while the focus leaves: the press ends without a click, and
    // whoever saw the down sees the up.
    if (m_spaceDown) {
        m_spaceDown = false;
        const QPoint at = rect().center();
        // A focus event carries no modifiers, so the shift state is given as 0.
        emit MouseUp(kLeftButton, 0, at.x(), at.y());
    }
    QPushButton::focusOutEvent(event);
}
