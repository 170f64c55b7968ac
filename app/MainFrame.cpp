/*
 * Builds the main window and its command tables, then carries each numeric command along one
 * route: the active view, its document, the frame's handlers and last the open commands of the
 * registered document kinds. QueryCommandState asks the same route for a command's state, and a
 * timer applies the answers to the actions. Users of the drives hold the periodic connection check
 * off the bus through a suspension count, whose outcome the check's worker reads from an atomic
 * flag. Closing uses the same count and may take several passes before the documents are closed.
 */
#include "MainFrame.h"

#include "AppHost.h"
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
#include "View.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {
// Stands before g_clrCellColor, which copies it at program start; LoadCellColors goes back to it
// on every load.
const std::array<QColor, 4> kDefaultCellColors = {QColor(0x00, 0x00, 0x00), QColor(0xFF, 0x00, 0x00),
                                                  QColor(0x00, 0x00, 0xFF), QColor(0x00, 0x80, 0xFF)};
} // namespace

int g_nNewDocStation = -1;
QColor g_clrViewBack(0xC0, 0xC0, 0xC0);
std::array<QColor, 4> g_clrCellColor = kDefaultCellColors;

namespace {

constexpr unsigned kAppTitleId = 57344;
constexpr unsigned kReadyId = 57345;
constexpr unsigned kTrialOpenId = 10853;
constexpr unsigned kOtherDriveUseId = 14430;
constexpr unsigned kFileNotFoundId = 14185;
constexpr unsigned kBadExtensionId = 14137;
constexpr unsigned kOpenFailedCaptionId = 14939;

// The kind whose open command `id` is; null when no kind registered it.
CUieDocTemplate* templateByCommand(int id) {
    return AppHost().FindTemplate(
        [id](const CUieDocTemplate& docTemplate) { return docTemplate.GetKind().openCommand == id; });
}

} // namespace

// The order of the steps counts: UpdateConnectionPane writes into a label that BuildStatusBar
// makes and does nothing while m_check is null, so both must exist before it is called.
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
    // A change of window refreshes caption and commands at once instead of at the next tick of the
    // idle timer.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        OnUpdateFrameTitle();
        UpdateCommandStates();
    });

    BuildStatusBar();
    BuildMenus();
    ShowKindMenus();
    BuildToolbar();
    LoadCellColors();

    InstallWindowCommands();
    InstallRecentFileCommands();
    // Connections: the periodic check and the reset of the drives' states.
    m_check = new CConnectionCheck(*this);
    InstallConnectionCommands();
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

    // The message helpers reach the frame through these while it exists.
    platform::FrameHooks hooks;
    hooks.mainWindow = [this] { return this; };
    hooks.setPaneText = [this](int pane, const QString& text) { SetPaneText(pane, text); };
    hooks.refreshConnectionPane = [this] { UpdateConnectionPane(); };
    platform::setFrameHooks(std::move(hooks));
}

void CMainFrame::InstallWindowCommands() {
    // The open commands of the kinds are found among the registered kinds
    // (OnCmdMsg).
    SetCommandHandler(
        cmd::WindowCascade, [this] { m_mdiArea->cascadeSubWindows(); },
        [this](CUieCmdUI& ui) { ui.Enable(!m_mdiArea->subWindowList().isEmpty()); });
    SetCommandHandler(
        cmd::WindowTileHorz, [this] { m_mdiArea->tileSubWindows(); },
        [this](CUieCmdUI& ui) { ui.Enable(!m_mdiArea->subWindowList().isEmpty()); });
    SetCommandHandler(
        cmd::WindowArrange, [this] { m_mdiArea->tileSubWindows(); },
        [this](CUieCmdUI& ui) { ui.Enable(!m_mdiArea->subWindowList().isEmpty()); });
    // Opens a further window on the active view's document through the document's own kind.
    // Nothing happens when the view, document or kind is missing.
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
}

