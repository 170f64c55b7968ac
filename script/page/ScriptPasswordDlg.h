// The new script password of the drive (template 587), entered twice. OK
// takes it when both entries agree and it is at most 8 bytes in code page
// 936; an empty password is allowed (it removes the drive's protection).
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class D587;
}

class CScriptPasswordDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxPasswordBytes = 8;
    static constexpr unsigned kEntriesDifferId = 29040;
    static constexpr unsigned kTooLongId = 29041;

    explicit CScriptPasswordDlg(QWidget* parent = nullptr);
    ~CScriptPasswordDlg() override;

    // The accepted password; empty until OK succeeded.
    const QString& Result() const { return m_result; }

    void accept() override;

private:
    std::unique_ptr<Ui::D587> m_ui;
    QString m_result;
};
