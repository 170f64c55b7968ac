// An edit field that tells its parent of Enter, Up, Down and Esc: Enter and
// the arrows do nothing else (Enter does not press the dialog's default
// button); Esc still does what it does in the dialog after the parent is told.
#pragma once

#include "SwallowedKeys.h"

#include <QLineEdit>

class CUieEditBox : public QLineEdit {
    Q_OBJECT
public:
    explicit CUieEditBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    SwallowedKeys m_swallowed;
    bool m_passingEscape = false; // the Esc press handed on after the release
};
