// Files dropped on the main window open as the user's choice, each as its kind.
#include "MainFrame.h"

#include "AppHost.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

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
                AppHost().OpenChosenFile(file);
        },
        Qt::QueuedConnection);
}
