// What the pages of the trace settings ask of the trace view that holds
// them. A page knows its view only through this, so it depends neither on
// the view's class nor on the plot, and the view may include the pages.
#pragma once

#include "TraceGlobals.h"
#include "TraceSources.h"

class CTraceSettingsHost {
public:
    // Cleared when the user chose to keep the samples shown rather than
    // edit their settings; the pages then list no sources.
    virtual bool SettingsAllowed() const = 0;
    // The drive type the view resolved for connection entry 1..32.
    virtual int ConnectionDriveType(int entry) const = 0;
    // The sources of every servo type, as the view loaded them.
    virtual const SAnalogCatalog& AnalogCatalog() const = 0;
    virtual const SDigitalCatalog& DigitalCatalog() const = 0;

protected:
    ~CTraceSettingsHost() = default;
};

// Whether the sheet's OK may take the pages' edits: never while a capture
// runs, and only while the view allows settings.
inline bool TraceSettingsMayApply(const CTraceSettingsHost& host) {
    return g_nTraceState != kTraceRunning && host.SettingsAllowed();
}
