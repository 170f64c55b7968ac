// The set records of the whole-set transfer jobs. A record is 8.5 MB, and
// memory the process has not touched before costs a page fault a page on
// its first write: a fresh record for every job made the job's copy of the
// set cost more than the transfer of a whole drive's set. So the memory of
// an ended job's record is kept for the next job.
#pragma once

#include "ParaSetRecord.h"

#include <memory>

class CPrmJobRecords {
public:
    // Gives the record's memory back for the next job; either thread.
    struct GiveBack {
        void operator()(SPrdPara_Data* record) const;
    };
    using Record = std::unique_ptr<SPrdPara_Data, GiveBack>;

    // A copy of `set`, in the memory of an ended job's record when one is kept.
    static Record CopyOf(const SPrdPara_Data& set);
};
