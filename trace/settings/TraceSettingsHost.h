// What the pages of the trace settings sheet ask of the trace view. The
// pages know the view only through this, so they depend neither on the
// view's class nor on the plot.
#pragma once

#include "ScopeStyleSettings.h"
#include "TraceConfig.h"
#include "TraceDrives.h"
#include "TraceSources.h"
#include "Wavetap.h"

class CTraceSettingsHost {
public:
    // Cleared while the view holds samples the user chose to keep: the
    // pages then offer nothing to choose and OK stays disabled.
    virtual bool IsSettingsAllowed() const = 0;
    virtual bool IsCaptureRunning() const = 0;
    // Samples of a triggered capture (Scope_Trig_DataNum).
    virtual int TriggerSamples() const = 0;
    virtual const SAnalogCatalog& AnalogCatalog() const = 0;
    virtual const SDigitalCatalog& DigitalCatalog() const = 0;
    // The drive type of each connection entry, as the view resolved it.
    virtual const TraceDriveTypes& DriveTypes() const = 0;
    // The view's line styles of traces 1..8 and the two grids; the sheet's OK
    // saves and applies them.
    virtual SScopeStyles& LineStyles() = 0;
    // The working copy of the live record the pages edit, and the trace
    // parameter record whose channel and trigger bytes they set with it.
    virtual STraceConfig& WorkingConfig() = 0;
    virtual STraceParam& WorkingParam() = 0;

protected:
    ~CTraceSettingsHost() = default;
};

// Whether the sheet's OK may take the pages' edits: never while a capture
// runs, and only while the view allows settings.
inline bool TraceSettingsMayApply(const CTraceSettingsHost& host) {
    return !host.IsCaptureRunning() && host.IsSettingsAllowed();
}
