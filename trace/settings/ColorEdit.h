// An edit field drawn in colours of its own: a background (the button face
// at first) and a text colour (black). Made editable it turns white.
#pragma once

#include "ColorRef.h"

#include <QLineEdit>

class CColorEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CColorEdit(QWidget* parent = nullptr);

    // Each repaints at once.
    void SetBkColor(platform::COLORREF color);
    // Read-only keeps the background; editable makes it white.
    void SetReadOnly(bool readOnly);
    void SetTextColor(platform::COLORREF color);

private:
    void ApplyColors();

    QColor m_background;
    QColor m_text{Qt::black};
};
