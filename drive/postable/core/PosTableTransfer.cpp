/*
 * Copies the position table between memory and the drive, one request per point followed by two
 * settings, with progress and stop requests passed through fields of the table itself. A read
 * collects the raw replies while the station is open, closes it, then decodes into a scratch copy
 * that replaces the table's points only once all blocks have decoded. A write works the other way
 * round: it encodes the chosen points first and opens the station only when all of them fit. Both
 * directions end at the first request that fails.
 */
#include "PosTableTransfer.h"

#include "Cindral.h"
#include "PosTableBlock.h"
#include "StatusWord.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>

using namespace cindral;

namespace {

constexpr short kStationNotOpened = -14;
constexpr std::uint8_t kServoRead = 0x50;
constexpr std::uint8_t kServoWrite = 0x51;
constexpr std::uint8_t kPositionTableArea = 7;
constexpr std::uint8_t kReadItem = 6;
constexpr std::uint8_t kWriteItem = 7;
constexpr int kReplyBytes = 26;
// Fifteen points, one step for the two settings together, and one for the work done without the
// drive: storing on a read, encoding on a write.
constexpr int kTotalSteps = 17;

// Closes the station exactly once, on every way out.
class OpenStation {
public:
    explicit OpenStation(int handle) : m_handle(handle) {}
    ~OpenStation() { Close(); }
    OpenStation(const OpenStation&) = delete;
    OpenStation& operator=(const OpenStation&) = delete;
    void Close() {
        if (m_open)
            Onc_Net_Close(m_handle);
        m_open = false;
    }

private:
    int m_handle;
    bool m_open = true;
};

bool StopRequested(SPosTableData* table) {
    // Another thread may set the status while a transfer runs, and the field is a plain integer,
    // so it is accessed through atomic_ref.
    return std::atomic_ref<std::int32_t>(table->nTransferStatus).load() == kCancelled;
}

void SetProgress(SPosTableData* table, int done, int total) {
    std::atomic_ref<std::int32_t>(table->nProgressTotal).store(total);
    std::atomic_ref<std::int32_t>(table->nProgressDone).store(done);
}

void AdvanceProgress(SPosTableData* table) {
    std::atomic_ref<std::int32_t>(table->nProgressDone).fetch_add(1);
}

// A point request's outcome in the library's codes, so a silent drive says
// "no connection" here as it does on the settings' accesses; once the drive
// answered, its verdict is the reply's status word.
short PointOutcome(short linkResult, const std::uint8_t* reply) {
    return linkResult != kDcOk ? CodeOfLinkResult(linkResult, 0) : checkReply(reply);
}

// The library's result, else the drive's verdict in the reply's status word.
short SettingOutcome(short result, const std::uint8_t* reply) {
    return result != kOk ? result : checkReply(reply);
}

short ReadSetting(int station, int number, int& value) {
    std::uint8_t reply[4] = {};
    return SettingOutcome(readPara(station, 2, number, 1, nullptr, reply, &value), reply);
}

short WriteSetting(int station, int number, int value) {
    std::uint8_t reply[4] = {};
    return SettingOutcome(writePara(station, 2, number, 1, nullptr, reply, &value), reply);
}

} // namespace

