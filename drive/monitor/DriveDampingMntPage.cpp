/*
 * Shows the three texts of the damping learning and switches the learning on or off. Both buttons
 * go through OnLearning, each with its own question and the value 1 or 0. A poll reads over a copy
 * of the holder's data; the show step stores that copy even when the read failed, but changes the
 * labels only on success.
 */
#include "DriveDampingMntPage.h"

#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ui_D520.h"

namespace {
constexpr unsigned kStartQuestionId = 15050;
constexpr unsigned kStopQuestionId = 15051;
constexpr unsigned kWriteFailedId = 15052;
} // namespace

CDriveDampingMntPage::CDriveDampingMntPage(CMonitorPageHost* owner)
    : CDMInterfacePropertyPage(owner, 520), m_ui(std::make_unique<Ui::D520>()) {
    m_ui->setupUi(this);
    connect(m_ui->c2988, &QPushButton::clicked, this, [this] { OnLearning(kStartQuestionId, 1); });
    connect(m_ui->c2989, &QPushButton::clicked, this, [this] { OnLearning(kStopQuestionId, 0); });
}

CDriveDampingMntPage::~CDriveDampingMntPage() = default;

void CDriveDampingMntPage::SetDriveType(int driveType) {
    m_holder.m_data.driveType = driveType;
}

CDMInterfacePropertyPage::PageRead CDriveDampingMntPage::MakeRead() {
    return ReadOverCopy(m_holder.m_data, &CDampingMntData::Read,
                        [this](short result, const CDampingMntData::Data& read) {
                            // The drive type may have changed while the read ran.
                            const int driveType = m_holder.m_data.driveType;
                            // Replaces the whole data, the drive type included, which is why the
                            // type is saved before this line and put back after it.
                            m_holder.m_data = read;
                            m_holder.m_data.driveType = driveType;
                            if (result == 0)
                                Show(read);
                        });
}

void CDriveDampingMntPage::Show(const CDampingMntData::Data& data) {
    const CDampingMntData::Texts texts = CDampingMntData::TextsOf(data);
    m_ui->c2991->setText(QString::fromStdString(texts.stepName));
    m_ui->c2992->setText(QString::fromStdString(texts.stepValue));
    m_ui->c2993->setText(QString::fromStdString(texts.measured));
}

void CDriveDampingMntPage::OnLearning(unsigned question, int value) {
    if (ShowMessageText(platform::resString(question), QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Question) != QMessageBox::Ok) {
        // Cancel leaves before anything is sent, so the focus that RunPageCommand would otherwise
        // set is set here.
        m_ui->c2988->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Read on the GUI thread and captured by value, since the command runs on a worker and may not
    // use the page.
    const int station = CurrentStation();
    const short result = RunPageCommand(
        [station, value] { return CDampingMntData::WriteLearning(station, value); }, m_ui->c2988);
    // The page may be gone by now, so only the local result is used.
    if (result != 0)
        ShowInfoMessage(kWriteFailedId);
}
