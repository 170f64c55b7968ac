#include "DocTemplate.h"
#include "Mnt2DocTemplate.h"
#include "MultiMonitorDocTemplate.h"
#include "NewSetCommands.h"
#include "PosEditDocTemplate.h"
#include "PrmDocTemplate.h"
#include "PrmInfoDlg.h"
#include "RtmDocTemplate.h"
#include "ScriptDocTemplate.h"
#include "TovrelApp.h"
#include "TrialDocTemplate.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmark-256.png")));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    // The document kinds the program opens.
    theApp.AddDocTemplate(MakePrmDocTemplate());
    theApp.AddDocTemplate(MakeRtmDocTemplate());
    theApp.AddDocTemplate(MakePosEditDocTemplate());
    theApp.AddDocTemplate(MakeMnt2DocTemplate());
    theApp.AddDocTemplate(MakeTrialDocTemplate());
    theApp.AddDocTemplate(MakeMultiMonitorDocTemplate());
    theApp.AddDocTemplate(MakeScriptDocTemplate());
    // The floating window that shows a parameter entry.
    theApp.SetInfoWindowKind(MakePrmInfoWindowKind());
    // New parameter sets from a model, a file or a drive.
    theApp.AddFrameCommands(InstallNewSetCommands);
    if (!theApp.InitInstance(arguments))
        return theApp.ExitInstance(1);
    const int code = QApplication::exec();
    return theApp.ExitInstance(code);
}
