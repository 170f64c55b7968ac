// The program's main window: the MDI area that holds the document windows,
// the menus, the toolbar, the three-pane status bar and the tiled background;
// it stores its placement, opens the document kinds and the dialogs, and
// routes numeric commands to the active view, its document, the frame and
// the application.
#pragma once

#include "BmpBack.h"
#include "ChildFrameHost.h"
#include "CommandTarget.h"
#include "ConnectionCheckHost.h"
#include "InfoWindowKind.h"
#include "OpenRequest.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <string>

class CConnectionCheck;
class CUieDocTemplate;
class CUieDocument;
class CUieView;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

// Background of the views that host sheets and pages.
extern QColor g_clrViewBack;
// The station of the open from a station under way; -1 when none is. Set and
// cleared only by CMainFrame::OpenNewDocFromStation, where it keeps such
// opens from nesting; the document gets its station with its open request.
extern int g_nNewDocStation;
// Grid cell colours "Normal", "Error", "Modified", "Reserved".
extern std::array<QColor, 4> g_clrCellColor;

class CMainFrame : public QMainWindow,
                   public CUieCmdTarget,
                   public CChildFrameHost,
                   public CConnectionCheckHost {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return m_mdiArea; }
    CUieView* GetActiveView() const;

    // Handlers of the frame's and the application's commands. A command that
    // no target in the route knows is disabled.
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CUieCmdUI&)>;
    void SetCommandHandler(int id, Handler handler, UpdateHandler update = {});

    // Runs command `id` along the route; false when nothing took it.
    bool OnCommand(int id) override;
    QWidget* CheckWindow() override { return this; }
    // Runs command `id` once the event loop gets to it.
    void PostCommand(int id);
    // The state of command `id` along the route.
    CUieCmdUI QueryCommandState(int id);
    void UpdateCommandStates();

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;

    // True when no document of a kind that uses the drives is open (besides
    // `asking`, the document that wants the drives) and the periodic
    // connection check is off; otherwise the user decides.
    bool ConfirmOtherDriveUse(const CUieDocument* asking = nullptr);
    // Stops the periodic connection check or lets it run again; returns 0
    // after a suspend, 1 after a resume. A suspend never waits: a check on
    // the bus finishes its transaction, and `whenIdle` runs on this thread
    // once no check uses the bus (at once when none does). Every suspend is
    // ended by one resume; the check runs again when all have been.
    int SuspendConnectionCheck(bool suspend, std::function<void()> whenIdle = {});
    bool IsConnectionCheckAllowed() const override { return m_checkAllowed.load(); }
    // A new document of the kind of `extension`, read from `station` with
    // the settings of `request` for the application's file kind; 0 when a
    // document was made, -20 when not (also while another such open is
    // under way).
    int OpenNewDocFromStation(int station, const QString& extension, NewDocRequest request = {});
    // True while a document that holds a drive under the PC's command is open.
    bool IsTrialRunDocOpen() const override;

    // Places the window as stored in the main configuration file (or keeps
    // the default placement) and shows it.
    void RestoreWindowPlacement(bool startMaximized);
    void StoreWindowPlacement();

    // The kind of the parameter information window; without one the frame
    // has no such window and its command stays disabled.
    void SetInfoWindowKind(CInfoWindowKind kind);
    // The information window, made (hidden, at its stored placement) on first
    // use; null when it cannot be made (the user is told, and the next call
    // tries again) or the frame has no kind for it.
    QWidget* GetInfoWindow();

    // Writes the current connection entry and its state into status pane 2.
    void UpdateConnectionPane() override;
    CConnectionCheck& ConnectionCheck() { return *m_check; }

    // The caption: the program's name, then the active document's title
    // while its window is not maximised (a maximised one shows it itself).
    void OnUpdateFrameTitle() override;

    void SetPaneText(int pane, const QString& text) override;
    QString GetPaneText(int pane) const;

signals:
    // Every command that reached the frame, and whether a target took it.
    void commandRouted(int id, bool handled);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The frame's own commands, by topic.
    void InstallWindowCommands();
    void InstallRecentFileCommands();
    // The connection check's switch, the reset of the drives' states and the
    // connection dialogs.
    void InstallConnectionCommands();
    void BuildMenus();
    // A popup of the menu bar with the caption of pack id `captionId`, placed
    // before `before` (at the end when null).
    QMenu* AddPopup(const QString& captionId, QAction* before);
    // Shows the menu of the active document's kind and hides the other kinds'.
    void ShowKindMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void LoadCellColors();
    void FillRecentFileMenu();
    void FillWindowMenu();
    QAction* MakeAction(int id);
    // The open command of a kind: a new document, or the one of a
    // single-document kind brought forward.
    void OpenKindDocument(CUieDocTemplate& docTemplate);

    void ToggleInfoWindow();
    void UpdateInfoWindowCommand(CUieCmdUI& ui);

    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_panes[3] = {};
    QMenu* m_recentMenu = nullptr;
    QAction* m_recentAnchor = nullptr;
    QMenu* m_windowMenu = nullptr;
    std::map<int, QMenu*> m_kindMenus; // by the kind's resource id
    QTimer* m_idleTimer = nullptr;
    std::map<int, Handler> m_handlers;
    std::map<int, UpdateHandler> m_updateHandlers;
    std::map<int, QAction*> m_actions;
    CConnectionCheck* m_check = nullptr;
    CInfoWindowKind m_infoWindowKind;
    QPointer<QWidget> m_infoWindow;
    CBmpBack m_background;                  // never shown: the MDI area paints the tiled bitmap
    std::atomic<bool> m_checkAllowed{true}; // read by the check's worker
    int m_checkSuspensions = 0;
    bool m_closeSuspendedCheck = false; // a close under way keeps the check off the bus
    bool m_closeWaitsForCheck = false;
};
