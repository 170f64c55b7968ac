/*
 * Shows terminal levels, names and contact kinds by pairing computed control ids with data rows.
 * Labels are found once at construction; each successful read replaces the data in m_holder, and
 * ShowTerminals redraws every row from it.
 */
#include "DriveIOMntPage.h"

#include "ui_D12288.h"

CDriveIOMntPage::CDriveIOMntPage(CMonitorPageHost* owner)
    : CDMInterfacePropertyPage(owner, 12288), m_ui(std::make_unique<Ui::D12288>()) {
    m_ui->setupUi(this);
    std::vector<IORowControlIds> inputs;
    // Ids run consecutively within each column, so i = 2 gives image 12103, name 12143 and contact
    // 12163.
    for (int i = 0; i < CIOMonitorData::kInputRows; ++i)
        inputs.push_back({12101 + i, 12141 + i, 12161 + i});
    std::vector<IORowControlIds> outputs;
    for (int i = 0; i < CIOMonitorData::kOutputRows; ++i)
        outputs.push_back({12181 + i, 12221 + i, 12241 + i});
    m_inputs = FindIORowLabels(this, inputs);
    m_outputs = FindIORowLabels(this, outputs);
}

CDriveIOMntPage::~CDriveIOMntPage() = default;

void CDriveIOMntPage::SetDriveType(int driveType) {
    m_holder.SetDriveType(driveType);
}

CDMInterfacePropertyPage::PageRead CDriveIOMntPage::MakeRead() {
    return ReadOverCopy(m_holder.GetData(), &CIOMonitorData::Read,
                        [this](short result, const CIOMonitorData::Data& data) {
                            if (result != 0)
                                return; // the old display stays
                            // A failed read never gets here, so m_holder keeps the last good data.
                            m_holder.GetData() = data;
                            ShowTerminals();
                        });
}

void CDriveIOMntPage::ShowTerminals() {
    const CIOMonitorData::Data& data = m_holder.GetData();
    // Rows the servo type leaves unfilled are passed too: ShowIORow still sets their image but
    // leaves their texts alone.
    for (int i = 0; i < CIOMonitorData::kInputRows; ++i)
        ShowIORow(m_inputs[i], ViewOfRow(CIOMonitorData::Row(data, IOKind::Input, i), IOKind::Input,
                                         m_holder.Names(IOKind::Input), true));
    for (int i = 0; i < CIOMonitorData::kOutputRows; ++i)
        ShowIORow(m_outputs[i], ViewOfRow(CIOMonitorData::Row(data, IOKind::Output, i), IOKind::Output,
                                          m_holder.Names(IOKind::Output), true));
}
