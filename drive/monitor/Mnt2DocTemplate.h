// The drive-monitor document kind (".MN2"): one window at a time, opened by
// the main frame's drive-monitor command and by the connection check's offer
// when a drive raises an alarm.
#pragma once

#include "MonitorPages.h"

#include <memory>

class CUieDocTemplate;

// `makePages` makes the sheet's six pages.
std::unique_ptr<CUieDocTemplate> MakeMnt2DocTemplate(MonitorPageFactory makePages = CreateMonitorPages);
