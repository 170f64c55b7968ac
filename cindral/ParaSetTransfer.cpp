/*
 * Moves a parameter set between its record and a drive in block transfers. Both directions turn
 * the target text into a station, configure the link and hold a StationWork until they return.
 * Reading gathers raw values in a map and puts them into the entries only once all blocks have
 * arrived. Writing chooses entries by mode and access level, converts them, may drop those the
 * drive already holds, sends the rest and may read them back. Progress counters and the cancel
 * request both live in the set, so the same pointer serves reporting and stopping.
 */
#include "ParaSetTransfer.h"

#include "Cindral.h"
#include "CommSetting.h"
#include "Link.h"
#include "ParaSetFields.h"
#include "ParaSetModel.h"
#include "ParamBlocks.h"
#include "ResultCodes.h"
#include "Station.h"
#include "StatusWord.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <vector>

namespace cindral {
namespace {

constexpr std::uint8_t kLibraryDriveOwned = 0x01;

// Marks the station busy for the whole transfer, so no window changes the
// connection under it.
class StationWork {
public:
    explicit StationWork(int station) : m_station(station) { drivecall::BeginStationWork(station); }
    ~StationWork() { drivecall::EndStationWork(m_station); }
    // A copy would end the station's work a second time for a single begin.
    StationWork(const StationWork&) = delete;
    StationWork& operator=(const StationWork&) = delete;

private:
    int m_station;
};

using Key = std::pair<int, int>; // group, number

// Counts what a transfer got through, for the progress shown meanwhile.
class Progress {
public:
    // The total is at least 1, even for an empty list, so a share of it can be computed.
    Progress(SPrdPara_Data* set, int total) : m_set(set), m_total(std::max(total, 1)) {
        StoreProgress(m_set, 0, m_total);
    }
    void Add(int n) {
        m_done = std::min(m_done + n, m_total);
        StoreProgress(m_set, m_done, m_total);
    }

private:
    SPrdPara_Data* m_set;
    int m_total;
    int m_done = 0;
};

// The callable holds the pointer, not a copy of the set: each poll sees the current cancel state,
// and the set must outlive the transfer.
drivecall::StopRequested StopOf(const SPrdPara_Data* set) {
    return [set] { return IsCancelRequested(set); };
}

short CodeOfBlockResult(short result) {
    return result == drivecall::kDcStopped ? static_cast<short>(kCancelled) : CodeOfLinkResult(result, 0);
}

// Reads the raw values of `params` into `values` (by group and number);
// those the drive refuses are left out of `values` and counted in `refused`.
short ReadValues(int station, const std::vector<drivecall::ParamAddress>& params, SPrdPara_Data* set,
                 Progress& progress, std::map<Key, std::int32_t>& values, int& refused) {
    const auto stop = StopOf(set);
    for (const drivecall::ParamRun& run : drivecall::PlanParamRuns(params, drivecall::kMaxReadBlock)) {
        std::int32_t raw[drivecall::kMaxReadBlock] = {};
        u16 statuses[drivecall::kMaxReadBlock] = {};
        const short result = drivecall::ReadParamRun(station, run, raw, statuses, stop);
        // A failed block ends the read, but values of earlier blocks are already in `values`; the
        // caller must not use them unless the result is kOk.
        if (result != kDcOk)
            return CodeOfBlockResult(result);
        for (int i = 0; i < run.count; ++i) {
            // A run covers consecutive numbers of one group, so with `first` 40 the item at index
            // 2 is number 42.
            if (statuses[i] == 0)
                values[{run.group, run.first + i}] = raw[i];
            else
                ++refused;
        }
        progress.Add(run.count);
    }
    return kOk;
}

// Modes 2 and 5 take drive-owned entries as well; the other modes leave them out. Mode 2 also
// picks entries whose last write left a status, which lets it resume a transfer that broke off.
bool Selected(const SPrdPara_Entry& e, int mode) {
    const bool driveOwned = e.libraryFlags & kLibraryDriveOwned;
    switch (mode) {
    case 0:
        return e.optionMarker != 0 && !driveOwned;
    case 1:
        return !driveOwned;
    case 2:
        return e.changed != 0 || e.writeStatus != 0;
    case 3:
        return e.value != e.defaultValue && !driveOwned;
    // Selects the same entries as mode 1; WriteParaSetToDrive narrows them down later by comparing
    // with the drive.
    case 4:
        return !driveOwned;
    case 5:
        return e.marked != 0;
    default:
        return false;
    }
}

// Level 0 is open to everyone and a negative level to no one. Level 1 needs either grant, and
// anything higher needs `level2`.
bool LevelGranted(const SPrdPara_Entry& e, bool level1, bool level2) {
    if (e.accessLevel <= 0)
        return e.accessLevel == 0;
    if (e.accessLevel == 1)
        return level1 || level2;
    return level2;
}

} // namespace

short StationOfTarget(const char* target, int& station) {
    if (!target)
        return kInvalidRequest;
    int entry = 0;
    const char* end = target + std::strlen(target);
    // The whole text has to be a number: "12" is accepted, while "12a", " 12" and an empty text
    // are refused.
    const auto [rest, ec] = std::from_chars(target, end, entry);
    if (ec != std::errc() || rest != end)
        return kInvalidRequest;
    int resolved = 0;
    if (resolveStation(entry, 0, 0, &resolved, 0, 0) != kOk)
        return kNoCurrentConnection;
    station = resolved;
    return kOk;
}

// A negative `kind` accepts a drive of any series. On failure the entries keep the values they
// had.
short ReadParaSetFromDrive(const char* target, int kind, int mode, SPrdPara_Data* set) {
    int station = 0;
    if (const short code = StationOfTarget(target, station); code != kOk)
        return code;
    if (station == drivecall::kBroadcastStation)
        return kInvalidRequest; // nobody answers a broadcast
    EnsureLinkConfigured();
    StationWork work(station);
    if (IsCancelRequested(set))
        return kCancelled;
    int modelCode = 0;
    // The drive's own model code, not the one stored in the set, decides which parameters are
    // read.
    if (const short code = readParaValue(station, 3, 99, &modelCode, nullptr); code != kOk)
        return code;
    const ModelRef model = FindModel(-1, modelCode);
    if (!model)
        return kParaSetUnknownModel;
    if (kind >= 0 && model.def->series != kind)
        return kParaSetOtherModel;

    std::vector<drivecall::ParamAddress> params;
    for (const ParamDef& p : model.def->params)
        params.push_back({p.group, p.number});
    Progress progress(set, static_cast<int>(params.size()));
    std::map<Key, std::int32_t> values;
    int refused = 0;
    if (const short code = ReadValues(station, params, set, progress, values, refused); code != kOk)
        return code;

    // Everything arrived: only now does the set change.
    const bool sameModel = set->builtMark == kSetBuiltMark && set->modelCode == model.def->code &&
                           set->setKind == model.def->series;
    // Must come before the values are stored, because the entries looked up below have to be those
    // of the drive's model.
    if (!sameModel)
        BuildSetForModel(set, *model.def);
    for (const auto& [key, raw] : values) {
        const int i = FindEntry(set, key.first, key.second);
        if (i == 0)
            continue;
        SPrdPara_Entry& e = set->entries[i - 1];
        double value = 0;
        // An entry whose raw value can't be converted keeps its old value and doesn't count as
        // refused.
        if (!ValueOfRaw(e, raw, value))
            continue;
        e.value = value;
        // In mode 1, or after a rebuild, the drive's values become the new reference and the edit
        // and write marks are cleared. Otherwise only the value changes and the marks stay.
        if (mode == 1 || !sameModel) {
            e.referenceValue = value;
            e.changed = 0;
            e.writeStatus = 0;
        }
    }
    // Refused parameters don't undo the read; the values that did arrive are already in the set.
    return refused > 0 ? static_cast<short>(kPartlyRead) : static_cast<short>(kOk);
}

short WriteParaSetToDrive(const char* target, int mode, SPrdPara_Data* set, bool level1, bool level2,
                          bool verify, bool allowProtocol) {
    if (set->builtMark != kSetBuiltMark || mode < 0 || mode > 5)
        return kInvalidRequest;
    int station = 0;
    if (const short code = StationOfTarget(target, station); code != kOk)
        return code;
    EnsureLinkConfigured();
    StationWork work(station);
    const bool broadcast = station == drivecall::kBroadcastStation;
    if (broadcast && (mode == 4 || verify))
        return kInvalidRequest; // these read from the drive
    const bool passOverMissing = set->modelMismatch != 0;

    // The entries this mode writes; each gets its status by the end.
    std::vector<int> chosen;
    const int count = EntriesInUse(set);
    for (int i = 1; i <= count; ++i) {
        SPrdPara_Entry& e = set->entries[i - 1];
        // Entries above the granted access level are outside every write: the
        // user can neither see nor edit them, so they are not sent, and their
        // state is left as it was.
        if (e.displayFormat == 0 || !Selected(e, mode) || !LevelGranted(e, level1, level2))
            continue;
        // P2.97 is sent only with the caller's consent. Skipped here, it gets no new status and
        // isn't counted.
        if (!allowProtocol && e.group == 2 && e.number == 97)
            continue;
        chosen.push_back(i);
    }
    StoreWrittenCount(set, 0);
    if (chosen.empty())
        return kNothingToWrite;
    // Each chosen entry counts once per pass: 10 entries in mode 4 with verify make 3 passes and a
    // total of 30.
    const int phases = 1 + (mode == 4 ? 1 : 0) + (verify ? 1 : 0);
    Progress progress(set, static_cast<int>(chosen.size()) * phases);
    if (IsCancelRequested(set))
        return kCancelled;

    std::map<Key, int> entryOf;
    std::vector<drivecall::ParamAddress> toSend;
    std::map<Key, std::int32_t> rawOf;
    for (int i : chosen) {
        SPrdPara_Entry& e = set->entries[i - 1];
        std::int32_t raw = 0;
        // A value without a raw form marks only its own entry; the others are still sent.
        if (!RawOfValue(e, e.value, raw)) {
            e.writeStatus = kValueNotConvertible;
            continue;
        }
        const Key key{int{e.group}, int{e.number}}; // copies: the entry's fields are packed
        entryOf[key] = i;
        rawOf[key] = raw;
        toSend.push_back({key.first, key.second});
    }
    // Entries that dropped out are credited with all their passes at once, or the progress would
    // never reach its total: 2 of them with 3 passes add 6.
    progress.Add(static_cast<int>(chosen.size() - toSend.size()) * phases);

    if (mode == 4 && !toSend.empty()) {
        // Only what differs from the drive is written.
        std::map<Key, std::int32_t> onDrive;
        int refused = 0;
        if (const short code = ReadValues(station, toSend, set, progress, onDrive, refused); code != kOk) {
            // Nothing has been sent at this point, so all entries still waiting get the code of
            // the failed comparison.
            for (const auto& p : toSend)
                set->entries[entryOf[{p.group, p.number}] - 1].writeStatus = code;
            return code;
        }
        std::vector<drivecall::ParamAddress> differing;
        for (const auto& p : toSend) {
            const auto it = onDrive.find({p.group, p.number});
            // A parameter the drive refused to read is missing from `onDrive`, counts as differing
            // and is therefore still written.
            if (it != onDrive.end() && it->second == rawOf[{p.group, p.number}]) {
                SPrdPara_Entry& e = set->entries[entryOf[{p.group, p.number}] - 1];
                e.writeStatus = 0;
                e.changed = 0;
                // The comparison itself was counted by ReadValues. What is left is the write this
                // entry skips and, with verify, its read-back.
                progress.Add(verify ? 2 : 1);
            } else {
                differing.push_back(p);
            }
        }
        toSend.swap(differing);
    }

    int written = 0;
    short result = kOk;
    std::vector<drivecall::ParamAddress> sent;
    const auto runs = drivecall::PlanParamRuns(toSend, drivecall::kMaxWriteBlock);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const drivecall::ParamRun& run = runs[r];
        std::int32_t raw[drivecall::kMaxWriteBlock] = {};
        u16 statuses[drivecall::kMaxWriteBlock] = {};
        // Looking up a missing key would insert a 0 here, and in `entryOf` below it would lead to
        // entry 0. This relies on the runs holding nothing but parameters from `toSend`.
        for (int i = 0; i < run.count; ++i)
            raw[i] = rawOf[{run.group, run.first + i}];
        int runWritten = 0;
        const short link = drivecall::WriteParamRun(station, run, raw, statuses, &runWritten, StopOf(set));
        // The statuses are still gone through after a link error, since part of the run may have
        // been written. `result` is set first because entries that were not attempted take it as
        // their status.
        if (link != kDcOk)
            result = CodeOfBlockResult(link);
        // Stays true only if each parameter of the run was refused as write-protected or for lack
        // of the edit permit.
        bool disabled = run.count > 0;
        for (int i = 0; i < run.count; ++i) {
            SPrdPara_Entry& e = set->entries[entryOf[{run.group, run.first + i}] - 1];
            if (statuses[i] == drivecall::kNotAttempted) {
                e.writeStatus = result;
                disabled = false;
                continue;
            }
            const short code = CodeOfStatusWord(statuses[i]);
            if (code != kWriteProtected && code != kEditPermitOff)
                disabled = false;
            if (code == kOk) {
                e.writeStatus = 0;
                e.changed = 0;
                sent.push_back({run.group, run.first + i});
            } else {
                // With a model mismatch, a parameter the drive doesn't know gets status 0. It
                // keeps its `changed` mark and isn't added to `sent`, so it isn't verified either.
                e.writeStatus = code == kNoSuchParameter && passOverMissing ? 0 : code;
            }
        }
        // Stored after each run, so the count is also right when the transfer ends early.
        written += runWritten;
        StoreWrittenCount(set, written);
        progress.Add(run.count);
        // When a whole run is refused this way, the transfer ends with the code of its first
        // parameter. A single parameter with another outcome is enough to carry on.
        if (disabled && result == kOk)
            result = CodeOfStatusWord(statuses[0]);
        if (result != kOk) {
            // What the transfer did not reach waits for the next write.
            for (std::size_t later = r + 1; later < runs.size(); ++later)
                for (int i = 0; i < runs[later].count; ++i)
                    set->entries[entryOf[{runs[later].group, runs[later].first + i}] - 1].writeStatus =
                        result;
            // Leaves before the verify step, so entries written up to here aren't read back.
            return result;
        }
    }

    if (verify && !sent.empty()) {
        std::map<Key, std::int32_t> readBack;
        int refused = 0;
        if (const short code = ReadValues(station, sent, set, progress, readBack, refused); code != kOk)
            return code;
        for (const auto& p : sent) {
            const auto it = readBack.find({p.group, p.number});
            // A value that could not be read back counts as a mismatch too. Setting `changed`
            // again makes mode 2 pick the entry up next time.
            if (it == readBack.end() || it->second != rawOf[{p.group, p.number}]) {
                SPrdPara_Entry& e = set->entries[entryOf[{p.group, p.number}] - 1];
                e.writeStatus = kVerifyFailed;
                e.changed = 1;
            }
        }
    }
    // Means the transfer ran to its end, not that each entry was accepted: single refusals and
    // failed verifications show only in `writeStatus`.
    return kOk;
}

} // namespace cindral
