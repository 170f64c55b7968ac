/*
 * Creates the concrete monitor pages, handing each the same host.
 */
#include "MonitorPages.h"

#include "DriveBreakDownMntPage.h"
#include "DriveDTMntPage.h"
#include "DriveDampingMntPage.h"
#include "DriveEcatMntPage.h"
#include "DriveIO16x16MntPage.h"
#include "DriveIOMntPage.h"

// The sheet selects pages by index, so this order must match its PageIndex; slot 5, for instance,
// is kEcatPage.
MonitorPageList CreateMonitorPages(CMonitorPageHost* owner) {
    // The six pages in tab order.
    return {
        new CDriveIOMntPage(owner),        new CCDriveIOMntPage(owner),     new CDriveDTMntPage(owner),
        new CDriveBreakDownMntPage(owner), new CDriveDampingMntPage(owner), new CDriveEcatMntPage(owner),
    };
}
