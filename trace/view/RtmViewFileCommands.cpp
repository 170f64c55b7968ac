// The trace window's picture and file buttons: the plot's picture to the
// clipboard, and the trace saved through the document's Save As.
#include "RtmView.h"

#include "CommandIds.h"
#include "MainFrame.h"
#include "MessageHelpers.h"
#include "PlotCtrl.h"
#include "TovrelApp.h"

#include "ui_D10373.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {
constexpr unsigned kMsgPictureCopied = 65050;
constexpr unsigned kMsgNoSaveWhileCapturing = 14139;
} // namespace

void CRtmView::ConnectFileButtons() {
    connect(m_ui->c2344, &QPushButton::clicked, this, [this] { CopyPlotPicture(); });
    connect(m_ui->c11908, &QPushButton::clicked, this, [this] { OnSaveButton(); });
}

void CRtmView::CopyPlotPicture() {
    CUiePlotCtrl& plot = Plot();
    QImage picture(plot.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        plot.render(painter, picture.rect());
        // The picture sits on white: its edge, where the plot's frame and
        // background would meet whatever it is pasted into, is white.
        painter.setPen(Qt::white);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    }
    QGuiApplication::clipboard()->setImage(picture);
    ShowInfoMessage(kMsgPictureCopied);
}

void CRtmView::OnSaveButton() {
    // The samples still change while a capture runs.
    if (m_session.state != kTraceIdle) {
        ShowInfoMessage(kMsgNoSaveWhileCapturing);
        return;
    }
    // The one save flow of the program: the document asks for the name.
    if (CMainFrame* frame = theApp.GetMainWnd())
        frame->PostCommand(cmd::FileSaveAs);
}
