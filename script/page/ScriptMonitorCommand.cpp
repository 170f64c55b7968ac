// The page's command 3092: the variable monitor window.
#include "ScriptEditDlg.h"
#include "ScriptEditDoc.h"
#include "ScriptMonitorDlg.h"
#include "ScriptOnlinePoll.h"

void CScriptEditDlg::OnOpenMonitor() {
    if (m_monitorOpen) {
        if (m_monitorDlg) {
            m_monitorDlg->raise();
            m_monitorDlg->activateWindow();
        } else {
            m_monitorOpen = false;
        }
        return;
    }
    if (!m_document)
        return;
    m_poll->SetMonitor(nullptr);
    m_monitorDlg.reset(); // a hidden old window goes first
    m_monitorDlg = std::make_unique<CScriptMonitorDlg>(*this);
    m_poll->SetMonitor(m_monitorDlg.get());
    m_monitorDlg->show(); // placed once shown, at its final size
    PlaceAtEditorCentre(*m_monitorDlg);
    m_monitorOpen = true;
}

SScriptRecord* CScriptEditDlg::MonitorRecord() {
    return m_document ? &m_document->Record() : nullptr;
}
