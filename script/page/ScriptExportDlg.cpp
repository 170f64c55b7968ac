/*
 * Loads the bytecode choice from the caller's options into two radio buttons, keeps the check box
 * enabled only beside source text, and writes back through the reference in accept.
 */
#include "ScriptExportDlg.h"

#include "ui_D601.h"

CScriptExportDlg::CScriptExportDlg(SScriptExportOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options), m_ui(std::make_unique<Ui::D601>()) {
    m_ui->setupUi(this);
    (m_options.bytecode ? m_ui->c2631 : m_ui->c2632)->setChecked(true);
    m_ui->c2629->setChecked(false);
    // Called by hand because setChecked sends no clicked signal, so the connections below would
    // miss the starting state.
    UpdateEndFlagState();
    connect(m_ui->c2631, &QRadioButton::clicked, this, &CScriptExportDlg::UpdateEndFlagState);
    connect(m_ui->c2632, &QRadioButton::clicked, this, &CScriptExportDlg::UpdateEndFlagState);
}

CScriptExportDlg::~CScriptExportDlg() = default;

void CScriptExportDlg::UpdateEndFlagState() {
    m_ui->c2629->setEnabled(m_ui->c2632->isChecked());
}

void CScriptExportDlg::accept() {
    m_options.endFlag = m_ui->c2629->isChecked();
    m_options.bytecode = m_ui->c2631->isChecked();
    QDialog::accept();
}
