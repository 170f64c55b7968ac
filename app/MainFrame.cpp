#include "MainFrame.h"

#include "ChildFrame.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "ConnectedSetData.h"
#include "ConnectionCheck.h"
#include "ConnectionCommands.h"
#include "DocTemplate.h"
#include "Document.h"
#include "FrameHooks.h"
#include "LanguagePack.h"
#include "MessageBox.h"
#include "MessageHelpers.h"
#include "RecentFiles.h"
#include "TovrelApp.h"
#include "View.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
namespace {
const std::array<QColor, 4> kDefaultCellColors = {QColor(0x00, 0x00, 0x00), QColor(0xFF, 0x00, 0x00),
                                                  QColor(0x00, 0x00, 0xFF), QColor(0x00, 0x80, 0xFF)};
} // namespace

int g_nNewDocStation = -1;
std::array<QColor, 4> g_clrCellColor = kDefaultCellColors;

namespace {

constexpr int kSeparator = 0;
constexpr int kRecentFiles = -1; // place of the recent-file list in the File menu
constexpr int kWindowList = -2;  // place of the window list in the Window menu

struct MenuPopup {
    const char* captionId;
    std::initializer_list<int> items;
};

// The main menu, popup by popup: command ids, separators and the two lists.
const MenuPopup kMainMenu[] = {
    {"M10128.0",
     {cmd::FileNew, cmd::FileOpen, cmd::FileClose, cmd::FileSave, cmd::FileSaveAs, kSeparator,
      cmd::NewParamSetFromSource, cmd::NewPositionTableFromSource, kSeparator, cmd::FilePrint,
      cmd::FilePrintPreview, cmd::FilePrintSetup, kSeparator, kRecentFiles, cmd::AppExit}},
    {"M10128.1", {cmd::ViewToolbar, cmd::ViewStatusBar, cmd::ParamInfoWindow}},
    {"M10128.2", {cmd::CommSettings, cmd::ConnectionTable, cmd::ConnectionCheck, cmd::ResetConnectionStates}},
    {"M10128.3",
     {cmd::DriveMonitor, cmd::TrialRun, cmd::MultiMonitor, cmd::RealTimeTrace, cmd::ScriptEditor}},
    {"M10128.4", {cmd::ProtocolChange, cmd::SoftwareReset}},
    {"M10128.5",
     {cmd::WindowNew, cmd::WindowCascade, cmd::WindowTileHorz, cmd::WindowArrange, kSeparator, kWindowList}},
    {"M10128.6", {cmd::AppAbout}},
};

// The toolbar: one image of bitmap 489 per button, in this order.
const int kToolbar[] = {cmd::FileNew,
                        cmd::FileOpen,
                        cmd::FileSave,
                        cmd::FilePrint,
                        kSeparator,
                        cmd::CommSettings,
                        cmd::ConnectionTable,
                        cmd::ConnectionCheck,
                        kSeparator,
                        cmd::NewParamSetFromSource,
                        cmd::NewPositionTableFromSource,
                        cmd::DriveMonitor,
                        cmd::TrialRun,
                        cmd::MultiMonitor,
                        cmd::RealTimeTrace,
                        cmd::ScriptEditor,
                        kSeparator,
                        cmd::AppAbout};

// Commands whose item carries a check mark.
bool isCheckable(int id) {
    return id == cmd::ViewToolbar || id == cmd::ViewStatusBar || id == cmd::ConnectionCheck ||
           id == cmd::ParamInfoWindow;
}

constexpr unsigned kAppTitleId = 57344;
constexpr unsigned kReadyId = 57345;
constexpr unsigned kTrialOpenId = 10853;
constexpr unsigned kOtherDriveUseId = 14430;
constexpr unsigned kFileNotFoundId = 14185;
constexpr unsigned kBadExtensionId = 14137;
constexpr unsigned kOpenFailedCaptionId = 14939;
constexpr unsigned kToolbarTitleId = 10810;
constexpr unsigned kInfoWindowFailedId = 14161;

// The kind whose open command `id` is; null when no kind registered it.
CUieDocTemplate* templateByCommand(int id) {
    return theApp.FindTemplate(
        [id](const CUieDocTemplate& docTemplate) { return docTemplate.GetKind().openCommand == id; });
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("D10128"));
    setWindowTitle(platform::resString(kAppTitleId));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // A window that reaches past the area (one that takes its view's own
    // size, or one moved aside) can be scrolled to.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QPixmap tile(QStringLiteral(":/bitmaps/10164.png"));
    if (!tile.isNull())
        m_mdiArea->setBackground(QBrush(tile)); // tiled from the area's origin
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        OnUpdateFrameTitle();
        UpdateCommandStates();
    });

    BuildStatusBar();
    BuildMenus();
    ShowKindMenus();
    BuildToolbar();
    LoadCellColors();

    // Window commands belong to the frame; the open commands of the kinds
    // are found among the registered kinds (OnCmdMsg).
    SetCommandHandler(
        cmd::WindowCascade, [this] { m_mdiArea->cascadeSubWindows(); },
        [this](CUieCmdUI& ui) { ui.Enable(!m_mdiArea->subWindowList().isEmpty()); });
    SetCommandHandler(
        cmd::WindowTileHorz, [this] { m_mdiArea->tileSubWindows(); },
        [this](CUieCmdUI& ui) { ui.Enable(!m_mdiArea->subWindowList().isEmpty()); });
    SetCommandHandler(
        cmd::WindowArrange, [this] { m_mdiArea->tileSubWindows(); },
        [this](CUieCmdUI& ui) { ui.Enable(!m_mdiArea->subWindowList().isEmpty()); });
    SetCommandHandler(
        cmd::WindowNew,
        [this] {
            if (CUieView* view = GetActiveView())
                if (CUieDocument* document = view->GetDocument())
                    if (CUieDocTemplate* docTemplate = document->GetDocTemplate())
                        docTemplate->CreateNewFrame(*document);
        },
        [this](CUieCmdUI& ui) { ui.Enable(GetActiveView() != nullptr); });
    SetCommandHandler(
        cmd::ViewToolbar, [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); },
        [this](CUieCmdUI& ui) { ui.SetCheck(m_toolBar->isVisible()); });
    SetCommandHandler(
        cmd::ViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); },
        [this](CUieCmdUI& ui) { ui.SetCheck(statusBar()->isVisible()); });
    for (int i = 0; i < platform::RecentFiles::kSize; ++i) {
        SetCommandHandler(cmd::FileMru1 + i, [i] {
            const QStringList files = platform::RecentFiles::List();
            if (i >= files.size())
                return;
            const QString path = files[i];
            // A listed file that no registered kind opens stays listed.
            if (QFileInfo(path).isFile() && !theApp.FindTemplateForFile(path)) {
                ShowInfoMessage(kBadExtensionId);
                return;
            }
            if (!theApp.OpenDocumentFile(path))
                platform::RecentFiles::Remove(path);
        });
    }

    // Connections: the periodic check and the reset of the drives' states.
    m_check = new CConnectionCheck(*this);
    SetCommandHandler(
        cmd::ConnectionCheck, [this] { m_check->Toggle(); },
        [this](CUieCmdUI& ui) { ui.SetCheck(m_check->Settings().IsEnabled() != 0); });
    SetCommandHandler(cmd::ResetConnectionStates, [] {
        short rc = 0;
        {
            CUieWaitCursor wait;
            CConnectedSetData list;
            const std::string path = list.getPath() + "Tandel.CST";
            // A list that cannot be read is never written back over.
            rc = list.readData(path.c_str());
            if (rc == 0) {
                list.setnState();
                rc = list.writeData(path.c_str());
            }
        }
        if (rc != 0)
            ShowErrorCodeMessage(rc);
    });
    // The trial run starts from connection states cleared in the list, then
    // opens as its kind declares.
    SetCommandHandler(
        cmd::TrialRun,
        [this] {
            CConnectedSetData list;
            if (list.readData() == 0) {
                list.setnState();
                if (const short rc = list.writeData(); rc != 0)
                    ShowErrorCodeMessage(rc);
            }
            if (CUieDocTemplate* trial = templateByCommand(cmd::TrialRun))
                OpenKindDocument(*trial);
        },
        [](CUieCmdUI& ui) { ui.Enable(templateByCommand(cmd::TrialRun) != nullptr); });
    UpdateConnectionPane();
    SetCommandHandler(
        cmd::ParamInfoWindow, [this] { ToggleInfoWindow(); },
        [this](CUieCmdUI& ui) { UpdateInfoWindowCommand(ui); });

    // Toolbar buttons follow the active document as menus do when opened.
    m_idleTimer = new QTimer(this);
    connect(m_idleTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    m_idleTimer->start(250);

    setAcceptDrops(true);
    resize(800, 600);
    InstallConnectionCommands(*this);

    // The message helpers reach the frame through these while it exists.
    platform::FrameHooks hooks;
    hooks.mainWindow = [this] { return this; };
    hooks.setPaneText = [this](int pane, const QString& text) { SetPaneText(pane, text); };
    hooks.refreshConnectionPane = [this] { UpdateConnectionPane(); };
    platform::setFrameHooks(std::move(hooks));
}

