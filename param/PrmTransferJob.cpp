/*
 * Runs one load or save on the job's private record and leaves its outcome there as progress and
 * result code. Run makes the library call and stores how it ended, Poll turns the record's
 * counters into a percentage, and RequestCancel writes its code into the same record while Run may
 * still be working.
 */
#include "PrmTransferJob.h"

#include "ParaSet.h"
#include "ParaSetFields.h"
#include "ResultCodes.h"

#include <algorithm>

CPrmTransferJob::CPrmTransferJob(const SPrdPara_Data& set, const Request& request)
    : m_set(CPrmJobRecords::CopyOf(set)), m_request(request), m_targetText(std::to_string(request.target)) {
    // A result or progress left by an earlier transfer (a −31 above all)
    // must not stop or complete this one.
    m_set->resultCode = 0;
    m_set->writtenCount = 0;
    m_set->progressTotal = 0;
    m_set->progressDone = 0;
    m_set->optionListHandle = 0;
}

int CPrmTransferJob::Run() {
    SPrdPara_Data* set = m_set.get();
    short result = 0;
    if (m_request.direction == Direction::FromDrive)
        result = loadParaSet(nullptr, m_targetText.c_str(), m_request.kind, m_request.mode, set);
    else
        result = saveParaSet(nullptr, m_targetText.c_str(), m_request.kind, m_request.mode, set,
                             m_request.level1 ? 1 : 0, m_request.level2 ? 1 : 0, m_request.optionA,
                             m_request.optionB);
    if (result == cindral::kOk) {
        cindral::StoreProgress(set, 1, 1);
    } else {
        cindral::StoreProgressFailed(set);
        cindral::StoreResultCode(set, result);
    }
    return result;
}

int CPrmTransferJob::Poll() const {
    if (IsFinished())
        return Result() == 0 ? 100 : -1;
    const cindral::TransferFields fields = cindral::LoadTransferFields(m_set.get());
    // A total of 0, as the constructor leaves it, means no progress yet, and it must not reach the
    // division below. Otherwise 3 of 8 gives 300 / 8 = 37, computed in long long so that a large
    // count cannot overflow.
    if (fields.total <= 0 || fields.done < 0)
        return 0;
    // 100 % only once the worker has returned, so its outcome is in place.
    return std::clamp(static_cast<int>(static_cast<long long>(fields.done) * 100 / fields.total), 0, 99);
}

void CPrmTransferJob::RequestCancel() {
    CUieProgressJob::RequestCancel();
    cindral::StoreResultCode(m_set.get(), cindral::kCancelled);
}
