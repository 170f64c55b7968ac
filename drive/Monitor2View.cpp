/*
 * Hosts the monitor sheet, which the constructor creates, starts with the poll period and makes
 * the view's focus proxy. The view takes its size from the sheet, turns the sheet's close request
 * into closing the frame, and switches the save and print commands off before the base class is
 * asked.
 */
#include "Monitor2View.h"

#include "CommandIds.h"
#include "DriveMonitorPropSheet.h"

#include <QEvent>

namespace {
constexpr int kFilePageSetup = 57605;
constexpr int kNotOffered[] = {cmd::FileSave,       cmd::FileSaveAs, kFilePageSetup,
                               cmd::FilePrintSetup, cmd::FilePrint,  cmd::FilePrintPreview};
constexpr int kPollPeriodMs = 300;
} // namespace

CMonitor2View::CMonitor2View(CUieDocument& document, const MonitorPageFactory& makePages, QWidget* parent)
    : CUieView(document, parent) {
    m_sheet = new CDriveMonitorPropSheet(this, makePages);
    m_sheet->CreateMonitor(kPollPeriodMs);
    m_sheet->move(0, 0);
    setFocusProxy(m_sheet);
    // The close button closes the window the sheet is in, once the click is done.
    connect(m_sheet, &CDriveMonitorPropSheet::closeRequested, this, [this] {
        if (QWidget* frame = Frame())
            QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    });
}

CMonitor2View::~CMonitor2View() = default;

QSize CMonitor2View::sizeHint() const {
    return m_sheet->size();
}

// Same as the preferred size, so a layout that respects the hints does not shrink the view below
// the sheet.
QSize CMonitor2View::minimumSizeHint() const {
    return m_sheet->size();
}

bool CMonitor2View::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    for (const int notOffered : kNotOffered)
        if (id == notOffered) {
            ui.Enable(false);
            // True ends the handling here; otherwise the base class could still decide about the
            // command.
            return true;
        }
    return CUieView::OnUpdateCmdUI(id, ui);
}

// When a control inside the sheet already has the focus it keeps it, so returning to the window
// does not move the user's place.
bool CMonitor2View::event(QEvent* event) {
    // The sheet takes the keyboard when its window becomes the active one.
    if (event->type() == QEvent::WindowActivate && !m_sheet->isAncestorOf(focusWidget()))
        m_sheet->setFocus(Qt::ActiveWindowFocusReason);
    return CUieView::event(event);
}
