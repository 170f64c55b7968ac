#include "MessageHelpers.h"

#include "LanguagePack.h"
#include "MessageBox.h"

#include <QApplication>
#include <QWidget>

namespace {
constexpr unsigned kAppTitleId = 57344;
}

QWidget* MessageOwner() {
    if (QWidget* focused = QApplication::focusWidget())
        return focused->window();
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->inherits("QMainWindow"))
            return top;
    }
    return nullptr;
}

int ShowInfoMessageText(const QString& text, QWidget* /*unused*/) {
    QApplication::beep();
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = platform::resString(kAppTitleId);
    request.icon = QMessageBox::Information;
    request.buttons = QMessageBox::Ok;
    return platform::showMessageBox(MessageOwner(), request);
}

int ShowInfoMessage(unsigned id, QWidget* unused) {
    return ShowInfoMessageText(platform::resString(id), unused);
}
