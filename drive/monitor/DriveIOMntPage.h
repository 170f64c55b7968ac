// The drive monitor's first page: the levels, function names and contact
// kinds of the 8 input and 5 output terminals (template 12288), filled up to
// the servo type's EIControls / EOControls rows.
#pragma once

#include "DMInterfacePropertyPage.h"
#include "IOMonitorData.h"
#include "IOTerminalRowLabels.h"

#include <memory>

namespace Ui {
class D12288;
}

class CDriveIOMntPage : public CDMInterfacePropertyPage {
    Q_OBJECT
public:
    explicit CDriveIOMntPage(CMonitorPageHost* owner);
    ~CDriveIOMntPage() override;

    void SetDriveType(int driveType) override;
    const CIOMonitorData& MonitorData() const { return m_holder; }

protected:
    PageRead MakeRead() override;
    CGetInverterData& Holder() override { return m_holder; }

private:
    void ShowTerminals();

    std::unique_ptr<Ui::D12288> m_ui;
    CIOMonitorData m_holder;
    std::vector<IORowLabels> m_inputs;
    std::vector<IORowLabels> m_outputs;
};
