// The program's main window: the MDI area that holds the document windows,
// with its menus and status bar. Commands reach it as numeric ids, directly or
// posted to run once the event loop is free.
#pragma once

#include <QMainWindow>

#include <functional>
#include <map>

class QMdiArea;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return m_mdiArea; }

    // Installs the handler of a command; a command without a handler is
    // disabled in the menus.
    void SetCommandHandler(int id, std::function<void()> handler);
    bool HasCommandHandler(int id) const { return m_handlers.count(id) != 0; }

    // Runs command `id` now; false when no handler takes it.
    bool OnCommand(int id);
    // Runs command `id` once the event loop gets to it.
    void PostCommand(int id);

signals:
    // Every command that reached the frame, and whether a handler took it.
    void commandRouted(int id, bool handled);

private:
    void BuildMenus();
    void UpdateCommandStates();

    QMdiArea* m_mdiArea = nullptr;
    std::map<int, std::function<void()>> m_handlers;
    std::map<int, class QAction*> m_actions;
};
