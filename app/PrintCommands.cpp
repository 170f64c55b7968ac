#include "PrintCommands.h"

#include "CommandIds.h"
#include "CommandTarget.h"

bool IsPrintCommand(int id) {
    switch (id) {
    case cmd::FilePageSetup:
    case cmd::FilePrintSetup:
    case cmd::FilePrint:
    case cmd::FilePrintPreview:
        return true;
    default:
        return false;
    }
}

bool DisablePrintCommand(int id, CUieCmdUI& ui) {
    if (!IsPrintCommand(id))
        return false;
    ui.Enable(false);
    return true;
}
