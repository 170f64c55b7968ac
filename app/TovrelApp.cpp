#include "TovrelApp.h"

#include "AboutDlg.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "DocTemplate.h"
#include "Document.h"
#include "ICMCountry.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "MessageHelpers.h"
#include "OpeningDlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QTranslator>

bool g_bParaAuthority1 = false;
bool g_bParaAuthority2 = false;
QColor g_clrViewBack(0xC0, 0xC0, 0xC0);

CTovrelApp theApp;

namespace {
constexpr unsigned kFileNotFoundId = 14185;
constexpr std::size_t kLoadErrorMax = 256;
} // namespace

CTovrelApp::CTovrelApp() = default;
CTovrelApp::~CTovrelApp() = default;

bool CTovrelApp::InitInstance(const QStringList& arguments) {
    // The language pack is the source of every text, dialog and menu caption.
    {
        CICMCountry country(1);
        m_hResDll = country.LoadResourceDll();
        if (!m_hResDll) {
            std::string text;
            country.GetLoadErrorText(text, kLoadErrorMax);
            ShowInfoMessageText(QString::fromStdString(text));
            return false;
        }
        platform::setResourcePack(m_hResDll.get());

        m_strResDllName.clear();
        std::string name;
        if (country.GetResourceDllName(name, 260))
            m_strResDllName = name;
    }

    ShowSplashWindow();

    g_clrViewBack = QApplication::palette("QMenu").color(QPalette::Window);
    m_pTransferBuf = std::make_unique<char[]>(kTransferBufferSize);
    m_bTrialRunEnable = ReadMainIniInt("TrialRun", "Enable", 0);
    LoadServoTypes();

    auto* frame = new CMainFrame();
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    m_pMainWnd = frame;
    frame->SetCommandHandler(cmd::AppAbout, [this] { OnAppAbout(); });
    frame->SetCommandHandler(cmd::AppExit, [frame] { frame->close(); });

    // The access levels hold before any document opens, a parameter file
    // named on the command line included.
    const int authority = ReadMainIniInt("Authority", "ParaAuthority", 0);
    g_bParaAuthority2 = authority == 2;
    g_bParaAuthority1 = authority == 1;

    if (!ProcessCommandLine(arguments))
        return false;

    frame->setAcceptDrops(true);
    frame->show();
    // The splash stays in front of the main window that opened behind it.
    if (g_pSplashWnd)
        g_pSplashWnd->raise();
    return true;
}

bool CTovrelApp::ProcessCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        // No file: no empty document; the communication settings open once
        // the main window is up, unless switched off.
        if (ReadMainIniInt("FileSerive", "InitialDialog", 1) != 0)
            m_pMainWnd->PostCommand(cmd::CommSettings);
        return true;
    }
    return OpenDocumentFile(arguments.first()) != nullptr;
}

int CTovrelApp::ExitInstance(int exitCode) {
    if (g_pSplashWnd)
        delete g_pSplashWnd.data();
    if (m_pMainWnd) {
        // Documents go before the window that shows them.
        m_pMainWnd->MdiArea()->closeAllSubWindows();
        m_documents.clear();
        delete m_pMainWnd.data();
    }
    m_documents.clear();
    m_templates.clear();
    m_pTransferBuf.reset();
    platform::setResourcePack(nullptr);
    m_hResDll.reset();
    return exitCode;
}

std::string CTovrelApp::GetDataFolder(std::string& out) {
    ReadMainIniString(m_strDataFolder, "DataFolder", "Path");
    out = m_strDataFolder;
    return out;
}

void CTovrelApp::SetDataFolder(const std::string& folder) {
    WriteMainIniString("DataFolder", "Path", folder);
}

int CTovrelApp::GetServoType(int index, std::string* name, int* enabled) const {
    if (index < 0 || index >= m_nNumOfServo)
        return 0;
    if (name)
        *name = m_szServoType[static_cast<std::size_t>(index)];
    if (enabled)
        *enabled = m_bServoEnable[static_cast<std::size_t>(index)];
    return 1;
}

void CTovrelApp::LoadServoTypes() {
    m_nNumOfServo = std::clamp(ReadMainIniInt("ServoType", "NumOfServo", 6), 0, kMaxServoTypes);
    m_bServoEnable.fill(0);
    m_szServoType.fill(std::string());
    for (int i = 0; i < m_nNumOfServo; ++i) {
        const std::string key = "Servo" + std::to_string(i);
        std::string name;
        ReadMainIniString(name, "ServoType", key);
        m_szServoType[static_cast<std::size_t>(i)] = CutToChars(name, kServoNameMax);
        if (ReadMainIniInt("EnableServo", key, 1) != 0)
            m_bServoEnable[static_cast<std::size_t>(i)] = 1;
    }
}

int CTovrelApp::ReadTrialRunEnable() {
    m_bTrialRunEnable = ReadMainIniInt("TrialRun", "Enable", 0);
    return m_bTrialRunEnable;
}

void CTovrelApp::AddDocTemplate(std::unique_ptr<CUieDocTemplate> docTemplate) {
    if (docTemplate)
        m_templates.push_back(std::move(docTemplate));
}

CUieDocTemplate* CTovrelApp::FindTemplateByExt(const QString& extension) const {
    for (const auto& docTemplate : m_templates) {
        if (docTemplate->GetDocString(CUieDocTemplate::filterExt).compare(extension, Qt::CaseInsensitive) ==
            0)
            return docTemplate.get();
    }
    return nullptr;
}

CUieDocument* CTovrelApp::OpenDocumentFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.fileName().isEmpty()) {
        ShowInfoMessage(kFileNotFoundId);
        return nullptr;
    }
    const QString fullPath = info.absoluteFilePath();
    const int dot = fullPath.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || fullPath.indexOf(QLatin1Char('/'), dot) >= 0)
        return nullptr;
    CUieDocTemplate* docTemplate = FindTemplateByExt(fullPath.mid(dot));
    if (!docTemplate || !m_pMainWnd)
        return nullptr;

    std::unique_ptr<CUieDocument> document = docTemplate->CreateDocument();
    if (!document || !document->OnOpenDocument(fullPath))
        return nullptr;
    document->SetPathName(fullPath);
    QWidget* view = docTemplate->CreateView(*document, nullptr);
    if (!view)
        return nullptr;
    QMdiSubWindow* child = m_pMainWnd->MdiArea()->addSubWindow(view);
    child->setWindowTitle(document->GetTitle());
    child->show();
    m_documents.push_back(std::move(document));
    return m_documents.back().get();
}

void CTovrelApp::OnAppAbout() {
    CAboutDlg dialog(m_pMainWnd);
    dialog.exec();
}
