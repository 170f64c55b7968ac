// The drive monitor's second page: the levels and function names of the 16
// input and 16 output terminals of a 16/16 drive (template 30732), every row
// filled, without a contact column.
#pragma once

#include "DMInterfacePropertyPage.h"
#include "IOMonitorData.h"
#include "IOTerminalRowLabels.h"

#include <memory>

namespace Ui {
class D30732;
}

class CCDriveIOMntPage : public CDMInterfacePropertyPage {
    Q_OBJECT
public:
    explicit CCDriveIOMntPage(CMonitorPageHost* owner);
    ~CCDriveIOMntPage() override;

    void SetDriveType(int driveType) override;
    const CCIOMonitorData& MonitorData() const { return m_holder; }

protected:
    PageRead MakeRead() override;
    CGetInverterData& Holder() override { return m_holder; }

private:
    void ShowTerminals();

    std::unique_ptr<Ui::D30732> m_ui;
    CCIOMonitorData m_holder;
    std::vector<IORowLabels> m_inputs;
    std::vector<IORowLabels> m_outputs;
};
