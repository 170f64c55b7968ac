// The drive monitor's damping-learning page (template 520): the learning's
// step name, step value and measured value, and the commands that switch the
// learning on (2988) and off (2989) through P1.77.
#pragma once

#include "DMInterfacePropertyPage.h"
#include "DampingMntData.h"

#include <memory>

namespace Ui {
class D520;
}

class CDriveDampingMntPage : public CDMInterfacePropertyPage {
    Q_OBJECT
public:
    explicit CDriveDampingMntPage(CMonitorPageHost* owner);
    ~CDriveDampingMntPage() override;

    // The step names are read for the type stored when they are first loaded.
    void SetDriveType(int driveType) override;

protected:
    PageRead MakeRead() override;
    CGetInverterData& Holder() override { return m_holder; }

private:
    void Show(const CDampingMntData::Data& data);
    // Asks `question`; after OK writes `value` to P1.77 (15052 on failure).
    // The focus goes to 2988 either way.
    void OnLearning(unsigned question, int value);

    std::unique_ptr<Ui::D520> m_ui;
    CDampingMntData m_holder;
};
