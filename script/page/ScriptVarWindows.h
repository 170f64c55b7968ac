// The page's two variable windows: the variable monitor (command 3092) and
// the initial variables (33038, also button 3105). Each opens over the
// editor's centre and is only activated while open; closing the monitor
// ends its watching with it, and the initial variables' Close only hides the
// window. The monitor is the online poll's while it exists.
#pragma once

#include <memory>

class CEditEx;
class CScriptDialogHost;
class CScriptEditDoc;
class CScriptIniVarDlg;
class CScriptMonitorDlg;
class CScriptOnlinePoll;
class QWidget;

class CScriptVarWindows {
public:
    CScriptVarWindows(CScriptDialogHost& host, CScriptEditDoc* document, const CEditEx& editor,
                      CScriptOnlinePoll& poll);
    ~CScriptVarWindows();

    void OpenMonitor();
    void OpenInitVariables();
    // After the document was reloaded: the windows show its tables.
    void ShowDocumentTables();

    CScriptMonitorDlg* MonitorDlg() const { return m_monitorDlg.get(); }
    bool IsMonitorOpen() const { return m_monitorOpen; }
    bool IsMonitorWatching() const { return m_monitorWatching; }
    void SetMonitorWatching(bool watching) { m_monitorWatching = watching; }
    // Closing the window ends the watching with it.
    void SetMonitorClosed() { m_monitorOpen = m_monitorWatching = false; }

    CScriptIniVarDlg* InitVarDialog() const { return m_initVarDlg.get(); }
    // Whether the window is open, not just hidden.
    bool IsInitVarOpen() const { return m_initVarOpen; }
    void SetInitVarOpen(bool open) { m_initVarOpen = open; }

private:
    // Puts a window's top-left corner at the centre of the editor, pulled
    // back as far as needed to keep the window on the screen.
    void PlaceAtEditorCentre(QWidget& window) const;

    CScriptDialogHost& m_host;
    CScriptEditDoc* m_document;
    const CEditEx& m_editor;
    CScriptOnlinePoll& m_poll;
    // The flags before the windows: a window that goes may still clear them.
    bool m_monitorOpen = false;
    bool m_monitorWatching = false;
    bool m_initVarOpen = false;
    std::unique_ptr<CScriptMonitorDlg> m_monitorDlg;
    std::unique_ptr<CScriptIniVarDlg> m_initVarDlg;
};
