/*
 * Shows a one-field prompt and either classifies the entry against two texts or returns it.
 * CheckPassword and PromptPassword both go through DoModal, and accept copies the field into
 * m_strEntered, which they read afterwards.
 */
#include "PasswordDlg.h"
#include "ui_D10277.h"

#include "MessageHelpers.h"

namespace {
constexpr unsigned kWrongPasswordId = 15436;
} // namespace

CUiePasswordDlg::CUiePasswordDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D10277>()) {
    m_ui->setupUi(this);
}

// Defined here because unique_ptr needs the complete Ui::D10277 to delete it.
CUiePasswordDlg::~CUiePasswordDlg() = default;

int CUiePasswordDlg::DoModal() {
    m_ui->c11904->setText(m_strEntered);
    m_ui->c11904->setFocus();
    return exec();
}

void CUiePasswordDlg::accept() {
    // Copied before the base class ends exec; closing by Cancel skips this, so the member then
    // holds no new entry.
    m_strEntered = m_ui->c11904->text();
    QDialog::accept();
}

int CUiePasswordDlg::CheckPassword(const char* level1Password, const char* level2Password, bool quiet) {
    if (DoModal() != QDialog::Accepted)
        return kNotConfirmed;
    if (m_strEntered == QString::fromUtf8(level1Password))
        return kLevel1Password;
    if (m_strEntered == QString::fromUtf8(level2Password))
        return kLevel2Password;
    if (!quiet)
        ShowInfoMessage(kWrongPasswordId);
    return kWrongPassword;
}

// The prompt stands over the window the user works in, as the message boxes
// do, and hands the focus back to it when it closes.
int RunPasswordCheck(const char* level1Password, const char* level2Password) {
    CUiePasswordDlg dialog(MessageOwner());
    return dialog.CheckPassword(level1Password, level2Password, false);
}

std::optional<QString> PromptPassword() {
    CUiePasswordDlg dialog(MessageOwner());
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetEnteredText();
}
