/*
 * Binds the terminal rows of the form to one drive's I/O data. The constructor looks the labels up
 * once by control id. MakeRead supplies a read whose completion stores a good result in m_holder,
 * and ShowTerminals then redraws from there. Entry i of each id table shows row i of the data, so
 * table order is display order.
 */
#include "DriveIO16x16MntPage.h"

#include "ui_D30732.h"

namespace {
// Image and name control of each row, in row order.
const IORowControlIds kInputs[] = {
    {12101, 12141, 0}, {12102, 12142, 0}, {12103, 12143, 0}, {12104, 12144, 0},
    {12105, 12145, 0}, {12106, 12146, 0}, {12107, 12147, 0}, {12108, 12148, 0},
    {12109, 12149, 0}, {12111, 12150, 0}, {2927, 2925, 0},   {12113, 12153, 0},
    {12110, 2926, 0},  {12114, 12154, 0}, {12115, 12155, 0}, {12116, 12156, 0},
};
// The ids cannot be computed from the row: index 5 pairs image 12191 with name 12226, where
// counting on would give image 12186.
const IORowControlIds kOutputs[] = {
    {12181, 12221, 0}, {12182, 12222, 0}, {12183, 12223, 0}, {12184, 12224, 0},
    {12185, 12225, 0}, {12191, 12226, 0}, {12196, 12227, 0}, {12197, 12228, 0},
    {12198, 12229, 0}, {12199, 12230, 0}, {12205, 12231, 0}, {12206, 12232, 0},
    {12201, 12233, 0}, {12202, 12234, 0}, {12195, 12235, 0}, {12207, 12236, 0},
};
} // namespace

CCDriveIOMntPage::CCDriveIOMntPage(CMonitorPageHost* owner)
    : CDMInterfacePropertyPage(owner, 30732), m_ui(std::make_unique<Ui::D30732>()) {
    m_ui->setupUi(this);
    // setupUi has to come first, because the lookup searches the page's existing child labels.
    m_inputs = FindIORowLabels(this, {std::begin(kInputs), std::end(kInputs)});
    m_outputs = FindIORowLabels(this, {std::begin(kOutputs), std::end(kOutputs)});
}

CCDriveIOMntPage::~CCDriveIOMntPage() = default;

void CCDriveIOMntPage::SetDriveType(int driveType) {
    m_holder.SetDriveType(driveType);
}

CDMInterfacePropertyPage::PageRead CCDriveIOMntPage::MakeRead() {
    return ReadOverCopy(m_holder.GetData(), &CCIOMonitorData::Read,
                        [this](short result, const CCIOMonitorData::Data& data) {
                            if (result != 0)
                                return; // the old display stays
                            // Stored before the redraw, since ShowTerminals takes its data from
                            // m_holder.
                            m_holder.GetData() = data;
                            ShowTerminals();
                        });
}

void CCDriveIOMntPage::ShowTerminals() {
    const CCIOMonitorData::Data& data = m_holder.GetData();
    // One loop serves both sides, so each label list needs at least kRows entries; the indexing is
    // unchecked.
    for (int i = 0; i < CCIOMonitorData::kRows; ++i) {
        ShowIORow(m_inputs[i], ViewOfRow(CCIOMonitorData::Row(data, IOKind::Input, i), IOKind::Input,
                                         m_holder.Names(IOKind::Input), false));
        ShowIORow(m_outputs[i], ViewOfRow(CCIOMonitorData::Row(data, IOKind::Output, i), IOKind::Output,
                                          m_holder.Names(IOKind::Output), false));
    }
}
