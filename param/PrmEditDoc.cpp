/*
 * Holds one parameter set between its sources and its targets: a new document is filled from a
 * drive or with defaults, an opened one from a file, and on success both end in a full view
 * update. The option flags exist twice, in the document and in the set's record;
 * DeriveOptionGroups writes both from the entries, CopyOptionFlagsToSet pushes the document's copy
 * ahead of a drive read. Edits go through SetValue, so the modified flag and the views follow. At
 * close, entries waiting for the drive count as unsaved work, and a failed or partly refused drive
 * write keeps the document open.
 */
#include "PrmEditDoc.h"

#include "Cindral.h"
#include "ConfigFiles.h"
#include "DocHooks.h"
#include "FileCloseDlg.h"
#include "MessageHelpers.h"
#include "ParaSet.h"
#include "PrmTransferRun.h"
#include "PrmWriteReport.h"
#include "ResultCodes.h"
#include "SheetView.h"
#include "TovrelApp.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr unsigned kNoConnectionId = 14963;

} // namespace

std::span<char> AppTransferBuffer() {
    char* buffer = theApp.GetTransferBuffer();
    return buffer ? std::span<char>(buffer, CTovrelApp::kTransferBufferSize) : std::span<char>();
}

CPrmEditDoc::CPrmEditDoc(const OpenRequest& request, int createArg)
    : m_pDataSet(std::make_unique<CPrmDataSet>(createArg, AppTransferBuffer())), m_nCreateArg(createArg),
      m_nFileKind(request.fileKind), m_nStation(request.station), m_newRequest(request.request) {
    m_pDataSet->SetKind(m_nFileKind);
}

CPrmEditDoc::~CPrmEditDoc() = default;

// Entries count from 1: a value accepted for entry 12 sends hint 1012, which the editor view turns
// back into 12. A refused value leaves the modified flag and the views as they were.
int CPrmEditDoc::SetValue(int entry, double value) {
    const int result = m_pDataSet->SetValue(entry, value);
    if (result == cindral::kOk) {
        SetModifiedFlag(true);
        UpdateAllViews(nullptr, kEntryHintBase + entry);
    }
    return result;
}

void CPrmEditDoc::CopyOptionFlagsToSet() {
    SPrdPara_Data* set = m_pDataSet->Record();
    set->optionGroupCount = m_nGroupCount;
    // With the all-groups choice each flag goes out as 1, but the document's own flags stay, so
    // clearing the choice brings the earlier selection back.
    for (int g = 0; g < cindral::kOptionFlagCount; ++g)
        set->optionFlags[g] = m_bAllGroups ? 1 : m_anOptionFlags[static_cast<std::size_t>(g)];
}

void CPrmEditDoc::SetGroupCount(int count) {
    m_nGroupCount = std::clamp(count, 0, cindral::kOptionFlagCount);
}

void CPrmEditDoc::SetOptionFlag(int group, int flag) {
    if (group >= 0 && group < cindral::kOptionFlagCount)
        m_anOptionFlags[static_cast<std::size_t>(group)] = flag != 0 ? 1 : 0;
}

// Only neighbouring entries are compared: codes starting A, A, B, A make three groups, not two. If
// the first entries of those runs are marked 1, 0, 1, the flags become 1, 0, 1 and the all-groups
// choice is off.
void CPrmEditDoc::DeriveOptionGroups() {
    SPrdPara_Data* set = m_pDataSet->Record();
    for (int g = 0; g < cindral::kOptionFlagCount; ++g)
        set->optionFlags[g] = 0;
    m_anOptionFlags.fill(0);
    int groups = 0;
    bool allMarked = true;
    char previous = '\0';
    const int count = m_pDataSet->GetEntryCount();
    for (int i = 1; i <= count; ++i) {
        const SPrdPara_Entry& e = *m_pDataSet->GetEntry(i);
        // The first entry opens a group in any case, even when its code is empty and equals the
        // starting value of `previous`.
        if (i > 1 && e.code[0] == previous)
            continue;
        previous = e.code[0];
        // A group is a run of entries; its flag follows its first entry.
        // Runs beyond the 30 flags are not counted.
        const int flag = e.optionMarker != 0 ? 1 : 0;
        // Done ahead of the limit test, so an unmarked 31st group still clears the all-groups
        // choice although it gets no flag.
        allMarked = allMarked && flag;
        if (groups < cindral::kOptionFlagCount) {
            set->optionFlags[groups] = flag;
            m_anOptionFlags[static_cast<std::size_t>(groups)] = flag;
            ++groups;
        }
    }
    set->optionGroupCount = groups;
    m_nGroupCount = groups;
    m_bAllGroups = allMarked ? 1 : 0;
}

