#include "ScriptPasswordDlg.h"

#include "Cp936Codec.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ui_D587.h"

CScriptPasswordDlg::CScriptPasswordDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D587>()) {
    m_ui->setupUi(this);
    m_ui->c3082->clear();
    m_ui->c3083->clear();
}

CScriptPasswordDlg::~CScriptPasswordDlg() = default;

void CScriptPasswordDlg::accept() {
    const QString password = m_ui->c3082->text();
    const QString confirmation = m_ui->c3083->text();
    QByteArray bytes;
    // A character code page 936 cannot hold makes the password unusable on
    // the drive: it is refused as a password too long would be.
    const bool storable = platform::EncodeCp936(password, bytes);
    unsigned refusal = 0;
    if (password != confirmation)
        refusal = kEntriesDifferId;
    else if (!storable || bytes.size() > kMaxPasswordBytes)
        refusal = kTooLongId;
    if (refusal) {
        ShowMessageText(platform::resString(refusal), QMessageBox::Ok, QMessageBox::NoIcon);
        return;
    }
    m_result = password;
    QDialog::accept();
}
