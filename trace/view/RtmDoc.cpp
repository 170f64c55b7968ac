#include "RtmDoc.h"

#include "LanguagePack.h"

namespace {
constexpr unsigned kTraceTitleId = 14270;
// Read once and kept for the whole run, as the frames ask for it at will.
QString& TraceTitle() {
    static QString title;
    return title;
}
} // namespace

CRtmDoc::CRtmDoc() {
    if (TraceTitle().isEmpty())
        TraceTitle() = platform::resString(kTraceTitleId);
}

CRtmDoc::~CRtmDoc() = default;

QString GetTraceDocTitle() {
    return TraceTitle();
}
