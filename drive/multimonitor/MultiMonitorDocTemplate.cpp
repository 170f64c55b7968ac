#include "MultiMonitorDocTemplate.h"

#include "CommandIds.h"
#include "DocTemplate.h"
#include "MultiMonitorDoc.h"
#include "MultiMonitorView.h"

std::unique_ptr<CUieDocTemplate> MakeMultiMonitorDocTemplate() {
    CUieDocTemplate::Kind kind;
    kind.extension = QStringLiteral(".MUL");
    kind.singleDocument = true;
    // It reads every drive of the table, which must stay as it is meanwhile.
    kind.usesDrives = true;
    kind.blocksConnectionTable = true;
    kind.openCommand = cmd::MultiMonitor;
    return std::make_unique<CUieDocTemplate>(
        doc::MultiMonitor, [](const OpenRequest&) { return std::make_unique<CMultiMonitorDoc>(); },
        [](CUieDocument& document) -> CUieView* { return new CMultiMonitorView(document); }, std::move(kind));
}
