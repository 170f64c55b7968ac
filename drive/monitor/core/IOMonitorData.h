// The holders of the I/O terminal pages: the 8-input / 5-output page's
// CIOMonitorData and the 16/16 page's CCIOMonitorData. Each keeps the
// terminals' levels and assignment codes in a copyable Data that the poll
// worker reads the drive into, and the servo type's function names for the
// display. GUI-free.
#pragma once

#include "GetInverterData.h"
#include "IOFunctionNames.h"

#include <array>
#include <atomic>
#include <cstdint>

inline constexpr short kIOOpenFailed = -14; // the station could not be opened
inline constexpr int kIOReplyBytes = 10;    // the I/O terminal reply, status word first

// What the display needs of one terminal row.
struct IOTerminalRow {
    bool active = false;  // the terminal's level
    bool hasCode = false; // the row is filled (within the counts)
    int code = 0;         // the assignment code
};

// What one row shows: its image by `active`; the name and, on the 8/5 page,
// the contact text only for a filled row (the others keep their texts).
struct IORowView {
    bool active = false;
    bool filled = false;
    QString name;
    QString contact;
};
IORowView ViewOfRow(const IOTerminalRow& row, IOKind kind, const std::vector<IOFunctionName>& names,
                    bool withContact);

// The function names and row counts of a servo type, shared by both holders.
class CIOMonitorNames {
public:
    CIOMonitorNames() { SetDriveType(0); }
    // Reads the counts and both name lists of `driveType` anew.
    void SetDriveType(int driveType);
    int DriveType() const { return m_driveType; }
    const IOMonitorConfig& Config() const { return m_config; }
    const std::vector<IOFunctionName>& Names(IOKind kind) const {
        return kind == IOKind::Input ? m_config.inputNames : m_config.outputNames;
    }

private:
    int m_driveType = 0;
    IOMonitorConfig m_config;
};

class CIOMonitorData : public CGetInverterData, public CIOMonitorNames {
public:
    static constexpr int kInputRows = 8;
    static constexpr int kOutputRows = 5;
    static constexpr int kCodes = 8; // P3.01.. and P3.51.. are read eight at a time

    struct Data {
        int inputRows = kInputRows;   // rows filled, EIControls held to 0..8
        int outputRows = kOutputRows; // EOControls held to 0..5
        std::array<bool, kInputRows> inputLevels{};
        std::array<bool, kOutputRows> outputLevels{};
        std::array<int, kCodes> inputCodes{};
        std::array<int, kCodes> outputCodes{};
    };

    CIOMonitorData() { TakeCounts(); }
    // The counts and names of `driveType`; the counts go into the data too.
    void SetDriveType(int driveType);
    Data& GetData() { return m_data; }
    const Data& GetData() const { return m_data; }

    // Opens the station, reads the levels (a refusing status word fails),
    // then the input assignments P3.01×8 and, when they came, the outputs
    // P3.51×8; closes the handle it opened. kIOOpenFailed without a call when
    // the open fails, else the first failing call's result, or 0.
    static short Read(int station, Data& inOut, const std::atomic<bool>* stop);
    // Levels: bits 0.. of the u32 LE at reply offsets 2 and 6, for the rows
    // below the counts; the other rows read inactive.
    static void DecodeLevels(const std::uint8_t reply[kIOReplyBytes], Data& data);
    // Row `row` as the display shows it after a successful read.
    static IOTerminalRow Row(const Data& data, IOKind kind, int row);

private:
    void TakeCounts();

    Data m_data;
};

class CCIOMonitorData : public CGetInverterData, public CIOMonitorNames {
public:
    static constexpr int kRows = 16; // inputs and outputs alike, always all filled

    struct Data {
        std::array<bool, kRows> inputLevels{};
        std::array<bool, kRows> outputLevels{};
        std::array<int, kRows> inputCodes{};
        std::array<int, kRows> outputCodes{};
    };

    Data& GetData() { return m_data; }
    const Data& GetData() const { return m_data; }

    // Opens the station, reads the levels (a refusing status word fails),
    // then P3.09, P3.17, P3.56 and P3.64, eight each, stopping at the first
    // failure; closes the handle it opened. Results as CIOMonitorData::Read.
    static short Read(int station, Data& inOut, const std::atomic<bool>* stop);
    // Inputs: bits 0..15 of the u32 LE at offset 3; outputs: bits 5..20 of
    // the u32 LE at offset 6.
    static void DecodeLevels(const std::uint8_t reply[kIOReplyBytes], Data& data);
    // Row `row` as the display shows it after a successful read.
    static IOTerminalRow Row(const Data& data, IOKind kind, int row);

private:
    Data m_data;
};
