#include "PrmDocTemplate.h"

#include "CommandIds.h"
#include "DocTemplate.h"
#include "PrmEditView.h"
#include "SdpEditDoc.h"

namespace {
constexpr unsigned kParamFilterId = 14959;
} // namespace

std::unique_ptr<CUieDocTemplate> MakePrmDocTemplate() {
    CUieDocTemplate::Kind kind;
    kind.extension = QStringLiteral(".FPD");
    kind.filterId = kParamFilterId;
    kind.opensFiles = true;
    kind.readsModelKind = true;
    // A set read from or written to a drive names its station in the table.
    kind.usesDrives = true;
    kind.blocksConnectionTable = true;
    kind.fileNewFunction = 0;
    kind.fileNewIcon = QStringLiteral(":/icons/10130.png");
    // The view's commands on the whole set; the write modes run with the
    // write options the chart page's write button left.
    constexpr int kSeparator = CUieDocMenu::kSeparator;
    kind.menu.captionId = QStringLiteral("M10130.0");
    kind.menu.commands = {CPrmChartHost::kReadDrive,
                          kSeparator,
                          CPrmChartHost::kWriteMode0,
                          CPrmChartHost::kWriteMode1,
                          CPrmChartHost::kWriteMode2,
                          CPrmChartHost::kWriteMode3,
                          CPrmChartHost::kWriteMode4,
                          CPrmChartHost::kWriteMode5,
                          kSeparator,
                          CPrmChartHost::kInitDrive,
                          kSeparator,
                          CPrmChartHost::kFind,
                          CPrmEditView::kSetDefault,
                          kSeparator,
                          CPrmEditView::kCompare,
                          kSeparator,
                          CPrmEditView::kAuthority};
    return std::make_unique<CUieDocTemplate>(
        doc::ParamSet, [](const OpenRequest& request) { return std::make_unique<CSdpEditDoc>(request); },
        [](CUieDocument& document) -> CUieView* { return new CPrmEditView(document); }, std::move(kind));
}
