// A seven-segment counter display of 8 digit cells, right-aligned, drawn in
// a segment colour on a filled background. Segment sizes come from the
// height at the first paint. With draw dimmed on, every cell shows all its
// segments and its point in a dark shade of the segment colour first, as an
// unlit display does, and the lit segments are drawn over them.
#pragma once

#include "CounterSegments.h"

#include <QColor>
#include <QString>
#include <QWidget>

class CStaticCounter : public QWidget {
    Q_OBJECT
public:
    explicit CStaticCounter(QWidget* parent = nullptr);

    void SetDouble(double value); // shown with two decimals
    void SetText(const QString& text);
    // An invalid colour takes the palette's button face (background) or
    // button text (segments).
    void SetBkColor(const QColor& color);
    void SetColor(const QColor& color);
    void SetDrawDimmed(bool dimmed);

    QString GetText() const { return m_text; }
    QColor GetBkColor() const { return m_background; }
    QColor GetColor() const { return m_segment; }
    // The colour of unlit segments: each of red, green and blue a third.
    QColor DimmedColor() const;
    // The segment sizes in use; taken from the height at the first paint.
    counter::Metrics GetMetrics() const { return m_metrics; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text = QStringLiteral("0");
    bool m_drawDimmed = true;
    bool m_metricsReady = false;
    counter::Metrics m_metrics;
    QColor m_background{0, 0, 0};
    QColor m_segment{0, 255, 0};
};
