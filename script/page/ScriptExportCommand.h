// The export command (33033): the compiled script or its source text into a
// ".SEF" file instead of a drive, with the choice of the export dialog. The
// choice is kept here for the next export, never in the document.
#pragma once

#include "ScriptExportDlg.h"

class CScriptCommandHost;
class CScriptCompileCommand;

class CScriptExportCommand {
public:
    CScriptExportCommand(CScriptCommandHost& host, CScriptCompileCommand& compile);

    // The dialog, then the export when it is confirmed.
    void Run();
    SScriptExportOptions& Options() { return m_options; }

private:
    void ExportSef();

    CScriptCommandHost& m_host;
    CScriptCompileCommand& m_compile;
    SScriptExportOptions m_options;
};
