// The page's initial-variable command (33038).
#include "ScriptEditDlg.h"

#include "ScriptEditDoc.h"
#include "ScriptIniVarDlg.h"

void CScriptEditDlg::OnInitVariables() {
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
    m_initVarDlg = std::make_unique<CScriptIniVarDlg>(*this, m_document->Record().initVars);
    m_initVarDlg->show(); // placed once shown, at its final size
    PlaceAtEditorCentre(*m_initVarDlg);
    m_initVarOpen = true;
}
