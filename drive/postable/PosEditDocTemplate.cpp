#include "PosEditDocTemplate.h"

#include "CommandIds.h"
#include "DocTemplate.h"
#include "PosEditDoc.h"
#include "PosEditView.h"

namespace {
constexpr unsigned kPositionFilterId = 10805;
// Place of ".PDC" in File New's list of functions.
constexpr int kPositionFileNewFunction = 2;
} // namespace

CUieDocKind PosEditDocKind() {
    CUieDocKind kind;
    kind.extension = QStringLiteral(".PDC");
    kind.filterId = kPositionFilterId;
    kind.opensFiles = true;
    kind.readsModelKind = true;
    kind.usesDrives = true;
    kind.blocksConnectionTable = true;
    // The table's page talks to the drives of the current connection table.
    kind.followsConnection = true;
    kind.fileNewFunction = kPositionFileNewFunction;
    kind.fileNewIcon = QStringLiteral(":/icons/10139.png");
    return kind;
}

std::unique_ptr<CUieDocTemplate> MakePosEditDocTemplate() {
    return std::make_unique<CUieDocTemplate>(
        doc::PositionTable, [](const OpenRequest& request) { return std::make_unique<CPosEditDoc>(request); },
        [](CUieDocument& document) -> CUieView* { return new CPosEditView(document); }, PosEditDocKind());
}
