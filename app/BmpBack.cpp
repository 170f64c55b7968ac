/*
 * Loading replaces the pixmap and schedules a repaint; painting stretches it without keeping its
 * proportions.
 */
#include "BmpBack.h"

#include <QPainter>

void CBmpBack::LoadBackground() {
    m_bitmap = QPixmap(QStringLiteral("Pemwick_Wall.bmp"));
    update();
}

void CBmpBack::paintEvent(QPaintEvent*) {
    if (m_bitmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_bitmap);
}
