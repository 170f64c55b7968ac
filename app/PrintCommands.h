// The File menu's print commands (page set-up, print set-up, print, print
// preview), which the windows that do not print grey out.
#pragma once

class CUieCmdUI;

bool IsPrintCommand(int id);
// Greys out a print command and says so; leaves any other command alone.
bool DisablePrintCommand(int id, CUieCmdUI& ui);
