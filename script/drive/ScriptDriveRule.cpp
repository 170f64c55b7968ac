/*
 * Decides from kind and model code alone whether a drive takes scripts.
 */
#include "ScriptDriveRule.h"

namespace scriptdrive {
namespace {

bool InSeventies(int modelCode) {
    const int lastTwo = modelCode % 100;
    return lastTwo >= 70 && lastTwo <= 79;
}

} // namespace

bool IsScriptDriveAccepted(int kind, int modelCode) {
    switch (kind) {
    case 0:
        // For kind 0, 849 is refused and 850 accepted; 1000 and 1080 are accepted, 1070 is
        // refused.
        if (modelCode >= 1000)
            return !(modelCode > 1000 && InSeventies(modelCode));
        return modelCode % 100 >= 50;
    case 1:
        return modelCode <= 1000 || !InSeventies(modelCode);
    default:
        return false;
    }
}

} // namespace scriptdrive
