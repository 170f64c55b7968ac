// The GUI thread's longest gap between the ticks of a 1 ms timer, measured
// while the event loop runs: what a user would feel as a stall.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

class GuiGapMeter {
public:
    // Starts ticking; the gaps count from now.
    GuiGapMeter() {
        m_sinceTick.start();
        m_run.start();
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const double gap = static_cast<double>(m_sinceTick.nsecsElapsed()) / 1e6;
            if (gap > m_longestMs) {
                m_longestMs = gap;
                m_longestAtMs = static_cast<double>(m_run.elapsed());
            }
            m_sinceTick.restart();
        });
        m_ticker.start(1);
    }
    void Stop() { m_ticker.stop(); }
    double LongestMs() const { return m_longestMs; }
    // When the longest gap ended, in ms from the start.
    double LongestAtMs() const { return m_longestAtMs; }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_run;
    double m_longestMs = 0;
    double m_longestAtMs = 0;
};
