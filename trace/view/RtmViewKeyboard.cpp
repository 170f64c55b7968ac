// The trace window by keyboard: the Down key on the tab control goes into
// the page shown, so the pages' controls are reached without the mouse.
#include "RtmView.h"

#include "ui_D10373.h"

#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {

class CDownKeyIntoPage : public QObject {
public:
    explicit CDownKeyIntoPage(QTabWidget* tabs) : QObject(tabs), m_tabs(tabs) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Down ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        QWidget* page = m_tabs->currentWidget();
        if (page == nullptr)
            return false;
        // The page's first control in the tab order.
        for (QWidget* next = page->nextInFocusChain(); next != page && next != nullptr;
             next = next->nextInFocusChain()) {
            if (page->isAncestorOf(next) && next->isVisibleTo(page) && next->isEnabled() &&
                (next->focusPolicy() & Qt::TabFocus) != 0) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }

private:
    QTabWidget* m_tabs;
};

} // namespace

void CRtmView::ConnectTabKeys() {
    QTabWidget* tabs = m_ui->c13087;
    auto* filter = new CDownKeyIntoPage(tabs);
    tabs->tabBar()->installEventFilter(filter);
    tabs->installEventFilter(filter);
}
