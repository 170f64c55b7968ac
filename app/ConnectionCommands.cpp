/*
 * Pairs menu command ids with functions that each run one modal dialog, so the main window can
 * dispatch them from a single list.
 */
#include "ConnectionCommands.h"

#include "CommSetDlg.h"
#include "CommandIds.h"
#include "ConnectSetDlg.h"
#include "ProtocolChgDlg.h"
#include "ToolSrvRstDlg.h"

namespace {
// Runs dialog kind `Dialog` modally over the main window.
template <class Dialog> void RunDialog(QWidget* owner) {
    // Built on the stack for each run, so no dialog state carries over from one opening to the
    // next.
    Dialog dialog(owner);
    dialog.exec();
}
} // namespace

std::vector<std::pair<int, std::function<void()>>> MakeConnectionCommands(QWidget* owner) {
    // The functions hold the bare `owner` pointer and must not run once that window is gone.
    return {
        {cmd::CommSettings, [owner] { RunDialog<CUieCommSetDlg>(owner); }},
        {cmd::CommSettingsFrame, [owner] { RunDialog<CUieCommSetDlg>(owner); }},
        {cmd::ConnectionTable, [owner] { RunDialog<CConnectSetDlg>(owner); }},
        {cmd::ProtocolChange, [owner] { RunDialog<CProtocolChgDlg>(owner); }},
        {cmd::SoftwareReset, [owner] { RunDialog<CToolSrvRstDlg>(owner); }},
    };
}
