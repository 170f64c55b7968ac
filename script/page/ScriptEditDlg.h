// The script page: the one page of the script view. It holds the Lua editor
// over placeholder 3049, the output pane, the tree of the drive's script
// functions, the button row with its tips and the status lamps. It inserts
// statement templates and API calls, shows compile errors with their line,
// keeps the title's modified marker, and runs the page commands of the view's
// menus, its buttons, its keys and its context menu. The drive commands are
// connected by the features that bring them; until then they are disabled.
// The page composes its parts (the online poll, the compile, export, drive
// and transfer commands, the variable windows) and is the host they see.
#pragma once

#include "CommandTarget.h"
#include "EditEx.h"
#include "ScalablePage.h"
#include "ScriptCommandHost.h"
#include "ScriptDialogHost.h"
#include "ScriptDriveCommands.h"
#include "ScriptPollHost.h"

#include <functional>
#include <map>
#include <memory>

class CScriptApiTree;
class CScriptCompileCommand;
class CScriptEditDoc;
class CScriptExportCommand;
class CScriptOnlinePoll;
class CScriptPageHost;
class CScriptPageKeys;
class CScriptPageOutput;
class CScriptPageTips;
class CScriptTransferCommands;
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
                       public CScriptCommandHost,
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
    static constexpr int kStart = CScriptDriveCommands::kStart;
    static constexpr int kRunCommand2 = CScriptDriveCommands::kRunCommand2;
    static constexpr int kRunCommand3 = CScriptDriveCommands::kRunCommand3;
    static constexpr int kStop = CScriptDriveCommands::kStop;
    static constexpr int kErase = 33021;
    static constexpr int kSetPassword = 33023;
    static constexpr int kClearVariables = 33025;
    static constexpr int kExport = 33033;
    // The variable monitor window.
    static constexpr int kMonitorCommand = 3092;
    // The initial-variable window (also button 3105).
    static constexpr int kInitVariables = 33038;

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

    // For the document, the view and the parts.
    void SetDocModified(bool modified) override;
    void MarkEditorSaved();
    // False, with the line and column named in the output pane and the line
    // selected, when the editor's text holds a character the document cannot
    // store.
    bool CheckTextStorable() override;
    bool IsEditorModified() const;
    void AppendMessageLine(unsigned id) override;
    void AppendResultLine(const QString& text) override;
    void AppendDriveText(const QByteArray& cp936) override;
    void SelectEditorLine(int line);

    CEditEx& Editor() { return m_editor; }
    QMenu* ContextMenu() const { return m_contextMenu; }
    CScriptPageTips* Tips() const { return m_tips.get(); }
    // The parts.
    CScriptOnlinePoll& Poll() const { return *m_poll; }
    CScriptDriveCommands& DriveCommands() const { return *m_driveCommands; }
    CScriptTransferCommands& Transfers() const { return *m_transfers; }
    CScriptExportCommand& ExportCommand() const { return *m_export; }
    CScriptVarWindows& VarWindows() const { return *m_varWindows; }

    // What the page's dialogs ask of it.
    QWidget* DialogParent() override { return this; }
    // The drive's station: the low byte of the connection's station number.
    int ScriptStation() const override;
    bool EnsureScriptMode(int station) override;
    bool IsOnline() const override;
    void SetOnline(bool online) override;
    SScriptRecord* MonitorRecord() override;
    bool IsMonitorOpen() const override;
    bool IsMonitorWatching() const override;
    void SetMonitorWatching(bool watching) override;
    void SetMonitorClosed() override;
    void SetInitVarOpen(bool open) override;

protected:
    void showEvent(QShowEvent* event) override;
    void RepositionControls() override;

private:
    // What the parts ask of the page besides.
    CScriptEditDoc* ScriptDoc() const override { return m_document; }
    QString DocTitle() const override;
    void SetEditorText(const QString& text) override;
    bool IsTransferBusy() const override;

    void OnInitDialog();
    void CreateParts(bool scanCycleShown);
    void OnPageRefresh();
    void OnTick();
    void InsertTemplate(int id);
    void InsertApi();
    void ShowContextMenu(QPoint globalPos);
    void CycleFocus(bool forward);
    void LoadEditorFromDocument();
    QToolButton* Button(int id) const;
    void UpdateButtonStates();
    void ConnectDriveCommands();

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
    // The parts, each after what it reports to, so that it goes first.
    std::unique_ptr<CScriptOnlinePoll> m_poll;
    std::unique_ptr<CScriptPageTips> m_tips; // asks the poll whether the page is online
    std::unique_ptr<CScriptCompileCommand> m_compile;
    std::unique_ptr<CScriptExportCommand> m_export;
    std::unique_ptr<CScriptDriveCommands> m_driveCommands;
    std::unique_ptr<CScriptTransferCommands> m_transfers;
    std::unique_ptr<CScriptVarWindows> m_varWindows;
};
