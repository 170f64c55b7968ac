// SPLOTER.SIT in the program folder: the trace configuration record as its
// whole content, loaded once when the trace view opens and saved when it
// closes and before every capture. The trace view forwards to these with the
// program folder (empty when none is known) and shows each message id it is
// handed; nothing here touches a window.
#pragma once

#include "TraceConfig.h"
#include "Wavetap.h"

#include <functional>
#include <string>

inline constexpr const char* kTraceConfigFileName = "SPLOTER.SIT";

// Messages of the language pack the load and the save raise.
inline constexpr unsigned kMsgTraceConfigUnreadable = 14178; // neither read nor created
inline constexpr unsigned kMsgTraceConfigRepaired = 14179;   // out of range, defaults restored
inline constexpr unsigned kMsgTraceConfigNotSaved = 14180;

// Receives each message id, in the order they arise; may be empty.
using TraceConfigMessage = std::function<void(unsigned messageId)>;

// Loads `folder` + SPLOTER.SIT into `live` and copies it to `edit`. Returns 1,
// or 0 when no folder is known (records untouched) or the file can be neither
// read nor created (14178; `live` all zero).
// - A missing file is created with the defaults, and `param` becomes the
//   default trace parameter record with it.
// - A short file leaves the rest of the record zero; texts are cut to end in
//   a NUL.
// - A record out of range (TraceConfigInRange) raises 14179, gets the
//   defaults over what was read and is written back (14180 when that fails;
//   the load goes on).
// - CaptureMode becomes real-time; SamplingIndex and PostTrigger are taken
//   from `param`. A sampling code without a period becomes 10 ms, in `param`
//   and in the record alike.
int LoadTraceConfigFile(const std::string& folder, STraceConfig& live, STraceConfig& edit, STraceParam& param,
                        const TraceConfigMessage& message);

// Replaces `folder` + SPLOTER.SIT with `live`'s 1,390 bytes, atomically, so a
// failed save leaves the old file whole. Never creates the file: a missing or
// unwritable one raises 14180 and returns 0. Returns 1 on success, and 1
// without writing when no folder is known.
int SaveTraceConfigFile(const std::string& folder, const STraceConfig& live,
                        const TraceConfigMessage& message);