short PosTableReadDrive(int station, SPosTableData* table) {
    if (!table)
        return kInvalidRequest;
    int handle = 0;
    if (openStation(station, &handle) != kOk)
        return kStationNotOpened;
    OpenStation open(handle);
    SetProgress(table, 0, kTotalSteps);
    std::array<std::array<std::uint8_t, kReplyBytes>, kPosTablePoints> replies{};
    const auto servoStation = static_cast<std::uint8_t>(station & 0xFF);
    for (int n = 0; n < kPosTablePoints; ++n) {
        if (StopRequested(table))
            return kCancelled;
        std::uint8_t* reply = replies[static_cast<std::size_t>(n)].data();
        const short result =
            PointOutcome(Onc_Servo_Acs(servoStation, kServoRead, kPositionTableArea, 1, PosTablePointCode(n),
                                       kReadItem, 0, nullptr, kReplyBytes, reply),
                         reply);
        if (result != kOk)
            return result;
        AdvanceProgress(table);
    }
    int value5Milli = 0;
    int decimals = 0;
    for (auto [number, value] : {std::pair<int, int*>{42, &value5Milli}, {1, &decimals}}) {
        if (StopRequested(table))
            return kCancelled;
        if (const short result = ReadSetting(station, number, *value); result != kOk)
            return result;
    }
    AdvanceProgress(table);
    // Decoding needs no drive, so the station is released first; the destructor then finds nothing
    // left to close.
    open.Close();
    if (decimals < 0 || decimals > kPosTableMaxDecimals)
        return kCorruptedReply;
    std::array<SPosTablePoint, kPosTablePoints> points{};
    for (int n = 0; n < kPosTablePoints; ++n) {
        auto& point = points[static_cast<std::size_t>(n)];
        // Starting from the present point keeps the fields that decoding does not set.
        point = table->Points[n];
        PosTableBlock block{};
        // The first two bytes of a reply are the status word, so the block starts at byte 2.
        std::copy_n(replies[static_cast<std::size_t>(n)].begin() + 2, block.size(), block.begin());
        if (const short result = DecodePosTableBlock(block, point); result != kOk)
            return result;
    }
    std::copy(points.begin(), points.end(), table->Points);
    // Reduced to a flag: a drive value of 3 becomes 1, while 0 or -1 becomes 0.
    table->bValue5Milli = value5Milli > 0 ? 1 : 0;
    table->nDecimals = decimals;
    AdvanceProgress(table);
    return kOk;
}

short PosTableWriteDrive(int station, bool writeAll, SPosTableData* table) {
    if (!table)
        return kInvalidRequest;
    std::array<std::optional<PosTableBlock>, kPosTablePoints> blocks;
    int sending = 0;
    for (int n = 0; n < kPosTablePoints; ++n)
        if (writeAll || table->Points[n].bModified)
            ++sending;
    // With three modified points the total is 5: one step for encoding, three for the points, one
    // for the settings.
    SetProgress(table, 0, writeAll ? kTotalSteps : sending + 2);
    for (int n = 0; n < kPosTablePoints; ++n) {
        if (!writeAll && !table->Points[n].bModified)
            continue;
        PosTableBlock block{};
        if (const short result =
                EncodePosTableBlock(table->Points[n], table->nDecimals, table->bValue5Milli, block);
            result != kOk)
            return result;
        blocks[static_cast<std::size_t>(n)] = block;
    }
    AdvanceProgress(table);
    int handle = 0;
    if (openStation(station, &handle) != kOk)
        return kStationNotOpened;
    OpenStation open(handle);
    const auto servoStation = static_cast<std::uint8_t>(station & 0xFF);
    for (int n = 0; n < kPosTablePoints; ++n) {
        if (StopRequested(table))
            return kCancelled;
        // An empty entry is a point the encoding loop left out; the choice is not made again from
        // the modified marks here.
        const auto& block = blocks[static_cast<std::size_t>(n)];
        if (!block)
            continue;
        std::uint8_t reply[2] = {};
        const short result = PointOutcome(
            Onc_Servo_Acs(servoStation, kServoWrite, kPositionTableArea, 1, PosTablePointCode(n), kWriteItem,
                          static_cast<std::uint8_t>(block->size()), block->data(), sizeof reply, reply),
            reply);
        if (result != kOk)
            return result;
        AdvanceProgress(table);
        // Cleared only after the drive accepted the point. If points 2, 5 and 9 are marked and 5
        // is refused, 5 and 9 keep their marks, so a repeat without writeAll sends just those two.
        table->Points[n].bModified = 0;
    }
    // A failure here comes after the marks were cleared, yet a repeat still sends both settings
    // because this loop does not depend on the marks.
    for (auto [number, value] : {std::pair<int, int>{42, table->bValue5Milli}, {1, table->nDecimals}}) {
        if (StopRequested(table))
            return kCancelled;
        if (const short result = WriteSetting(station, number, value); result != kOk)
            return result;
    }
    AdvanceProgress(table);
    return kOk;
}