void CMainFrame::InstallRecentFileCommands() {
    for (int i = 0; i < platform::RecentFiles::kSize; ++i) {
        // Each handler keeps its own copy of `i` but reads the list only when it runs, so its slot
        // can be empty by then.
        SetCommandHandler(cmd::FileMru1 + i, [i] {
            const QStringList files = platform::RecentFiles::List();
            if (i >= files.size())
                return;
            const QString path = files[i];
            // A listed file that no registered kind opens stays listed.
            if (QFileInfo(path).isFile() && !AppHost().FindTemplateForFile(path)) {
                ShowInfoMessage(kBadExtensionId);
                return;
            }
            // A file that could not be opened, for instance because it is gone, drops off the
            // list. The check above has already returned for an existing file of an unknown kind.
            if (!AppHost().OpenDocumentFile(path))
                platform::RecentFiles::Remove(path);
        });
    }
}

void CMainFrame::InstallConnectionCommands() {
    SetCommandHandler(
        cmd::ConnectionCheck, [this] { m_check->Toggle(); },
        [this](CUieCmdUI& ui) { ui.SetCheck(m_check->Settings().IsEnabled() != 0); });
    SetCommandHandler(cmd::ResetConnectionStates, [] {
        short rc = 0;
        {
            // The inner block ends the wait cursor before an error message is shown; only `rc`
            // outlives it.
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
    // These come without an update handler, so OnUpdateCmdUI reports them as enabled whenever the
    // route reaches the frame.
    for (auto& [id, handler] : MakeConnectionCommands(this))
        SetCommandHandler(id, std::move(handler));
}

CMainFrame::~CMainFrame() {
    // A check under way reads the frame from its worker: it ends here, while
    // the frame is whole. A worker that has not reached the bus yet no longer
    // goes there.
    m_checkAllowed = false;
    m_check->Stop();
    // The hooks hold `this`; emptying them keeps later messages from calling into a destroyed
    // frame.
    platform::setFrameHooks({});
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    // Only panes 1 and 2 get labels. m_panes[0] stays null, which is why SetPaneText and
    // GetPaneText treat pane 0 separately.
    for (int i = 1; i < 3; ++i) {
        m_panes[i] = new QLabel(bar);
        m_panes[i]->setObjectName(QStringLiteral("pane%1").arg(i));
        m_panes[i]->setMinimumWidth(100);
        m_panes[i]->setFrameShape(QFrame::StyledPanel);
        bar->addPermanentWidget(m_panes[i]);
    }
    // Pane 0 is the message pane: prompts while a command is pointed at, else "Ready".
    connect(bar, &QStatusBar::messageChanged, this, [bar](const QString& text) {
        // Showing "Ready" raises messageChanged again, this time with a text, so the handler does
        // not go round twice.
        if (text.isEmpty())
            bar->showMessage(platform::resString(kReadyId));
    });
    bar->showMessage(platform::resString(kReadyId));
}

void CMainFrame::LoadCellColors() {
    // An empty key keeps the colour a fresh start has.
    g_clrCellColor = kDefaultCellColors;
    const char* const keys[] = {"Normal", "Error", "Modified", "Reserved"};
    for (std::size_t i = 0; i < 4; ++i) {
        std::string text;
        ReadMainIniString(text, "CellColor", keys[i]);
        bool ok = false;
        // Text that is not a hexadecimal number keeps the default colour. Red sits in the lowest
        // byte: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF, which is the default of
        // "Reserved".
        const uint value = QString::fromStdString(text).trimmed().toUInt(&ok, 16);
        if (!text.empty() && ok) // the file holds 0x00BBGGRR
            g_clrCellColor[i] = QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    }
}

CUieView* CMainFrame::GetActiveView() const {
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    // Qt reports no active subwindow while another top-level window, such as a dialog, is active.
    // The current one is used then, so that commands still find their view.
    if (!active)
        active = m_mdiArea->currentSubWindow();
    if (auto* frame = qobject_cast<CChildFrame*>(active))
        return frame->GetActiveView();
    return nullptr;
}

// Sets both entries of a command together: an empty `handler` or `update` removes what was stored
// before. Installing a new handler without an update therefore also drops the old update.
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
    // A handler in the table goes before a kind's open command with the same id. The kinds are
    // searched only when the table has no entry.
    if (it == m_handlers.end()) {
        CUieDocTemplate* docTemplate = templateByCommand(id);
        if (!docTemplate)
            return false;
        // Runs before every open command of the kind, also when OpenKindDocument then only brings
        // the existing document forward.
        if (const auto& beforeOpen = docTemplate->GetKind().beforeOpenCommand)
            beforeOpen();
        OpenKindDocument(*docTemplate);
        return true;
    }
    CUieCmdUI ui;
    // The state is asked afresh here, because a posted command can run after its state has
    // changed. A disabled command counts as not taken.
    if (OnUpdateCmdUI(id, ui) && !ui.IsEnabled())
        return false;
    auto handler = it->second; // the handler may replace itself
    handler();
    return true;
}

// An update handler decides the state alone. Without one, a command is enabled as soon as it has a
// handler or opens a kind; for an unknown id `ui` stays untouched and the result is false.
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
    // The first target that returns true ends the route. The frame comes last, so a view or
    // document can take over a command that the frame also handles.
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
    // The queued call runs after the current handler has returned to the event loop. With the
    // frame as its context, Qt drops the call if the frame is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

CUieCmdUI CMainFrame::QueryCommandState(int id) {
    CUieCmdUI ui;
    CUieView* view = GetActiveView();
    CUieDocument* document = view ? view->GetDocument() : nullptr;
    // Same order as in OnCommand, so the state shown comes from the target that would be asked
    // first to run the command.
    if ((view && view->OnUpdateCmdUI(id, ui)) || (document && document->OnUpdateCmdUI(id, ui)) ||
        OnUpdateCmdUI(id, ui))
        return ui;
    // A fresh object, so that nothing a declining target wrote into `ui` shows up in the answer.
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

// Also consulted by closeEvent, which refuses to close while this is true.
bool CMainFrame::IsTrialRunDocOpen() const {
    return AppHost().IsDocumentOpen(&CUieDocTemplate::Kind::pausesConnectionCheck);
}

bool CMainFrame::ConfirmOtherDriveUse(const CUieDocument* asking) {
    const bool busy = AppHost().IsDocumentOpen(&CUieDocTemplate::Kind::usesDrives, asking);
    // Reads the stored setting, not m_checkAllowed: a check that is switched on but suspended at
    // the moment still leads to the question.
    if (!busy && ReadMainIniInt("Connect", "ConnectionCheck", 0) == 0)
        return true;
    platform::MessageBoxRequest request;
    request.text = platform::resString(kOtherDriveUseId);
    request.caption = platform::resString(kAppTitleId);
    request.icon = QMessageBox::Warning;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    // Anything but Yes, closing the box included, counts as a refusal.
    return platform::showMessageBox(MessageOwner(), request) == QMessageBox::Yes;
}

int CMainFrame::SuspendConnectionCheck(bool suspend, std::function<void()> whenIdle) {
    if (!suspend) {
        // With two suspends the count is 2; the first resume makes it 1 and the check stays off,
        // the second makes it 0 and allows it. A surplus resume stops at 0, so it cannot cancel a
        // later suspend.
        m_checkSuspensions = std::max(0, m_checkSuspensions - 1);
        m_checkAllowed = m_checkSuspensions == 0;
        return 1;
    }
    ++m_checkSuspensions;
    // Cleared before WhenIdle is called, so that no new check goes to the bus between the last one
    // ending and `whenIdle` running.
    m_checkAllowed = false;
    if (whenIdle)
        m_check->WhenIdle(this, std::move(whenIdle));
    return 0;
}

int CMainFrame::OpenNewDocFromStation(int station, const QString& extension, NewDocRequest request) {
    CUieDocTemplate* docTemplate = AppHost().FindTemplateByExt(extension);
    // An unknown extension and an open already under way give the same -20. The station is set
    // only after this test, so a refused call leaves the outer open's station alone.
    if (!docTemplate || g_nNewDocStation >= 0)
        return -20;
    // Cleared however the open ends (made, refused or thrown out of).
    g_nNewDocStation = station;
    const auto cleared = qScopeGuard([] { g_nNewDocStation = -1; });
    // The result is worked out before the guard runs, so g_nNewDocStation holds the station during
    // the whole open. The empty path asks for a new document.
    return docTemplate->OpenDocumentFile(QString(), AppHost().MakeOpenRequest(station, std::move(request)))
               ? 0
               : -20;
}

void CMainFrame::OpenKindDocument(CUieDocTemplate& docTemplate) {
    // The existing document is taken from the front of the kind's list and its first view's window
    // is activated. The return below applies even when it has no view or window, so a second
    // document is never made here.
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
    docTemplate.OpenDocumentFile(QString(), AppHost().MakeOpenRequest());
}

void CMainFrame::UpdateConnectionPane() {
    // UpdateConnectionPane can be called before the constructor has made the check; the pane is
    // left alone then.
    if (m_check)
        SetPaneText(2, m_check->ConnectionPaneText());
}

void CMainFrame::OnUpdateFrameTitle() {
    QString title = platform::resString(kAppTitleId);
    // Any missing link, from the child window to the document, leaves just the program's name.
    if (auto* child = qobject_cast<CChildFrame*>(m_mdiArea->activeSubWindow());
        child && !child->isMaximized())
        if (const CUieView* view = child->GetActiveView())
            if (const CUieDocument* document = view->GetDocument())
                title += QStringLiteral(" - ") + document->GetTitle();
    setWindowTitle(title);
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
    // An empty text for pane 0 ends up as "Ready", through the messageChanged handler of
    // BuildStatusBar. Numbers outside 0 to 2 are ignored.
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

// A close can take several passes: it is refused during a trial run, put off while a check's
// worker runs, and accepted once every document has agreed. m_closeSuspendedCheck and
// m_closeWaitsForCheck carry the state from one pass to the next.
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
        // The flag lets only the first pass suspend. A second suspend from a repeated close would
        // need a second resume, and the check would stay off after a refusal.
        m_closeSuspendedCheck = true;
        SuspendConnectionCheck(true);
    }
    if (m_check->WorkerRunning()) {
        event->ignore();
        // The user may try to close again while waiting; only one callback is registered, so
        // close() is called once when the worker ends.
        if (!m_closeWaitsForCheck) {
            m_closeWaitsForCheck = true;
            m_check->WhenIdle(this, [this] {
                // Reset before close(), because that call enters closeEvent again and may have to
                // wait anew.
                m_closeWaitsForCheck = false;
                close();
            });
        }
        return;
    }
    // Every document may keep the program open to save its changes.
    for (const auto& docTemplate : AppHost().GetDocTemplates())
        for (CUieDocument* document : docTemplate->GetDocuments())
            if (!document->SaveModified()) {
                // The window stays open, so the suspend made for this close is taken back and a
                // later close starts over with its own.
                m_closeSuspendedCheck = false;
                SuspendConnectionCheck(false);
                event->ignore();
                return;
            }
    m_check->Stop();
    // Documents are closed only after all have agreed, so a refusal by the last one leaves the
    // earlier ones open.
    for (const auto& docTemplate : AppHost().GetDocTemplates())
        docTemplate->CloseAllDocuments();
    // No more state updates run once the documents are gone.
    m_idleTimer->stop();
    event->accept();
}

void CMainFrame::changeEvent(QEvent* event) {
    // g_clrViewBack keeps its starting grey until the first palette change and then follows the
    // window colour of menus. The base class gets the event in either case, so Qt's own handling
    // still takes place.
    if (event->type() == QEvent::PaletteChange)
        g_clrViewBack = QApplication::palette("QMenu").color(QPalette::Window);
    QMainWindow::changeEvent(event);
}
