/*
 * Lets the style paint the scroll bar, then draws a highlight frame over it while it has the
 * focus.
 */
#include "FocusMarkScrollBar.h"

#include <QPainter>

namespace {
constexpr int kMarkWidth = 2;
} // namespace

CFocusMarkScrollBar::CFocusMarkScrollBar(QWidget* parent) : QScrollBar(parent) {}

void CFocusMarkScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), kMarkWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Pulling the 2 pixel pen in by 1 keeps its outer half inside the widget.
    painter.drawRect(
        QRectF(rect()).adjusted(kMarkWidth / 2.0, kMarkWidth / 2.0, -kMarkWidth / 2.0, -kMarkWidth / 2.0));
}
