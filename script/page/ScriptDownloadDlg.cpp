/*
 * Carries the five download options between the caller's array and the dialog's controls. The
 * array is held by reference, so it must outlive the dialog.
 */
#include "ScriptDownloadDlg.h"

#include "ui_D583.h"

CScriptDownloadDlg::CScriptDownloadDlg(ScriptDownloadOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options), m_ui(std::make_unique<Ui::D583>()) {
    m_ui->setupUi(this);
    m_ui->c2629->setChecked(m_options[kOptionEndFlag]);
    // The box stands for source text, the option for bytecode, hence the negation here and in
    // accept: with bytecode true the box is unchecked and the end flag disabled.
    m_ui->c2630->setChecked(!m_options[kOptionBytecode]);
    (m_options[kOptionFlash] ? m_ui->c2632 : m_ui->c2631)->setChecked(true);
    m_ui->c2633->setChecked(m_options[kOptionClear]);
    m_ui->c3104->setChecked(m_options[kOptionInitVar]);
    // setChecked does not emit clicked, so the first state needs this direct call.
    UpdateEndFlagState();
    connect(m_ui->c2630, &QCheckBox::clicked, this, &CScriptDownloadDlg::UpdateEndFlagState);
}

CScriptDownloadDlg::~CScriptDownloadDlg() = default;

// A disabled end flag keeps its mark, and the download still sends it.
void CScriptDownloadDlg::UpdateEndFlagState() {
    m_ui->c2629->setEnabled(m_ui->c2630->isChecked());
}

void CScriptDownloadDlg::accept() {
    m_options[kOptionEndFlag] = m_ui->c2629->isChecked();
    m_options[kOptionBytecode] = !m_ui->c2630->isChecked();
    m_options[kOptionFlash] = m_ui->c2632->isChecked();
    m_options[kOptionClear] = m_ui->c2633->isChecked();
    m_options[kOptionInitVar] = m_ui->c3104->isChecked();
    QDialog::accept();
}
