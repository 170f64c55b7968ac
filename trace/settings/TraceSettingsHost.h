// What the pages of the trace settings sheet ask of the trace view that owns
// them. The pages know the view only through this, so they depend neither on
// the view's class nor on the sheet, and tests host them without a view.
#pragma once

#include "TraceSources.h"

class CTraceSettingsHost {
public:
    // The view's settings-allowed flag: cleared while the drive types of the
    // connection are unresolved, when no setting may be taken.
    virtual bool SettingsAllowed() const = 0;

    // The source catalogues of every drive type, indexed by a slot's DriveType.
    virtual const SAnalogCatalog& AnalogSources() const = 0;
    virtual const SDigitalCatalog& DigitalSignals() const = 0;

protected:
    ~CTraceSettingsHost() = default;
};
