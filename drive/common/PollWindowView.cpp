/*
 * Gives polling windows their shared view behaviour: a derived view passes its widget to Host, and
 * the focus proxy and the activation handling then steer the keyboard to it, while print and save
 * commands are disabled.
 */
#include "PollWindowView.h"

#include "CommandIds.h"
#include "PrintCommands.h"

#include <QEvent>

CPollWindowView::CPollWindowView(CUieDocument& document, QWidget* parent) : CUieView(document, parent) {}

bool CPollWindowView::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    if (DisablePrintCommand(id, ui))
        return true;
    if (id == cmd::FileSave || id == cmd::FileSaveAs) {
        ui.Enable(false);
        return true;
    }
    return CUieView::OnUpdateCmdUI(id, ui);
}

void CPollWindowView::Host(QWidget* content) {
    m_content = content;
    content->move(0, 0);
    setFocusProxy(content);
}

void CPollWindowView::CloseWindowLater() {
    if (QWidget* frame = Frame())
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
}

bool CPollWindowView::event(QEvent* event) {
    // Activation can come before Host has set the content, hence the null test. Focus already on a
    // child of the content stays there.
    if (event->type() == QEvent::WindowActivate && m_content && !m_content->isAncestorOf(focusWidget()))
        m_content->setFocus(Qt::ActiveWindowFocusReason);
    return CUieView::event(event);
}
