// What a drive monitor page asks of the sheet that holds it: the station of
// the window's current entry, the status display switched with the active
// page, and a poll now. The pages know their sheet only through this, so
// the sheet can make every page without a page knowing the sheet.
#pragma once

class CDMInterfacePropertyPage;

class CMonitorPageHost {
public:
    // The current entry (1..32, 0 before the fill chose one).
    virtual int GetConnNo() const = 0;
    // The station of `entry`; 0 when it cannot be read.
    virtual int GetEntryStation(int entry) const = 0;
    // The status text is written only while this is nonzero.
    virtual void SetStatusEnabled(int enabled) = 0;
    virtual CDMInterfacePropertyPage* ActivePage() const = 0;
    // A poll of the active page now, or right after the one under way.
    virtual void PollNow() = 0;

protected:
    ~CMonitorPageHost() = default;
};
