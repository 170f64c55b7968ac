// A radio button that tells its parent when it receives the focus and when
// Enter is released on it; Enter does nothing else (it does not press the
// dialog's default button).
#pragma once

#include "SwallowedKeys.h"

#include <QRadioButton>

class CUieRadio : public QRadioButton {
    Q_OBJECT
public:
    explicit CUieRadio(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    SwallowedKeys m_swallowed;
};
