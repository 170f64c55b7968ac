/*
 * Routes the commands of a parameter window to dialogs, drive transfers and the chart page. A
 * command enters through OnCmdMsg, which tries the write modes first and then the other cases; a
 * typical drive handler asks the user, checks the drive, runs the transfer and has the chart page
 * show the new values. The set belongs to the document, so changes made elsewhere come back as
 * OnUpdate hints. The view's ROM and model checks are also lent to the document for its write at
 * close.
 */
#include "PrmEditView.h"

#include "Cindral.h"
#include "CommandTarget.h"
#include "DriveCommand.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "MessageHelpers.h"
#include "ParaSet.h"
#include "PrintCommands.h"
#include "PrintList.h"
#include "PrmAuthority.h"
#include "PrmChartEditPage.h"
#include "PrmCompDlg.h"
#include "PrmDataSet.h"
#include "PrmEditDoc.h"
#include "PrmPropertyListPage.h"
#include "PrmTransferRun.h"
#include "StatusWord.h"
#include "TovrelApp.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>

namespace {

constexpr unsigned kInitQuestionId = 15490;
constexpr unsigned kInitDoneId = 15150;
constexpr u16 kInitParamsCommand = 25;

// A job that could not start or broke off is told; a declined or cancelled
// one is not.
void ReportFailedPrint(const platform::PrintOutcome& outcome) {
    if (outcome.failed())
        ShowPrintFailedMessage(outcome.target);
}

} // namespace

CPrmEditView::CPrmEditView(CUieDocument& document, QWidget* parent)
    : CUieSheetView(document, parent), m_pRowTable(std::make_unique<CompareRow[]>(kCompareRows)),
      m_dlgFind(this), m_dlgReadSel(this) {
    m_pChartPage = new CPrmChartEditPage(this);
    SetPage(0, m_pChartPage);
    // Slot 4: the sheet shows the property list as tab 1.
    m_pPropertyPage = new CPrmPropertyListPage(this);
    SetPage(kPropertyPageSlot, m_pPropertyPage);
    InstallDriveWriteCheck();
}

// Defined here because the header only forward-declares SPrintList, and the unique_ptr needs the
// full type to delete it.
CPrmEditView::~CPrmEditView() = default;

// The stored function captures the document, not this view, so it stays usable after this window
// has closed. It asks the first editor view it finds; with none left it returns false and nothing
// is written.
void CPrmEditView::InstallDriveWriteCheck() {
    CPrmEditDoc* doc = GetParamDocument();
    if (!doc)
        return;
    // A write at close goes to the drive that is checked, by the checks of
    // whichever editor window the document still has.
    doc->SetDriveWriteCheck([doc](int target) {
        for (CUieView* view : doc->GetViews()) {
            auto* editor = qobject_cast<CPrmEditView*>(view);
            if (!editor)
                continue;
            const int station = StationOfEntry(target);
            int mismatch = 0;
            // The model check runs only after the ROM check has passed. It can pass and still
            // report a mismatch, which is then kept in the record.
            if (!editor->RomCheck(false, station) || !editor->ModelCheck(&mismatch, station))
                return false;
            doc->GetDataSet()->Record()->modelMismatch = static_cast<std::uint8_t>(mismatch);
            return true;
        }
        return false;
    });
}

CPrmEditDoc* CPrmEditView::GetParamDocument() const {
    return qobject_cast<CPrmEditDoc*>(GetDocument());
}

CPrmDataSet* CPrmEditView::GetDataSet() const {
    CPrmEditDoc* doc = GetParamDocument();
    return doc ? doc->GetDataSet() : nullptr;
}

// A command's position in kWriteCommands is its write mode, so reordering that table changes what
// the menu items write.
int CPrmEditView::WriteModeOfCommand(int id) {
    for (int mode = 0; mode < static_cast<int>(std::size(kWriteCommands)); ++mode)
        if (kWriteCommands[mode] == id)
            return mode;
    return -1;
}

int CPrmEditView::StationOfEntry(int entry) {
    int station = 0;
    // Entries of 0 or less never reach resolveStation, and a failed lookup returns 0 even if the
    // call has already changed `station`.
    if (entry <= 0 || resolveStation(entry, 0, 0, &station, 0, 0) != 0)
        return 0;
    return station;
}

int CPrmEditView::GetFileKind() const {
    const CPrmEditDoc* doc = GetParamDocument();
    return doc ? doc->GetFileKind() : 0;
}

