// Resets a drive's software by writing 9999 to P3.98. The drive restarts and
// does not answer for a moment; the dialog closes in any case, after saying
// so when the reset did not reach the drive.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class D31777;
}

class CDriveToolList;

class CToolSrvRstDlg : public QDialog {
    Q_OBJECT
public:
    explicit CToolSrvRstDlg(QWidget* parent = nullptr);
    ~CToolSrvRstDlg() override;

    // The station the reset goes to.
    int Station() const;

    // Sends the reset and closes.
    void accept() override;

private:
    std::unique_ptr<Ui::D31777> m_ui;
    CDriveToolList* m_drives = nullptr;
};
