// The drive monitor's six pages, made in tab order for their sheet.
#pragma once

#include <array>
#include <functional>

class CDMInterfacePropertyPage;
class CMonitorPageHost;

using MonitorPageList = std::array<CDMInterfacePropertyPage*, 6>;
// Makes the pages of `owner`, which takes them.
using MonitorPageFactory = std::function<MonitorPageList(CMonitorPageHost* owner)>;

MonitorPageList CreateMonitorPages(CMonitorPageHost* owner);
