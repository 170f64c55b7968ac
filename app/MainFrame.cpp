#include "MainFrame.h"

#include "CommandIds.h"
#include "LanguagePack.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace {

// The main menu: popup caption ids and their command ids (0 is a separator).
struct MenuPopup {
    const char* captionId;
    std::initializer_list<int> commands;
};
const MenuPopup kMainMenu[] = {
    {"M10128.0", {cmd::AppExit}},
    {"M10128.1", {cmd::AppAbout}},
};

QString menuText(int id) {
    return platform::resString(QStringLiteral("M%1").arg(id));
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(platform::resString(57344u));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    statusBar()->showMessage(platform::resString(57345u));
    BuildMenus();
    resize(800, 600);
}

void CMainFrame::BuildMenus() {
    for (const MenuPopup& popup : kMainMenu) {
        QMenu* menu = menuBar()->addMenu(platform::resString(QString::fromLatin1(popup.captionId)));
        for (int id : popup.commands) {
            if (id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(menuText(id));
            action->setData(id);
            action->setStatusTip(
                platform::resString(static_cast<unsigned>(id)).section(QLatin1Char('\n'), 0, 0));
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
            m_actions[id] = action;
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    }
    UpdateCommandStates();
}

void CMainFrame::UpdateCommandStates() {
    for (auto& [id, action] : m_actions)
        action->setEnabled(HasCommandHandler(id));
}

void CMainFrame::SetCommandHandler(int id, std::function<void()> handler) {
    if (handler)
        m_handlers[id] = std::move(handler);
    else
        m_handlers.erase(id);
    UpdateCommandStates();
}

bool CMainFrame::OnCommand(int id) {
    const auto it = m_handlers.find(id);
    const bool handled = it != m_handlers.end();
    if (handled) {
        auto handler = it->second; // the handler may replace itself
        handler();
    }
    emit commandRouted(id, handled);
    return handled;
}

void CMainFrame::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}
