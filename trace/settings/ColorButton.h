// A colour swatch that is a button: its face is filled with the colour inside
// an etched frame. The owner sets the colour and acts on the click.
#pragma once

#include "ColorRef.h"

#include <QPushButton>

class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    // Takes the colour and repaints.
    void SetColor(platform::COLORREF color);
    platform::COLORREF Color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::COLORREF m_color = 0xFF0000;
};
