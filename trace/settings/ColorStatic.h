// A line sample: in line-sample mode it shows one line of the trace display
// (colour, pen style, width) across its middle on the menu colour, edged
// in a contrasting colour when it would not stand out from it; outside
// that mode it paints nothing of its own, so its parent shows through.
#pragma once

#include "ColorRef.h"

#include <QWidget>

class CColorStatic : public QWidget {
    Q_OBJECT
public:
    explicit CColorStatic(QWidget* parent = nullptr);

    // Switches the mode; the next paint shows it.
    void SetLineSample(bool on) { m_lineSample = on; }
    // Each sets the line and repaints at once.
    void SetLineColor(platform::COLORREF color);
    void SetLineStyle(int penStyle);
    void SetLineWidth(int width);
    // The colours a caption on the control would use: background and text.
    void SetBkColor(platform::COLORREF color);
    void SetTextColor(platform::COLORREF color);

    bool IsLineSample() const { return m_lineSample; }
    platform::COLORREF LineColor() const { return m_lineColor; }
    int LineStyle() const { return m_lineStyle; }
    int LineWidth() const { return m_lineWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_lineSample = false;
    platform::COLORREF m_lineColor = 0;
    int m_lineStyle = 0;
    int m_lineWidth = 1;
};