CMainFrame::~CMainFrame() {
    // A check under way reads the frame from its worker: it ends here, while
    // the frame is whole. A worker that has not reached the bus yet no longer
    // goes there.
    m_checkAllowed = false;
    m_check->Stop();
    platform::setFrameHooks({});
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    for (int i = 1; i < 3; ++i) {
        m_panes[i] = new QLabel(bar);
        m_panes[i]->setObjectName(QStringLiteral("pane%1").arg(i));
        m_panes[i]->setMinimumWidth(100);
        m_panes[i]->setFrameShape(QFrame::StyledPanel);
        bar->addPermanentWidget(m_panes[i]);
    }
    // Pane 0 is the message pane: prompts while a command is pointed at, else "Ready".
    connect(bar, &QStatusBar::messageChanged, this, [bar](const QString& text) {
        if (text.isEmpty())
            bar->showMessage(platform::resString(kReadyId));
    });
    bar->showMessage(platform::resString(kReadyId));
}

QAction* CMainFrame::MakeAction(int id) {
    if (auto it = m_actions.find(id); it != m_actions.end())
        return it->second;
    // "Text\tCtrl+N": the part after the tab is the key that runs the command.
    const QString caption = platform::resString(QStringLiteral("M%1").arg(id));
    auto* action = new QAction(caption.section(QLatin1Char('\t'), 0, 0), this);
    if (const QString keys = caption.section(QLatin1Char('\t'), 1, 1); !keys.isEmpty())
        action->setShortcut(QKeySequence(keys));
    action->setData(id);
    action->setObjectName(QStringLiteral("M%1").arg(id));
    // A command's prompt reads "status text\ntool tip". A string of the same
    // id without that shape is a message of another window, not a prompt.
    QString prompt = platform::resString(static_cast<unsigned>(id));
    if (!prompt.contains(QLatin1Char('\n')))
        prompt.clear();
    action->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0));
    const QString tip = prompt.section(QLatin1Char('\n'), 1, 1);
    action->setToolTip(tip.isEmpty() ? action->text().remove(QLatin1Char('&')) : tip);
    action->setCheckable(isCheckable(id));
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_actions[id] = action;
    return action;
}

