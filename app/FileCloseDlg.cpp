/*
 * Asks what to do with unsaved work before a document closes. Ask stores the name and the two
 * presets, DoModal loads them into the widgets and runs the dialog, and accept copies the check
 * boxes back into the flags. The flags hold the user's answer only after an accepted run; Cancel
 * leaves the presets in them.
 */
#include "FileCloseDlg.h"
#include "ui_D10276.h"

#include "ConfigFiles.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"

#include <QPushButton>
#include <QStyle>

namespace {
constexpr unsigned kAppTitleId = 57344;
constexpr unsigned kUnnamedId = 15421;    // the name before the caller sets one
constexpr unsigned kPromptId = 15422;     // "%1 has changes that are not kept yet."
constexpr unsigned kSaveHintId = 15425;   // shown when saving to a file is preset
constexpr unsigned kNoSaveHintId = 15426; // shown when it is not
constexpr unsigned kReconfirmId = 15427;  // close without saving: sure?
constexpr unsigned kChooseId = 10840;
constexpr unsigned kWriteCaptionId = 10842;
} // namespace

CUieFileCloseDlg::CUieFileCloseDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D10276>()), m_name(platform::resString(kUnnamedId)) {
    m_ui->setupUi(this);
    connect(m_ui->c1, &QPushButton::clicked, this, &CUieFileCloseDlg::accept);
    connect(m_ui->c7, &QPushButton::clicked, this, &CUieFileCloseDlg::OnCloseWithoutSaving);
    connect(m_ui->c2, &QPushButton::clicked, this, &CUieFileCloseDlg::reject);
}

CUieFileCloseDlg::~CUieFileCloseDlg() = default;

void CUieFileCloseDlg::OnInitDialog() {
    // A pack text that lacks its "%1" still names the document.
    const QString prompt = platform::resString(kPromptId);
    m_ui->c11010->setText(prompt.contains(QLatin1String("%1")) ? prompt.arg(m_name)
                                                               : prompt + QLatin1Char(' ') + m_name);
    m_ui->c11896->setText(platform::resString(m_saveToFile ? kSaveHintId : kNoSaveHintId));
    m_ui->c11902->setChecked(m_writeToDrive);
    m_ui->c11901->setChecked(m_saveToFile);
    m_ui->c11894->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    setWindowTitle(platform::resString(kAppTitleId));
    m_ui->c11895->setText(platform::resString(kChooseId));
    m_ui->c11902->setText(platform::resString(kWriteCaptionId));
}

int CUieFileCloseDlg::DoModal() {
    // The widgets are loaded from the members here, so the setters must be called before DoModal;
    // a later call would not reach the check boxes.
    OnInitDialog();
    return exec();
}

CUieDocument::CloseChoice CUieFileCloseDlg::Ask(const QString& name, bool writeToDrive, bool saveToFile) {
    CUieFileCloseDlg dialog(MessageOwner());
    dialog.SetDocumentName(name);
    dialog.SetWriteToDrive(writeToDrive);
    dialog.SetSaveToFile(saveToFile);
    if (dialog.DoModal() != QDialog::Accepted)
        return {};
    // Both flags false is still a decision to close: it comes from closing without saving, or from
    // OK with neither box checked.
    return {.close = true, .writeToDrive = dialog.GetWriteToDrive(), .saveToFile = dialog.GetSaveToFile()};
}

void CUieFileCloseDlg::accept() {
    // Read before the base class ends the dialog, so the getters give the user's final choice once
    // exec returns.
    m_writeToDrive = m_ui->c11902->isChecked();
    m_saveToFile = m_ui->c11901->isChecked();
    QDialog::accept();
}

void CUieFileCloseDlg::OnCloseWithoutSaving() {
    // The second question is off unless the setting is nonzero. Any answer but OK returns to the
    // open dialog with the boxes and flags untouched.
    if (ReadMainIniInt("FileSerive", "ReconfirmSave", 0) != 0 &&
        ShowMessageText(platform::resString(kReconfirmId), QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Warning) != QMessageBox::Ok)
        return;
    m_writeToDrive = false;
    m_saveToFile = false;
    // The base version is called on purpose: this class's accept would read the check boxes again
    // and overwrite the flags just cleared.
    QDialog::accept();
}
