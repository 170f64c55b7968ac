#include "RtmDocTemplate.h"

#include "ChildFrame.h"
#include "CommandIds.h"
#include "RtmDoc.h"
#include "RtmView.h"

namespace {
constexpr unsigned kTraceFilterId = 14958;
constexpr unsigned kCsvFilterId = 10818;
// Place of ".SOD" in File New's list of functions.
constexpr int kTraceFileNewFunction = 1;
} // namespace

CUieDocKind RtmDocKind() {
    CUieDocKind kind;
    kind.extension = QStringLiteral(".SOD");
    kind.filterId = kTraceFilterId;
    // A capture's values also export as CSV (RtmDoc::ExportCsv).
    kind.exportExtension = QStringLiteral(".CSV");
    kind.exportFilterId = kCsvFilterId;
    kind.opensFiles = true;
    kind.singleDocument = true;
    kind.reloadsOnOpen = true;
    // Its captures talk to the drives of the trace's slots, which name
    // entries of the connection table: while it is open the table stays as
    // it is, and the table's dialog asks before it is edited at all.
    kind.usesDrives = true;
    kind.blocksConnectionTable = true;
    kind.followsConnection = true;
    kind.fileNewFunction = kTraceFileNewFunction;
    kind.fileNewIcon = QStringLiteral(":/icons/10135.png");
    kind.openCommand = cmd::RealTimeTrace;
    return kind;
}

std::unique_ptr<CUieDocTemplate> MakeRtmDocTemplate() {
    SetTraceDocTitleFunction(&GetTraceDocTitle);
    return std::make_unique<CUieDocTemplate>(
        doc::Trace, [](const OpenRequest&) { return std::make_unique<CRtmDoc>(); },
        [](CUieDocument& document) -> CUieView* { return new CRtmView(static_cast<CRtmDoc&>(document)); },
        RtmDocKind());
}
