// The new script password of the drive (template 587), entered twice. OK
// takes it when both entries agree and it is at most 8 bytes in code page
// 936; an empty password is allowed (it removes the drive's protection).
#pragma once

#include <QByteArray>
#include <QDialog>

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

    // The accepted password in code page 936; empty until OK succeeded.
    const QByteArray& Result() const { return m_result; }

    void accept() override;

private:
    std::unique_ptr<Ui::D587> m_ui;
    QByteArray m_result;
};