QMenu* CMainFrame::AddPopup(const QString& captionId, QAction* before) {
    auto* menu = new QMenu(platform::resString(captionId), this);
    menu->setObjectName(captionId);
    menuBar()->insertMenu(before, menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        if (menu == m_recentMenu)
            FillRecentFileMenu();
        if (menu == m_windowMenu)
            FillWindowMenu();
        UpdateCommandStates();
    });
    return menu;
}

void CMainFrame::BuildMenus() {
    for (const MenuPopup& popup : kMainMenu) {
        QMenu* menu = AddPopup(QString::fromLatin1(popup.captionId), nullptr);
        for (int id : popup.items) {
            if (id == kSeparator) {
                menu->addSeparator();
            } else if (id == kRecentFiles) {
                // The list goes between the separator before it and this one.
                m_recentMenu = menu;
                m_recentAnchor = menu->addSeparator();
            } else if (id == kWindowList) {
                m_windowMenu = menu;
            } else {
                menu->addAction(MakeAction(id));
            }
        }
    }
}

void CMainFrame::ShowKindMenus() {
    const CUieView* view = GetActiveView();
    const CUieDocument* document = view ? view->GetDocument() : nullptr;
    const CUieDocTemplate* active = document ? document->GetDocTemplate() : nullptr;
    for (const auto& docTemplate : theApp.GetDocTemplates()) {
        const CUieDocMenu& declared = docTemplate->GetKind().menu;
        if (declared.captionId.isEmpty())
            continue;
        // Built the first time it is needed, so a kind registered after the
        // frame has its menu too; it stands before the Window menu.
        QMenu*& menu = m_kindMenus[docTemplate->ResourceId()];
        if (!menu) {
            menu = AddPopup(declared.captionId, m_windowMenu ? m_windowMenu->menuAction() : nullptr);
            for (int id : declared.commands) {
                if (id == CUieDocMenu::kSeparator)
                    menu->addSeparator();
                else
                    menu->addAction(MakeAction(id));
            }
        }
        menu->menuAction()->setVisible(docTemplate.get() == active);
    }
}

