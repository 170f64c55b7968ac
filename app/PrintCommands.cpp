/*
 * Recognises the four print command ids, greys them out for windows that do not print, and reports
 * a failed print job. DisablePrintCommand returns true only for an id it handled, so a caller can
 * go on with its own handling otherwise.
 */
#include "PrintCommands.h"

#include "CommandIds.h"
#include "CommandTarget.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"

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

void ShowPrintFailedMessage(const QString& target) {
    const QString text = platform::langText("The document could not be printed: the printer or the file "
                                            "could not be opened, or the printing broke off.",
                                            "无法打印文档：打印机或文件无法打开，或打印中途中断。");
    // An empty target leaves the bare sentence.
    ShowMessageText(target.isEmpty() ? text : AppendExtraText(text, target), QMessageBox::Ok,
                    QMessageBox::Warning);
}
