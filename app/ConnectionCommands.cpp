#include "ConnectionCommands.h"

#include "CommSetDlg.h"
#include "CommandIds.h"
#include "ConnectSetDlg.h"
#include "MainFrame.h"
#include "ProtocolChgDlg.h"
#include "ToolSrvRstDlg.h"

namespace {
// Runs dialog kind `Dialog` modally over the main window.
template <class Dialog> void RunDialog(CMainFrame* frame) {
    Dialog dialog(frame);
    dialog.exec();
}
} // namespace

void InstallConnectionCommands(CMainFrame& frame) {
    CMainFrame* owner = &frame;
    frame.SetCommandHandler(cmd::CommSettings, [owner] { RunDialog<CUieCommSetDlg>(owner); });
    frame.SetCommandHandler(cmd::CommSettingsFrame, [owner] { RunDialog<CUieCommSetDlg>(owner); });
    frame.SetCommandHandler(cmd::ConnectionTable, [owner] { RunDialog<CConnectSetDlg>(owner); });
    frame.SetCommandHandler(cmd::ProtocolChange, [owner] { RunDialog<CProtocolChgDlg>(owner); });
    frame.SetCommandHandler(cmd::SoftwareReset, [owner] { RunDialog<CToolSrvRstDlg>(owner); });
}
