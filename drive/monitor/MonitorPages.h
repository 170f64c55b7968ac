// The drive monitor's six pages, made in tab order for their sheet.
#pragma once

#include <array>
#include <functional>

class CDMInterfacePropertyPage;
class CDriveMonitorPropSheet;

using MonitorPageList = std::array<CDMInterfacePropertyPage*, 6>;
// Makes the pages of `owner`, which takes them.
using MonitorPageFactory = std::function<MonitorPageList(CDriveMonitorPropSheet* owner)>;

MonitorPageList CreateMonitorPages(CDriveMonitorPropSheet* owner);
