// The page's drive checks and the short drive commands that run on the GUI
// thread under the wait cursor: start, stop and the two run commands, erase,
// a new password and clearing the variables. Each request returns within the
// link's time-out; the boxes are the page's, the bus steps scriptdrive's.
#include "ScriptEditDlg.h"

#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "PasswordDlg.h"
#include "ScriptDriveChecks.h"
#include "ScriptDriveRule.h"
#include "ScriptPasswordDlg.h"
#include "ScriptStation.h"
#include "ScriptTransfer.h"
#include "ScriptVarClearDlg.h"
#include "WaitCursor.h"

#include <algorithm>

using namespace scriptdrive;

namespace {
constexpr unsigned kNoDriveId = 29000;
constexpr unsigned kCancelledId = 23031;
constexpr unsigned kNotScriptDriveId = 29030;
constexpr unsigned kSwitchModeOnId = 29027;
constexpr unsigned kModeStaysOffId = 29028;
constexpr unsigned kModeSwitchedId = 29045;
constexpr unsigned kModeNotSwitchedId = 29046;
constexpr unsigned kEraseQuestionId = 29033;
constexpr unsigned kErasedId = 29034;
constexpr unsigned kCommandFailedId = 29035;
constexpr unsigned kPasswordRefusedId = 29037;
constexpr unsigned kPasswordSetId = 29038;
constexpr unsigned kClearQuestionId = 29042;
constexpr unsigned kClearedId = 29043;
constexpr unsigned kNotClearedId = 29044;

// One row drives OnRunCommand for one command: the question before, the sub-command sent, and the
// box for either outcome.
struct SRunCommand {
    int id;
    u8 sub;
    unsigned confirmId;
    unsigned successId;
    unsigned failureId;
};
constexpr SRunCommand kRunCommands[] = {
    {CScriptEditDlg::kStart, kSubStart, 29012, 29013, 29014},
    {CScriptEditDlg::kStop, kSubStop, 29015, 29016, 29017},
    {CScriptEditDlg::kRunCommand2, kSubRun2, 29018, 29019, 29020},
    {CScriptEditDlg::kRunCommand3, kSubRun3, 29021, 29022, 29023},
};

int Box(unsigned id, QMessageBox::Icon icon) {
    return ShowMessageText(platform::resString(id), QMessageBox::Ok, icon);
}

bool Confirmed(unsigned id) {
    return ShowMessageText(platform::resString(id), QMessageBox::Ok | QMessageBox::Cancel,
                           QMessageBox::Question) == QMessageBox::Ok;
}

const PasswordPrompt kPasswordPrompt = [] { return PromptPassword(); };

} // namespace

// Reads the drive's kind and model code and lets the rule in IsScriptDriveAccepted decide on both.
// A failed read and an unfit drive each show their own box here, so a caller that gets false just
// stops.
bool CScriptEditDlg::CheckScriptDrive(int station) {
    int kind = 0;
    int modelCode = 0;
    short result = 0;
    {
        // The block ends the wait cursor before a box can open.
        CUieWaitCursor wait;
        result = ReadScriptDriveKind(static_cast<u8>(station), kind);
        // The model code is read only once the kind has been, so a silent drive costs one failed
        // read, not two.
        if (result == 0)
            modelCode = ReadModelCodeQuietly(static_cast<u8>(station));
    }
    if (result != 0) {
        Box(kNoDriveId, QMessageBox::Critical);
        return false;
    }
    if (!IsScriptDriveAccepted(kind, modelCode)) {
        Box(kNotScriptDriveId, QMessageBox::NoIcon);
        return false;
    }
    return true;
}

// With the station open. Switching the mode on ends the command either way:
// the person repeats it once the drive has switched.
bool CScriptEditDlg::EnsureScriptMode(int station) {
    {
        CUieWaitCursor wait;
        // A mode already on is the one way to true; all other paths below return false after a
        // box.
        if (IsScriptModeOn(static_cast<u8>(station)))
            return true;
    }
    if (!Confirmed(kSwitchModeOnId)) {
        Box(kModeStaysOffId, QMessageBox::NoIcon);
        return false;
    }
    short result = 0;
    {
        CUieWaitCursor wait;
        result = SwitchScriptModeOn(static_cast<u8>(station));
    }
    if (result == 0)
        Box(kModeSwitchedId, QMessageBox::Information);
    else
        Box(kModeNotSwitchedId, QMessageBox::NoIcon);
    return false;
}

// The steps every drive command takes before its requests: the drive check,
// the open and the script mode. Null when one of them ended the command (its
// box shown); the station closes when the last owner lets it go.
std::shared_ptr<const CScriptStation> CScriptEditDlg::OpenScriptStation() {
    const int station = ScriptStation();
    if (!CheckScriptDrive(station))
        return nullptr;
    // Opened after the drive check, which takes just the number, and before EnsureScriptMode,
    // which needs the station open.
    auto open = std::make_shared<const CScriptStation>(static_cast<u8>(station));
    if (!open->IsOpen()) {
        Box(kNoDriveId, QMessageBox::Critical);
        return nullptr;
    }
    // On false the local owner goes out of scope here, which closes the station again.
    if (!EnsureScriptMode(station))
        return nullptr;
    return open;
}

