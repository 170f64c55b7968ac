// Changes a drive's communication protocol: by the drive's protocol change
// command, or by writing the protocol selection P2.97 (1 or 2). The drive is
// chosen from the connection table's entries.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class D522;
}

class CDriveToolList;

class CProtocolChgDlg : public QDialog {
    Q_OBJECT
public:
    explicit CProtocolChgDlg(QWidget* parent = nullptr);
    ~CProtocolChgDlg() override;

    // The station the commands go to.
    int Station() const;

    // After a question: the protocol change command (button 2991), or P2.97
    // := `value` (buttons 2990 and 2992); the outcome is shown.
    void ChangeByCommand();
    void ChangeByParameter(int value);

private:
    std::unique_ptr<Ui::D522> m_ui;
    CDriveToolList* m_drives = nullptr;
};
