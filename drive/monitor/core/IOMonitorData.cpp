/*
 * Reads terminal levels and assignment codes from a drive and prepares them as display rows. Both
 * holders share ReadTerminals and hand it their own decoder and list of parameter reads. Read
 * fills the Data passed to it, not the holder's own, and on the 8/5 page that Data must already
 * carry the row counts, because the decoder masks levels with them. Row then picks out one
 * terminal, and ViewOfRow adds its texts.
 */
#include "IOMonitorData.h"

#include "ByteOrder.h"
#include "Cindral.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kAssignmentGroup = 3;
constexpr int kAssignmentsPerRead = 8;
constexpr int kParameterReplyBytes = 8;

// A null pointer means the read cannot be stopped.
bool Stopped(const std::atomic<bool>* stop) {
    return stop && stop->load();
}

// One assignment read: P3.<number> and the seven after it into `codes`.
short ReadAssignments(int station, int number, int* codes) {
    const std::uint8_t dataTypes[2 * kAssignmentsPerRead] = {};
    std::uint8_t reply[kParameterReplyBytes] = {};
    return readPara(station, kAssignmentGroup, number, kAssignmentsPerRead, dataTypes, reply, codes);
}

// The page's read: open, the terminal levels (the drive's status word
// checked, so a refusal never shows as levels), then the assignment reads in
// order up to the first failure, and the close of the handle opened.
template <typename Data>
short ReadTerminals(int station, Data& data, const std::atomic<bool>* stop,
                    void (*decode)(const std::uint8_t*, Data&),
                    const std::initializer_list<std::pair<int, int*>>& assignments) {
    int net = 0;
    // Returning here skips the close because no handle was opened; every later path runs through
    // Onc_Net_Close.
    if (openStation(station, &net) != 0)
        return kIOOpenFailed;
    std::uint8_t reply[kIOReplyBytes] = {};
    short result = Onc_Servo_Acs(station, 0x52, 2, 0, 0, 0x12, 0, nullptr, kIOReplyBytes, reply);
    if (result == 0)
        result = checkReply(reply);
    if (result == 0) {
        decode(reply, data);
        for (const auto& [number, codes] : assignments) {
            // The stop flag is tested before each assignment read, so a call already running is
            // finished first. After a stop or a failure the Data may mix new levels with older
            // codes, so its contents are consistent only when the result is 0.
            if (Stopped(stop)) {
                result = 1;
                break;
            }
            result = ReadAssignments(station, number, codes);
            if (result != 0)
                break;
        }
    }
    Onc_Net_Close(net);
    return result;
}

} // namespace

void CIOMonitorNames::SetDriveType(int driveType) {
    m_driveType = driveType;
    m_config = LoadIOMonitorConfig(driveType);
}

// The base call must come first, since TakeCounts reads the configuration it loads.
void CIOMonitorData::SetDriveType(int driveType) {
    CIOMonitorNames::SetDriveType(driveType);
    TakeCounts();
}

// The counts are held to the array sizes because they decide which rows are filled: an EIControls
// of 12 gives 8 rows, a negative one gives 0.
void CIOMonitorData::TakeCounts() {
    m_data.inputRows = std::clamp(Config().inputControls, 0, kInputRows);
    m_data.outputRows = std::clamp(Config().outputControls, 0, kOutputRows);
}

// The two words take up bytes 2..5 and 6..9, right to the end of the reply. With inputs 0x05 and
// two input rows, row 0 is active, but row 2 reads inactive although its bit is set.
void CIOMonitorData::DecodeLevels(const std::uint8_t reply[kIOReplyBytes], Data& data) {
    const std::span bytes(reply, kIOReplyBytes);
    const std::uint32_t inputs = drivecall::GetU32LE(bytes, 2);
    const std::uint32_t outputs = drivecall::GetU32LE(bytes, 6);
    for (int i = 0; i < kInputRows; ++i)
        data.inputLevels[i] = i < data.inputRows && ((inputs >> i) & 1u) != 0;
    for (int i = 0; i < kOutputRows; ++i)
        data.outputLevels[i] = i < data.outputRows && ((outputs >> i) & 1u) != 0;
}

short CIOMonitorData::Read(int station, Data& inOut, const std::atomic<bool>* stop) {
    return ReadTerminals<Data>(station, inOut, stop, &DecodeLevels,
                               {{1, inOut.inputCodes.data()}, {51, inOut.outputCodes.data()}});
}

// A row outside the level array makes at() throw. A row beyond the count but inside the array
// keeps code 0 with hasCode false.
IOTerminalRow CIOMonitorData::Row(const Data& data, IOKind kind, int row) {
    const bool input = kind == IOKind::Input;
    IOTerminalRow r;
    r.active = input ? data.inputLevels.at(row) : data.outputLevels.at(row);
    r.hasCode = row < (input ? data.inputRows : data.outputRows);
    if (r.hasCode)
        r.code = input ? data.inputCodes.at(row) : data.outputCodes.at(row);
    return r;
}

void CCIOMonitorData::DecodeLevels(const std::uint8_t reply[kIOReplyBytes], Data& data) {
    const std::span bytes(reply, kIOReplyBytes);
    // This word spans bytes 3..6 and so shares byte 6 with the outputs, but only its low 16 bits
    // are used. The shift in the next line moves bit 5 to bit 0, so an output word of 0x20 means
    // that output 0 is active.
    const std::uint32_t inputs = drivecall::GetU32LE(bytes, 3);
    const std::uint32_t outputs = drivecall::GetU32LE(bytes, 6) >> 5;
    for (int i = 0; i < kRows; ++i) {
        data.inputLevels[i] = ((inputs >> i) & 1u) != 0;
        data.outputLevels[i] = ((outputs >> i) & 1u) != 0;
    }
}

// Each direction takes two reads of eight: P3.09 onward fills input rows 0..7 and P3.17 onward
// rows 8..15, hence the offset of 8 into the array.
short CCIOMonitorData::Read(int station, Data& inOut, const std::atomic<bool>* stop) {
    return ReadTerminals<Data>(station, inOut, stop, &DecodeLevels,
                               {{9, inOut.inputCodes.data()},
                                {17, inOut.inputCodes.data() + 8},
                                {56, inOut.outputCodes.data()},
                                {64, inOut.outputCodes.data() + 8}});
}

IOTerminalRow CCIOMonitorData::Row(const Data& data, IOKind kind, int row) {
    const bool input = kind == IOKind::Input;
    IOTerminalRow r;
    r.active = input ? data.inputLevels.at(row) : data.outputLevels.at(row);
    r.hasCode = true;
    r.code = input ? data.inputCodes.at(row) : data.outputCodes.at(row);
    return r;
}

// The name is looked up without the inversion offset, but the contact kind uses the full code:
// input 107 shows the name of function 7 with the open contact text. An unfilled row returns early
// with its level and empty texts.
IORowView ViewOfRow(const IOTerminalRow& row, IOKind kind, const std::vector<IOFunctionName>& names,
                    bool withContact) {
    IORowView view;
    view.active = row.active;
    view.filled = row.hasCode;
    if (!row.hasCode)
        return view;
    view.name = IOFunctionNameText(names, ShownFunction(row.code));
    if (withContact)
        view.contact = ContactText(IsNormallyClosed(kind, row.code));
    return view;
}
