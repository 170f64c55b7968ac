// Asks for the text to look for in the parameter table. The editor view
// keeps one instance, so the last accepted text is offered again; Cancel
// keeps the stored text.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class D321;
}

class CPrmFindDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxFindChars = 255;

    explicit CPrmFindDlg(QWidget* parent = nullptr);
    ~CPrmFindDlg() override;

    // Shows the stored text and runs the dialog.
    int DoModal();
    QString GetFindText() const { return m_strFind; }
    void accept() override;

private:
    std::unique_ptr<Ui::D321> m_ui;
    QString m_strFind;
};
