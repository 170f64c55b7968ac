// The channels into document creation. A new document learns the station it
// is read from (g_nNewDocStation, -1 for an offline one) and the settings of
// its request only while the template that makes it opens; a scope holds
// them for that time and puts them back however the open ends (refused,
// failed or thrown out of).
#pragma once

#include <array>
#include <string>

// The station a new document is to be read from; -1: built offline. Set only
// for the time of one template open (CNewDocScope).
extern int g_nNewDocStation;

// The settings a new parameter set takes over.
struct NewDocRequest {
    std::array<int, 30> optionFlags{};
    int allOptions = 1; // every option group, until a new-set dialog chooses others
    int optionCount = 0;
    std::string modelText;
    int servoType = 0; // File New's servo type: the [OptionList] of a new offline set
};

class CNewDocScope {
public:
    explicit CNewDocScope(int station, NewDocRequest request = {});
    ~CNewDocScope();
    CNewDocScope(const CNewDocScope&) = delete;
    CNewDocScope& operator=(const CNewDocScope&) = delete;

    // The request of the open under way; an empty one when none is.
    static const NewDocRequest& Current();

private:
    NewDocRequest m_request;
    int m_previousStation;
    const CNewDocScope* m_previous;
};
