// The one way the program shows a message box. Tests install an answerer,
// which receives each box instead of the user and returns the button pressed,
// so no test ever waits on a modal window.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace platform {

struct MessageBoxRequest {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The window that owns the box; showMessageBox fills it in.
    QWidget* owner = nullptr;
};

using MessageBoxAnswerer = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Replaces the user for every following box; an empty function restores the
// real boxes. Returns the previous answerer.
MessageBoxAnswerer setMessageBoxAnswerer(MessageBoxAnswerer answerer);

// Shows the box modally over `owner` (may be null) and returns the button
// pressed; a box closed without a button gives the escape button. The box is
// not the owner's child: an owner that goes while the box is up leaves it
// standing.
QMessageBox::StandardButton showMessageBox(QWidget* owner, const MessageBoxRequest& request);

} // namespace platform
