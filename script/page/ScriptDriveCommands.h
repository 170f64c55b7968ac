// The page's drive checks and its short drive commands: start, stop and the
// two run commands, erase, a new password and clearing the variables, with
// the clear choice kept for the next time. Every drive command first checks
// the drive, opens its station and makes sure the script mode is on; the
// download and upload take those steps here too. The requests run on a drive
// command's worker while the page paints; the boxes and the password prompts
// are on the GUI thread, the bus steps scriptdrive's.
#pragma once

#include "DriveCommandAsking.h"
#include "ScriptVarClearDlg.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace scriptdrive {
class CScriptStation;
}

class CScriptCommandHost;

class CScriptDriveCommands {
public:
    // The commands that send the script a run command, each asked first.
    static constexpr int kStart = 3053;
    static constexpr int kRunCommand2 = 3054;
    static constexpr int kRunCommand3 = 3055;
    static constexpr int kStop = 3056;

    explicit CScriptDriveCommands(CScriptCommandHost& host);

    // Start, stop or run command 2 or 3 (`id` one of the four above).
    void RunCommand(int id);
    void Erase();
    void SetPassword();
    // The clear dialog, then the clear when it is confirmed.
    void ClearVariables();

    // With the station open: whether the script mode is on; asks to switch
    // it on otherwise (the command then ends, the person repeats it).
    bool EnsureScriptMode(int station);
    // The steps every drive command takes before its requests: the drive
    // check, the open and the script mode. Null when one of them ended the
    // command (its box shown), and when the page went away meanwhile; the
    // station closes when the last owner lets it go.
    std::shared_ptr<const scriptdrive::CScriptStation> OpenScriptStation();

    // Clear choice `index` (0..5, see kScriptClearOptionCount).
    bool& ClearOption(int index) { return m_clearOptions[static_cast<std::size_t>(index)]; }

private:
    // Whether the drive takes scripts, with the box that says why not.
    bool CheckScriptDrive(int station);
    // Opens the station, then runs `sequence` as one drive command whose
    // questions `ask` puts on the GUI thread. False when the opening ended it.
    bool RunOnScriptStation(const std::function<short(std::uint8_t, const DriveCommandAsk&)>& sequence,
                            short& result);
    void ClearChosenVariables();

    CScriptCommandHost& m_host;
    ScriptClearOptions m_clearOptions = {true, true, true, true, true, true};
};
