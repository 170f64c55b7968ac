/*
 * Reads an EtherCAT drive's status and its receive and transmit mapping lists, and reads or writes
 * single objects, all through one monitor call whose first request byte is the command code. Read
 * takes the status block first, because the assignments in it decide which mapping records to
 * fetch. Lists are compared before they are stored, so listsChanged is raised only by a real
 * difference. Each public drive operation opens and closes the station itself.
 */
#include "EcatMntData.h"

#include "ByteOrder.h"
#include "Cindral.h"
#include "DriveFamily.h"

#include <algorithm>

namespace {
constexpr int kReplyBytes = 84; // the longest monitor reply: status word and a mapping record
constexpr u8 kStatusBlockCode = 0;
constexpr u8 kObjectWriteCode = 9;
constexpr u8 kObjectReadCode = 10;
constexpr int kEthercatFamily = 1;
constexpr int kRxAssignmentOffset = 12;
constexpr int kTxAssignmentOffset = 22;
// Records and object values start behind the status word that checkReply examines.
constexpr int kMappingOffset = 2;

using Reply = std::array<u8, kReplyBytes>;

bool Stopped(const std::atomic<bool>* stop) {
    return stop && stop->load();
}

// One monitor exchange; 0 only when the drive answered and did not refuse.
short Exchange(int station, const u8* request, u8 length, Reply& reply) {
    const short result = Onc_Ecat_Mon_Rd(station, request[0], request, length, reply.data());
    return result != 0 ? result : checkReply(reply.data());
}

// Brings the records of one direction up to the assignment. A mapping
// object without a command keeps an empty record, so it lists "Total:0".
// `last` takes each read's result; false when stopped.
bool ReadMappings(int station, const CEcatMntData::Assignment& assignment, bool transmit,
                  CEcatMntData::MappingRecords& records, bool& changed, const std::atomic<bool>* stop,
                  short& last) {
    for (int k = 0; k < CEcatMntData::MappingCount(assignment); ++k) {
        CEcatMntData::MappingRecord& record = records[static_cast<std::size_t>(k)];
        const u8 code = CEcatMntData::MappingCode(CEcatMntData::MappingIndex(assignment, k), transmit);
        // No command exists for this object, so a record left from an earlier assignment is
        // emptied rather than shown as current.
        if (code == 0) {
            if (record != CEcatMntData::MappingRecord{}) {
                record = {};
                changed = true;
            }
            continue;
        }
        if (Stopped(stop))
            return false;
        Reply reply{};
        last = Exchange(station, &code, 1, reply);
        // After a failed exchange the old record stays and the loop goes on with the next mapping.
        if (last == 0 && !std::equal(record.begin(), record.end(), reply.begin() + kMappingOffset)) {
            std::copy_n(reply.begin() + kMappingOffset, kEcatMappingBytes, record.begin());
            changed = true;
        }
    }
    return true;
}
} // namespace

int CEcatMntData::MappingCount(const Assignment& assignment) {
    // The count comes from the drive, so it is capped to keep later indexing within the fixed
    // arrays.
    return std::min<int>(drivecall::GetU16LE(assignment, 0), kEcatMaxMappings);
}

std::uint16_t CEcatMntData::MappingIndex(const Assignment& assignment, int k) {
    // The count fills bytes 0..1, so mapping 0 is at byte 2 and mapping 3 at byte 8.
    return drivecall::GetU16LE(assignment, static_cast<std::size_t>(2 + 2 * k));
}

u8 CEcatMntData::MappingCode(std::uint16_t index, bool transmit) {
    const int low = index & 0xFF;
    // Only low bytes 0..3 have a command: receive uses codes 1..4 and transmit 5..8, so low byte 2
    // gives 3 or 7. Code 0 is the status block's, which leaves it free to mean "none" here.
    if (low > 3)
        return 0;
    return static_cast<u8>(low + (transmit ? 5 : 1));
}

int CEcatMntData::EntryCount(const MappingRecord& record) {
    return std::min<int>(drivecall::GetU16LE(record, 0), kEcatMaxEntries);
}

