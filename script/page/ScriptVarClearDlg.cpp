/*
 * Shows the caller's six clear choices as check boxes and writes them back only in accept, so the
 * caller's array is unchanged until then and must outlive the dialog.
 */
#include "ScriptVarClearDlg.h"

#include "ui_D599.h"

CScriptVarClearDlg::CScriptVarClearDlg(ScriptClearOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options), m_ui(std::make_unique<Ui::D599>()) {
    m_ui->setupUi(this);
    for (int i = 0; i < kScriptClearOptionCount; ++i)
        Box(i)->setChecked(m_options[i]);
    // setChecked emits no clicked signal, so the greying that fits the loaded choices needs this
    // call of its own.
    UpdateRanges();
    connect(m_ui->c2629, &QCheckBox::clicked, this, &CScriptVarClearDlg::UpdateRanges);
    connect(m_ui->c2632, &QCheckBox::clicked, this, &CScriptVarClearDlg::UpdateRanges);
}

CScriptVarClearDlg::~CScriptVarClearDlg() = default;

QCheckBox* CScriptVarClearDlg::Box(int index) const {
    // The order is that of the options array: index 3 is both the fourth choice and c2632.
    QCheckBox* const boxes[kScriptClearOptionCount] = {m_ui->c2629, m_ui->c2630, m_ui->c2631,
                                                       m_ui->c2632, m_ui->c2633, m_ui->c2634};
    return boxes[index];
}

void CScriptVarClearDlg::UpdateRanges() {
    m_ui->c2630->setEnabled(!m_ui->c2629->isChecked());
    m_ui->c2631->setEnabled(!m_ui->c2629->isChecked());
    m_ui->c2633->setEnabled(!m_ui->c2632->isChecked());
    m_ui->c2634->setEnabled(!m_ui->c2632->isChecked());
}

void CScriptVarClearDlg::accept() {
    for (int i = 0; i < kScriptClearOptionCount; ++i)
        m_options[i] = Box(i)->isChecked();
    QDialog::accept();
}
