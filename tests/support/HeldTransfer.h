// A transfer under the progress dialog caught part-way: the simulated drive
// holds its reply to one request of the transfer until the test has acted on
// the open dialog (pressed Cancel, say). However busy the machine, the
// transfer can neither finish nor move on before the action, as a progress
// bar sampled on a timer could not promise.
#pragma once

#include "DriveSimulator.h"
#include "Link.h"
#include "ProgressDlg.h"
#include "WaitBound.h"

#include <QApplication>
#include <QTimer>

#include <functional>

namespace testsupport {

class HeldTransfer {
public:
    // The simulator holds its reply to the first request `which` picks out;
    // `action` then runs on the open progress dialog and the reply goes.
    // Until then the link waits as long as a hung test may take, so the held
    // reply is never given up for lost.
    HeldTransfer(sim::DriveSimulator& simulator, std::function<bool(const sim::LoggedRequest&)> which,
                 std::function<void(CUieProgressDlg&)> action)
        : m_simulator(simulator), m_action(std::move(action)), m_link(drivecall::GetLinkSettings()) {
        drivecall::LinkSettings patient = m_link;
        patient.timeoutMs = kHungTestMs;
        drivecall::SetLinkSettings(patient);
        m_simulator.HoldReplyTo(std::move(which));
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<CUieProgressDlg*>(QApplication::activeModalWidget());
            if (!dialog || !m_simulator.HoldingReply())
                return;
            m_timer.stop();
            m_done = true;
            m_action(*dialog);
            drivecall::SetLinkSettings(m_link);
            m_simulator.ReleaseHeldReply();
        });
        m_timer.start(1);
    }
    ~HeldTransfer() {
        m_simulator.ReleaseHeldReply();
        drivecall::SetLinkSettings(m_link);
    }
    HeldTransfer(const HeldTransfer&) = delete;
    HeldTransfer& operator=(const HeldTransfer&) = delete;

    // The action has run.
    bool Done() const { return m_done; }

private:
    sim::DriveSimulator& m_simulator;
    std::function<void(CUieProgressDlg&)> m_action;
    drivecall::LinkSettings m_link;
    QTimer m_timer;
    bool m_done = false;
};

} // namespace testsupport
