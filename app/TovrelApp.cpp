#include "TovrelApp.h"

#include "AboutDlg.h"
#include "BuiltInSimulator.h"
#include "ChildFrame.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "DocHooks.h"
#include "DocTemplate.h"
#include "Document.h"
#include "FileDialog.h"
#include "FileNewDlg.h"
#include "FirstPaint.h"
#include "ICMCountry.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "MessageHelpers.h"
#include "OpeningDlg.h"
#include "ParaSet.h"
#include "PrintDialogs.h"
#include "ProgramFolder.h"
#include "RecentFiles.h"
#include "ResultCodes.h"
#include "View.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QSettings>
#include <QTranslator>

#include <malloc.h>

bool g_bParaAuthority1 = false;
bool g_bParaAuthority2 = false;

CTovrelApp theApp;

namespace {
constexpr unsigned kSettingsNotKeptId = 10830;
constexpr unsigned kFileNotFoundId = 14185;
constexpr unsigned kAppTitleId = 57344;
constexpr unsigned kBadExtensionId = 14137;
constexpr unsigned kOpenFailedCaptionId = 14939;
constexpr unsigned kAnyKindFilterId = 14945;
// The model whose text File New hands to a new parameter set.
constexpr int kNewSetModelCode = 49;
constexpr unsigned kCsvFilterId = 10818;
constexpr std::size_t kLoadErrorMax = 256;

QString extensionOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// The main configuration file as the program ships it.
std::string shippedMainFile() {
    QFile file(QStringLiteral(":/shipped/BrenloSRV.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Large blocks (trace buffers, a trace file being read) are mapped from the
// system and handed back when freed. Left to itself the allocator raises its
// limit for that after the first such block is freed and serves the next
// ones from its heap: a closed trace's memory would stay with the program,
// and a zeroed buffer would be written whole, where mapped pages stay
// untouched until a sample lands in them. The limit is the allocator's own
// starting one, held.
void MapLargeBlocks() {
    constexpr int kLargeBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

// String 14185 followed by the file it is about.
QString fileNotOpenedText(const QString& path) {
    return AppendExtraText(platform::resString(kFileNotFoundId), QDir::toNativeSeparators(path));
}
} // namespace

CTovrelApp::CTovrelApp() {
    SetAppHost(this);
}

CTovrelApp::~CTovrelApp() {
    SetAppHost(nullptr);
}

CConnectionCheck* CTovrelApp::MainConnectionCheck() const {
    return m_pMainWnd ? &m_pMainWnd->ConnectionCheck() : nullptr;
}

bool CTovrelApp::InitInstance(const QStringList& arguments) {
    MapLargeBlocks();
    ResetProgramState();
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

    // Every setting of the run goes to the program folder: it is made ready
    // now, or the user learns once that nothing will be kept.
    if (!platform::prepareProgramFolder(shippedMainFile()))
        ShowInfoMessageText(AppendExtraText(platform::resString(kSettingsNotKeptId),
                                            QString::fromStdString(platform::programFolder())));
    // Qt's own settings (the file dialog's places and view) join the program's.
    if (const std::string folder = platform::programFolder(); !folder.empty()) {
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(folder));
    }

    ShowSplashWindow();
    InstallBuiltInSimulator();

    g_clrViewBack = QApplication::palette("QMenu").color(QPalette::Window);
    // Left unfilled: nothing reads it before a transfer has written it, and
    // zeroing 5 MB would touch every page on the way to the first paint.
    m_pTransferBuf = std::make_unique_for_overwrite<char[]>(kTransferBufferSize);
    m_bTrialRunEnable = ReadMainIniInt("TrialRun", "Enable", 0);
    LoadServoTypes();

    InstallDocHooks();
    auto* frame = new CMainFrame();
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    m_pMainWnd = frame;
    platform::ReportFirstPaintWhenAsked(*frame);
    frame->SetCommandHandler(cmd::AppAbout, [this] { OnAppAbout(); });
    frame->SetCommandHandler(cmd::AppExit, [frame] { frame->close(); });
    frame->SetCommandHandler(cmd::FileNew, [this] { OnFileNew(); });
    frame->SetCommandHandler(cmd::FileOpen, [this] { OnFileOpen(); });
    // Print Setup chooses the paper every later print job starts from.
    frame->SetCommandHandler(cmd::FilePrintSetup, [frame] { platform::runPrintSetup(frame); });
    for (const auto& install : m_frameCommands)
        install(*frame);
    // The information window exists from the start, hidden.
    frame->SetInfoWindowKind(m_infoWindowKind);
    frame->GetInfoWindow();

    // The access levels hold before any document opens, a parameter file
    // named on the command line included.
    const int authority = ReadMainIniInt("Authority", "ParaAuthority", 0);
    g_bParaAuthority2 = authority == 2;
    g_bParaAuthority1 = authority == 1;

    if (!ProcessCommandLine(arguments))
        return false;

    frame->RestoreWindowPlacement(false);
    // The splash stays in front of the main window that opened behind it.
    if (g_pSplashWnd)
        g_pSplashWnd->raise();
    return true;
}

bool CTovrelApp::ProcessCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        // No file: no empty document; the communication settings open once
        // the main window has painted, unless switched off: the dialog and
        // its probe of the serial ports do not hold the window back.
        if (ReadMainIniInt("FileSerive", "InitialDialog", 1) != 0) {
            CMainFrame* frame = m_pMainWnd;
            platform::AfterFirstPaint(*frame, [frame] { frame->PostCommand(cmd::CommSettings); });
        }
        return true;
    }
    const QString& path = arguments.first();
    if (QFileInfo(path).isFile() && !FindTemplateForFile(path)) {
        ShowInfoMessage(kBadExtensionId);
        return false;
    }
    return OpenDocumentFile(path) != nullptr;
}

void CTovrelApp::ResetProgramState() {
    m_strResDllName.clear();
    m_nFileKind = 0;
    m_strDataFolder.clear();
    m_bTrialRunEnable = 0;
    m_nConnectTarget = 0;
    m_nNumOfServo = 0;
    m_szServoType.fill(std::string());
    m_bServoEnable.fill(0);
    g_bParaAuthority1 = false;
    g_bParaAuthority2 = false;
    g_clrViewBack = QColor(0xC0, 0xC0, 0xC0);
    g_nNewDocStation = -1;
}

int CTovrelApp::ExitInstance(int exitCode) {
    if (g_pSplashWnd)
        delete g_pSplashWnd.data();
    // Documents go before the window that shows them.
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
    if (m_pMainWnd)
        delete m_pMainWnd.data();
    m_templates.clear();
    m_infoWindowKind = {};
    m_frameCommands.clear();
    platform::setDocHooks({});
    StopBuiltInSimulator();
    m_pTransferBuf.reset();
    platform::setResourcePack(nullptr);
    m_hResDll.reset();
    ResetProgramState();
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
    m_nNumOfServo = ReadNumOfServo(6);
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
    return FindTemplate([&extension](const CUieDocTemplate& docTemplate) {
        return docTemplate.GetKind().extension.compare(extension, Qt::CaseInsensitive) == 0;
    });
}

CUieDocTemplate* CTovrelApp::FindTemplate(const std::function<bool(const CUieDocTemplate&)>& test) const {
    for (const auto& docTemplate : m_templates)
        if (test(*docTemplate))
            return docTemplate.get();
    return nullptr;
}

CUieDocTemplate* CTovrelApp::FindTemplateForFile(const QString& path) const {
    const QString extension = extensionOf(path);
    if (extension.isEmpty())
        return nullptr;
    CUieDocTemplate* docTemplate = FindTemplateByExt(extension);
    return docTemplate && docTemplate->GetKind().opensFiles ? docTemplate : nullptr;
}

bool CTovrelApp::IsDocumentOpen(bool CUieDocTemplate::Kind::*trait, const CUieDocument* except) const {
    for (const auto& docTemplate : m_templates) {
        if (!(docTemplate->GetKind().*trait))
            continue;
        for (const CUieDocument* document : docTemplate->GetDocuments())
            if (document != except)
                return true;
    }
    return false;
}

void CTovrelApp::InstallDocHooks() {
    platform::DocHooks hooks;
    hooks.addToRecent = [](const QString& path) { platform::RecentFiles::Add(path); };
    hooks.createFrame = [this](CUieView& view) -> QWidget* {
        if (!m_pMainWnd)
            return nullptr;
        auto* frame = new CChildFrame(view);
        frame->PlaceIn(*m_pMainWnd->MdiArea());
        return frame;
    };
    platform::setDocHooks(std::move(hooks));
}

CUieDocument* CTovrelApp::OpenDocumentFile(const QString& path, bool* userTold) {
    if (userTold)
        *userTold = false;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile() || info.fileName().isEmpty()) {
        ShowInfoMessageText(fileNotOpenedText(path));
        if (userTold)
            *userTold = true;
        return nullptr;
    }
    // The name as it stands on disk, in a canonical folder.
    const QString fullPath = info.canonicalFilePath();
    // A file no kind claims: the caller says so.
    CUieDocTemplate* docTemplate = FindTemplateForFile(fullPath);
    if (!docTemplate)
        return nullptr;

