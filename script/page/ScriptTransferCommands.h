// The page's download (3052) and upload (3051): the checks and the steps
// before and after as short drive commands, the transfer itself as a job
// under the progress dialog, which returns only once the worker has ended.
// The download's options start as the document holds them and are kept here
// for the next download; the online poll waits while a transfer runs.
#pragma once

#include "ScriptDownloadDlg.h"
#include "ScriptRecord.h"

#include <cstddef>

class CScriptCommandHost;
class CScriptCompileCommand;
class CScriptDriveCommands;

class CScriptTransferCommands {
public:
    CScriptTransferCommands(CScriptCommandHost& host, CScriptDriveCommands& drive,
                            CScriptCompileCommand& compile);

    // The options dialog, the compile and the download of the script.
    void Download();
    // The drive's script into the editor and the document.
    void Upload();
    bool IsBusy() const { return m_downloadBusy || m_uploadBusy; }

    // Takes the first `count` options as `record` holds them.
    void ReadOptions(const SScriptRecord& record, int count);
    bool& Option(EScriptOption which) { return m_options[static_cast<std::size_t>(which)]; }

private:
    CScriptCommandHost& m_host;
    CScriptDriveCommands& m_drive;
    CScriptCompileCommand& m_compile;
    ScriptDownloadOptions m_options{};
    bool m_downloadBusy = false;
    bool m_uploadBusy = false;
};
