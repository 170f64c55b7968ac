// The drive monitor's EtherCAT page (template 605): the state of a drive of
// the EtherCAT family, its receive and transmit PDO mappings in two lists,
// and the read (2986) and write (2987) of a single object, its value shown in
// decimal (radio 2631) or hexadecimal (2632).
#pragma once

#include "DMInterfacePropertyPage.h"
#include "EcatMntData.h"

#include <memory>

class QTreeWidget;

namespace Ui {
class D605;
}

class CDriveEcatMntPage : public CDMInterfacePropertyPage {
    Q_OBJECT
public:
    explicit CDriveEcatMntPage(CMonitorPageHost* owner);
    ~CDriveEcatMntPage() override;

    void SetDriveType(int driveType) override;
    // Sets up the lists in the language of the moment and the object boxes.
    void OnInitDialog() override;

    // How many times the lists were rebuilt.
    int ListRebuilds() const { return m_listRebuilds; }

protected:
    PageRead MakeRead() override;
    CGetInverterData& Holder() override { return m_holder; }

private:
    void SetUpList(QTreeWidget* list, bool transmit);
    void Show();
    void FillList(QTreeWidget* list, const CEcatMntData::Assignment& assignment,
                  const CEcatMntData::MappingRecords& records);
    void OnReadObject();
    void OnWriteObject();
    void OnHexadecimal();
    void OnDecimal();

    std::unique_ptr<Ui::D605> m_ui;
    CEcatMntData m_holder;
    bool m_chinese = false;
    bool m_hex = false;
    int m_listRebuilds = 0;
};