    // A file that is already open is only brought to the front.
    for (CUieDocument* document : docTemplate->GetDocuments()) {
        if (document->GetPathName() == fullPath) {
            if (!document->GetViews().empty())
                if (auto* frame = qobject_cast<QMdiSubWindow*>(document->GetViews().front()->Frame()))
                    m_pMainWnd->MdiArea()->setActiveSubWindow(frame);
            return document;
        }
    }

    // A kind that reloads on open keeps one document: it loads the file. A
    // load that fails leaves the document as it was (its OnOpenDocument
    // loads into a copy first).
    if (docTemplate->GetKind().reloadsOnOpen && docTemplate->HasDocument()) {
        CUieDocument* document = docTemplate->GetDocuments().front();
        if (document->SaveModified() && document->OnOpenDocument(fullPath)) {
            document->SetPathName(fullPath, true);
            document->SetModifiedFlag(false);
            document->UpdateAllViews(nullptr, 0, nullptr);
        }
        return document;
    }
    // Parameter and position files carry the model kind that the new
    // document's set is built for; a file the library cannot identify keeps
    // the kind as it was and is still opened (its document reports why).
    if (docTemplate->GetKind().readsModelKind) {
        int type = 0;
        int kind = 0;
        char text[20] = {};
        if (getParaFileInfo(QFile::encodeName(fullPath).constData(), &type, &kind, text, nullptr) == 0)
            m_nFileKind = kind;
    }
    CUieDocument* document = docTemplate->OpenDocumentFile(fullPath, MakeOpenRequest());
    // A document that cannot read its file has said why.
    if (!document && userTold)
        *userTold = true;
    return document;
}

