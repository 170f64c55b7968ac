#include "MonitorPages.h"

#include "DMInterfacePropertyPage.h"
#include "DriveDampingMntPage.h"
#include "DriveEcatMntPage.h"
#include "GetInverterData.h"

namespace {
// Stands for a page that is not built yet: it shows nothing and its read fails.
class CMonitorPlaceholderPage : public CDMInterfacePropertyPage {
public:
    CMonitorPlaceholderPage(CDriveMonitorPropSheet* owner, int templateId)
        : CDMInterfacePropertyPage(owner, templateId) {
        setWindowTitle(QString::number(templateId));
        resize(600, 300);
    }

protected:
    PageRead MakeRead() override {
        return {[](int, const std::atomic<bool>&) -> short { return 1; }, [](short) {}};
    }
    CGetInverterData& Holder() override { return m_holder; }

private:
    CGetInverterData m_holder;
};
} // namespace

MonitorPageList CreateMonitorPages(CDriveMonitorPropSheet* owner) {
    // One line per page, in tab order.
    return {
        new CMonitorPlaceholderPage(owner, 12288), // CDriveIOMntPage
        new CMonitorPlaceholderPage(owner, 30732), // CCDriveIOMntPage
        new CMonitorPlaceholderPage(owner, 511),   // CDriveDTMntPage
        new CMonitorPlaceholderPage(owner, 12290), // CDriveBreakDownMntPage
        new CDriveDampingMntPage(owner),           new CDriveEcatMntPage(owner),
    };
}
