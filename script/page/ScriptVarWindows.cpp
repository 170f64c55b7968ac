/*
 * Creates, raises and replaces the two variable windows. Each open flag is kept apart from its
 * window pointer, because a closed window may still exist hidden; when the flag is clear, the next
 * open destroys that window and builds a new one. Without a document no new window is made.
 */
#include "ScriptVarWindows.h"

#include "EditEx.h"
#include "ScriptEditDoc.h"
#include "ScriptIniVarDlg.h"
#include "ScriptMonitorDlg.h"
#include "ScriptOnlinePoll.h"

#include <QScreen>

#include <algorithm>

CScriptVarWindows::CScriptVarWindows(CScriptDialogHost& host, CScriptEditDoc* document, const CEditEx& editor,
                                     CScriptOnlinePoll& poll)
    : m_host(host), m_document(document), m_editor(editor), m_poll(poll) {}

CScriptVarWindows::~CScriptVarWindows() = default;

void CScriptVarWindows::OpenMonitor() {
    if (m_monitorOpen) {
        if (m_monitorDlg) {
            m_monitorDlg->raise();
            m_monitorDlg->activateWindow();
        } else {
            // The flag stood without a window: this call just clears it, and the next one opens
            // the monitor.
            m_monitorOpen = false;
        }
        return;
    }
    if (!m_document)
        return;
    // The poll lets go of the old monitor before it is destroyed, so it never holds a pointer to a
    // deleted window.
    m_poll.SetMonitor(nullptr);
    m_monitorDlg.reset(); // a hidden old window goes first
    m_monitorDlg = std::make_unique<CScriptMonitorDlg>(m_host);
    m_poll.SetMonitor(m_monitorDlg.get());
    m_monitorDlg->show(); // placed once shown, at its final size
    PlaceAtEditorCentre(*m_monitorDlg);
    m_monitorOpen = true;
}

void CScriptVarWindows::OpenInitVariables() {
    if (m_initVarOpen) {
        if (m_initVarDlg) {
            m_initVarDlg->show();
            m_initVarDlg->raise();
            m_initVarDlg->activateWindow();
        } else {
            m_initVarOpen = false;
        }
        return;
    }
    if (!m_document)
        return;
    // A closed window is only hidden; it goes before a new one comes.
    m_initVarDlg.reset();
    m_initVarDlg = std::make_unique<CScriptIniVarDlg>(m_host, m_document->Record().initVars);
    m_initVarDlg->show(); // placed once shown, at its final size
    PlaceAtEditorCentre(*m_initVarDlg);
    m_initVarOpen = true;
}

void CScriptVarWindows::ShowDocumentTables() {
    if (m_initVarDlg)
        m_initVarDlg->ShowTable();
    if (m_monitorDlg)
        m_monitorDlg->ShowDocumentTable();
}

void CScriptVarWindows::PlaceAtEditorCentre(QWidget& window) const {
    QWidget* editor = m_editor.Widget();
    if (!editor)
        return;
    QPoint topLeft = editor->mapToGlobal(editor->rect().center());
    if (const QScreen* screen = editor->screen()) {
        const QRect room = screen->availableGeometry();
        const QSize size = window.frameGeometry().size();
        // On a screen from 0 to 1919, a window 400 wide wanted at 1700 moves to 1520. The outer
        // max wins when the window is larger than the screen, so its top-left corner stays
        // visible.
        topLeft.setX(std::max(room.left(), std::min(topLeft.x(), room.right() + 1 - size.width())));
        topLeft.setY(std::max(room.top(), std::min(topLeft.y(), room.bottom() + 1 - size.height())));
    }
    window.move(topLeft);
}
