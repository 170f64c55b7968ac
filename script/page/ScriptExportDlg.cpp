#include "ScriptExportDlg.h"

#include "ScriptEditDlg.h"
#include "ui_D601.h"

CScriptExportDlg::CScriptExportDlg(CScriptEditDlg& page)
    : QDialog(&page), m_page(page), m_ui(std::make_unique<Ui::D601>()) {
    m_ui->setupUi(this);
    (m_page.ExportBytecodeOption() ? m_ui->c2631 : m_ui->c2632)->setChecked(true);
    m_ui->c2629->setChecked(false);
    UpdateEndFlagState();
    connect(m_ui->c2631, &QRadioButton::clicked, this, &CScriptExportDlg::UpdateEndFlagState);
    connect(m_ui->c2632, &QRadioButton::clicked, this, &CScriptExportDlg::UpdateEndFlagState);
}

CScriptExportDlg::~CScriptExportDlg() = default;

void CScriptExportDlg::UpdateEndFlagState() {
    m_ui->c2629->setEnabled(m_ui->c2632->isChecked());
}

void CScriptExportDlg::accept() {
    m_page.ExportEndFlagOption() = m_ui->c2629->isChecked();
    m_page.ExportBytecodeOption() = m_ui->c2631->isChecked();
    QDialog::accept();
}
