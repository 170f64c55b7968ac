// The password prompt: one masked field. It raises the parameter access
// level (CheckPassword against the two level passwords) and asks for a
// drive's password as plain text (PromptPassword). The passwords keep an
// engineer from changing protected parameters by mistake; they are fixed
// texts in the program, not a security boundary.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class D10277;
}

class CUiePasswordDlg : public QDialog {
    Q_OBJECT
public:
    // What CheckPassword found.
    static constexpr int kNotConfirmed = 2;   // closed other than with OK
    static constexpr int kLevel1Password = 1; // the entry is the level-1 password
    static constexpr int kLevel2Password = 6; // the entry is the level-2 password
    static constexpr int kWrongPassword = 7;  // neither

    explicit CUiePasswordDlg(QWidget* parent = nullptr);
    ~CUiePasswordDlg() override;

    // Runs the dialog with an empty field; Accepted when closed with OK.
    int DoModal();
    QString GetEnteredText() const { return m_strEntered; }

    // Runs the dialog and classifies the entry by an exact, case-sensitive
    // comparison, the level-1 password first. A wrong entry shows message
    // 15436 unless `quiet`.
    int CheckPassword(const char* level1Password, const char* level2Password, bool quiet);

    void accept() override;

private:
    std::unique_ptr<Ui::D10277> m_ui;
    QString m_strEntered;
};

// CheckPassword on a dialog of its own, not quiet.
int RunPasswordCheck(const char* level1Password, const char* level2Password);

// Asks for a text: the entry when the prompt is closed with OK (empty when
// the field was left empty), nothing when it was cancelled or closed.
std::optional<QString> PromptPassword();
