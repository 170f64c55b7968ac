/*
 * Paints the whole face itself without calling QPushButton's painting, so button text or an icon
 * would not appear. SetColor only schedules a repaint through update().
 */
#include "ColorButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {}

void CColorButton::SetColor(platform::COLORREF color) {
    m_color = color;
    update();
}

void CColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QBrush fill(platform::toQColor(m_color));
    // Drawn sunken with a line width of 1; the fill covers the inside.
    qDrawShadeRect(&painter, rect(), palette(), true, 1, 0, &fill);
    // The face carries no text, so the focus shows as a frame inside it.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        focus.backgroundColor = fill.color();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
