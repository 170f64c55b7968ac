/*
 * Describes the drive-monitor document kind to the framework: its flags, and two factories that
 * create the document and its view.
 */
#include "Mnt2DocTemplate.h"

#include "CommandIds.h"
#include "DocTemplate.h"
#include "Mnt2Doc.h"
#include "Monitor2View.h"

std::unique_ptr<CUieDocTemplate> MakeMnt2DocTemplate(MonitorPageFactory makePages) {
    CUieDocTemplate::Kind kind;
    kind.extension = QStringLiteral(".MN2");
    kind.singleDocument = true;
    kind.usesDrives = true;
    kind.blocksConnectionTable = true;
    // The connection check offers it when a drive raises an alarm.
    kind.showsDriveAlarms = true;
    kind.openCommand = cmd::DriveMonitor;
    kind.framesFitView = true;
    return std::make_unique<CUieDocTemplate>(
        doc::Monitor, [](const OpenRequest&) { return std::make_unique<CMnt2Doc>(); },
        [makePages = std::move(makePages)](CUieDocument& document) -> CUieView* {
            // The closure owns the page factory, so it outlives this function and can build a
            // fresh set of pages for each view.
            return new CMonitor2View(document, makePages);
        },
        std::move(kind));
}
