#include "TrialDocTemplate.h"

#include "CommandIds.h"
#include "DocTemplate.h"
#include "TrialDoc.h"
#include "TrialView.h"

std::unique_ptr<CUieDocTemplate> MakeTrialDocTemplate() {
    CUieDocTemplate::Kind kind;
    kind.extension = QStringLiteral(".AFR");
    kind.singleDocument = true;
    kind.usesDrives = true;
    kind.blocksConnectionTable = true;
    // The drive is under the PC's command while the window is open.
    kind.pausesConnectionCheck = true;
    kind.openCommand = cmd::TrialRun;
    kind.framesFitView = true;
    return std::make_unique<CUieDocTemplate>(
        doc::Trial, [] { return std::make_unique<CTrialDoc>(); },
        [](CUieDocument& document) -> CUieView* { return new CTrialView(document); }, std::move(kind));
}
