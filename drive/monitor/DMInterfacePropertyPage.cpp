/*
 * Runs the refresh and command protocol that the monitor pages share. RefreshMonitor decides on
 * the GUI thread whether to read, returns the read as a job for the worker, and brings the outcome
 * back through an Apply step. RunPageCommand raises m_commandRunning around a command, and
 * RefreshMonitor tests that flag so that a tick during the command starts no read.
 */
#include "DMInterfacePropertyPage.h"

#include "DriveCommand.h"
#include "GetInverterData.h"
#include "MonitorPageHost.h"

#include <QPointer>

namespace {
constexpr int kStateReady = 2;
constexpr int kStateSilent = 1;
} // namespace

CDMInterfacePropertyPage::CDMInterfacePropertyPage(CMonitorPageHost* owner, int templateId, QWidget* parent)
    : QWidget(parent), m_owner(owner), m_templateId(templateId) {}

CDMInterfacePropertyPage::~CDMInterfacePropertyPage() = default;

CUiePollCycle::Work CDMInterfacePropertyPage::RefreshMonitor(int station, int state,
                                                             std::function<void(int result)> done) {
    // The page can be destroyed while the worker reads, so the job carries a guarded pointer,
    // which is tested in the Apply step before the page is used.
    QPointer<CDMInterfacePropertyPage> self(this);
    auto finish = [self, done = std::move(done)](int result, const std::function<void(short)>& show,
                                                 short readResult) {
        return CUiePollCycle::Apply([self, done, result, show, readResult] {
            if (!self) {
                done(kRefreshNoWindow);
                return;
            }
            // The show step also runs after a failed read, with the failing result, and comes
            // before `done` so that the page is up to date when the result is reported.
            if (show)
                show(readResult);
            done(result);
        });
    };
    // Tested before SetStation, so a tick during a command leaves the holder's station alone.
    if (m_commandRunning)
        return [finish](const std::atomic<bool>&) { return finish(kRefreshShown, nullptr, 0); };
    Holder().SetStation(station);
    if (state != kStateReady) {
        const int result = state == kStateSilent ? kRefreshNotRead : kRefreshNoDrive;
        return [finish, result](const std::atomic<bool>&) { return finish(result, nullptr, 0); };
    }
    PageRead pageRead = MakeRead();
    return [finish, station, pageRead = std::move(pageRead)](const std::atomic<bool>& stop) {
        // A page that supplies no read function counts as a failed read: the 1 becomes
        // kRefreshNotRead.
        const short readResult = pageRead.read ? pageRead.read(station, stop) : short(1);
        return finish(readResult == 0 ? kRefreshShown : kRefreshNotRead, pageRead.show, readResult);
    };
}

int CDMInterfacePropertyPage::StopMonitor() {
    Holder().Release();
    return 0;
}

void CDMInterfacePropertyPage::SetDriveType(int driveType) {
    (void)driveType;
}

void CDMInterfacePropertyPage::OnInitDialog() {
    Holder().SetStation(CurrentStation());
}

bool CDMInterfacePropertyPage::OnKillActive() {
    StopMonitor();
    m_owner->SetStatusEnabled(0);
    return true;
}

bool CDMInterfacePropertyPage::OnSetActive() {
    m_owner->SetStatusEnabled(1);
    return true;
}

short CDMInterfacePropertyPage::RunPageCommand(const std::function<short()>& command, QWidget* focusAfter) {
    const QPointer<CDMInterfacePropertyPage> self(this);
    CGetInverterData& holder = Holder();
    holder.Pause(true);
    m_commandRunning = true;
    const short result = RunDriveCommand(command);
    // Once the page is gone, `holder` and m_commandRunning must not be touched; just the local
    // result is still valid.
    if (!self)
        return result;
    if (focusAfter)
        focusAfter->setFocus(Qt::OtherFocusReason);
    holder.Pause(false);
    m_commandRunning = false;
    return result;
}

int CDMInterfacePropertyPage::CurrentStation() const {
    return m_owner->GetEntryStation(m_owner->GetConnNo());
}

void CDMInterfacePropertyPage::RequestRefreshNow() {
    if (m_owner->ActivePage() == this)
        m_owner->PollNow();
}
