/*
 * Holds a document's path, title, modified flag and views, and reports changes to them by signals,
 * without calling the views directly. Closing asks the views to close their windows; once
 * RemoveView has taken out the last one, lastViewClosed tells the owner. The save and close
 * commands go through the save flow.
 */
#include "Document.h"

#include "DocHooks.h"
#include "LanguagePack.h"
#include "MessageBox.h"

#include <QFileInfo>

#include <algorithm>

namespace platform {
namespace {
// Shared by the whole program; a hook stays empty until set, so callers test it first.
DocHooks g_hooks;
}
void setDocHooks(DocHooks hooks) {
    g_hooks = std::move(hooks);
}
const DocHooks& docHooks() {
    return g_hooks;
}
} // namespace platform

namespace {
constexpr int kFileClose = 57602;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
} // namespace

CUieDocument::~CUieDocument() {
    // The derived part is already destroyed here, so receivers may use only the base class.
    emit documentGoing();
}

bool CUieDocument::OnOpenDocument(const QString&) {
    return false;
}

bool CUieDocument::OnSaveDocument(const QString&) {
    return false;
}

bool CUieDocument::CanCloseFrame(CUieView* view) {
    const bool lastView = m_views.size() <= 1 || (m_views.size() == 1 && m_views.front() == view);
    // With two views, one may close unasked, since the other keeps the work open.
    return !lastView || SaveModified();
}

void CUieDocument::SetPathName(const QString& path, bool addToRecent) {
    // Made absolute, so a later change of working directory does not redirect a save.
    m_path = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    if (addToRecent && platform::docHooks().addToRecent)
        platform::docHooks().addToRecent(m_path);
}

void CUieDocument::SetTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(m_title);
}

void CUieDocument::SetModifiedFlag(bool modified) {
    if (modified == m_modified)
        return;
    // Stored before the signal, so receivers read the new value.
    m_modified = modified;
    emit modifiedChanged(m_modified);
}

void CUieDocument::AddView(CUieView* view) {
    // Null and repeated views are ignored, so a single RemoveView is enough for each view.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) {
        m_views.push_back(view);
        emit viewsChanged();
    }
}

void CUieDocument::RemoveView(CUieView* view) {
    const auto before = m_views.size();
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    // Removing an unknown view emits nothing, so lastViewClosed is not repeated on an empty list.
    if (m_views.size() == before)
        return;
    emit viewsChanged();
    if (m_views.empty())
        emit lastViewClosed(this);
}

void CUieDocument::OnCloseDocument() {
    m_closing = true;
    emit viewFramesClose();
    m_closing = false;
}

void CUieDocument::UpdateAllViews(CUieView* sender, long hint, QObject* object) {
    // A view that goes while another updates is passed over (its connection
    // goes with it); one that joins meanwhile waits for the next update.
    emit viewsUpdate(sender, hint, object);
}

bool CUieDocument::OnCmdMsg(int id) {
    switch (id) {
    case kFileSave:
        SaveDocument();
        return true;
    case kFileSaveAs:
        SaveDocumentAs();
        return true;
    case kFileClose:
        // A cancelled close still counts as handled; the result does not tell whether anything
        // closed.
        if (SaveModified())
            OnCloseDocument();
        return true;
    default:
        return false;
    }
}

bool CUieDocument::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    if (id == kFileSave || id == kFileSaveAs || id == kFileClose) {
        ui.Enable(true);
        return true;
    }
    return false;
}
