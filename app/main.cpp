#include "AboutDlg.h"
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
#include <QCommandLineParser>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmark-256.png")));

    QApplication::setApplicationVersion(QString::fromLatin1(CAboutDlg::kVersion));

    // Parsed after QApplication has taken Qt's own options (-platform, ...).
    // Help and version print and end with status 0, a mistyped option prints
    // the error and ends with 1, all before any window or message box.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Set up, commission and service servo drives."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A parameter set, position table, trace or script to open."),
                                 QStringLiteral("[file]"));
    parser.process(application);
    const QStringList arguments = parser.positionalArguments();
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
