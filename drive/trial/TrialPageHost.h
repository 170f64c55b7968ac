// What a mode page of the trial-run window asks of the window that holds it:
// the station it shows, which every poll, command and parameter access of
// the page goes to. The pages know their window only through this.
#pragma once

class CTrialPageHost {
public:
    // The station the station combo shows; 0 when none.
    virtual int ShownStation() const = 0;

protected:
    ~CTrialPageHost() = default;
};
