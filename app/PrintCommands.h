// The File menu's print commands (page set-up, print set-up, print, print
// preview), which the windows that do not print grey out.
#pragma once

class CUieCmdUI;
class QString;

bool IsPrintCommand(int id);
// Greys out a print command and says so; leaves any other command alone.
bool DisablePrintCommand(int id, CUieCmdUI& ui);

// Tells the user that a print job could not start or broke off, naming the
// file or printer it was going to (`target`, may be empty).
void ShowPrintFailedMessage(const QString& target);
