// What the easy-tuning parameter dialog asks of the page that opens it: the
// drive accesses to P1.20..P1.23, P1.37 and P1.38 of the station the page's
// window shows, so the station and the result messages stay the page's.
#pragma once

#include <array>

class CGetTrialData;

class CTuningParameterHost {
public:
    // Stops at the first failure; the write shows its message.
    virtual short ReadTuningParameters(CGetTrialData& data, std::array<int, 6>& values) const = 0;
    virtual short WriteTuningParameters(CGetTrialData& data, const std::array<int, 6>& values) const = 0;

protected:
    ~CTuningParameterHost() = default;
};
