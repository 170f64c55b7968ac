// The program's main window: the MDI area that holds the document windows,
// the menus, the toolbar, the three-pane status bar and the tiled background;
// it stores its placement, opens the document kinds and the dialogs, and
// routes numeric commands to the active view, its document, the frame and
// the application.
#pragma once

#include "BmpBack.h"
#include "CommandTarget.h"

#include <QColor>
#include <QMainWindow>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class CConnectionCheck;
class CUieView;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

// The settings a new parameter set read from a drive takes over.
struct NewDocRequest {
    std::array<int, 30> optionFlags{};
    int allOptions = 1; // every option group, until a new-set dialog chooses others
    int optionCount = 0;
    std::string modelText;
    int servoType = 0; // File New's servo type: the [OptionList] of a new offline set
};

// The station a new document is to be read from; -1: built offline. Set only
// for the time of one OpenNewDocFromStation.
extern int g_nNewDocStation;
// Grid cell colours "Normal", "Error", "Modified", "Reserved".
extern std::array<QColor, 4> g_clrCellColor;

class CMainFrame : public QMainWindow, public CUieCmdTarget {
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
    bool OnCommand(int id);
    // Runs command `id` once the event loop gets to it.
    void PostCommand(int id);
    // The state of command `id` along the route.
    CUieCmdUI QueryCommandState(int id);
    void UpdateCommandStates();

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;

    // True when no document of the kinds that use the drives is open and the
    // periodic connection check is off; otherwise the user decides.
    bool ConfirmOtherDriveUse();
    // Stops the periodic connection check (waiting for one that runs) or lets
    // it run again; returns 0 after a suspend, 1 after a resume.
    int SuspendConnectionCheck(bool suspend);
    bool IsConnectionCheckAllowed() const { return m_checkAllowed.load(); }
    std::mutex& CheckLock() { return m_checkLock; }
    // Returns once a connection check under way has ended (wait cursor meanwhile).
    void WaitForConnectionCheck();
    // A new document of the kind of `extension`, read from `station`; 0 when
    // a document was made, -20 when not.
    int OpenNewDocFromStation(int station, const QString& extension);
    bool IsTrialRunDocOpen() const;
    NewDocRequest& GetNewDocRequest() { return m_newDocRequest; }

    // Places the window as stored in the main configuration file (or keeps
    // the default placement) and shows it.
    void RestoreWindowPlacement(bool startMaximized);
    void StoreWindowPlacement();

    // Writes the current connection entry and its state into status pane 2.
    void UpdateConnectionPane();
    CConnectionCheck& ConnectionCheck() { return *m_check; }

    // The caption: the program's name, then the active document's title
    // while its window is not maximised (a maximised one shows it itself).
    void OnUpdateFrameTitle();

    void SetPaneText(int pane, const QString& text);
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
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void LoadCellColors();
    void FillRecentFileMenu();
    void FillWindowMenu();
    QAction* MakeAction(int id);
    void OpenSingleDocument(int templateId);

    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_panes[3] = {};
    QMenu* m_recentMenu = nullptr;
    QAction* m_recentAnchor = nullptr;
    QMenu* m_windowMenu = nullptr;
    QTimer* m_idleTimer = nullptr;
    std::map<int, Handler> m_handlers;
    std::map<int, UpdateHandler> m_updateHandlers;
    std::map<int, QAction*> m_actions;
    NewDocRequest m_newDocRequest;
    CConnectionCheck* m_check = nullptr;
    CBmpBack m_background; // never shown: the MDI area paints the tiled bitmap
    std::atomic<bool> m_checkAllowed{true};
    std::mutex m_checkLock;
};
