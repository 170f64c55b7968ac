// The page's questions (the drive's password, switching the script mode on)
// as a script sequence calls them on a drive command's worker: each one is
// put on the GUI thread through the command's `ask`.
#pragma once

#include "DriveCommandAsking.h"
#include "ScriptDriveChecks.h"
#include "ScriptVarOps.h"

#include <optional>
#include <utility>

inline scriptdrive::PasswordPrompt PromptOnGui(DriveCommandAsk ask, scriptdrive::PasswordPrompt prompt) {
    return [ask = std::move(ask), prompt = std::move(prompt)]() -> std::optional<QString> {
        std::optional<QString> entered;
        ask([&] { entered = prompt ? prompt() : std::nullopt; });
        return entered;
    };
}

inline scriptdrive::ScriptModeGate GateOnGui(DriveCommandAsk ask, scriptdrive::ScriptModeGate gate) {
    return [ask = std::move(ask), gate = std::move(gate)](std::uint8_t station) {
        bool passed = false;
        ask([&] { passed = gate && gate(station); });
        return passed;
    };
}
