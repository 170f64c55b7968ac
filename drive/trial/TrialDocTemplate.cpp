#include "TrialDocTemplate.h"

#include "CommandIds.h"
#include "ConnectedSetData.h"
#include "DocTemplate.h"
#include "MessageHelpers.h"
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
    // The trial run starts from connection states cleared in the list.
    kind.beforeOpenCommand = [] {
        CConnectedSetData list;
        if (list.readData() == 0) {
            list.setnState();
            if (const short rc = list.writeData(); rc != 0)
                ShowErrorCodeMessage(rc);
        }
    };
    kind.framesFitView = true;
    return std::make_unique<CUieDocTemplate>(
        doc::Trial, [](const OpenRequest&) { return std::make_unique<CTrialDoc>(); },
        [](CUieDocument& document) -> CUieView* { return new CTrialView(document); }, std::move(kind));
}
