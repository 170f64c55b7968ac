/*
 * Lists the drives and, on accept, writes the reset parameter to the chosen station through
 * RunDriveCommand, reports the outcome and closes. The command works on a copied station number
 * and hands its two result codes back by value, so it needs no dialog member while it runs.
 */
#include "ToolSrvRstDlg.h"
#include "ui_D31777.h"

#include "Cindral.h"
#include "DriveCommand.h"
#include "DriveToolList.h"
#include "MessageHelpers.h"
#include "ResultCodes.h"

#include <QPointer>

namespace {
constexpr unsigned kNotOpenedId = 10997;
constexpr int kResetGroup = 3;
constexpr int kResetNumber = 98;
constexpr int kResetCommand = 9999;
} // namespace

CToolSrvRstDlg::CToolSrvRstDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D31777>()) {
    m_ui->setupUi(this);
    m_drives = new CDriveToolList(m_ui->c3167);
    m_drives->Fill();
    connect(m_ui->c1, &QPushButton::clicked, this, &CToolSrvRstDlg::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &CToolSrvRstDlg::reject);
}

// Defaulted here because unique_ptr needs the complete Ui::D31777 to delete it, and the header
// only forward-declares that type.
CToolSrvRstDlg::~CToolSrvRstDlg() = default;

int CToolSrvRstDlg::Station() const {
    return m_drives->Station();
}

void CToolSrvRstDlg::accept() {
    const int station = Station();
    struct Outcome {
        short opened = 0;
        short written = 0;
    };
    // Turns null if the dialog is destroyed during the command, so the final QDialog::accept is
    // skipped instead of running on a dead object.
    const QPointer<CToolSrvRstDlg> self(this);
    const Outcome outcome = RunDriveCommand([station] {
        Outcome result;
        int handle = 0;
        result.opened = openStation(station, &handle);
        // After a failed open `written` stays 0, so the outcome check has to look at `opened` as
        // well.
        if (result.opened == 0) {
            // The drive answers the write before it restarts, so a failed
            // write means the reset never reached it.
            unsigned char reply[4] = {};
            result.written = writePara(station, kResetGroup, kResetNumber, 1, nullptr, reply, &kResetCommand);
            Onc_Net_Close(handle);
        }
        return result;
    });
    // What happened at the drive is told even when the dialog is gone.
    if (outcome.opened != 0 || outcome.written == cindral::kNoReply)
        ShowInfoMessage(kNotOpenedId);
    else if (outcome.written != 0)
        ShowErrorCodeMessage(outcome.written);
    if (self)
        QDialog::accept();
}
