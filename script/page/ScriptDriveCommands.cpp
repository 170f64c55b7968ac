/*
 * Runs the page's drive commands, from the question put to the person to the box that tells the
 * outcome. RunOnScriptStation has OpenScriptStation check the drive, open the station and see to
 * the script mode, then runs the command's sequence on the worker and passes back its code. When
 * it returns false the command has already ended, so the callers return without a further box. The
 * page may be destroyed during any wait on the drive, which is why the code after a wait tests a
 * QPointer or uses locals only.
 */
#include "ScriptDriveCommands.h"

#include "DriveCommand.h"
#include "DriveCommandAsking.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "PasswordDlg.h"
#include "ScriptCommandHost.h"
#include "ScriptDriveChecks.h"
#include "ScriptDriveRule.h"
#include "ScriptPasswordDlg.h"
#include "ScriptQuestionsOnGui.h"
#include "ScriptStation.h"
#include "ScriptTransfer.h"

#include <QPointer>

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

// A row ties a command to its sub code and its three texts. For example kStop sends kSubStop, asks
// with 29015 and reports 29016 on success or 29017 on failure.
struct SRunCommand {
    int id;
    u8 sub;
    unsigned confirmId;
    unsigned successId;
    unsigned failureId;
};
constexpr SRunCommand kRunCommands[] = {
    {CScriptDriveCommands::kStart, kSubStart, 29012, 29013, 29014},
    {CScriptDriveCommands::kStop, kSubStop, 29015, 29016, 29017},
    {CScriptDriveCommands::kRunCommand2, kSubRun2, 29018, 29019, 29020},
    {CScriptDriveCommands::kRunCommand3, kSubRun3, 29021, 29022, 29023},
};

int Box(unsigned id, QMessageBox::Icon icon) {
    return ShowMessageText(platform::resString(id), QMessageBox::Ok, icon);
}

// Only OK counts as yes; any other answer is a no.
bool Confirmed(unsigned id) {
    return ShowMessageText(platform::resString(id), QMessageBox::Ok | QMessageBox::Cancel,
                           QMessageBox::Question) == QMessageBox::Ok;
}

// Used for the erase, for clearing variables and for the first prompt of a password change.
const PasswordPrompt kPasswordPrompt = [] { return PromptPassword(); };

} // namespace

CScriptDriveCommands::CScriptDriveCommands(CScriptCommandHost& host) : m_host(host) {}

bool CScriptDriveCommands::CheckScriptDrive(int station) {
    // Carries both answers and the result code out of the worker by value.
    struct SDriveKind {
        short result = 0;
        int kind = 0;
        int modelCode = 0;
    };
    const SDriveKind read = RunDriveCommand([station] {
        SDriveKind asked;
        asked.result = ReadScriptDriveKind(static_cast<u8>(station), asked.kind);
        // The model is asked only after the kind was read, so a failed kind read keeps its own
        // code and leaves modelCode at 0.
        if (asked.result == 0)
            asked.result = ReadScriptModelCode(static_cast<u8>(station), asked.modelCode);
        return asked;
    });
    // Without its kind and model the drive is not judged at all.
    if (read.result != 0) {
        Box(kNoDriveId, QMessageBox::Critical);
        return false;
    }
    if (!IsScriptDriveAccepted(read.kind, read.modelCode)) {
        Box(kNotScriptDriveId, QMessageBox::NoIcon);
        return false;
    }
    return true;
}

// Switching the mode on ends the command either way: the person repeats it
// once the drive has switched.
bool CScriptDriveCommands::EnsureScriptMode(int station) {
    bool on = false;
    // The lambda may write to the local flag by reference because RunDriveCommand returns the
    // lambda's result, so the read is over before the flag is looked at.
    const short read =
        RunDriveCommand([station, &on] { return ReadScriptMode(static_cast<u8>(station), on); });
    // A failed read is no answer: the drive is not offered a parameter write.
    if (read != 0) {
        Box(kNoDriveId, QMessageBox::Critical);
        return false;
    }
    if (on)
        return true;
    if (!Confirmed(kSwitchModeOnId)) {
        Box(kModeStaysOffId, QMessageBox::NoIcon);
        return false;
    }
    const short result = RunDriveCommand([station] { return SwitchScriptModeOn(static_cast<u8>(station)); });
    if (result == 0)
        Box(kModeSwitchedId, QMessageBox::Information);
    else
        Box(kModeNotSwitchedId, QMessageBox::NoIcon);
    return false;
}

std::shared_ptr<const CScriptStation> CScriptDriveCommands::OpenScriptStation() {
    // The page, and this with it, may go while the drive is asked.
    const QPointer<QWidget> self(m_host.DialogParent());
    // Taken before the first wait, because the host must not be used once self is null.
    const int station = m_host.ScriptStation();
    if (!CheckScriptDrive(station) || !self)
        return nullptr;
    auto open = RunDriveCommand(
        [station] { return std::make_shared<const CScriptStation>(static_cast<u8>(station)); });
    // Tested again after each wait, before any member is used: EnsureScriptMode below is a member
    // function and needs the page alive.
    if (!self)
        return nullptr;
    // The object exists even when the station could not be opened, so the pointer alone does not
    // prove success.
    if (!open->IsOpen()) {
        Box(kNoDriveId, QMessageBox::Critical);
        return nullptr;
    }
    // This step waits on the drive and on boxes too, so the page is tested once more. Returning
    // null here drops the only reference held in this function, and the station closes with it.
    if (!EnsureScriptMode(station) || !self)
        return nullptr;
    return open;
}