bool CPrmEditDoc::OnNewDocument() {
    if (!CUieDocument::OnNewDocument())
        return false;
    m_anOptionFlags.fill(0);
    m_nGroupCount = std::clamp(m_newRequest.optionCount, 0, cindral::kOptionFlagCount);
    m_bAllGroups = m_newRequest.allOptions;
    std::copy(m_newRequest.optionFlags.begin(), m_newRequest.optionFlags.end(), m_anOptionFlags.begin());
    m_pDataSet->SetRomVersionText(m_newRequest.modelText);
    const int servoType = m_newRequest.servoType;
    int result = 0;
    bool modified = false;
    // The default of -1 means no drive. For a drive read the flags must be in the record before
    // the job is made.
    if (m_nStation >= 0) {
        CopyOptionFlagsToSet();
        result = prmtransfer::RunUnderProgressDialog(*m_pDataSet, m_pDataSet->MakeReadJob(m_nStation, 1));
        // A set the drive never filled holds nothing worth saving.
        modified = result == cindral::kOk;
    } else {
        {
            CUieWaitCursor wait;
            result = m_pDataSet->NewDefaultSet(servoType);
        }
        // The servo type's option groups become the document's, so a later
        // read or save keeps them.
        if (result == cindral::kOk)
            DeriveOptionGroups();
        modified = ReadMainIniInt("FileSerive", "NewFileNeedSave", 1) != 0;
    }
    SetModifiedFlag(modified);
    // A silent drive does not cancel the new document: it stays open, unmodified and without a
    // path in its record. Other failures return false and give it up.
    if (result == cindral::kNoReply) {
        ShowInfoMessage(kNoConnectionId);
        return true;
    }
    if (result != cindral::kOk) {
        ShowErrorCodeMessage(result);
        return false;
    }
    setSetPath(m_pDataSet->Record(), UpToFirstBlank(GetTitle()).toUtf8().constData());
    UpdateAllViews(nullptr, 0);
    return true;
}

bool CPrmEditDoc::OnOpenDocument(const QString& path) {
    const short result = m_pDataSet->LoadFromFile(path);
    DeriveOptionGroups();
    if (result != cindral::kOk) {
        ShowErrorCodeMessageEx(result, QDir::toNativeSeparators(path));
        return false;
    }
    // Stored as an absolute path, so it stays right if the working directory changes later.
    setSetPath(m_pDataSet->Record(), QFileInfo(path).absoluteFilePath().toUtf8().constData());
    UpdateAllViews(nullptr, 0);
    return true;
}

bool CPrmEditDoc::OnSaveDocument(const QString& path) {
    short result = 0;
    {
        // The inner scope ends the wait cursor before an error message can appear.
        CUieWaitCursor wait;
        result = m_pDataSet->SaveToFile(path);
    }
    if (result != cindral::kOk) {
        ShowErrorCodeMessage(result);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

QString CPrmEditDoc::SaveFolder() const {
    if (!GetPathName().isEmpty())
        return {};
    std::string folder;
    return QString::fromStdString(theApp.GetDataFolder(folder));
}

int CPrmEditDoc::WindowEntry() const {
    for (CUieView* view : GetViews())
        if (const auto* sheet = qobject_cast<const CUieSheetView*>(view))
            return sheet->GetConnectionEntry();
    return 0;
}

bool CPrmEditDoc::WriteToDriveBeforeClose(bool alsoSaving) {
    // The drive the window shows, where its write command writes: the list's
    // current entry may have moved to another drive since, in another window.
    const int target = WindowEntry();
    if (target <= 0) {
        // No drive to write to: say so and keep the document.
        ShowErrorCodeMessage(cindral::kNoReply);
        return false;
    }
    // The editor view's check also stores the model mismatch in the record, so it runs before the
    // write job is made.
    if (m_driveWriteCheck && !m_driveWriteCheck(target))
        return false;
    const int result = prmtransfer::RunUnderProgressDialog(
        *m_pDataSet, m_pDataSet->MakeWriteJob(target, 0, 0, alsoSaving ? 1 : 0, 1));
    // Sent before the result is looked at, because a write that broke off may already have changed
    // the state of some entries.
    UpdateAllViews(nullptr, kWriteStatusHint);
    if (result != cindral::kOk) {
        ShowErrorCodeMessage(result);
        if (result == cindral::kCancelled)
            m_pDataSet->Record()->resultCode = 0;
        return false;
    }
    // Values the drive refused are neither in the drive nor in a file: the
    // user reads which, and the document stays open with them.
    if (const QString report = prmwrite::WriteReport(result, *m_pDataSet->Record(), true);
        !report.isEmpty()) {
        ShowMessageText(report, QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    return true;
}

bool CPrmEditDoc::HasUnsavedWork() const {
    return IsModified() || m_pDataSet->HasPendingEntries();
}

CUieDocument::CloseChoice CPrmEditDoc::AskBeforeClose() {
    return CUieFileCloseDlg::Ask(CloseName(), m_pDataSet->HasPendingEntries(), IsModified());
}
