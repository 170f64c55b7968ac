#include "PlotRectFill.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <vector>

namespace {

// Rectangles of one and more pixels, some reaching past the picture's edges
// or lying wholly outside it.
const std::vector<QRect> kRects{{0, 0, 1, 1},     {5, 3, 1, 40},   {10, 10, 7, 3},  {-4, 20, 9, 2},
                                {95, 50, 10, 10}, {30, -5, 2, 12}, {200, 5, 3, 3},  {40, 40, 1, 1},
                                {41, 40, 1, 30},  {60, 70, 30, 1}, {-30, -30, 5, 5}};

struct PainterCase {
    const char* name;
    std::function<void(QPainter&)> arrange;
};

// What the rectangles look like painted after `arrange`: stored directly by
// FillRects, or drawn by the painter's own rectangle fill.
QImage Painted(QImage::Format format, const PainterCase& painterCase, bool direct) {
    QImage image(100, 80, format);
    {
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, 100, 80), QColor(10, 20, 30));
        painterCase.arrange(painter);
        const QColor color(250, 200, 100);
        if (direct) {
            plot::FillRects(painter, kRects, color);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawRects(kRects.data(), static_cast<int>(kRects.size()));
        }
        // The painter's own drawing after the fill still lands as asked.
        painter.setPen(Qt::green);
        painter.drawPoint(2, 2);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// The pixels stored into an image directly are those the painter would draw,
// whatever the painter's move and clip.
TEST(PlotRectFill, StoresWhatThePainterWouldDraw) {
    const std::vector<PainterCase> cases{
        {"plain", [](QPainter&) {}},
        {"moved", [](QPainter& painter) { painter.translate(7, 4); }},
        {"clipped", [](QPainter& painter) { painter.setClipRect(QRect(3, 2, 50, 45)); }},
        {"moved and clipped",
         [](QPainter& painter) {
             painter.setClipRect(QRect(0, 0, 60, 60));
             painter.translate(-3, 9);
             painter.setClipRect(QRect(4, 0, 40, 40), Qt::IntersectClip);
         }},
        {"clipped to two rectangles",
         [](QPainter& painter) { painter.setClipRegion(QRegion(0, 0, 20, 80) + QRegion(50, 30, 50, 20)); }},
        // Not a whole-pixel move: the painter draws them itself.
        {"scaled", [](QPainter& painter) { painter.scale(1.5, 1.5); }},
    };
    for (const PainterCase& painterCase : cases) {
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            const QImage direct = Painted(format, painterCase, true);
            const QImage drawn = Painted(format, painterCase, false);
            int differing = 0;
            for (int y = 0; y < direct.height(); ++y)
                for (int x = 0; x < direct.width(); ++x)
                    differing += direct.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0) << painterCase.name << ", format " << format;
        }
    }
}

} // namespace
