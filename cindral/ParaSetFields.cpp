/*
 * Guards the header fields that two threads touch during a transfer. Loads and stores take one
 * process-wide mutex, shared by all sets, and hold it just for plain copies. A null set reads as
 * zeros and not cancelled, and stores to it do nothing.
 */
#include "ParaSetFields.h"

#include "ResultCodes.h"

#include <mutex>

namespace cindral {
namespace {

std::mutex& FieldMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

TransferFields LoadTransferFields(const SPrdPara_Data* set) {
    TransferFields fields;
    if (!set)
        return fields;
    // One lock spans the four reads, so done and total come from the same StoreProgress.
    std::lock_guard lock(FieldMutex());
    fields.result = set->resultCode;
    fields.written = set->writtenCount;
    fields.total = set->progressTotal;
    fields.done = set->progressDone;
    return fields;
}

void StoreResultCode(SPrdPara_Data* set, int result) {
    if (!set)
        return;
    std::lock_guard lock(FieldMutex());
    set->resultCode = result;
}

void StoreWrittenCount(SPrdPara_Data* set, int written) {
    if (!set)
        return;
    std::lock_guard lock(FieldMutex());
    set->writtenCount = written;
}

void StoreProgress(SPrdPara_Data* set, int done, int total) {
    if (!set)
        return;
    std::lock_guard lock(FieldMutex());
    set->progressTotal = total;
    set->progressDone = done;
}

void StoreProgressFailed(SPrdPara_Data* set) {
    if (!set)
        return;
    std::lock_guard lock(FieldMutex());
    // A total of 0 becomes 1, giving −1 of 1; a total of 40 stays, giving −1 of 40.
    if (set->progressTotal <= 0)
        set->progressTotal = 1;
    set->progressDone = -1;
}

bool IsCancelRequested(const SPrdPara_Data* set) {
    if (!set)
        return false;
    std::lock_guard lock(FieldMutex());
    return set->resultCode == kCancelled;
}

} // namespace cindral