void CMainFrame::FillRecentFileMenu() {
    for (QAction* action : m_recentMenu->actions())
        if (action->property("recent").toBool())
            m_recentMenu->removeAction(action), action->deleteLater();
    QAction* before = m_recentAnchor;
    const QStringList files = platform::RecentFiles::List();
    for (int i = 0; i < files.size(); ++i) {
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()),
                                   m_recentMenu);
        action->setProperty("recent", true);
        action->setStatusTip(files[i]);
        const int id = cmd::FileMru1 + i;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_recentMenu->insertAction(before, action);
    }
}

void CMainFrame::FillWindowMenu() {
    for (QAction* action : m_windowMenu->actions())
        if (action->property("window").toBool())
            m_windowMenu->removeAction(action), action->deleteLater();
    const auto windows = m_mdiArea->subWindowList();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        auto* action =
            new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()), m_windowMenu);
        action->setProperty("window", true);
        action->setCheckable(true);
        action->setChecked(window == m_mdiArea->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, window] { m_mdiArea->setActiveSubWindow(window); });
        m_windowMenu->addAction(action);
    }
}

void CMainFrame::BuildToolbar() {
    m_toolBar = addToolBar(platform::resString(kToolbarTitleId));
    m_toolBar->setObjectName(QStringLiteral("c10128"));
    m_toolBar->setIconSize(QSize(24, 24));
    const QPixmap strip(QStringLiteral(":/bitmaps/489.png"));
    int image = 0;
    for (int id : kToolbar) {
        if (id == kSeparator) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = MakeAction(id);
        if (!strip.isNull())
            action->setIcon(QIcon(strip.copy(24 * image, 0, 24, 24)));
        ++image;
        m_toolBar->addAction(action);
    }
}

void CMainFrame::LoadCellColors() {
    // An empty key keeps the colour a fresh start has.
    g_clrCellColor = kDefaultCellColors;
    const char* const keys[] = {"Normal", "Error", "Modified", "Reserved"};
    for (std::size_t i = 0; i < 4; ++i) {
        std::string text;
        ReadMainIniString(text, "CellColor", keys[i]);
        bool ok = false;
        const uint value = QString::fromStdString(text).trimmed().toUInt(&ok, 16);
        if (!text.empty() && ok) // the file holds 0x00BBGGRR
            g_clrCellColor[i] = QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    }
}

