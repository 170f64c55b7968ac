#include "DriveDTMntPage.h"

#include "DTMonitorFields.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "TypedNumberEdit.h"

#include "ui_D511.h"

#include <QLabel>

#include <limits>
#include <optional>

CDriveDTMntPage::CDriveDTMntPage(CMonitorPageHost* owner)
    : CDMInterfacePropertyPage(owner, 511), m_ui(std::make_unique<Ui::D511>()) {
    m_ui->setupUi(this);
    connect(m_ui->c3005, &QPushButton::clicked, this, &CDriveDTMntPage::OnWriteP124);
}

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
                            if (result != 0)
                                return;
                            m_holder.GetData() = data;
                            for (const DTFieldText& field : DTMonitorFieldTexts(data)) {
                                QLabel* label = findChild<QLabel*>(QStringLiteral("c%1").arg(field.control));
                                Q_ASSERT(label);
                                label->setText(field.text);
                            }
                        });
}

void CDriveDTMntPage::OnWriteP124() {
    // Only a whole number the parameter can hold reaches the drive: any other
    // text ("abc", "12x", "1.5", one beyond the range) beeps and stays in the
    // box to be corrected, and nothing is sent.
    const std::optional<double> typed =
        TakeTypedNumber(m_ui->c3106, {.minimum = std::numeric_limits<int>::min(),
                                      .maximum = std::numeric_limits<int>::max()});
    if (!typed)
        return;
    const int value = static_cast<int>(*typed);
    const int station = CurrentStation();
    const short result =
        RunPageCommand([station, value] { return CDTMonitorData::WriteP124(station, value); });
    if (result != 0)
        ShowInfoMessageText(platform::langText("Switching failed!", "切换失败！"));
}
