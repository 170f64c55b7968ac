// The main window's menu bar and toolbar: the tables of their commands, the
// actions made from the language pack, the menus of the document kinds and
// the recent-file and window lists.
#include "MainFrame.h"

#include "AppHost.h"
#include "CommandIds.h"
#include "DocTemplate.h"
#include "Document.h"
#include "LanguagePack.h"
#include "RecentFiles.h"
#include "View.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

constexpr unsigned kToolbarTitleId = 10810;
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

} // namespace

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
    for (const auto& docTemplate : AppHost().GetDocTemplates()) {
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
