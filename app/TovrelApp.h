// The application: starts and stops the program, and keeps the few values
// that every part of it reads (the parameter transfer buffer, the model kind
// of the file being opened or created, the data folder, the servo types).
#pragma once

#include "AppHost.h"
#include "ConfigFiles.h"
#include "DocTemplate.h"
#include "MainFrame.h"
#include "OpenRequest.h"
#include "ParaAuthority.h"

#include <QColor>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CUieDocument;
class QTranslator;

class CTovrelApp : public CAppHost {
public:
    static constexpr std::size_t kTransferBufferSize = 5'250'000;
    static constexpr int kMaxServoTypes = ::kMaxServoTypes;
    static constexpr std::size_t kServoNameMax = 19;

    CTovrelApp();
    ~CTovrelApp();
    CTovrelApp(const CTovrelApp&) = delete;
    CTovrelApp& operator=(const CTovrelApp&) = delete;

    // Start-up; false ends the program. `arguments` are the command-line
    // arguments after the program name.
    bool InitInstance(const QStringList& arguments);
    // Shut-down: frees what start-up loaded; returns the exit code.
    int ExitInstance(int exitCode = 0);

    char* GetTransferBuffer() { return m_pTransferBuf.get(); }
    int GetFileKind() const { return m_nFileKind; }
    void SetFileKind(int kind) { m_nFileKind = kind; }
    // The request of an open asked for now: from `station` (-1: offline)
    // with `request`, for the file kind as it stands. Documents take their
    // kind from it, never from the application.
    OpenRequest MakeOpenRequest(int station = -1, NewDocRequest request = {}) const override {
        return {station, std::move(request), m_nFileKind};
    }
    std::string GetDataFolder(std::string& out);
    void SetDataFolder(const std::string& folder);
    int GetNumOfServo() const override { return m_nNumOfServo; }
    // 1 with the name and enable flag of servo type `index`; 0 for an index
    // outside 0 .. count-1.
    int GetServoType(int index, std::string* name, int* enabled) const override;
    void LoadServoTypes();
    int ReadTrialRunEnable();
    int GetConnectTarget() const override { return m_nConnectTarget; }
    const std::string& GetResDllName() const { return m_strResDllName; }
    bool IsTrialRunEnabled() const { return m_bTrialRunEnable != 0; }

    // Document kinds, in the order they were added.
    void AddDocTemplate(std::unique_ptr<CUieDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<CUieDocTemplate>>& GetDocTemplates() const override {
        return m_templates;
    }
    CUieDocTemplate* FindTemplateByExt(const QString& extension) const override;
    // The first kind, in the order added, that `test` accepts; null when none does.
    CUieDocTemplate* FindTemplate(const std::function<bool(const CUieDocTemplate&)>& test) const override;
    // The kind that opens the file at `path` by its extension; null when no kind claims it.
    CUieDocTemplate* FindTemplateForFile(const QString& path) const override;
    // True when a document other than `except` is open whose kind has `trait`.
    bool IsDocumentOpen(bool CUieDocTemplate::Kind::*trait,
                        const CUieDocument* except = nullptr) const override;
    // Opens a file as a document of its kind; a kind that reloads on open
    // keeps one document, which loads the file instead. Null when nothing
    // opened; silent when no kind claims the file. `userTold` then says
    // whether a box told the user why (a missing file, or a file its
    // document could not read).
    CUieDocument* OpenDocumentFile(const QString& path, bool* userTold = nullptr) override;
    // Opens a file the user chose (File Open, a drop): when it does not open,
    // the user sees one box that names the file.
    CUieDocument* OpenChosenFile(const QString& path) override;
    // Asks for a file of the kind of `extension` (empty: any kind that opens
    // files) and opens it.
    void OpenFileWithDialog(const QString& extension);
    // The full path chosen for saving `document`; empty when cancelled.
    QString PromptSaveAsFileName(CUieDocument& document);
    // The full path chosen for an alarm-history CSV file; empty when cancelled.
    QString PromptCsvFileName();
    void OnFileNew();
    void OnFileOpen();

    // The parameter information window the main frame is to own; handed over
    // before start-up, as the document kinds are.
    void SetInfoWindowKind(CInfoWindowKind kind) { m_infoWindowKind = std::move(kind); }

    // Commands another folder adds to the main frame once it is made; handed
    // over before start-up, as the document kinds are.
    void AddFrameCommands(std::function<void(CMainFrame&)> install) {
        m_frameCommands.push_back(std::move(install));
    }

    CMainFrame* GetMainWnd() const { return m_pMainWnd; }
    CConnectionCheck* MainConnectionCheck() const override;

    void OnAppAbout();

private:
    bool ProcessCommandLine(const QStringList& arguments);
    // The values a fresh process starts with.
    void ResetProgramState();

    std::unique_ptr<QTranslator> m_hResDll;
    std::unique_ptr<char[]> m_pTransferBuf;
    std::string m_strResDllName;
    int m_nFileKind = 0;
    std::string m_strDataFolder;
    int m_bTrialRunEnable = 0;
    std::uint8_t m_nConnectTarget = 0;
    int m_nNumOfServo = 0;
    std::array<std::string, kMaxServoTypes> m_szServoType{};
    std::array<int, kMaxServoTypes> m_bServoEnable{};

    void InstallDocHooks();

    std::vector<std::unique_ptr<CUieDocTemplate>> m_templates;
    CInfoWindowKind m_infoWindowKind;
    std::vector<std::function<void(CMainFrame&)>> m_frameCommands;
    QPointer<CMainFrame> m_pMainWnd;
};

extern CTovrelApp theApp;