CUieView* CMainFrame::GetActiveView() const {
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    if (!active)
        active = m_mdiArea->currentSubWindow();
    if (auto* frame = qobject_cast<CChildFrame*>(active))
        return frame->GetActiveView();
    return nullptr;
}

void CMainFrame::SetCommandHandler(int id, Handler handler, UpdateHandler update) {
    if (handler)
        m_handlers[id] = std::move(handler);
    else
        m_handlers.erase(id);
    if (update)
        m_updateHandlers[id] = std::move(update);
    else
        m_updateHandlers.erase(id);
}

bool CMainFrame::OnCmdMsg(int id) {
    const auto it = m_handlers.find(id);
    if (it == m_handlers.end()) {
        CUieDocTemplate* docTemplate = templateByCommand(id);
        if (!docTemplate)
            return false;
        OpenKindDocument(*docTemplate);
        return true;
    }
    CUieCmdUI ui;
    if (OnUpdateCmdUI(id, ui) && !ui.IsEnabled())
        return false;
    auto handler = it->second; // the handler may replace itself
    handler();
    return true;
}

bool CMainFrame::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    if (const auto it = m_updateHandlers.find(id); it != m_updateHandlers.end()) {
        it->second(ui);
        return true;
    }
    if (m_handlers.count(id) || templateByCommand(id)) {
        ui.Enable(true);
        return true;
    }
    return false;
}

bool CMainFrame::OnCommand(int id) {
    bool handled = false;
    CUieView* view = GetActiveView();
    CUieDocument* document = view ? view->GetDocument() : nullptr;
    if (view && view->OnCmdMsg(id))
        handled = true;
    else if (document && document->OnCmdMsg(id))
        handled = true;
    else
        handled = OnCmdMsg(id);
    emit commandRouted(id, handled);
    return handled;
}

void CMainFrame::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

CUieCmdUI CMainFrame::QueryCommandState(int id) {
    CUieCmdUI ui;
    CUieView* view = GetActiveView();
    CUieDocument* document = view ? view->GetDocument() : nullptr;
    if ((view && view->OnUpdateCmdUI(id, ui)) || (document && document->OnUpdateCmdUI(id, ui)) ||
        OnUpdateCmdUI(id, ui))
        return ui;
    CUieCmdUI unknown;
    unknown.Enable(false);
    return unknown;
}

void CMainFrame::UpdateCommandStates() {
    ShowKindMenus();
    for (auto& [id, action] : m_actions) {
        const CUieCmdUI ui = QueryCommandState(id);
        action->setEnabled(ui.IsEnabled());
        if (action->isCheckable())
            action->setChecked(ui.IsChecked());
    }
}

bool CMainFrame::IsTrialRunDocOpen() const {
    return theApp.IsDocumentOpen(&CUieDocTemplate::Kind::pausesConnectionCheck);
}

bool CMainFrame::ConfirmOtherDriveUse(const CUieDocument* asking) {
    const bool busy = theApp.IsDocumentOpen(&CUieDocTemplate::Kind::usesDrives, asking);
    if (!busy && ReadMainIniInt("Connect", "ConnectionCheck", 0) == 0)
        return true;
    platform::MessageBoxRequest request;
    request.text = platform::resString(kOtherDriveUseId);
    request.caption = platform::resString(kAppTitleId);
    request.icon = QMessageBox::Warning;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    return platform::showMessageBox(MessageOwner(), request) == QMessageBox::Yes;
}

