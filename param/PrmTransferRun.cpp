/*
 * Shows the job in a modal dialog and has the set adopt it afterwards; the inner block destroys
 * the dialog before AdoptTransfer is handed the job.
 */
#include "PrmTransferRun.h"

#include "PrmDataSet.h"
#include "PrmTransferJob.h"
#include "ProgressDlg.h"

namespace prmtransfer {

int RunUnderProgressDialog(CPrmDataSet& set, const std::shared_ptr<CPrmTransferJob>& job) {
    {
        CUieProgressDlg dialog(job);
        dialog.SetAnimation(job->GetDirection() == CPrmTransferJob::Direction::ToDrive
                                ? CUieProgressDlg::Animation::PcToDrive
                                : CUieProgressDlg::Animation::DriveToPc);
        dialog.DoModal();
    }
    return set.AdoptTransfer(*job);
}

} // namespace prmtransfer
