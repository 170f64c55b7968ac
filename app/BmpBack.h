// A window that paints a bitmap file stretched over itself. The main window
// keeps one, but shows its own tiled background instead.
#pragma once

#include <QPixmap>
#include <QWidget>

class CBmpBack : public QWidget {
    Q_OBJECT
public:
    explicit CBmpBack(QWidget* parent = nullptr) : QWidget(parent) {}

    // Loads "Pemwick_Wall.bmp" from the current folder; no picture when it is missing.
    void LoadBackground();
    bool HasBackground() const { return !m_bitmap.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_bitmap;
};
