/*
 * Stores the checked option when OK is pressed, before the base class closes the dialog; a cancel
 * leaves the stored choice as it was.
 */
#include "PosWriteSelDlg.h"

#include "ui_D552.h"

CPosWriteSelDlg::CPosWriteSelDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D552>()) {
    m_ui->setupUi(this);
    m_ui->c2631->setChecked(true);
    connect(m_ui->c1, &QPushButton::clicked, this, &CPosWriteSelDlg::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &QDialog::reject);
}

CPosWriteSelDlg::~CPosWriteSelDlg() = default;

void CPosWriteSelDlg::accept() {
    m_choice = m_ui->c2632->isChecked() ? 1 : 0;
    QDialog::accept();
}
