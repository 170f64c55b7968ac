#include "MessageBox.h"

#include <QMessageBox>

#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
MessageBoxAnswerer g_answerer;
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

    QMessageBox box(request.icon, request.caption, request.text, request.buttons, owner);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

} // namespace platform
