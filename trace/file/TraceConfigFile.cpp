/*
 * Loads the trace configuration from its file in a settings folder and writes it back, reporting
 * problems through an optional message callback. A load creates a missing file from defaults,
 * repairs one that is out of range, then brings the record into line with the drive parameter
 * before copying it to the edit record. Saving replaces an existing file only.
 */
#include "TraceConfigFile.h"

#include "AtomicSave.h"
#include "SamplingPeriod.h"
#include "TraceConfigDefaults.h"
#include "TraceParamFields.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace {

// The callback may be empty, and calling an empty std::function would throw.
void Raise(const TraceConfigMessage& message, unsigned id) {
    if (message)
        message(id);
}

bool WriteWhole(const std::string& path, const STraceConfig& record) {
    const TraceConfigBytes bytes = EncodeTraceConfig(record);
    return platform::SaveAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The error_code overload turns a failed query into false instead of an exception.
bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The link itself is examined, not its target. A dangling link therefore counts as present and is
// reported as unreadable, not replaced by a defaults file.
bool IsMissing(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Up to the record's length from the file's start; the rest stays zero.
// `record` is written only when the file could be read.
bool ReadRecord(const std::string& path, STraceConfig& record) {
    if (!IsRegularFile(path))
        return false;
    const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    TraceConfigBytes bytes{};
    // A short count alone is no failure, since a shorter file is accepted; only a stream error
    // refuses it.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) < bytes.size() && std::ferror(file.get()))
        return false;
    record = DecodeTraceConfig(bytes);
    return true;
}

// The sampling index follows the drive's time code; a code without a period
// (TRIG1.INI missing or damaged) is put right to 10 ms on both sides.
void TakeSamplingFromParam(STraceConfig& record, STraceParam& param) {
    using namespace wavetap::trace_field;
    // The parameter wins over the index read from the file whenever its code maps to a known
    // period.
    if (const auto index = SamplingIndexOfCode(wavetap::GetField(param, smpltsel))) {
        record.SamplingIndex = static_cast<std::int16_t>(*index);
        return;
    }
    record.SamplingIndex = kFallbackSamplingIndex;
    wavetap::SetField(param, smpltsel, kFallbackSamplingIndex + kSamplingCodeOffset);
}

} // namespace

int LoadTraceConfigFile(const std::string& folder, STraceConfig& live, STraceConfig& edit, STraceParam& param,
                        const TraceConfigMessage& message) {
    if (folder.empty())
        return 0;
    // Cleared before any file access: after a failed load, live holds an empty record while edit
    // and param are unchanged.
    live = {};
    const std::string path = folder + kTraceConfigFileName;
    if (IsMissing(path)) {
        STraceConfig defaults;
        SetDefaultTraceConfig(defaults);
        if (!WriteWhole(path, defaults)) {
            Raise(message, kMsgTraceConfigUnreadable);
            return 0;
        }
        // Defaults are adopted only once they are on disk, and the drive parameter is reset along
        // with them.
        live = defaults;
        param = wavetap::DefaultTraceParam();
    } else if (!ReadRecord(path, live)) {
        Raise(message, kMsgTraceConfigUnreadable);
        return 0;
    }
    // Done before the range check, so the texts end inside their fields even in a record that
    // needs no repair.
    TerminateTraceConfigTexts(live);
    if (!TraceConfigInRange(live)) {
        Raise(message, kMsgTraceConfigRepaired);
        RestoreTraceConfigDefaults(live);
        // A failed write is reported but does not stop the load; the repaired record is still used
        // in memory.
        if (!WriteWhole(path, live))
            Raise(message, kMsgTraceConfigNotSaved);
    }
    // From here on the memory copy may differ from the file: capture mode, sampling index and
    // post-trigger count are overridden and not written back.
    live.CaptureMode = kCaptureRealTime;
    TakeSamplingFromParam(live, param);
    live.PostTrigger = static_cast<std::int16_t>(wavetap::PostTriggerSamples(param));
    // Copied last so that both records start out equal, with the overrides included.
    edit = live;
    return 1;
}

int SaveTraceConfigFile(const std::string& folder, const STraceConfig& live,
                        const TraceConfigMessage& message) {
    // Having no folder counts as success here, whereas a load returns 0 for it.
    if (folder.empty())
        return 1;
    const std::string path = folder + kTraceConfigFileName;
    // The file must already exist, because creating it is left to the load.
    if (!IsRegularFile(path) || !WriteWhole(path, live)) {
        Raise(message, kMsgTraceConfigNotSaved);
        return 0;
    }
    return 1;
}
