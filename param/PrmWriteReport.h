// The texts that tell the engineer how a write of a parameter set to a drive
// ended: the parameters the drive refused, and the outcome of the transfer,
// in English or Chinese as the language pack says.
#pragma once

#include "ParaSetRecord.h"

#include <QString>

namespace prmwrite {

// At most this many refused parameters are listed; "...\n" follows a cut list.
inline constexpr int kMaxListedFailures = 11;

// One line per entry with a nonzero write status ("no write permission" for
// kReadOnly, "write error" otherwise), for the entries in use; empty when
// every entry was written.
QString FailureLines(const SPrdPara_Data& set);

// The text to show after a write that ended with `result`; empty when there
// is nothing to tell (a complete write with no refused parameter).
// `transferRan` is false when the write stopped before anything was sent,
// which has nothing to report.
QString WriteReport(int result, const SPrdPara_Data& set, bool transferRan);

} // namespace prmwrite
