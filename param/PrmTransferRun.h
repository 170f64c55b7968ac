// Running a parameter set's drive transfer for the windows that start one:
// the set hands out the job, the progress dialog runs it with the animation
// of its direction, and the set adopts the finished job once the dialog has
// closed, so the worker never touches the set itself.
#pragma once

#include <memory>

class CPrmDataSet;
class CPrmTransferJob;

namespace prmtransfer {

// Runs `job`, made by `set`, under the progress dialog and lets `set` adopt
// it. Returns the adopted result: 0, −31 when cancelled or given up, or the
// library's code.
int RunUnderProgressDialog(CPrmDataSet& set, const std::shared_ptr<CPrmTransferJob>& job);

} // namespace prmtransfer
