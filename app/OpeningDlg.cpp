/*
 * Builds a frameless, topmost dialog that paints a pixmap and ends through OnOK, reached from a
 * single-shot timer or a left-button release. OnOK hands the front to a visible main window and
 * accepts, which deletes the dialog; g_pSplashWnd then turns null by itself, so ShowSplashWindow
 * can tell whether one is up.
 */
#include "OpeningDlg.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

QPointer<CUieOpeningDlg> g_pSplashWnd;

CUieOpeningDlg::CUieOpeningDlg(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bitmap(QStringLiteral(":/bitmaps/302.png")) {
    setObjectName(QStringLiteral("D10158"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (!m_bitmap.isNull()) {
        setFixedSize(m_bitmap.deviceIndependentSize().toSize());
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // The area may not begin at 0: with x 100, width 1000 and a bitmap 400 wide, the left
            // edge is 100 + 300 = 400.
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        }
    }
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &CUieOpeningDlg::OnOK);
    m_timer->start(kShowMs);
}

void CUieOpeningDlg::paintEvent(QPaintEvent*) {
    if (m_bitmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
}

void CUieOpeningDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Deletion is deferred to the event loop, so a timer left running could call OnOK a second
        // time.
        m_timer->stop();
        OnOK();
    }
}

void CUieOpeningDlg::OnOK() {
    // Bring the main window up unless the user is busy in another window.
    QWidget* active = QApplication::activeWindow();
    if (!active || active == this) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != this && top->isVisible() && top->inherits("QMainWindow")) {
                top->raise();
                top->activateWindow();
                break;
            }
        }
    }
    accept();
}

void ShowSplashWindow() {
    if (g_pSplashWnd)
        return;
    g_pSplashWnd = new CUieOpeningDlg();
    g_pSplashWnd->show();
}
