/*
 * Fills the edit box from the stored text before each run and, on accept, stores the box's text,
 * cut to kMaxFindChars.
 */
#include "PrmFindDlg.h"
#include "ui_D321.h"

CPrmFindDlg::CPrmFindDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D321>()) {
    m_ui->setupUi(this);
    m_ui->c2376->setMaxLength(kMaxFindChars);
}

CPrmFindDlg::~CPrmFindDlg() = default;

int CPrmFindDlg::DoModal() {
    m_ui->c2376->setText(m_strFind);
    m_ui->c2376->selectAll();
    return exec();
}

void CPrmFindDlg::accept() {
    m_strFind = m_ui->c2376->text().left(kMaxFindChars);
    QDialog::accept();
}
