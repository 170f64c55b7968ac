#pragma once
// The item selection of the multi-drive monitor: a check list of the items
// of [MultiMonitorItem] that are not fixed; OK stores the ticks as Check%d.
#include "MultiMonitorItems.h"

#include <QDialog>

#include <memory>

class QListWidget;
namespace Ui {
class D30725;
}

class CMultiMonitorSelectDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMultiMonitorSelectDlg(QWidget* parent = nullptr);
    ~CMultiMonitorSelectDlg() override;

    // The servo type whose file is read; set it before the dialog runs.
    void SetServoType(int type) { m_section.SetServoType(type); }
    int GetNumOfItem() const { return m_section.GetNumOfItem(); }
    bool GetItem(int index, MultiMonitorItemEntry* entry) const { return m_section.GetItem(index, entry); }

    QListWidget* CheckList() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillCheckList();
    void OnOK();

    std::unique_ptr<Ui::D30725> m_ui;
    CMultiMonitorItemSection m_section;
};
