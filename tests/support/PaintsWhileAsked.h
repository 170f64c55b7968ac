// Shows that a window paints while one of its drive commands waits for a
// drive that does not answer, without any timing: the simulated drives say
// nothing until the window has painted a few times while a command was under
// way. The link's response time-out is lifted meanwhile, so the silence lasts
// exactly as long as the window takes to paint; a GUI thread that waited on
// the bus would never paint, and the drives would be held until the bound of
// a hung test.
#pragma once

#include "DriveCommand.h"
#include "DriveSimulator.h"
#include "Link.h"
#include "WaitBound.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>

namespace testsupport {

class PaintsWhileAsked : public QObject {
public:
    PaintsWhileAsked(QWidget& window, sim::DriveSimulator& simulator, int station, int paints = 3)
        : m_window(window), m_settings(drivecall::GetLinkSettings()), m_wanted(paints) {
        drivecall::LinkSettings patient = m_settings;
        patient.timeoutMs = kHungTestMs;
        drivecall::SetLinkSettings(patient);
        m_window.installEventFilter(this);
        QObject::connect(&m_repaint, &QTimer::timeout, &m_window, [this] { m_window.update(); });
        m_repaint.start(5);
        m_holder = std::thread([this, &simulator, station] {
            simulator.WithDrive(station, [this](sim::Drive&, sim::Clock::time_point) {
                QElapsedTimer bound;
                bound.start();
                while (m_paints < m_wanted && bound.elapsed() < kHungTestMs)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        });
    }
    ~PaintsWhileAsked() override {
        Release();
        m_window.removeEventFilter(this);
        drivecall::SetLinkSettings(m_settings);
    }
    PaintsWhileAsked(const PaintsWhileAsked&) = delete;
    PaintsWhileAsked& operator=(const PaintsWhileAsked&) = delete;

    // Whether the drives were held until the window had painted during a
    // command; waits for the holder to let them go.
    bool Painted() {
        Release();
        return m_paints >= m_wanted;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Paint && IsDriveCommandRunning())
            ++m_paints;
        return QObject::eventFilter(watched, event);
    }

private:
    void Release() {
        if (m_holder.joinable())
            m_holder.join();
    }

    QWidget& m_window;
    drivecall::LinkSettings m_settings;
    int m_wanted;
    std::atomic<int> m_paints{0};
    QTimer m_repaint;
    std::thread m_holder;
};

} // namespace testsupport
