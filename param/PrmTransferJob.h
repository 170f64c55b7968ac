// A whole-set drive transfer (read or write) as a job of the progress
// dialog. The job works on its own copy of the set record, so the set of the
// document is never written by a worker the dialog may have to give up; the
// owner takes the copy back once the worker has ended. The library advances
// the copy's progress counters and stops between two requests when Cancel
// has stored −31 in the copy's result code.
#pragma once

#include "ParaSetRecord.h"
#include "PrmJobRecords.h"
#include "ProgressDlg.h"

#include <string>

class CPrmTransferJob : public CUieProgressJob {
public:
    enum class Direction { FromDrive, ToDrive };

    struct Request {
        Direction direction = Direction::FromDrive;
        int target = 0; // connection entry
        int kind = 0;   // the set's kind (model series the drive must have)
        int mode = 0;   // read mode or write mode
        bool level1 = false;
        bool level2 = false;
        int optionA = 0; // write: read back what was written
        int optionB = 0; // write: P2.97 allowed
    };

    // Copies `set`, with its progress and result fields cleared and no
    // option list (a drive transfer leaves the list alone).
    CPrmTransferJob(const SPrdPara_Data& set, const Request& request);

    int Run() override;
    int Poll() const override;
    void RequestCancel() override;

    Direction GetDirection() const { return m_request.direction; }
    // The job's record: complete once IsFinished().
    const SPrdPara_Data& Record() const { return *m_set; }

private:
    CPrmJobRecords::Record m_set;
    Request m_request;
    std::string m_targetText;
};
