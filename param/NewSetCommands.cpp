/*
 * Runs the two commands that create a document: each shows a dialog, records the chosen model's
 * file kind in the application and then opens from the chosen source. Both share one routine,
 * which builds from a model, opens a file or reads from a drive. The file kind must be set before
 * that routine runs, since the opening paths take it from the application and not as an argument.
 */
#include "NewSetCommands.h"

#include "CommandIds.h"
#include "DocTemplate.h"
#include "MainFrame.h"
#include "OpenRequest.h"
#include "TargetStation.h"
#include "TovrelApp.h"
#include "UieFileAmpDlg.h"
#include "UieFileAmpPdcDlg.h"

#include <algorithm>

namespace {

const QString kParamExt = QStringLiteral(".FPD");
const QString kPositionExt = QStringLiteral(".PDC");

// The source the dialog returned, once the application's file kind is set
// from it.
void OpenFromSource(CMainFrame* frame, const QString& extension, int source, const NewDocRequest& request) {
    switch (source) {
    case CUieFileAmpBase::Model:
        if (CUieDocTemplate* docTemplate = theApp.FindTemplateByExt(extension)) {
            // Built offline: no station.
            docTemplate->OpenDocumentFile(QString(), theApp.MakeOpenRequest(-1, request));
        }
        break;
    case CUieFileAmpBase::File:
        theApp.OpenFileWithDialog(extension);
        break;
    case CUieFileAmpBase::Drive: {
        // The kind is saved before the station is asked for and set again afterwards, so the open
        // uses the dialog's kind whatever the query leaves behind. A negative station ends the
        // command with nothing opened.
        const int fileKind = theApp.GetFileKind();
        const int station = QueryTargetStation(0);
        if (station < 0)
            return;
        theApp.SetFileKind(fileKind);
        frame->OpenNewDocFromStation(station, extension, request);
        break;
    }
    default:
        break;
    }
}

void NewParamSet(CMainFrame* frame) {
    CUieFileAmpDlg dialog(frame);
    dialog.SetSource(CUieFileAmpBase::Drive);
    if (dialog.exec() != QDialog::Accepted)
        return;
    theApp.SetFileKind(dialog.GetModelKind());
    NewDocRequest request;
    request.modelText = dialog.GetModelName();
    // Group choices travel only with a drive source; for the others the request carries just the
    // model text.
    if (dialog.GetSource() == CUieFileAmpBase::Drive) {
        request.allOptions = dialog.GetAllGroups();
        request.optionCount = dialog.GetOptionCount();
        // Bounds the copy by the number of flags the dialog can hold, and turns a negative count
        // into no copy.
        const int count = std::clamp(request.optionCount, 0, CUieFileAmpDlg::kMaxGroups);
        std::copy_n(dialog.GetGroupFlags().begin(), count, request.optionFlags.begin());
    }
    OpenFromSource(frame, kParamExt, dialog.GetSource(), request);
}

void NewPositionTable(CMainFrame* frame) {
    CUieFileAmpPdcDlg dialog(frame);
    dialog.SetSource(CUieFileAmpBase::Drive);
    if (dialog.exec() != QDialog::Accepted)
        return;
    theApp.SetFileKind(dialog.GetModelKind());
    // A position table has no model text or groups to pass on, so its request stays empty.
    OpenFromSource(frame, kPositionExt, dialog.GetSource(), NewDocRequest{});
}

} // namespace

void InstallNewSetCommands(CMainFrame& frame) {
    CMainFrame* owner = &frame;
    frame.SetCommandHandler(
        cmd::NewParamSetFromSource, [owner] { NewParamSet(owner); },
        [](CUieCmdUI& ui) { ui.Enable(theApp.FindTemplateByExt(kParamExt) != nullptr); });
    frame.SetCommandHandler(
        cmd::NewPositionTableFromSource, [owner] { NewPositionTable(owner); },
        [](CUieCmdUI& ui) { ui.Enable(theApp.FindTemplateByExt(kPositionExt) != nullptr); });
}
