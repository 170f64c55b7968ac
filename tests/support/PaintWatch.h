// Whether a window paints while a drive command runs. A timer asks the
// widget to repaint and its paints are counted; the command's worker waits
// until the widget has painted, which a GUI thread held by the command could
// never let happen: the wait then ends only at the hung-test bound.
#pragma once

#include "WorkerWait.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <atomic>

namespace testsupport {

class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& widget) : m_widget(widget) {
        m_widget.installEventFilter(this);
        QObject::connect(&m_repaint, &QTimer::timeout, &m_widget, [this] { m_widget.update(); });
        m_repaint.start(5);
    }
    ~PaintWatch() override { m_widget.removeEventFilter(this); }

    int Paints() const { return m_paints; }
    // On the worker: waits for `count` paints from now; false only for a hung test.
    bool WaitForPaints(int count) const {
        const int from = m_paints;
        return WorkerWaitsFor([&] { return m_paints >= from + count; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_widget && event->type() == QEvent::Paint)
            ++m_paints;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_widget;
    QTimer m_repaint;
    std::atomic<int> m_paints{0};
};

} // namespace testsupport