void CPrmEditView::CloseWindow() {
    if (Frame())
        Frame()->close();
}

void CPrmEditView::OnUpdate(CUieView* sender, long hint, QObject* object) {
    CUieSheetView::OnUpdate(sender, hint, object);
    // Hint 1012 updates entry 12 alone and hint 1 refreshes all values; hint 0 gets only the base
    // class's handling here.
    if (hint >= CPrmEditDoc::kEntryHintBase && m_pChartPage)
        m_pChartPage->OnEntryChanged(static_cast<int>(hint - CPrmEditDoc::kEntryHintBase), 0);
    else if (hint == CPrmEditDoc::kWriteStatusHint && m_pChartPage)
        m_pChartPage->RefreshValues(); // colours, marks and the changed views follow the new states
}

bool CPrmEditView::OnCmdMsg(int id) {
    if (const int mode = WriteModeOfCommand(id); mode >= 0) {
        WriteParameters(mode);
        return true;
    }
    switch (id) {
    case kReadDrive:
        OnReadDrive();
        return true;
    case kInitDrive:
        OnInitDrive();
        return true;
    case kFind:
        OnFind();
        return true;
    case kCompare:
        OnCompare();
        return true;
    case kSetDefault:
        OnSetDefault();
        return true;
    case kAuthority:
        OnAuthority();
        return true;
    case kFilePrint:
        ReportFailedPrint(platform::PrintView(this, *this));
        return true;
    case kFilePrintPreview:
        ReportFailedPrint(platform::PrintPreviewView(this, *this));
        return true;
    case kCommSettings:
        // The settings belong to the main frame, so the command is posted there. Without a frame
        // it still counts as handled.
        if (CMainFrame* frame = theApp.GetMainWnd())
            frame->PostCommand(kCommSettingsFrame);
        return true;
    default:
        return CUieSheetView::OnCmdMsg(id);
    }
}

bool CPrmEditView::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    // A command added to OnCmdMsg needs its id here too, or its state is left to the base class.
    if (WriteModeOfCommand(id) >= 0 || id == kReadDrive || id == kInitDrive || id == kFind ||
        id == kCompare || id == kSetDefault || id == kAuthority || id == kCommSettings || id == kFilePrint ||
        id == kFilePrintPreview) {
        ui.Enable(true);
        return true;
    }
    return CUieSheetView::OnUpdateCmdUI(id, ui);
}

// The transfer may run after this function has returned, so callers must capture by value what it
// needs, as OnInitDrive does with `apply`.
void CPrmEditView::WithConnectionCheckSuspended(std::function<void()> transfer) {
    CMainFrame* frame = theApp.GetMainWnd();
    if (!frame)
        return;
    // The frame calls back once its check has left the line; the window goes
    // on meanwhile. A view closed before then transfers nothing.
    frame->SuspendConnectionCheck(true,
                                  [view = QPointer<CPrmEditView>(this), frame = QPointer<CMainFrame>(frame),
                                   transfer = std::move(transfer)] {
                                      if (view)
                                          transfer();
                                      // Not tied to the view: if the window has closed meanwhile,
                                      // the check must still resume, or it would stay suspended.
                                      if (frame)
                                          frame->SuspendConnectionCheck(false);
                                  });
}

void CPrmEditView::OnReadDrive() {
    if (m_dlgReadSel.DoModal() != QDialog::Accepted)
        return;
    const int readMode = m_dlgReadSel.GetReadMode();
    // The ROM check takes the station of the drive box, while ReadParameters addresses the same
    // drive by its connection entry.
    if (!RomCheck(true, GetConnectionKNo()))
        return;
    ReadParameters(true, readMode);
}

int CPrmEditView::ReadParameters(bool refresh, int readMode) {
    CPrmEditDoc* doc = GetParamDocument();
    CPrmDataSet* set = GetDataSet();
    if (!doc || !set)
        return cindral::kInvalidRequest;
    const auto target = static_cast<short>(GetConnectionEntry());
    doc->CopyOptionFlagsToSet();
    const int result = prmtransfer::RunUnderProgressDialog(*set, set->MakeReadJob(target, readMode));
    // A partly read set counts as read: it gets its path and is shown, and the warning follows the
    // refresh, so the user sees the values behind it. With `refresh` false no warning appears and
    // the caller must look at the result.
    if (result != cindral::kOk && result != cindral::kPartlyRead) {
        ShowErrorCodeMessage(result);
        return result;
    }
    // The values now come from a drive, so the window title up to its first blank takes the place
    // of any file path in the record.
    setSetPath(set->Record(), CUieDocument::UpToFirstBlank(doc->GetTitle()).toUtf8().constData());
    if (refresh) {
        if (m_pChartPage)
            m_pChartPage->RefreshValues();
        if (result == cindral::kPartlyRead)
            ShowErrorCodeMessage(result);
    }
    return result;
}

