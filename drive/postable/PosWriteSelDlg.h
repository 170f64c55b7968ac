// The choice of what a write to the drive sends: the changed points only
// (checked at open) or all of them.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class D552;
}

class CPosWriteSelDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 552;

    explicit CPosWriteSelDlg(QWidget* parent = nullptr);
    ~CPosWriteSelDlg() override;

    // After OK: 0 changed points only, 1 all points.
    int Choice() const { return m_choice; }

    void accept() override;

private:
    std::unique_ptr<Ui::D552> m_ui;
    int m_choice = 0;
};
