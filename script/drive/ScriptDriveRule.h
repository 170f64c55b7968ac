// Which drives take scripts: the rule on the drive kind and the model code
// (P3-99), a pure function so every case can be tested without a drive.
#pragma once

namespace scriptdrive {

// Kind 0: accepted when the code is 1000 or more and not above 1000 with its
// last two digits in 70..79; below 1000 only when the last two digits are 50
// or more. Kind 1: accepted when the code is at most 1000 or its last two
// digits are not in 70..79. Any other kind is refused.
bool IsScriptDriveAccepted(int kind, int modelCode);

} // namespace scriptdrive
