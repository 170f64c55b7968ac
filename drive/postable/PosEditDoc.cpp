#include "PosEditDoc.h"

#include "Cindral.h"
#include "ConfigFiles.h"
#include "FileCloseDlg.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "MessageHelpers.h"
#include "PosEditHost.h"
#include "PosTableFile.h"
#include "PosTransferJob.h"
#include "TextUtil.h"
#include "TovrelApp.h"
#include "View.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <string>

namespace {

// No drive to write to at close: the window shows none.
constexpr int kNoConnectionCode = -78;

QString SaveFailedText() {
    return platform::langText("The file could not be saved.", "文件保存错误");
}

// Runs the transfer under the progress dialog; false when the dialog gave the
// worker up, which then still runs on its own copy: the table stays as it was.
// The connection check stays off the bus meanwhile: a check of a silent entry
// between two of the transfer's requests would cost it a response time-out.
// A check already under way ends first, the worker's first request waiting
// its turn at the port behind it.
bool RunUnderProgressDialog(const std::shared_ptr<CPosTransferJob>& job) {
    const QPointer<CMainFrame> frame = theApp.GetMainWnd();
    if (frame)
        frame->SuspendConnectionCheck(true);
    const auto resume = qScopeGuard([&frame] {
        if (frame)
            frame->SuspendConnectionCheck(false);
    });
    CUieProgressDlg dialog(job);
    dialog.SetAnimation(job->GetDirection() == CPosTransferJob::Direction::FromDrive
                            ? CUieProgressDlg::Animation::DriveToPc
                            : CUieProgressDlg::Animation::PcToDrive);
    dialog.DoModal();
    return job->IsFinished();
}

} // namespace

CPosEditDoc::CPosEditDoc(const OpenRequest& request)
    : m_pTable(std::make_unique<SPosTableData>(PosTableNewRecord())), m_nFileKind(request.fileKind),
      m_nStation(request.station) {}

CPosEditDoc::~CPosEditDoc() = default;

bool CPosEditDoc::ApplyPendingEdit() {
    return !m_applyPendingEdit || m_applyPendingEdit();
}

int CPosEditDoc::ReadFromDrive(int station) {
    auto job =
        std::make_shared<CPosTransferJob>(*m_pTable, CPosTransferJob::Direction::FromDrive, station, false);
    if (!RunUnderProgressDialog(job))
        return kProgressCancelled;
    const int result = job->Result();
    if (result == 0) {
        const SPosTableData& read = job->Table();
        std::copy(std::begin(read.Points), std::end(read.Points), std::begin(m_pTable->Points));
        m_pTable->nDecimals = read.nDecimals;
        m_pTable->bValue5Milli = read.bValue5Milli;
    }
    return result;
}

int CPosEditDoc::WriteToDrive(int station, bool writeAll) {
    auto job =
        std::make_shared<CPosTransferJob>(*m_pTable, CPosTransferJob::Direction::ToDrive, station, writeAll);
    if (!RunUnderProgressDialog(job))
        return kProgressCancelled;
    // The points sent lost their mark in the job's copy, on failure too.
    const SPosTableData& written = job->Table();
    for (int i = 0; i < kPosTablePoints; ++i)
        m_pTable->Points[i].bModified = written.Points[i].bModified;
    return job->Result();
}

bool CPosEditDoc::OnNewDocument() {
    if (!CUieDocument::OnNewDocument())
        return false;
    int result = 0;
    {
        CUieWaitCursor wait;
        if (m_nStation < 0) {
            result = PosTableLoad(nullptr, m_nFileKind, 0, m_pTable.get());
            SetModifiedFlag(ReadMainIniInt("FileSerive", "NewFileNeedSave", 1) != 0);
        } else {
            // A table from a drive is named after its connection entry and
            // keeps kind 0.
            PosTableStampNow(m_pTable.get());
            cindral::CopyToBuffer(std::to_string(m_nStation), m_pTable->szName, sizeof m_pTable->szName);
            int station = 0;
            // An entry that no longer resolves must not send the read to
            // another drive.
            result = resolveStation(m_nStation, 0, 0, &station, 0, 0);
            if (result == 0)
                result = ReadFromDrive(station);
            SetModifiedFlag(true);
        }
    }
    if (result != 0) {
        ShowInfoMessageText(ErrorCodeText(result));
        return false;
    }
    UpdateAllViews(nullptr, 0);
    return true;
}

bool CPosEditDoc::OnOpenDocument(const QString& path) {
    short result = 0;
    {
        CUieWaitCursor wait;
        result = PosTableLoad(QFile::encodeName(path).constData(), m_nFileKind, 1, m_pTable.get());
    }
    if (result != 0) {
        ShowErrorCodeMessageEx(result, QDir::toNativeSeparators(path));
        return false;
    }
    UpdateAllViews(nullptr, 0);
    return true;
}

bool CPosEditDoc::OnSaveDocument(const QString& path) {
    ApplyPendingEdit();
    short result = 0;
    {
        CUieWaitCursor wait;
        result = PosTableSave(QFile::encodeName(path).constData(), m_pTable.get());
    }
    if (result != 0) {
        ShowInfoMessageText(SaveFailedText());
        return false;
    }
    // The points' marks are kept: they say what a write of changed points
    // still has to send.
    SetModifiedFlag(false);
    UpdateAllViews(nullptr, kHintSaved);
    return true;
}

int CPosEditDoc::WindowStation() const {
    for (CUieView* view : GetViews())
        if (const auto* host = dynamic_cast<const CPosEditHost*>(view))
            return host->PosTableStation();
    return 0;
}

bool CPosEditDoc::WriteToDriveBeforeClose(bool) {
    // The drive the window shows, where its Write button writes: the list's
    // current entry may have moved to another drive since, in another window.
    const int station = WindowStation();
    if (station <= 0) {
        ShowErrorCodeMessage(kNoConnectionCode);
        return false;
    }
    const int result = WriteToDrive(station, true);
    if (result != 0) {
        ShowErrorCodeMessage(result);
        return false;
    }
    return true;
}

CUieDocument::CloseChoice CPosEditDoc::AskBeforeClose() {
    return CUieFileCloseDlg::Ask(CloseName(), false, true);
}
