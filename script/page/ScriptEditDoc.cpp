#include "ScriptEditDoc.h"

#include "CheckedFormat.h"
#include "LanguagePack.h"
#include "MessageBox.h"
#include "MessageHelpers.h"
#include "ScriptEditDlg.h"
#include "ScriptEditView.h"
#include "SscFile.h"
#include "TitleMarker.h"
#include "TovrelApp.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QPointer>

namespace {
constexpr unsigned kSaveFailedId = 29060;
constexpr unsigned kSaveQuestionId = 46043;
constexpr unsigned kUntitledId = 61443;
constexpr unsigned kAppTitleId = 57344;

void ShowViewMissing() {
    platform::MessageBoxRequest request;
    request.text = QStringLiteral("The view class could not be found!");
    request.caption = platform::resString(kAppTitleId);
    request.icon = QMessageBox::Critical;
    platform::showMessageBox(MessageOwner(), request);
}
} // namespace

CScriptEditDoc::CScriptEditDoc()
    : m_record(NewScriptRecord(platform::isChineseLanguage())), m_apiList(LoadScriptApiList()) {}

CScriptEditDoc::~CScriptEditDoc() = default;

CScriptEditView* CScriptEditDoc::FindScriptView() const {
    for (CUieView* view : GetViews())
        if (auto* scriptView = qobject_cast<CScriptEditView*>(view))
            return scriptView;
    return nullptr;
}

void CScriptEditDoc::ReportToPage(unsigned id) const {
    if (CScriptEditView* view = FindScriptView())
        view->AppendMessageLine(id);
    else
        ShowInfoMessage(id);
}

bool CScriptEditDoc::OnOpenDocument(const QString& path) {
    // Tables an older file lacks keep what the document had.
    SScriptRecord loaded = m_record;
    ESscLoadError result = ESscLoadError::None;
    {
        CUieWaitCursor wait;
        result = LoadSscFile(path, loaded);
    }
    if (result != ESscLoadError::None) {
        ReportToPage(static_cast<unsigned>(SscLoadMessageId(result)));
        return false;
    }
    m_record = std::move(loaded);
    UpdateAllViews(nullptr, 0);
    return true;
}

bool CScriptEditDoc::OnSaveDocument(const QString& path) {
    CScriptEditView* view = FindScriptView();
    if (!view) {
        ShowViewMissing();
        return false;
    }
    // A text code page 936 cannot hold has been reported by the page.
    if (!view->SyncTextToDoc())
        return false;
    bool saved = false;
    {
        CUieWaitCursor wait;
        saved = SaveSscFile(path, m_record);
    }
    if (!saved) {
        view->AppendMessageLine(kSaveFailedId);
        return false;
    }
    view->SetDocModifiedFlag(false);
    return true;
}

bool CScriptEditDoc::Save() {
    if (GetPathName().isEmpty())
        return SaveAs();
    return DoSave(GetPathName(), false);
}

bool CScriptEditDoc::SaveAs() {
    const QString name = theApp.PromptSaveAsFileName(*this);
    if (name.isEmpty())
        return false;
    // Set first, so the save itself does not ask again; the recent-file
    // entry follows a save that happened.
    SetPathName(name, false);
    if (!DoSave(name, false))
        return false;
    SetPathName(name, true);
    return true;
}

bool CScriptEditDoc::OnCmdMsg(int id) {
    switch (id) {
    case kFileSave:
        Save();
        return true;
    case kFileSaveAs:
        SaveAs();
        return true;
    default:
        return CUieDocument::OnCmdMsg(id);
    }
}

bool CScriptEditDoc::CanCloseFrame(CUieView* view) {
    auto* scriptView = qobject_cast<CScriptEditView*>(view);
    CScriptEditDlg* page = scriptView ? scriptView->Page() : nullptr;
    if (page) {
        QPointer<QWidget> frame = view->Frame();
        if (!page->CanClosePoll([frame] {
                if (frame)
                    frame->close();
            }))
            return false;
    }
    const bool canClose = CUieDocument::CanCloseFrame(view);
    if (page && !canClose)
        page->ReleasePollHold();
    return canClose;
}

bool CScriptEditDoc::SaveModified() {
    CScriptEditView* view = FindScriptView();
    if (!view) {
        ShowViewMissing();
        return false;
    }
    if (view->IsScriptModified()) {
        QString name = platform::WithoutTitleMarker(GetTitle());
        if (name.isEmpty())
            name = platform::resString(kUntitledId);
        platform::MessageBoxRequest request;
        request.text =
            platform::checkedFormat(platform::resString(kSaveQuestionId), {platform::FormatArg::text(name)});
        request.caption = platform::resString(kAppTitleId);
        request.icon = QMessageBox::Question;
        request.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        request.defaultButton = QMessageBox::Yes;
        switch (platform::showMessageBox(MessageOwner(), request)) {
        case QMessageBox::Yes:
            // A failed or cancelled save keeps the document open.
            if (!Save())
                return false;
            break;
        case QMessageBox::No:
            break;
        default:
            return false;
        }
    }
    view->LeaveOnline();
    return true;
}