int CMainFrame::SuspendConnectionCheck(bool suspend, std::function<void()> whenIdle) {
    if (!suspend) {
        m_checkSuspensions = std::max(0, m_checkSuspensions - 1);
        m_checkAllowed = m_checkSuspensions == 0;
        return 1;
    }
    ++m_checkSuspensions;
    m_checkAllowed = false;
    if (whenIdle)
        m_check->WhenIdle(this, std::move(whenIdle));
    return 0;
}

int CMainFrame::OpenNewDocFromStation(int station, const QString& extension, NewDocRequest request) {
    CUieDocTemplate* docTemplate = theApp.FindTemplateByExt(extension);
    if (!docTemplate || g_nNewDocStation >= 0)
        return -20;
    // Cleared however the open ends (made, refused or thrown out of).
    g_nNewDocStation = station;
    const auto cleared = qScopeGuard([] { g_nNewDocStation = -1; });
    return docTemplate->OpenDocumentFile(QString(), theApp.MakeOpenRequest(station, std::move(request)))
               ? 0
               : -20;
}

void CMainFrame::OpenKindDocument(CUieDocTemplate& docTemplate) {
    if (docTemplate.GetKind().singleDocument && docTemplate.HasDocument()) {
        CUieDocument* document = docTemplate.GetDocuments().front();
        if (!document->GetViews().empty())
            if (auto* frame = qobject_cast<QMdiSubWindow*>(document->GetViews().front()->Frame())) {
                m_mdiArea->setActiveSubWindow(frame);
                if (frame->isMinimized())
                    frame->showNormal();
            }
        return;
    }
    docTemplate.OpenDocumentFile(QString(), theApp.MakeOpenRequest());
}

void CMainFrame::RestoreWindowPlacement(bool startMaximized) {
    const int zoomed = ReadMainIniInt("Window", "MainWndZoomed", 0);
    const int x = ReadMainIniInt("Window", "MainWndX", -1);
    const int y = ReadMainIniInt("Window", "MainWndY", -1);
    const int w = ReadMainIniInt("Window", "MainWndW", 800);
    const int h = ReadMainIniInt("Window", "MainWndH", 600);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    if (zoomed != 0 || startMaximized) {
        showMaximized();
        return;
    }
    if (x >= 0 && y >= 0 && x < size.width() - 50 && y < size.height() - 50 && w >= 100 && h >= 100) {
        move(x, y);
        resize(w, h);
    } else if (screen) {
        // No usable placement: the desktop's usual first size for a main
        // window, three quarters of the free screen, so the document windows
        // that open at three quarters of the frame show their whole page.
        const QRect free = screen->availableGeometry();
        resize(free.width() * 3 / 4, free.height() * 3 / 4);
        move(free.topLeft() + QPoint(free.width() / 8, free.height() / 8));
    }
    show();
}

void CMainFrame::StoreWindowPlacement() {
    if (isMaximized()) {
        WriteMainIniInt("Window", "MainWndZoomed", 1);
        return;
    }
    // The position of the window's frame and the size inside it, as move()
    // and resize() take them back.
    WriteMainIniInt("Window", "MainWndZoomed", 0);
    WriteMainIniInt("Window", "MainWndX", pos().x());
    WriteMainIniInt("Window", "MainWndY", pos().y());
    WriteMainIniInt("Window", "MainWndW", width());
    WriteMainIniInt("Window", "MainWndH", height());
}

void CMainFrame::SetInfoWindowKind(CInfoWindowKind kind) {
    m_infoWindowKind = std::move(kind);
}

QWidget* CMainFrame::GetInfoWindow() {
    if (m_infoWindow || !m_infoWindowKind)
        return m_infoWindow;
    m_infoWindow = m_infoWindowKind.create(this);
    if (!m_infoWindow) {
        ShowInfoMessage(kInfoWindowFailedId);
        return nullptr;
    }
    if (m_infoWindowKind.saveRestorePlacement)
        m_infoWindowKind.saveRestorePlacement(m_infoWindow, false);
    return m_infoWindow;
}

