/*
 * Runs one drive transfer to its end inside Run, while Poll and RequestCancel work on the same
 * private table through its shared progress and stop fields.
 */
#include "PosTransferJob.h"

#include "PosTableTransfer.h"

CPosTransferJob::CPosTransferJob(const SPosTableData& table, Direction direction, int station, bool writeAll)
    : m_table(std::make_unique<SPosTableData>(table)), m_direction(direction), m_station(station),
      m_writeAll(writeAll) {
    // A stop or progress left by an earlier transfer must not stop or
    // complete this one.
    m_table->nTransferStatus = 0;
    m_table->nProgressDone = 0;
    m_table->nProgressTotal = 0;
}

int CPosTransferJob::Run() {
    if (m_direction == Direction::FromDrive)
        return PosTableReadDrive(m_station, m_table.get());
    return PosTableWriteDrive(m_station, m_writeAll, m_table.get());
}

int CPosTransferJob::Poll() const {
    // Once Run has returned, the base class gives the answer, so a leftover counter such as the -1
    // of a failed transfer is not turned into a percentage.
    if (IsFinished())
        return CUieProgressJob::Poll();
    int done = 0;
    int total = 0;
    PosTableGetProgress(m_table.get(), &done, &total);
    return RunningPercent(done, total);
}

void CPosTransferJob::RequestCancel() {
    CUieProgressJob::RequestCancel();
    PosTableRequestStop(m_table.get());
}
