// The header fields a drive transfer shares between the worker thread that
// runs it and the window that shows its progress and may cancel it: result
// code (2723), parameters written (2727), progress total (2731) and done
// (2735). They sit at offsets no atomic type can be placed at, so every
// access while a transfer may run goes through these functions, which
// serialise it.
#pragma once

#include "ParaSetRecord.h"

namespace cindral {

struct TransferFields {
    int result = 0;
    int written = 0;
    int total = 0;
    int done = 0;
};

TransferFields LoadTransferFields(const SPrdPara_Data* set);
void StoreResultCode(SPrdPara_Data* set, int result);
void StoreWrittenCount(SPrdPara_Data* set, int written);
void StoreProgress(SPrdPara_Data* set, int done, int total);
// Sets the progress to failed (done −1), giving a total of 1 first when
// the transfer had not set one.
void StoreProgressFailed(SPrdPara_Data* set);
// The set's result code reads −31: the user asked the transfer to stop.
bool IsCancelRequested(const SPrdPara_Data* set);

} // namespace cindral
