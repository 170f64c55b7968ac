// Reading a whole parameter set from a drive and writing it to one, in block
// transfers (drivecall/ParamBlocks.h), with progress in the set's counters
// and a stop between any two requests when the set's result code reads −31.
// Internal to the library's parameter-set calls (ParaSet.h).
#pragma once

#include "ParaSetRecord.h"

namespace cindral {

[[nodiscard]] short ReadParaSetFromDrive(const char* target, int kind, int mode, SPrdPara_Data* set);
[[nodiscard]] short WriteParaSetToDrive(const char* target, int mode, SPrdPara_Data* set, bool level1,
                                        bool level2, bool verify, bool allowProtocol);

// Connection entry number (decimal text) → station; 0 or a code.
[[nodiscard]] short StationOfTarget(const char* target, int& station);

} // namespace cindral
