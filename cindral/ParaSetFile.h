// New default sets and the parameter file: building a set record from a
// model's defaults, from a ".FPD" file, and saving it to one. Internal to
// the library's parameter-set calls (ParaSet.h).
#pragma once

#include "ParaFpdFile.h"
#include "ParaSetRecord.h"

namespace cindral {

[[nodiscard]] short NewDefaultParaSet(int kind, SPrdPara_Data* set);
[[nodiscard]] short LoadParaSetFile(const char* path, int kind, SPrdPara_Data* set);
[[nodiscard]] short SaveParaSetFile(const char* path, const SPrdPara_Data* set);

// What a file stores of a set.
FpdContent ContentOfSet(const SPrdPara_Data* set);

} // namespace cindral
