// Where the main window stands: stored in the main configuration file at
// close and taken back at start.
#include "MainFrame.h"

#include "ConfigFiles.h"

#include <QGuiApplication>
#include <QScreen>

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
