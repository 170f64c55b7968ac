#include "PrmJobRecords.h"

#include <cstring>
#include <mutex>

namespace {

// One record is kept: transfers run one at a time.
std::mutex g_mutex;
std::unique_ptr<SPrdPara_Data> g_kept;

} // namespace

void CPrmJobRecords::GiveBack::operator()(SPrdPara_Data* record) const {
    std::unique_ptr<SPrdPara_Data> given(record);
    std::lock_guard lock(g_mutex);
    if (!g_kept)
        g_kept = std::move(given);
}

CPrmJobRecords::Record CPrmJobRecords::CopyOf(const SPrdPara_Data& set) {
    std::unique_ptr<SPrdPara_Data> record;
    {
        std::lock_guard lock(g_mutex);
        record = std::move(g_kept);
    }
    if (!record)
        record.reset(new SPrdPara_Data); // left uninitialised: the copy below writes all of it
    std::memcpy(static_cast<void*>(record.get()), &set, sizeof set);
    return Record(record.release());
}
