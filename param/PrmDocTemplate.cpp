#include "PrmDocTemplate.h"

#include "CommandIds.h"
#include "DocTemplate.h"
#include "PrmEditView.h"
#include "SdpEditDoc.h"

std::unique_ptr<CUieDocTemplate> MakePrmDocTemplate() {
    return std::make_unique<CUieDocTemplate>(
        doc::ParamSet, [] { return std::make_unique<CSdpEditDoc>(); },
        [](CUieDocument& document) -> CUieView* { return new CPrmEditView(document); });
}
