// A plot widget with one analog trace bound to buffers the test owns, drawn
// white on black over the band 50..550 of the 600 units, without visible
// grids, and rendered into an image for pixel probes.
#pragma once

#include "PlotCtrl.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <vector>

namespace plottest {

constexpr int kWhite = 0xFFFFFF;

struct PlotFixture {
    CUiePlotCtrl plot;
    std::vector<std::int32_t> samples;
    std::vector<std::int16_t> bank;
    std::vector<std::uint8_t> bits;
    std::int32_t count = 0;

    explicit PlotFixture(int size, int width = 600, int height = 300)
        : samples(size), bank(size), bits(size), count(size) {
        plot.resize(width, height);
        plot.SetBackColor(0);
        plot.SetHoriGridColor(0);
        plot.SetVertGridColor(0);
        plot.SetSamplingPeriod(1);
        plot.SetTimeSpan(size);
        plot.SetScrollTime(0);
        plot.SetTraceColor(1, kWhite);
        plot.SetTraceOffset(1, 50);
        plot.SetTraceGain(1, 10);
        plot.SetScaleMin(1, -1000);
        plot.SetScaleMax(1, 1000);
        plot.SetBankData(bank.data());
        plot.SetDataCount(&count);
    }
    void BindAnalog() {
        plot.SetAnalogTraceNo(1, 1);
        plot.SetAnalogData(1, samples.data());
    }
    void BindDigital() {
        plot.SetDigitalTraceNo(1, 1);
        plot.SetDigitalData(1, bits.data());
    }
    QImage Render() {
        QImage image(plot.size(), QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        plot.render(painter, image.rect());
        return image;
    }
    // The column a sample is drawn in.
    int ColumnOf(int index) const {
        return static_cast<int>(std::floor(plot.TimeAxisMap().PositionOf(index)));
    }
    // The row of a physical value of trace 1.
    int RowOf(double value) const {
        const plot::Band band = plot::TraceBand(50, 10, plot.height());
        return static_cast<int>(std::lround(plot::YOfValue(value, band, -1000, 1000)));
    }
};

inline bool Has(const QImage& image, int x, int y, int color = kWhite) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           (image.pixel(x, y) & 0xFFFFFF) == static_cast<QRgb>(color);
}

inline bool ColumnHas(const QImage& image, int x, int color = kWhite) {
    for (int y = 0; y < image.height(); ++y)
        if (Has(image, x, y, color))
            return true;
    return false;
}

// Whether any pixel of the colour lies within `slack` of (x, y).
inline bool Near(const QImage& image, int x, int y, int slack, int color = kWhite) {
    for (int dx = -slack; dx <= slack; ++dx)
        for (int dy = -slack; dy <= slack; ++dy)
            if (Has(image, x + dx, y + dy, color))
                return true;
    return false;
}

} // namespace plottest
