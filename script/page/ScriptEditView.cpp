/*
 * Connects the document, the menus and the one script page, and holds no script data of its own.
 * The modified state joins the document's flag with the editor's, and title, poll and message
 * calls are passed to the side that owns them. Commands are posted to the page, or go on to the
 * document when the view does not take them. The page is created in the constructor and used
 * unchecked afterwards, whereas the document is tested for null.
 */
#include "ScriptEditView.h"

#include "LanguagePack.h"
#include "MessageBox.h"
#include "PrintCommands.h"
#include "ScriptEditDlg.h"
#include "ScriptEditDoc.h"
#include "ScriptOnlinePoll.h"

#include <lua.h>

#include <algorithm>

CScriptEditView::CScriptEditView(CUieDocument& document, QWidget* parent) : CUieSheetView(document, parent) {
    // The page first: the sheet is built around it.
    m_page = new CScriptEditDlg(*this);
    SetPage(0, m_page);
    SetMinimumLayoutSize(kMinimumLayout);
}

// The base deletes the page with the sheet.
CScriptEditView::~CScriptEditView() = default;

CScriptEditDoc* CScriptEditView::GetScriptDoc() const {
    // Null when the view was given a document of another class, which is why the callers here test
    // it.
    return qobject_cast<CScriptEditDoc*>(GetDocument());
}

bool CScriptEditView::IsScriptModified() const {
    const CScriptEditDoc* doc = GetScriptDoc();
    return (doc && doc->IsModified()) || m_page->IsEditorModified();
}

QString CScriptEditView::GetDocTitle() const {
    const CScriptEditDoc* doc = GetScriptDoc();
    return doc ? doc->GetTitle() : QString();
}

void CScriptEditView::SetDocTitle(const QString& title) {
    if (CScriptEditDoc* doc = GetScriptDoc())
        doc->SetTitle(title);
}

void CScriptEditView::SetDocModifiedFlag(bool modified) {
    if (CScriptEditDoc* doc = GetScriptDoc())
        doc->SetModifiedFlag(modified);
    // Only clearing reaches the editor, because IsScriptModified stays true while either the flag
    // or the editor reports changes. Setting the flag is enough to make it true.
    if (!modified)
        m_page->MarkEditorSaved();
}

bool CScriptEditView::CheckTextStorable() {
    return m_page->CheckTextStorable();
}

void CScriptEditView::LeaveOnline() {
    m_page->Poll().StopPollThread();
}

void CScriptEditView::AppendMessageLine(unsigned id) {
    m_page->AppendMessageLine(id);
}

bool CScriptEditView::CanClosePoll(std::function<void()> closeAgain) {
    return m_page->Poll().CanClose(std::move(closeAgain));
}

void CScriptEditView::ReleasePollHold() {
    m_page->Poll().ReleaseHold();
}

void CScriptEditView::RouteCommand(int id) {
    if (OnCmdMsg(id))
        return;
    if (CUieDocument* doc = GetDocument())
        doc->OnCmdMsg(id);
}

void CScriptEditView::OnUpdate(CUieView*, long, QObject*) {
    // Posted rather than called, so the refresh does not run inside the document's update. Sender
    // and hint are ignored: each update posts the same command.
    m_page->PostCommand(CUieSheetView::kPageRefresh);
}

bool CScriptEditView::OnCmdMsg(int id) {
    if (id == kAbout) {
        ShowAbout();
        return true;
    }
    if (std::find(std::begin(kForwardedCommands), std::end(kForwardedCommands), id) !=
        std::end(kForwardedCommands)) {
        // Counts as handled once posted, so a forwarded id such as 3051 stops here and
        // RouteCommand does not offer it to the document.
        m_page->PostCommand(id);
        return true;
    }
    return CUieSheetView::OnCmdMsg(id);
}

bool CScriptEditView::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    if (DisablePrintCommand(id, ui))
        return true;
    if (id == kAbout) {
        ui.Enable(true);
        return true;
    }
    if (std::find(std::begin(kForwardedCommands), std::end(kForwardedCommands), id) !=
        std::end(kForwardedCommands)) {
        // The menu item follows the page's connected handlers: 33021 stays disabled until a
        // handler is connected for it.
        ui.Enable(m_page->IsCommandConnected(id));
        return true;
    }
    return CUieSheetView::OnUpdateCmdUI(id, ui);
}

QString CScriptEditView::AboutText() {
    // Lua's notice as its sources state it; the editing component's notices
    // as its installed package states them (Scintilla under MIT, QScintilla
    // under GPL-3).
    const QString crlf = QStringLiteral("\r\n");
    // Lua's notice comes from string macros in lua.h, so it follows the Lua headers the program is
    // built with.
    return QStringLiteral("The script language is developed based on Lua scripting language.") + crlf +
           QStringLiteral(LUA_COPYRIGHT) + QStringLiteral(" (") + QStringLiteral(LUA_AUTHORS) +
           QStringLiteral(")") + crlf + QStringLiteral("https://www.lua.org") + crlf + crlf +
           QStringLiteral("The Editor is developed based on Scintilla.") + crlf +
           QStringLiteral("Copyright 1998-2003, Neil Hodgson <neilh@scintilla.org> (MIT/X11 licence)") +
           crlf + QStringLiteral("https://www.scintilla.org") + crlf +
           QStringLiteral("QScintilla: Copyright 2018-2020, Riverbank Computing Limited "
                          "<info@riverbankcomputing.com> (GPL-3)") +
           crlf + QStringLiteral("https://www.riverbankcomputing.com/software/qscintilla/");
}

void CScriptEditView::ShowAbout() {
    platform::MessageBoxRequest request;
    request.text = AboutText();
    request.caption = QStringLiteral("About Script Editor");
    request.icon = QMessageBox::Information;
    platform::showMessageBox(this, request);
}
