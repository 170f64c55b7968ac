// A position-table drive transfer (read the whole table, or write the changed
// or all points) as a job of the progress dialog. The job works on its own
// copy of the table, so the document's table is never written by a worker the
// dialog may have to give up; the document takes the outcome once the worker
// has ended. Cancel reaches the transfer through the copy's stop request.
#pragma once

#include "PosTableData.h"
#include "ProgressDlg.h"

#include <memory>

class CPosTransferJob : public CUieProgressJob {
public:
    enum class Direction { FromDrive, ToDrive };

    // Copies `table` with its stop request and progress cleared; `station`
    // is the drive station, `writeAll` matters to writes only.
    CPosTransferJob(const SPosTableData& table, Direction direction, int station, bool writeAll);

    int Run() override;
    // The transfer's own counters, done x 100 / total, until Run returns.
    int Poll() const override;
    void RequestCancel() override;

    Direction GetDirection() const { return m_direction; }
    // The job's table: complete once IsFinished().
    const SPosTableData& Table() const { return *m_table; }

private:
    std::unique_ptr<SPosTableData> m_table;
    Direction m_direction;
    int m_station;
    bool m_writeAll;
};
