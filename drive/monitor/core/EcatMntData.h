// The EtherCAT page's holder: the status block of a drive of the EtherCAT
// family (state machine, cycle, status value, operation mode, servo state,
// CiA 402 state), its PDO assignments and the mapping records they name, and
// the single-object read and write. GUI-free.
#pragma once

#include "Drivecall.h"
#include "GetInverterData.h"

#include <array>
#include <atomic>
#include <cstdint>

inline constexpr int kEcatAssignmentBytes = 10; // count, then up to 4 mapping object indexes
inline constexpr int kEcatMaxMappings = 4;
inline constexpr int kEcatMappingBytes = 82; // entry count, then up to 20 entries
inline constexpr int kEcatMaxEntries = 20;
inline constexpr short kEcatOpenFailed = -14;

class CEcatMntData : public CGetInverterData {
public:
    using Assignment = std::array<u8, kEcatAssignmentBytes>;
    using MappingRecord = std::array<u8, kEcatMappingBytes>;
    using MappingRecords = std::array<MappingRecord, kEcatMaxMappings>;

    struct Data {
        bool statusValid = false;
        int esmState = 0;
        int cycle = 0;
        int statusValue = 0;
        int operationMode = 0;
        int servoState = 0;
        int ciaBits = 0;
        bool listsChanged = false;
        Assignment rxAssignment{};
        Assignment txAssignment{};
        MappingRecords rxMappings{};
        MappingRecords txMappings{};
        int driveType = 0;
    };

    // The model code (P3.99) first: another family closes, clears
    // statusValid and gives 0. Then the status block (a refusal clears
    // statusValid and gives 0), the assignments, and each assigned mapping
    // whose record changed. A mapping read stores nothing when it fails or is
    // refused; the result is that of the last mapping read. -14 when the
    // station does not open, the status block's code when it fails.
    static short Read(int station, Data& inOut, const std::atomic<bool>* stop);

    // Assignment entries (at most 4) and their indexes.
    static int MappingCount(const Assignment& assignment);
    static std::uint16_t MappingIndex(const Assignment& assignment, int k);
    // The mapping command for an assigned mapping object: its low byte + 1
    // (receive) or + 5 (transmit). Only mapping objects 0..3 have a command;
    // 0 for any other, which is never read.
    static u8 MappingCode(std::uint16_t index, bool transmit);
    // A record's entries (held to 20) and entry k.
    static int EntryCount(const MappingRecord& record);
    static std::uint32_t Entry(const MappingRecord& record, int k);

    // The single object with its own open and close: kEcatOpenFailed when the
    // open fails (nothing sent), else the call's or the status word's code.
    static short ReadObject(int station, std::uint16_t index, u8 subIndex, std::int32_t* value);
    static short WriteObject(int station, std::uint16_t index, u8 subIndex, std::int32_t value);

    Data m_data;
};
