// The page's compile step, which the compile command, the download and the
// export share, and the compile command (3071) itself. The step compiles the
// document's text; what went wrong goes to the output pane, with the line
// the compiler names selected.
#pragma once

#include "ScriptCompileResult.h"

class CScriptCommandHost;

class CScriptCompileCommand {
public:
    explicit CScriptCompileCommand(CScriptCommandHost& host);

    // Compiles the document's text; the bytecode comes back with the status
    // and also stays in the program's script image as the last compile.
    SScriptCompileResult Compile();
    // Command 3071: the compile, with its lengths or its failure told.
    void Run();

private:
    CScriptCommandHost& m_host;
};
