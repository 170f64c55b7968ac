/*
 * Carries a script between its file, the record held in memory and the view that shows it. Text
 * enters the record through SetText, a successful load replaces the record as a whole, and a save
 * writes it out only after the view has confirmed that the text can be stored. Closing goes
 * through CanCloseFrame, which first lets the poll end, while SaveModified settles unsaved work
 * and then leaves online mode.
 */
#include "ScriptEditDoc.h"

#include "CheckedFormat.h"
#include "LanguagePack.h"
#include "MessageBox.h"
#include "MessageHelpers.h"
#include "ScriptDocumentView.h"
#include "SscFile.h"
#include "View.h"
#include "WaitCursor.h"

#include <QPointer>

namespace {
constexpr unsigned kSaveFailedId = 29060;
constexpr unsigned kSaveQuestionId = 46043;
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

CScriptDocumentView* CScriptEditDoc::FindScriptView() const {
    for (CUieView* view : GetViews())
        if (auto* scriptView = dynamic_cast<CScriptDocumentView*>(view))
            return scriptView;
    return nullptr;
}

void CScriptEditDoc::SetText(const QString& text) {
    SScriptTextPosition where;
    // The place is kept only while encoding fails; the next text that encodes clears it and so
    // lifts the refusal to save.
    if (EncodeScriptText(text, m_record.text, &where))
        m_unstorableAt.reset();
    else
        m_unstorableAt = where;
}

void CScriptEditDoc::ReportToPage(unsigned id) const {
    if (CScriptDocumentView* view = FindScriptView())
        view->AppendMessageLine(id);
    else
        ShowInfoMessage(id);
}

bool CScriptEditDoc::OnOpenDocument(const QString& path) {
    // Tables an older file lacks keep what the document had.
    SScriptRecord loaded = m_record;
    ESscLoadError result = ESscLoadError::None;
    {
        // The inner block ends the wait cursor before a failure is reported.
        CUieWaitCursor wait;
        result = LoadSscFile(path, loaded);
    }
    if (result != ESscLoadError::None) {
        ReportToPage(static_cast<unsigned>(SscLoadMessageId(result)));
        return false;
    }
    m_record = std::move(loaded);
    m_unstorableAt.reset();
    UpdateAllViews(nullptr, 0);
    return true;
}

bool CScriptEditDoc::OnSaveDocument(const QString& path) {
    CScriptDocumentView* view = FindScriptView();
    if (!view) {
        ShowViewMissing();
        return false;
    }
    // The page names the character code page 936 cannot hold.
    if (!view->CheckTextStorable())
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
    // Goes through the view because that also marks the editor saved; clearing the document's flag
    // alone would leave HasUnsavedWork true for an edited text.
    view->SetDocModifiedFlag(false);
    return true;
}

bool CScriptEditDoc::CanCloseFrame(CUieView* view) {
    auto* scriptView = dynamic_cast<CScriptDocumentView*>(view);
    if (scriptView) {
        // The callback may run after the frame is gone; the guarded pointer is null then and
        // nothing is closed.
        QPointer<QWidget> frame = view->Frame();
        if (!scriptView->CanClosePoll([frame] {
                if (frame)
                    frame->close();
            }))
            return false;
    }
    const bool canClose = CUieDocument::CanCloseFrame(view);
    // The base refused, so the window stays and the hold from CanClosePoll must be given up.
    if (scriptView && !canClose)
        scriptView->ReleasePollHold();
    return canClose;
}

bool CScriptEditDoc::HasUnsavedWork() const {
    const CScriptDocumentView* view = FindScriptView();
    return view ? view->IsScriptModified() : IsModified();
}

QString CScriptEditDoc::SaveQuestion(const QString& name) const {
    return platform::checkedFormat(platform::resString(kSaveQuestionId), {platform::FormatArg::text(name)});
}

bool CScriptEditDoc::SaveModified() {
    CScriptDocumentView* view = FindScriptView();
    if (!view) {
        ShowViewMissing();
        return false;
    }
    // A refusal returns before LeaveOnline, so a cancelled close does not end online mode.
    if (!CUieDocument::SaveModified())
        return false;
    view->LeaveOnline();
    return true;
}
