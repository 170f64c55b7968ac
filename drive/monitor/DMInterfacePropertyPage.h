// Base of the drive monitor's six pages. The sheet's poll refreshes the
// active page: at the tick, on the GUI thread, RefreshMonitor applies the
// refresh protocol and takes a copy of what the page's read needs (MakeRead);
// the read runs on the poll worker over that copy, and its show step stores
// the copy into the page and shows it back on the GUI thread. Page commands
// run on the GUI thread through RunPageCommand, which keeps the page's polls
// out while they run.
#pragma once

#include "PollCycle.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

class CGetInverterData;
class CMonitorPageHost;

class CDMInterfacePropertyPage : public QWidget {
    Q_OBJECT
public:
    // `templateId` is the page's dialog template; its tab shows windowTitle().
    CDMInterfacePropertyPage(CMonitorPageHost* owner, int templateId, QWidget* parent = nullptr);
    ~CDMInterfacePropertyPage() override;

    CMonitorPageHost* Owner() const { return m_owner; }
    int TemplateId() const { return m_templateId; }

    // Refresh results, as the sheet's status text shows them.
    enum RefreshResult {
        kRefreshShown = 0,    // read and shown, or skipped while a page command runs
        kRefreshNotRead = 1,  // the entry's state is 1, or the read failed
        kRefreshNoDrive = 2,  // the entry's state is neither 1 nor 2
        kRefreshNoWindow = -1 // the page no longer exists
    };

    // The refresh protocol, GUI thread, at the tick. `station` and `state`
    // are those of the current entry. A page whose command runs gives 0 at
    // once; the station goes into the holder; state 2 reads (MakeRead), 1
    // gives 1, any other state 2. The returned work runs on the poll worker;
    // its Apply shows what was read and then hands the result to `done`
    // (-1 when the page was destroyed meanwhile).
    CUiePollCycle::Work RefreshMonitor(int station, int state, std::function<void(int result)> done);

    // Stops the holder (Release); returns 0.
    virtual int StopMonitor();
    // The drive type of the window's current entry (servo-type file index,
    // 0 when none is known). The base does nothing.
    virtual void SetDriveType(int driveType);

    // Called by the sheet once when it is built (after the combo fill): the
    // holder takes the current entry's station. Pages add their own set-up.
    virtual void OnInitDialog();
    // The page is left: StopMonitor, then the sheet's status display off.
    virtual bool OnKillActive();
    // The page is shown: the sheet's status display on.
    virtual bool OnSetActive();

    bool IsCommandRunning() const { return m_commandRunning; }

protected:
    // One read of the page: `read` runs on the poll worker and may use only
    // what it captured by value (never the page); `show` runs on the GUI
    // thread with read's result (0 = success) and stores and shows the data.
    struct PageRead {
        std::function<short(int station, const std::atomic<bool>& stop)> read;
        std::function<void(short result)> show;
    };
    // GUI thread, at the tick: the read of this poll.
    virtual PageRead MakeRead() = 0;
    // The page's holder (station, Pause and Release).
    virtual CGetInverterData& Holder() = 0;

    // The usual PageRead: `read(station, Data&, const std::atomic<bool>*)`
    // (a holder's static Read) runs over `copy` on the worker; `show(result,
    // const Data&)` gets that copy back on the GUI thread.
    template <class Data, class Read, class Show>
    static PageRead ReadOverCopy(Data copy, Read read, Show show) {
        auto data = std::make_shared<Data>(std::move(copy));
        PageRead pageRead;
        pageRead.read = [data, read](int station, const std::atomic<bool>& stop) -> short {
            return read(station, *data, &stop);
        };
        pageRead.show = [data, show](short result) { show(result, static_cast<const Data&>(*data)); };
        return pageRead;
    }

    // The page-command protocol: Pause(true) on the holder, the command flag,
    // the command as a drive command (on a worker, so it may use only what it
    // captured by value or from the caller's stack, never the page; it opens
    // and closes the station itself), the focus to `focusAfter` when given,
    // Pause(false), the flag cleared. Returns the command's result, also when
    // the page went while the drive was asked (a caller that goes on with the
    // page checks that it still lives).
    short RunPageCommand(const std::function<short()>& command, QWidget* focusAfter = nullptr);

    // The station of the window's current entry; 0 when none.
    int CurrentStation() const;
    // Asks the sheet for a poll now (this page, when it is the active one).
    void RequestRefreshNow();

private:
    CMonitorPageHost* m_owner;
    int m_templateId;
    bool m_commandRunning = false;
};