// The result is written only when this returns true; on false it keeps the caller's value.
bool CScriptDriveCommands::RunOnScriptStation(
    const std::function<short(u8, const DriveCommandAsk&)>& sequence, short& result) {
    // The local pointer keeps the station open until the sequence has returned.
    const auto station = OpenScriptStation();
    if (!station)
        return false;
    const u8 open = station->Station();
    result =
        RunDriveCommandAsking([&sequence, open](const DriveCommandAsk& ask) { return sequence(open, ask); });
    return true;
}

void CScriptDriveCommands::RunCommand(int id) {
    const auto* command = std::find_if(std::begin(kRunCommands), std::end(kRunCommands),
                                       [id](const SRunCommand& c) { return c.id == id; });
    // An id that is not in the table does nothing. The question comes before any request, so a
    // refusal leaves the drive untouched.
    if (command == std::end(kRunCommands) || !Confirmed(command->confirmId))
        return;
    short result = 0;
    if (!RunOnScriptStation(
            [command](u8 station, const DriveCommandAsk&) {
                // The ask parameter goes unused, since this request puts no question to the
                // person.
                return SendScriptCommand(station, command->sub);
            },
            result))
        return;
    // The station can also turn out not to be open during the sequence, which gets the same box as
    // a failed open. From here on only locals and the static table are used, as the page may have
    // gone during the request.
    if (result == kScriptStationNotOpen)
        Box(kNoDriveId, QMessageBox::Critical);
    else if (result != 0)
        Box(command->failureId, QMessageBox::Critical);
    else
        Box(command->successId, QMessageBox::Information);
}

void CScriptDriveCommands::Erase() {
    if (!Confirmed(kEraseQuestionId))
        return;
    short result = 0;
    if (!RunOnScriptStation(
            [](u8 station, const DriveCommandAsk& ask) {
                // The sequence runs on the worker, where no widget may be opened; PromptOnGui with
                // ask takes the prompt over to the GUI thread.
                return EraseScriptSequence(station, PromptOnGui(ask, kPasswordPrompt));
            },
            result))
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

void CScriptDriveCommands::SetPassword() {
    const QPointer<QWidget> self(m_host.DialogParent());
    // An empty optional stands for a cancelled prompt. The QPointer is captured by value, so the
    // prompt can tell that the page has gone without touching this object.
    const PasswordPrompt newPassword = [self]() -> std::optional<QString> {
        // The page may have gone while the drive was asked: nothing is set then.
        if (!self)
            return std::nullopt;
        CScriptPasswordDlg dialog(self);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Result();
    };
    short result = 0;
    if (!RunOnScriptStation(
            [&newPassword](u8 station, const DriveCommandAsk& ask) {
                // The first prompt is the common password prompt, the second the dialog for the
                // new password; both are shown on the GUI thread.
                return ChangeScriptPassword(station, PromptOnGui(ask, kPasswordPrompt),
                                            PromptOnGui(ask, newPassword));
            },
            result))
        return;
    switch (result) {
    case 0:
        Box(kPasswordSetId, QMessageBox::Information);
        break;
    // Cancelling is silent here, whereas the erase and the clearing show a box for it.
    case kScriptPasswordCancelled:
        break;
    // Both refusals share one box, so the person is not told which of the two passwords was
    // refused.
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

void CScriptDriveCommands::ClearVariables() {
    CScriptVarClearDlg dialog(m_clearOptions, m_host.DialogParent());
    if (dialog.exec() == QDialog::Accepted)
        ClearChosenVariables();
}

void CScriptDriveCommands::ClearChosenVariables() {
    if (!Confirmed(kClearQuestionId))
        return;
    // The choice is copied into a local value, so the worker never reads m_clearOptions, which
    // goes with the page. Indexes 0 to 2 are the D choices and 3 to 5 the M choices, each in the
    // order all, high, low.
    SScriptClearChoice choice;
    choice.allD = m_clearOptions[0];
    choice.highD = m_clearOptions[1];
    choice.lowD = m_clearOptions[2];
    choice.allM = m_clearOptions[3];
    choice.highM = m_clearOptions[4];
    choice.lowM = m_clearOptions[5];
    short result = 0;
    if (!RunOnScriptStation(
            [choice](u8 station, const DriveCommandAsk& ask) {
                return ClearScriptVariables(station, PromptOnGui(ask, kPasswordPrompt), choice);
            },
            result))
        return;
    if (result == 0)
        Box(kClearedId, QMessageBox::Information);
    else if (result == kScriptPasswordCancelled)
        Box(kCancelledId, QMessageBox::NoIcon);
    else if (result == kScriptStationNotOpen)
        Box(kNoDriveId, QMessageBox::Critical);
    else
        Box(kNotClearedId, QMessageBox::Critical);
}
