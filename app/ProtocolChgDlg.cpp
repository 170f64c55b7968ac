/*
 * Lets the user switch a drive's protocol from three buttons that share one path: read the
 * selected station, ask, open the station, send the request and show one of two outcome messages.
 * One button sends the change command, the other two write 1 or 2 to the same parameter.
 * RunOnStation holds the shared part, so the handlers differ only in their question and in the
 * call they pass.
 */
#include "ProtocolChgDlg.h"
#include "ui_D522.h"

#include "Cindral.h"
#include "DriveCommand.h"
#include "DriveToolList.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"

namespace {

constexpr unsigned kAskCommandId = 15100;
constexpr unsigned kAskParameterId = 15101;
constexpr unsigned kChangedId = 15102;
constexpr unsigned kNotChangedId = 15103;
constexpr int kProtocolGroup = 2;
constexpr int kProtocolNumber = 97;

bool Confirm(unsigned id) {
    return ShowMessageText(platform::resString(id), QMessageBox::Ok | QMessageBox::Cancel,
                           QMessageBox::Information) == QMessageBox::Ok;
}

// Opens the station, runs `call` as a drive command, closes what it opened
// and shows the outcome.
template <class Call> void RunOnStation(int station, Call call) {
    const short rc = RunDriveCommand([station, call] {
        int handle = 0;
        short result = openStation(station, &handle);
        // A failed open skips both the call and the close, and its code becomes the result, so it
        // is shown as not changed.
        if (result == 0) {
            result = call();
            // The result of the close is not looked at: the outcome shown is that of the call.
            Onc_Net_Close(handle);
        }
        return result;
    });
    ShowInfoMessage(rc == 0 ? kChangedId : kNotChangedId);
}

} // namespace

CProtocolChgDlg::CProtocolChgDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D522>()) {
    m_ui->setupUi(this);
    m_drives = new CDriveToolList(m_ui->c11030);
    m_drives->Fill();
    connect(m_ui->c2991, &QPushButton::clicked, this, &CProtocolChgDlg::ChangeByCommand);
    connect(m_ui->c2990, &QPushButton::clicked, this, [this] { ChangeByParameter(1); });
    connect(m_ui->c2992, &QPushButton::clicked, this, [this] { ChangeByParameter(2); });
    connect(m_ui->c1, &QPushButton::clicked, this, &CProtocolChgDlg::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &CProtocolChgDlg::reject);
}

// Defined here because unique_ptr needs the complete Ui::D522 to delete it, and the header only
// declares that type.
CProtocolChgDlg::~CProtocolChgDlg() = default;

int CProtocolChgDlg::Station() const {
    return m_drives->Station();
}

void CProtocolChgDlg::ChangeByCommand() {
    const int station = Station();
    if (!Confirm(kAskCommandId))
        return;
    RunOnStation(station, [station] { return Onc_Protocol_Change(station); });
}

void CProtocolChgDlg::ChangeByParameter(int value) {
    const int station = Station();
    if (!Confirm(kAskParameterId))
        return;
    RunOnStation(station, [station, value] {
        unsigned char reply[4] = {};
        return writePara(station, kProtocolGroup, kProtocolNumber, 1, nullptr, reply, &value);
    });
}