void CMainFrame::ToggleInfoWindow() {
    QWidget* window = GetInfoWindow();
    if (!window)
        return;
    window->setVisible(!window->isVisible());
    UpdateCommandStates();
}

void CMainFrame::UpdateInfoWindowCommand(CUieCmdUI& ui) {
    // Only a window that exists can be visible; none is made to answer this.
    const bool visible = m_infoWindow && m_infoWindow->isVisible();
    ui.SetCheck(visible);
    if (visible) {
        ui.Enable(true);
        return;
    }
    const CUieView* view = GetActiveView();
    const CUieDocument* document = view ? view->GetDocument() : nullptr;
    ui.Enable(m_infoWindowKind && m_infoWindowKind.servesDocument && document &&
              m_infoWindowKind.servesDocument(*document));
}

void CMainFrame::UpdateConnectionPane() {
    if (m_check)
        SetPaneText(2, m_check->ConnectionPaneText());
}

void CMainFrame::OnUpdateFrameTitle() {
    QString title = platform::resString(kAppTitleId);
    if (auto* child = qobject_cast<CChildFrame*>(m_mdiArea->activeSubWindow());
        child && !child->isMaximized())
        if (const CUieView* view = child->GetActiveView())
            if (const CUieDocument* document = view->GetDocument())
                title += QStringLiteral(" - ") + document->GetTitle();
    setWindowTitle(title);
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
    if (pane == 0)
        statusBar()->showMessage(text);
    else if (pane > 0 && pane < 3)
        m_panes[pane]->setText(text);
}

QString CMainFrame::GetPaneText(int pane) const {
    if (pane == 0)
        return statusBar()->currentMessage();
    return pane > 0 && pane < 3 ? m_panes[pane]->text() : QString();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    StoreWindowPlacement();
    // Kept also when the close is refused below.
    if (m_infoWindow && m_infoWindowKind.saveRestorePlacement)
        m_infoWindowKind.saveRestorePlacement(m_infoWindow, true);
    // A trial run holds the drive under the PC's command: it must be ended
    // first. The connection check keeps running meanwhile.
    if (IsTrialRunDocOpen()) {
        platform::MessageBoxRequest request;
        request.text = platform::resString(kTrialOpenId);
        request.caption = platform::resString(kAppTitleId);
        request.icon = QMessageBox::Warning;
        platform::showMessageBox(this, request);
        event->ignore();
        return;
    }
    // From here the check stays off the bus. One under way ends first: the
    // window closes again when it has, so the GUI never waits for the bus.
    if (!m_closeSuspendedCheck) {
        m_closeSuspendedCheck = true;
        SuspendConnectionCheck(true);
    }
    if (m_check->WorkerRunning()) {
        event->ignore();
        if (!m_closeWaitsForCheck) {
            m_closeWaitsForCheck = true;
            m_check->WhenIdle(this, [this] {
                m_closeWaitsForCheck = false;
                close();
            });
        }
        return;
    }
    // Every document may keep the program open to save its changes.
    for (const auto& docTemplate : theApp.GetDocTemplates())
        for (CUieDocument* document : docTemplate->GetDocuments())
            if (!document->SaveModified()) {
                m_closeSuspendedCheck = false;
                SuspendConnectionCheck(false);
                event->ignore();
                return;
            }
    m_check->Stop();
    for (const auto& docTemplate : theApp.GetDocTemplates())
        docTemplate->CloseAllDocuments();
    m_idleTimer->stop();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const auto urls = event->mimeData()->urls();
    event->acceptProposedAction();
    // Opened after the drop has finished, so that messages do not block the
    // drag source.
    QStringList files;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files << url.toLocalFile();
    QMetaObject::invokeMethod(
        this,
        [this, files] {
            for (const QString& file : files)
                theApp.OpenChosenFile(file);
        },
        Qt::QueuedConnection);
}

void CMainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        g_clrViewBack = QApplication::palette("QMenu").color(QPalette::Window);
    QMainWindow::changeEvent(event);
}