void CPrmEditView::OnInitDrive() {
    CInitInvSelectMode dialog(this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const bool apply = dialog.GetApplyDefaults() != 0;
    WithConnectionCheckSuspended([this, apply] {
        InitialiseDriveParameters(apply);
        if (apply && m_pChartPage)
            m_pChartPage->RefreshValues();
    });
}

int CPrmEditView::InitialiseDriveParameters(bool apply) {
    if (ShowMessageText(platform::resString(kInitQuestionId), QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Information) != QMessageBox::Ok)
        return cindral::kCancelled;
    // Taken before the command starts, so the function passed to RunDriveCommand uses nothing of
    // the view, which may close while it runs. `self` tells afterwards whether it did.
    const int station = GetConnectionKNo();
    struct Sent {
        short opened = 0;
        int result = 0;
    };
    const QPointer<CPrmEditView> self(this);
    const Sent sent = RunDriveCommand([station] {
        Sent outcome;
        int link = 0;
        outcome.opened = openStation(station, &link);
        // No link was opened, so there is none to close. The open error is kept apart from
        // `result`, which still holds 0 here.
        if (outcome.opened != cindral::kOk)
            return outcome;
        u8 reply[4] = {};
        const short code = Onc_Trial_Run(station, kInitParamsCommand, 1, reply);
        // Closed before the outcome is judged, so a failed command releases the link too. The
        // reply is examined only when the link itself reported success.
        Onc_Net_Close(link);
        outcome.result = code != kDcOk ? cindral::CodeOfLinkResult(code, 0) : checkReply(reply);
        return outcome;
    });
    if (sent.opened != cindral::kOk) {
        ShowErrorCodeMessage(sent.opened);
        return sent.opened;
    }
    const int result = sent.result;
    if (result != cindral::kOk && result != cindral::kInitialised) {
        ShowErrorCodeMessage(result);
        return result;
    }
    // The drive is initialised whether or not its window is still there.
    if (apply && self) {
        if (CPrmDataSet* set = GetDataSet()) {
            // Entries count from 1, and the loop ends at the set's own count. The values are
            // written directly, without a hint for each entry; OnInitDrive refreshes the chart
            // once afterwards.
            for (int i = 1; i <= cindral::kMaxParaEntries; ++i) {
                SPrdPara_Entry* entry = set->GetEntry(i);
                if (!entry || i > set->GetEntryCount())
                    break;
                entry->value = entry->defaultValue;
            }
        }
    }
    ShowInfoMessage(kInitDoneId);
    return result;
}

void CPrmEditView::OnFind() {
    if (m_dlgFind.DoModal() != QDialog::Accepted || !m_pChartPage)
        return;
    m_pChartPage->StartSearch(m_dlgFind.GetFindText());
}

void CPrmEditView::OnCompare() {
    CPrmCompDlg dialog(GetFileKind(), this, window());
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // Comparing with a file needs no drive, so only the other source goes through the ROM check.
    if (dialog.GetSource() == CPrmCompDlg::kSourceFile)
        dialog.CompareWithFile();
    else if (RomCheck(false, GetConnectionKNo()))
        dialog.CompareWithDrive();
}

void CPrmEditView::CompareRowsChanged() {
    if (m_pChartPage)
        m_pChartPage->OnCompareRowsChanged();
}

void CPrmEditView::OnAuthority() {
    CPrmAuthority dialog(window());
    dialog.DoModal();
    // The rows and groups shown follow the level, whatever was chosen.
    if (m_pChartPage)
        m_pChartPage->RefreshValues();
}

void CPrmEditView::OnSetDefault() {
    // Works only while the chart tab is in front. The call is queued, so it runs after the present
    // command has returned, and Qt drops it if the page is destroyed first.
    if (Sheet() && Sheet()->Tabs()->currentIndex() == 0 && m_pChartPage)
        QMetaObject::invokeMethod(
            m_pChartPage, [page = m_pChartPage] { page->OnCmdMsg(CPrmChartEditPage::kCmdRestoreDefault); },
            Qt::QueuedConnection);
}
