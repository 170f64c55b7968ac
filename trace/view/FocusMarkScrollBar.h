// A scroll bar that shows when it has the keyboard focus: the style draws no
// focus mark on a scroll bar, so the bars of the trace window, which take the
// focus and answer the arrow keys, would otherwise not show where keys go.
#pragma once

#include <QScrollBar>

class CFocusMarkScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit CFocusMarkScrollBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
