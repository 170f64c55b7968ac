// The drive monitor's drive status page (template 511): the all-monitor
// values, the positioning status and the current alarm, and the command that
// writes P1.24 from its box.
#pragma once

#include "DMInterfacePropertyPage.h"
#include "DTMonitorData.h"

#include <memory>

namespace Ui {
class D511;
}

class CDriveDTMntPage : public CDMInterfacePropertyPage {
    Q_OBJECT
public:
    explicit CDriveDTMntPage(CMonitorPageHost* owner);
    ~CDriveDTMntPage() override;

    void SetDriveType(int driveType) override { m_holder.SetDriveType(driveType); }
    void OnInitDialog() override;
    const CDTMonitorData& MonitorData() const { return m_holder; }

protected:
    PageRead MakeRead() override;
    CGetInverterData& Holder() override { return m_holder; }

private:
    void OnWriteP124();

    std::unique_ptr<Ui::D511> m_ui;
    CDTMonitorData m_holder;
};
