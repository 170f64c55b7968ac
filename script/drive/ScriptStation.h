// The open station as a scope object: opened on construction, closed with
// Onc_Net_Close when it goes, on every path, and only when it was opened.
#pragma once

#include "ScriptResults.h"

#include <cstdint>

namespace scriptdrive {

class CScriptStation {
public:
    // `station` is the low byte of the connection's station number (256, the
    // broadcast, arrives as 0).
    explicit CScriptStation(std::uint8_t station);
    ~CScriptStation();
    CScriptStation(const CScriptStation&) = delete;
    CScriptStation& operator=(const CScriptStation&) = delete;

    bool IsOpen() const { return m_open; }
    // 0 when open, kScriptStationNotOpen when the open failed.
    short OpenResult() const { return m_open ? kScriptOk : kScriptStationNotOpen; }
    std::uint8_t Station() const { return m_station; }

private:
    std::uint8_t m_station;
    int m_handle = 0;
    bool m_open = false;
};

} // namespace scriptdrive
