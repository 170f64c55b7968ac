// The drive monitor's six pages, made in tab order for their sheet.
#pragma once

#include <array>

class CDMInterfacePropertyPage;
class CDriveMonitorPropSheet;

std::array<CDMInterfacePropertyPage*, 6> CreateMonitorPages(CDriveMonitorPropSheet* owner);
