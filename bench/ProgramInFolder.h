// The program run inside a benchmark's process on a program folder of the
// benchmark's own: the shipped files copied in, the main window started with
// the document kinds the benchmark needs, and the program ended again.
#pragma once

#include "DocTemplate.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "ProgramFolder.h"
#include "TovrelApp.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace benchprogram {

// Copies the settings files (".ini") of the data folder `data` and the drive
// models of its "models" folder and of `moreModels` into `folder`.
inline bool CopyShippedFiles(const QString& data, const QString& folder, const QStringList& moreModels = {}) {
    const QDir source(data);
    const QDir target(folder);
    if (!target.mkpath(QStringLiteral("models")))
        return false;
    for (const QString& name :
         source.entryList({QStringLiteral("*.ini"), QStringLiteral("*.INI")}, QDir::Files))
        if (!QFile::copy(source.filePath(name), target.filePath(name)))
            return false;
    QStringList modelFolders{source.filePath(QStringLiteral("models"))};
    modelFolders += moreModels;
    for (const QString& path : modelFolders) {
        const QDir models(path);
        for (const QString& name : models.entryList({QStringLiteral("*.model")}, QDir::Files))
            if (!QFile::copy(models.filePath(name), target.filePath(QStringLiteral("models/") + name)))
                return false;
    }
    return true;
}

// Puts back what the benchmark's program changed of the process: the message
// box answerer it replaced, the program folder and the language pack.
inline void RestoreProcess(platform::MessageBoxAnswerer previousAnswerer) {
    platform::setMessageBoxAnswerer(std::move(previousAnswerer));
    platform::resetProgramFolder();
    platform::setResourcePack(nullptr);
}

// The program's main window, shown; ended by End or at the latest with this.
class StartedProgram {
public:
    StartedProgram() = default;
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    ~StartedProgram() { End(); }

    // Null when the program does not start.
    CMainFrame* Start(std::unique_ptr<CUieDocTemplate> docTemplate) {
        theApp.AddDocTemplate(std::move(docTemplate));
        if (!theApp.InitInstance({}))
            return nullptr;
        m_started = true;
        CMainFrame* frame = theApp.GetMainWnd();
        frame->show();
        return frame;
    }
    void End() {
        if (m_started)
            theApp.ExitInstance();
        m_started = false;
    }

private:
    bool m_started = false;
};

// Triggers the main window's enabled action of command `command`, as a
// person choosing it does; false when there is none.
inline bool TriggerCommand(CMainFrame& frame, int command) {
    for (QAction* action : frame.findChildren<QAction*>())
        if (action->data().isValid() && action->data().toInt() == command && action->isEnabled()) {
            action->trigger();
            return true;
        }
    return false;
}

// The machine's load average, "1 5 15" minutes.
inline std::string LoadAverage() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

} // namespace benchprogram
