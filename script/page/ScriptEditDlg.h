// The script page: the one page of the script view. It holds the Lua editor
// over placeholder 3049, the output pane, the tree of the drive's script
// functions, the button row with its tips and the status lamps. It inserts
// statement templates and API calls, shows compile errors with their line,
// keeps the title's modified marker, and runs the page commands of the view's
// menus, its buttons, its keys and its context menu. The drive commands are
// connected by the features that bring them; until then they are disabled.
#pragma once

#include "CommandTarget.h"
#include "DriveCommandAsking.h"
#include "EditEx.h"
#include "ScalablePage.h"
#include "ScriptCompileResult.h"
#include "ScriptDialogHost.h"
#include "ScriptDownloadDlg.h"
#include "ScriptExportDlg.h"
#include "ScriptPollHost.h"
#include "ScriptRecord.h"
#include "ScriptVarClearDlg.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace scriptdrive {
class CScriptStation;
}

class CScriptApiTree;
class CScriptEditDoc;
class CScriptOnlinePoll;
class CScriptPageHost;
class CScriptPageKeys;
class CScriptPageOutput;
class CScriptPageTips;
class CScriptVarWindows;
class QMenu;
class QTimer;
class QToolButton;
struct SScriptRecord;

namespace Ui {
class D554;
}

