// The alarm page's holder: the drive's model code, current alarm and alarm
// history of 20 records, read on the poll worker over a copy. GUI-free.
#pragma once

#include "AlarmHistoryRecord.h"
#include "GetInverterData.h"

#include <array>
#include <atomic>

inline constexpr int kCurrentAlarmReplyBytes = 8;
// A stopped poll ends the history read with this result.
inline constexpr short kBreakDownReadStopped = -1024;

class CDMBreakDownData : public CGetInverterData {
public:
    struct Data {
        int station = 0;
        int modelCode = 0;                                            // P3.99; picks the alarm names' family
        u16 status = 0;                                               // the status word the reads hand back
        std::array<u8, kCurrentAlarmReplyBytes> currentAlarm{};       // byte 0 the current alarm code
        std::array<SAlarmHistoryRec, kAlarmHistoryRecords> records{}; // record 1 first
        int driveType = 0;

        int CurrentAlarmCode() const { return currentAlarm[0]; }
        bool operator==(const Data&) const = default;
    };

    // Opens `station` (-14 and no close when that fails), reads P3.99 (a
    // failure keeps the old model code and the read goes on), the current
    // alarm and, when that succeeded, history records 1..20 two at a time,
    // stopping at the first failure; closes the handle. A failed call leaves
    // its part of `inOut` as it was. Returns the last call's result.
    static short Read(int station, Data& inOut, const std::atomic<bool>* stop);

    Data& data() { return m_data; }
    const Data& data() const { return m_data; }

private:
    Data m_data;
};
