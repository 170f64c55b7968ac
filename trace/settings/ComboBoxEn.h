// A drop-down list whose items are drawn as line samples: in width mode item
// n is a line n + 1 pixels wide in the list's pen style, in style mode items
// 0..4 are 1-pixel lines in the five pen styles. The item's text is written
// 4 pixels below its top, and the line at half its height beside the text.
#pragma once

#include <QComboBox>

class QPainter;

class CComboBoxEn : public QComboBox {
    Q_OBJECT
public:
    enum Mode { kTextOnly = 0, kWidthSamples = 1, kStyleSamples = 2 };

    explicit CComboBoxEn(QWidget* parent = nullptr);

    void SetMode(int mode);
    // The pen style the width samples are drawn in.
    void SetPenStyle(int penStyle);
    // The height of each item of the list; 0 leaves the style's height.
    void SetItemHeight(int height);
    int ItemHeight() const { return m_itemHeight; }
    void SetCurSel(int item) { setCurrentIndex(item); }
    int GetCurSel() const { return currentIndex(); }

    // Draws item `item` into `rect`, on the highlight colour with a white
    // line when `selected`.
    void DrawItem(QPainter& painter, const QRect& rect, int item, bool selected, bool enabled) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the line samples start, from an item's left edge.
    int SampleLeft() const;

    int m_itemHeight = 0;
    int m_penStyle = 0;
    int m_mode = kTextOnly;
};