class CScriptEditDlg : public CUieScalablePage,
                       public CUieCmdTarget,
                       public CScriptDialogHost,
                       public CScriptPollHost {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 554;
    static constexpr int kTickMs = 10;
    static constexpr int kClearOutput = 3064;
    static constexpr int kSelectAll = 33027;
    static constexpr int kEditCopy = 57634;
    static constexpr int kEditCut = 57635;
    static constexpr int kEditFind = 57636;
    static constexpr int kEditPaste = 57637;
    static constexpr int kEditReplace = 57641;
    static constexpr int kEditUndo = 57643;
    static constexpr int kEditRedo = 57644;
    // The string for a text code page 936 cannot hold, with line and column.
    static constexpr unsigned kNotStorableId = 29066;
    // The drive commands.
    static constexpr int kOnline = 3005;
    static constexpr int kCompile = 3071;
    static constexpr int kUpload = 3051;
    static constexpr int kDownload = 3052;
    static constexpr int kStart = 3053;
    static constexpr int kRunCommand2 = 3054;
    static constexpr int kRunCommand3 = 3055;
    static constexpr int kStop = 3056;
    static constexpr int kErase = 33021;
    static constexpr int kSetPassword = 33023;
    static constexpr int kClearVariables = 33025;
    static constexpr int kExport = 33033;

    explicit CScriptEditDlg(CScriptPageHost& view, QWidget* parent = nullptr);
    ~CScriptEditDlg() override;

    // A command that a later feature carries out; the page runs it and
    // enables its button and menu item only once it is connected.
    void ConnectCommand(int id, std::function<void()> handler);
    bool IsCommandConnected(int id) const;
    // Whether command `id` can run now.
    bool IsCommandEnabled(int id) const;
    // Posts command `id` to the page, as the window system posts a command.
    void PostCommand(int id);

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;

    // For the document and the later features.
    void SetDocModified(bool modified) override;
    void MarkEditorSaved();
    // False, with the line and column named in the output pane and the line
    // selected, when the editor's text holds a character the document cannot
    // store.
    bool CheckTextStorable();
    bool IsEditorModified() const;
    void AppendMessageLine(unsigned id) override;
    void AppendResultLine(const QString& text) override;
    void AppendDriveText(const QByteArray& cp936) override;
    void SelectEditorLine(int line);
    // The online toggle (command 3005) and what the monitor's Monitoring
    // button uses: the pictures of the state, no drive request.
    void SetOnline(bool online) override;

    CEditEx& Editor() { return m_editor; }
    QMenu* ContextMenu() const { return m_contextMenu; }
    CScriptPageTips* Tips() const { return m_tips.get(); }
    CScriptOnlinePoll& Poll() const { return *m_poll; }
    bool IsOnline() const override;
    // The five options as the page holds them.
    bool& Option(EScriptOption which) { return m_options[static_cast<std::size_t>(which)]; }
    // The export's options: the page's only, never the document's.
    bool& ExportBytecodeOption() { return m_exportOptions.bytecode; }
    bool& ExportEndFlagOption() { return m_exportOptions.endFlag; }
    // Clear choice `index` (0..5, see kScriptClearOptionCount).
    bool& ClearOption(int index) { return m_clearOptions[static_cast<std::size_t>(index)]; }

    // The variable monitor window.
    static constexpr int kMonitorCommand = 3092;
    // The initial-variable window (also button 3105).
    static constexpr int kInitVariables = 33038;
    CScriptVarWindows& VarWindows() const { return *m_varWindows; }
    SScriptRecord* MonitorRecord() override;
    bool IsMonitorOpen() const override;
    bool IsMonitorWatching() const override;
    void SetMonitorWatching(bool watching) override;
    void SetMonitorClosed() override;
    void SetInitVarOpen(bool open) override;

    // Compiles the editor's text; the bytecode comes back with the status
    // and also stays in the program's script image as the last compile.
    SScriptCompileResult CompileScript();

    QWidget* DialogParent() override { return this; }

    // The drive's station: the low byte of the connection's station number.
    int ScriptStation() const override;
    // Whether the drive takes scripts, with the box that says why not.
    bool CheckScriptDrive(int station);
    // With the station open: whether the script mode is on; asks to switch
    // it on otherwise (the command then ends, the person repeats it).
    bool EnsureScriptMode(int station) override;

protected:
    void showEvent(QShowEvent* event) override;
    void RepositionControls() override;

private:
    void OnInitDialog();
    void OnPageRefresh();
    void OnTick();
    // A transfer job runs; the online poll waits meanwhile.
    bool IsTransferBusy() const override { return m_downloadBusy || m_uploadBusy; }
    void InsertTemplate(int id);
    void InsertApi();
    void ShowContextMenu(QPoint globalPos);
    void CycleFocus(bool forward);
    void LoadEditorFromDocument();
    QToolButton* Button(int id) const;
    void UpdateButtonStates();
    void ConnectDriveCommands();
    std::shared_ptr<const scriptdrive::CScriptStation> OpenScriptStation();
    // Opens the station, then runs `sequence` as one drive command whose
    // questions `ask` puts on the GUI thread. False when the opening ended it.
    bool RunOnScriptStation(const std::function<short(std::uint8_t, const DriveCommandAsk&)>& sequence,
                            short& result);
    // The drive commands, one topic per file.
    void OnCompile();
    void OnRunCommand(int id);
    void OnDownload();
    void OnUpload();
    void OnErase();
    void OnSetPassword();
    void OnClearVariables();
    void ClearVariables();
    void OnExport();
    void ExportSef();

    CScriptPageHost& m_view;
    CScriptEditDoc* m_document = nullptr;
    std::unique_ptr<Ui::D554> m_ui;
    std::unique_ptr<CScriptPageOutput> m_output;
    std::unique_ptr<CScriptApiTree> m_apiTree;
    CScriptPageKeys* m_keys = nullptr;
    QMenu* m_contextMenu = nullptr;
    QTimer* m_tick = nullptr;
    CEditEx m_editor;
    std::map<int, std::function<void()>> m_connected;
    bool m_lastModifiedSeen = false;
    bool m_settingTitle = false;
    ScriptDownloadOptions m_options{};
    SScriptExportOptions m_exportOptions;
    ScriptClearOptions m_clearOptions = {true, true, true, true, true, true};
    bool m_downloadBusy = false;
    bool m_uploadBusy = false;
    // The parts, each after what it reports to, so that it goes first.
    std::unique_ptr<CScriptOnlinePoll> m_poll;
    std::unique_ptr<CScriptPageTips> m_tips; // asks the poll whether the page is online
    std::unique_ptr<CScriptVarWindows> m_varWindows;
};
