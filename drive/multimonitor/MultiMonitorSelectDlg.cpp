/*
 * Shows the items that are not fixed as a check list and stores the user's ticks. The list is
 * filled when the dialog is shown, and OnOK gathers the ticks in row order for WriteChecks. No
 * index is kept with a line: a tick finds its item by position alone, so the list must leave out
 * the same fixed items as WriteChecks does.
 */
#include "MultiMonitorSelectDlg.h"

#include "ui_D30725.h"

#include <QListWidget>
#include <QPushButton>

CMultiMonitorSelectDlg::CMultiMonitorSelectDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D30725>()) {
    m_ui->setupUi(this);
    connect(m_ui->c1, &QPushButton::clicked, this, &CMultiMonitorSelectDlg::OnOK);
    connect(m_ui->c2, &QPushButton::clicked, this, &QDialog::reject);
}

CMultiMonitorSelectDlg::~CMultiMonitorSelectDlg() = default;

QListWidget* CMultiMonitorSelectDlg::CheckList() const {
    return m_ui->c2374;
}

void CMultiMonitorSelectDlg::showEvent(QShowEvent* event) {
    // Filled as the dialog opens, from the servo type set by then.
    FillCheckList();
    QDialog::showEvent(event);
}

void CMultiMonitorSelectDlg::FillCheckList() {
    QListWidget* list = CheckList();
    // A dialog shown again gets another show event; without the clear its items would be listed
    // twice.
    list->clear();
    for (const MultiMonitorItemEntry& item : m_section.Items()) {
        if (item.IsFixed())
            continue;
        auto* line = new QListWidgetItem(QString::fromStdString(item.name), list);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(item.shown ? Qt::Checked : Qt::Unchecked);
    }
}

void CMultiMonitorSelectDlg::OnOK() {
    QListWidget* list = CheckList();
    std::vector<bool> ticks;
    for (int row = 0; row < list->count(); ++row)
        ticks.push_back(list->item(row)->checkState() == Qt::Checked); // indeterminate counts as not ticked
    // Stored before accept, so the file already holds the choice when exec returns to the caller.
    m_section.WriteChecks(ticks);
    accept();
}
