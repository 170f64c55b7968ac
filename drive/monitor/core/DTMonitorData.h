// The holder of the drive status page: the model code (P3.99), the
// all-monitor block, the positioning status and the current alarm, in a
// copyable Data the poll worker reads the drive into. GUI-free.
#pragma once

#include "GetInverterData.h"

#include <array>
#include <atomic>
#include <cstdint>

class CDTMonitorData : public CGetInverterData {
public:
    static constexpr int kAllMonitorBytes = 131;
    static constexpr int kPositioningBytes = 49;
    static constexpr int kAlarmBytes = 8;

    struct Data {
        int modelCode = 0; // P3.99 as last read; picks the alarm texts' family
        std::array<std::uint8_t, kAllMonitorBytes> allMonitor{};
        std::array<std::uint8_t, kPositioningBytes> positioning{};
        std::array<std::uint8_t, kAlarmBytes> alarm{};
    };

    void SetDriveType(int driveType) { m_driveType = driveType; }
    int DriveType() const { return m_driveType; }
    Data& GetData() { return m_data; }
    const Data& GetData() const { return m_data; }

    // Opens the station (1 without a call when that fails), reads P3.99 (a
    // failure keeps the old model code), then the all-monitor block, the
    // positioning status and the current alarm, each only after the one
    // before succeeded, and closes. 0 when all three came, else 1.
    static short Read(int station, Data& inOut, const std::atomic<bool>* stop);
    // Writes `value` to P1.24 with its own open and close: 0, or the open's
    // or the write's failure (a refusal included).
    static short WriteP124(int station, int value);

private:
    int m_driveType = 0;
    Data m_data;
};
