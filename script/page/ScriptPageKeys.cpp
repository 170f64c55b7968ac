/*
 * Turns key presses and right clicks on the watched widgets into calls of the callbacks in
 * Actions. Events enter through eventFilter, which returns true to keep one from the widget and
 * false to let it through. IsPageKey decides for both the shortcut override and the key press, so
 * the two stages agree on which keys are taken. The callbacks are called without a test for empty,
 * so they must be set.
 */
#include "ScriptPageKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
// Negative, to stay apart from the command ids and from 0, which means the key has no command.
constexpr int kViewSave = -1;
}

int CScriptPageKeys::CommandOfCtrlKey(int key) {
    switch (key) {
    case Qt::Key_A:
        return 33027;
    case Qt::Key_C:
        return 57634;
    case Qt::Key_F:
        return 57636;
    case Qt::Key_H:
        return 57641;
    case Qt::Key_V:
        return 57637;
    case Qt::Key_X:
        return 57635;
    case Qt::Key_Y:
        return 57644;
    case Qt::Key_Z:
        return 57643;
    case Qt::Key_S:
        return kViewSave;
    default:
        return 0;
    }
}

CScriptPageKeys::CScriptPageKeys(Actions actions, QObject* parent)
    : QObject(parent), m_actions(std::move(actions)) {}

void CScriptPageKeys::Watch(QWidget* widget) {
    if (widget)
        widget->installEventFilter(this);
}

void CScriptPageKeys::WatchEditorViewport(QWidget* viewport) {
    m_editorViewport = viewport;
    if (viewport)
        viewport->installEventFilter(this);
}

bool CScriptPageKeys::IsPageKey(const QKeyEvent& key) const {
    // The keypad flag is dropped, but the comparisons below are exact: Ctrl+Shift+Z is not taken
    // as Ctrl+Z.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && CommandOfCtrlKey(key.key()) != 0)
        return true;
    if (key.key() == Qt::Key_F6 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier))
        return true;
    if (key.key() == Qt::Key_Menu && mods == Qt::NoModifier)
        return true;
    return key.key() == Qt::Key_F10 && mods == Qt::ShiftModifier;
}

bool CScriptPageKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editorViewport && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            m_actions.contextMenu(mouse->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    // Accepting makes Qt deliver the key as an ordinary KeyPress. The action runs there, not here,
    // or one press would run it twice.
    if (event->type() == QEvent::ShortcutOverride) {
        // The page's keys reach the page, not a window shortcut.
        if (IsPageKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsPageKey(*key))
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    auto* widget = static_cast<QWidget*>(watched);
    if (key->key() == Qt::Key_F6) {
        m_actions.cycleFocus(mods == Qt::NoModifier);
    } else if (key->key() == Qt::Key_Menu || key->key() == Qt::Key_F10) {
        // At the caret's place for the editor, else at the control's centre.
        QPoint at = widget->rect().center();
        // The key may arrive at the viewport or at a widget around it; both count as the editor.
        if (widget == m_editorViewport || (m_editorViewport && widget->isAncestorOf(m_editorViewport)))
            at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft();
        m_actions.contextMenu(widget->mapToGlobal(at));
    } else {
        // Never 0 here, since IsPageKey passed the key: Ctrl+C gives 57634 for pageCommand, Ctrl+S
        // gives -1 for viewSave.
        const int command = CommandOfCtrlKey(key->key());
        if (command == kViewSave)
            m_actions.viewSave();
        else
            m_actions.pageCommand(command);
    }
    return true;
}