// Returns false when OpenScriptStation ended the command: its box has been shown, result is
// untouched and the caller must add no message. On true, result is what the sequence returned. The
// station is held by a local, so it is released on return, before the caller opens its result box.
bool CScriptEditDlg::RunOnScriptStation(const std::function<short(u8)>& sequence, short& result) {
    const auto station = OpenScriptStation();
    if (!station)
        return false;
    result = sequence(station->Station());
    return true;
}

void CScriptEditDlg::OnRunCommand(int id) {
    const auto* command = std::find_if(std::begin(kRunCommands), std::end(kRunCommands),
                                       [id](const SRunCommand& c) { return c.id == id; });
    // An id outside the table is ignored without a box. The question comes before the drive is
    // contacted, so Cancel sends nothing.
    if (command == std::end(kRunCommands) || !Confirmed(command->confirmId))
        return;
    short result = 0;
    if (!RunOnScriptStation(
            [command](u8 station) {
                // Set inside the sequence, not around RunOnScriptStation, because the checks there
                // can open boxes of their own.
                CUieWaitCursor wait;
                return SendScriptCommand(station, command->sub);
            },
            result))
        return;
    if (result == kScriptStationNotOpen)
        Box(kNoDriveId, QMessageBox::Critical);
    else if (result != 0)
        Box(command->failureId, QMessageBox::Critical);
    else
        Box(command->successId, QMessageBox::Information);
}

void CScriptEditDlg::OnErase() {
    if (!Confirmed(kEraseQuestionId))
        return;
    short result = 0;
    // The sequence can prompt for the password in the middle, so no wait cursor is set around it
    // here.
    if (!RunOnScriptStation([](u8 station) { return EraseScriptSequence(station, kPasswordPrompt); }, result))
        return;
    if (result == 0)
        Box(kErasedId, QMessageBox::Information);
    else if (result == kScriptStationNotOpen)
        Box(kNoDriveId, QMessageBox::Critical);
    else if (result == kScriptPasswordCancelled)
        Box(kCancelledId, QMessageBox::NoIcon);
    else
        Box(kCommandFailedId, QMessageBox::Critical);
}

void CScriptEditDlg::OnSetPassword() {
    // A cancelled dialog gives no value, while an accepted empty entry gives an empty string,
    // which is a real password choice. The two must stay apart, or Cancel would remove the drive's
    // protection.
    const PasswordPrompt newPassword = [this]() -> std::optional<QString> {
        CScriptPasswordDlg dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Result();
    };
    short result = 0;
    if (!RunOnScriptStation(
            [&newPassword](u8 station) {
                return ChangeScriptPassword(station, kPasswordPrompt, newPassword);
            },
            result))
        return;
    switch (result) {
    case 0:
        Box(kPasswordSetId, QMessageBox::Information);
        break;
    // Cancelling ends without a box here, unlike in OnErase and ClearVariables.
    case kScriptPasswordCancelled:
        break;
    case kScriptPasswordRefused:
    case kScriptNewPasswordRefused:
        Box(kPasswordRefusedId, QMessageBox::Information);
        break;
    case kScriptStationNotOpen:
        Box(kNoDriveId, QMessageBox::Critical);
        break;
    default:
        Box(kCommandFailedId, QMessageBox::Critical);
    }
}

void CScriptEditDlg::OnClearVariables() {
    CScriptVarClearDlg dialog(*this);
    if (dialog.exec() == QDialog::Accepted)
        ClearVariables();
}

// Uses the choice kept in m_clearOptions and asks once more before anything is sent to the drive.
void CScriptEditDlg::ClearVariables() {
    if (!Confirmed(kClearQuestionId))
        return;
    SScriptClearChoice choice;
    // The order of the array is fixed by these lines: 0 to 2 are all, high and low of D, 3 to 5
    // the same of M. With just entry 4 set, choice asks for highM alone.
    choice.allD = m_clearOptions[0];
    choice.highD = m_clearOptions[1];
    choice.lowD = m_clearOptions[2];
    choice.allM = m_clearOptions[3];
    choice.highM = m_clearOptions[4];
    choice.lowM = m_clearOptions[5];
    short result = 0;
    if (!RunOnScriptStation(
            [&choice](u8 station) { return ClearScriptVariables(station, kPasswordPrompt, choice); }, result))
        return;
    // Any code not named here ends in the last box, kNotClearedId.
    if (result == 0)
        Box(kClearedId, QMessageBox::Information);
    else if (result == kScriptPasswordCancelled)
        Box(kCancelledId, QMessageBox::NoIcon);
    else if (result == kScriptStationNotOpen)
        Box(kNoDriveId, QMessageBox::Critical);
    else
        Box(kNotClearedId, QMessageBox::Critical);
}
