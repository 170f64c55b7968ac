#include "MessageBox.h"

#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>
#include <QWindow>

#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
MessageBoxAnswerer g_answerer;

// A box that stands over its owner's window without being its child: an
// owner that goes while the box waits (a window closed by a timer) neither
// frees the box nor takes it down unanswered.
class OwnedMessageBox : public QMessageBox {
public:
    OwnedMessageBox(const MessageBoxRequest& request, QWidget* owner)
        : QMessageBox(request.icon, request.caption, request.text, request.buttons),
          m_owner(owner ? owner->window() : nullptr) {
        if (request.defaultButton != QMessageBox::NoButton)
            setDefaultButton(request.defaultButton);
        if (m_owner && m_owner->windowHandle()) {
            create();
            windowHandle()->setTransientParent(m_owner->windowHandle());
        }
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        // Centred over the owner, as a child box would be.
        if (!event->spontaneous() && m_owner && m_owner->isVisible())
            adjustPosition(m_owner);
    }

private:
    QPointer<QWidget> m_owner;
};
} // namespace

MessageBoxAnswerer setMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    std::lock_guard lock(g_mutex);
    std::swap(g_answerer, answerer);
    return answerer;
}

QMessageBox::StandardButton showMessageBox(QWidget* owner, const MessageBoxRequest& request) {
    MessageBoxAnswerer answerer;
    {
        std::lock_guard lock(g_mutex);
        answerer = g_answerer;
    }
    if (answerer) {
        MessageBoxRequest shown = request;
        shown.owner = owner;
        return answerer(shown);
    }

    OwnedMessageBox box(request, owner);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace platform