CUieDocument* CTovrelApp::OpenChosenFile(const QString& path) {
    bool told = false;
    CUieDocument* document = OpenDocumentFile(path, &told);
    if (!document && !told && m_pMainWnd) {
        platform::MessageBoxRequest request;
        request.text = fileNotOpenedText(path);
        request.caption = platform::resString(kOpenFailedCaptionId);
        request.icon = QMessageBox::Information;
        platform::showMessageBox(m_pMainWnd, request);
    }
    return document;
}

void CTovrelApp::OpenFileWithDialog(const QString& extension) {
    QString filter;
    if (extension.isEmpty()) {
        // Every kind the program opens from a file.
        QStringList patterns;
        for (const auto& docTemplate : m_templates)
            if (docTemplate->GetKind().opensFiles)
                patterns << QStringLiteral("*") + docTemplate->GetKind().extension;
        filter = platform::resString(kAnyKindFilterId).section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') +
                 patterns.join(QLatin1Char(';')) + QLatin1Char('|');
    } else if (const CUieDocTemplate* docTemplate = FindTemplateByExt(extension);
               docTemplate && docTemplate->GetKind().filterId != 0) {
        filter = platform::resString(docTemplate->GetKind().filterId);
    } else {
        ShowInfoMessage(kBadExtensionId);
        return;
    }
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Open;
    request.filter = filter;
    std::string folder;
    request.folder = QString::fromStdString(GetDataFolder(folder));
    const QString chosen = platform::showFileDialog(m_pMainWnd, request);
    if (chosen.isEmpty())
        return;
    OpenChosenFile(chosen);
}

QString CTovrelApp::PromptSaveAsFileName(CUieDocument& document) {
    return document.PromptSaveAsFileName(document.ProposedSaveName());
}

QString CTovrelApp::PromptCsvFileName() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    request.defaultSuffix = QStringLiteral("CSV");
    request.fileName = QString::fromUtf8("报警历史");
    request.filter = platform::resString(kCsvFilterId);
    return platform::showFileDialog(m_pMainWnd, request);
}

void CTovrelApp::OnFileNew() {
    CUieFileNewDlg dialog(m_pMainWnd);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_nFileKind = dialog.GetKind();
    // A new parameter set takes the model text of its kind's standard model;
    // a kind without one gets the series' first model.
    NewDocRequest request;
    char modelText[260] = {};
    if (getKindName(0, m_nFileKind, kNewSetModelCode, modelText) == cindral::kOk)
        request.modelText = modelText;
    request.servoType = dialog.GetServoType();
    const int function = dialog.GetFunction();
    CUieDocTemplate* docTemplate = FindTemplate([function](const CUieDocTemplate& candidate) {
        return candidate.GetKind().fileNewFunction == function;
    });
    if (!docTemplate)
        return;
    // Built offline: no station.
    docTemplate->OpenDocumentFile(QString(), MakeOpenRequest(-1, std::move(request)));
}

void CTovrelApp::OnFileOpen() {
    OpenFileWithDialog(QString());
}

void CTovrelApp::OnAppAbout() {
    CAboutDlg dialog(m_pMainWnd);
    dialog.exec();
}