std::uint32_t CEcatMntData::Entry(const MappingRecord& record, int k) {
    // Entries are four bytes wide behind the two-byte count: entry 1 starts at byte 6.
    return drivecall::GetU32LE(record, static_cast<std::size_t>(2 + 4 * k));
}

short CEcatMntData::Read(int station, Data& inOut, const std::atomic<bool>* stop) {
    if (Stopped(stop))
        return 1;
    int net = 0;
    if (openStation(station, &net) != 0)
        return kEcatOpenFailed;
    const u8 dataType[1] = {};
    u8 paraReply[8] = {};
    int modelCode = 0;
    // A failed model read leaves the family open: the status block decides.
    if (readPara(station, 3, 99, 1, dataType, paraReply, &modelCode) == 0 &&
        DriveFamilyOfModel(modelCode) != kEthercatFamily) {
        // A drive of another family is a successful read without a status, so callers must look at
        // statusValid and not just at the 0.
        Onc_Net_Close(net);
        inOut.statusValid = false;
        return 0;
    }
    Reply reply{};
    const u8 statusRequest = kStatusBlockCode;
    short result = Onc_Ecat_Mon_Rd(station, kStatusBlockCode, &statusRequest, 1, reply.data());
    // A failed exchange returns its code and leaves statusValid as it was, unlike a refusal below,
    // which clears it and returns 0.
    if (result != 0) {
        Onc_Net_Close(net);
        return result;
    }
    if (checkReply(reply.data()) != 0) {
        Onc_Net_Close(net);
        inOut.statusValid = false;
        return 0;
    }
    inOut.esmState = reply[2];
    inOut.cycle = drivecall::GetU16LE(reply, 3);
    inOut.statusValue = drivecall::GetU16LE(reply, 5);
    inOut.operationMode = reply[7];
    inOut.servoState = reply[8];
    inOut.ciaBits = drivecall::GetU16LE(reply, 10);
    inOut.statusValid = true;
    for (auto [offset, stored] : {std::pair{kRxAssignmentOffset, &inOut.rxAssignment},
                                  std::pair{kTxAssignmentOffset, &inOut.txAssignment}}) {
        if (!std::equal(stored->begin(), stored->end(), reply.begin() + offset)) {
            std::copy_n(reply.begin() + offset, kEcatAssignmentBytes, stored->begin());
            // Only ever set here, never cleared, so a change stays marked over several reads until
            // the holder's user resets it.
            inOut.listsChanged = true;
        }
    }
    short last = 0;
    // A stop during the receive mappings skips the transmit ones. The close below still runs, and
    // the result is then 1.
    const bool done =
        ReadMappings(station, inOut.rxAssignment, false, inOut.rxMappings, inOut.listsChanged, stop, last) &&
        ReadMappings(station, inOut.txAssignment, true, inOut.txMappings, inOut.listsChanged, stop, last);
    Onc_Net_Close(net);
    return done ? last : 1;
}

short CEcatMntData::ReadObject(int station, std::uint16_t index, u8 subIndex, std::int32_t* value) {
    int net = 0;
    if (openStation(station, &net) != 0)
        return kEcatOpenFailed;
    u8 request[4] = {kObjectReadCode, 0, 0, subIndex};
    drivecall::PutU16BE(request, 1, index);
    Reply reply{};
    const short result = Exchange(station, request, sizeof request, reply);
    Onc_Net_Close(net);
    // `*value` is written on success only; after a failure the caller's number is unchanged.
    if (result == 0)
        *value = drivecall::GetI32LE(reply, 2);
    return result;
}

short CEcatMntData::WriteObject(int station, std::uint16_t index, u8 subIndex, std::int32_t value) {
    int net = 0;
    if (openStation(station, &net) != 0)
        return kEcatOpenFailed;
    // The index goes high byte first but the value low byte first: writing 15 to 0x6040, subindex
    // 0, sends 09 60 40 00 0F 00 00 00.
    u8 request[8] = {kObjectWriteCode, 0, 0, subIndex};
    drivecall::PutU16BE(request, 1, index);
    drivecall::PutU32LE(request, 4, static_cast<std::uint32_t>(value));
    Reply reply{};
    const short result = Exchange(station, request, sizeof request, reply);
    Onc_Net_Close(net);
    return result;
}
