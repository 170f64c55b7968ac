/*
 * Fills the page's labels from the drive and sends the number typed in c3106 with WriteP124.
 * MakeRead pairs the read with a handler that first updates the holder and then the labels, so the
 * two agree after a complete read.
 */
#include "DriveDTMntPage.h"

#include "ConfigFiles.h"
#include "DTMonitorFields.h"
#include "MessageHelpers.h"

#include "ui_D511.h"

#include <QLabel>

CDriveDTMntPage::CDriveDTMntPage(CDriveMonitorPropSheet* owner)
    : CDMInterfacePropertyPage(owner, 511), m_ui(std::make_unique<Ui::D511>()) {
    m_ui->setupUi(this);
    connect(m_ui->c3005, &QPushButton::clicked, this, &CDriveDTMntPage::OnWriteP124);
}

// Defined here because unique_ptr needs the complete Ui::D511 to delete it.
CDriveDTMntPage::~CDriveDTMntPage() = default;

void CDriveDTMntPage::OnInitDialog() {
    CDMInterfacePropertyPage::OnInitDialog();
    m_ui->c3106->setText(QStringLiteral("0"));
}

CDMInterfacePropertyPage::PageRead CDriveDTMntPage::MakeRead() {
    return ReadOverCopy(m_holder.GetData(), &CDTMonitorData::Read,
                        [this](short result, const CDTMonitorData::Data& data) {
                            // P3.99 counts whenever it came; the rest only when all three reads did.
                            m_holder.GetData().modelCode = data.modelCode;
                            // After a failed read the labels and the holder's other fields keep
                            // their previous contents.
                            if (result != 0)
                                return;
                            m_holder.GetData() = data;
                            for (const DTFieldText& field : DTMonitorFieldTexts(data)) {
                                // Labels are found by object name: control 3100 would be "c3100".
                                // A control number and its name in the form must change together;
                                // Q_ASSERT checks this in debug builds only.
                                QLabel* label = findChild<QLabel*>(QStringLiteral("c%1").arg(field.control));
                                Q_ASSERT(label);
                                label->setText(field.text);
                            }
                        });
}

void CDriveDTMntPage::OnWriteP124() {
    // As atoi reads it: "abc" writes 0; beyond the int range it saturates.
    const int value = ParseLeadingInt(m_ui->c3106->text().toStdString());
    // Value and station are fetched beforehand and captured by copy, so the command itself touches
    // no widget.
    const int station = CurrentStation();
    const short result =
        RunPageCommand([station, value] { return CDTMonitorData::WriteP124(station, value); });
    if (result != 0)
        ShowInfoMessageText(QString::fromUtf8("切换失败！"));
}
