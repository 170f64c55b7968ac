// The splash window shown while the program starts: bitmap 302 in the middle
// of the screen for 2 seconds, or until it is clicked.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class QTimer;

class CUieOpeningDlg : public QDialog {
    Q_OBJECT
public:
    explicit CUieOpeningDlg(QWidget* parent = nullptr);

    static constexpr int kShowMs = 2000;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnOK();

    QPixmap m_bitmap;
    QTimer* m_timer = nullptr;
};

// The splash window while it is shown, else null.
extern QPointer<CUieOpeningDlg> g_pSplashWnd;

// Shows the splash window; start-up goes on while it is up.
void ShowSplashWindow();
