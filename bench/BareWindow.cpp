// The floor of the start-up benchmark: a Qt program that shows an empty main
// window of the program's first size and nothing else, and reports its first
// paint as the program does.
#include "FirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    platform::ReportFirstPaintWhenAsked(window);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        window.resize(free.width() * 3 / 4, free.height() * 3 / 4);
    }
    window.show();
    return QApplication::exec();
}
