/*
 * Maps the drive's mode and state numbers to text indexes, sending negative or too large ones to
 * 0.
 */
#include "TrialStateTexts.h"

namespace {
constexpr int kTuningModeByte = 8;
constexpr int kTuningModeText = 11;
constexpr int kLastModeText = 10;
constexpr int kLastStateText = 2;
} // namespace

int TrialModeTextIndex(int mode, bool tuningRunning) {
    // This must precede the range check, which would turn 11 into 0.
    if (mode == kTuningModeByte && tuningRunning)
        return kTuningModeText;
    return mode > kLastModeText || mode < 0 ? 0 : mode;
}

int TrialStateTextIndex(int state) {
    return state > kLastStateText || state < 0 ? 0 : state;
}
