#include "MessageHelpers.h"

#include "ErrorTexts.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "TovrelApp.h"

#include <QApplication>
#include <QWidget>

namespace {
constexpr unsigned kAppTitleId = 57344;
constexpr int kCancelled = -31;
constexpr int kErrorTextMax = 600;
} // namespace

QWidget* MessageOwner() {
    if (QWidget* focused = QApplication::focusWidget())
        return focused->window();
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return theApp.GetMainWnd();
}

int ShowInfoMessageText(const QString& text, QWidget* /*unused*/) {
    return ShowMessageText(text, QMessageBox::Ok, QMessageBox::Information);
}

int ShowInfoMessageTextFwd(const QString& text, QWidget* unused) {
    return ShowInfoMessageText(text, unused);
}

int ShowInfoMessage(unsigned id, QWidget* unused) {
    return ShowInfoMessageText(platform::resString(id), unused);
}

int ShowInfoMessageTwin(unsigned id, QWidget* unused) {
    return ShowInfoMessage(id, unused);
}

int ShowMessageText(const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    QApplication::beep();
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = platform::resString(kAppTitleId);
    request.icon = icon;
    request.buttons = buttons;
    return platform::showMessageBox(MessageOwner(), request);
}

int ShowErrorCodeMessage(int code, QWidget* /*unused*/, unsigned /*helpContext*/) {
    RefreshConnectionPane();
    if (code == 0 || code == kCancelled)
        return 0;
    char text[kErrorTextMax] = {};
    getErrorText(code, kErrorTextMax, text);
    platform::MessageBoxRequest request;
    request.text = QString::fromUtf8(text);
    request.caption = platform::resString(kAppTitleId);
    request.icon = QMessageBox::Information;
    return platform::showMessageBox(MessageOwner(), request);
}

void ShowStatusText(unsigned id, int pane, unsigned beep) {
    CMainFrame* frame = theApp.GetMainWnd();
    if (!frame)
        return;
    frame->SetPaneText(pane, platform::resString(id));
    if (beep != 0x8000)
        QApplication::beep();
}

void RefreshConnectionPane() {
    if (CMainFrame* frame = theApp.GetMainWnd())
        frame->UpdateConnectionPane();
}
