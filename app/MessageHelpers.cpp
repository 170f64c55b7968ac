/*
 * Builds the program's message boxes and sets its status bar texts. The information calls hand a
 * string id or a text down to ShowMessageText, which beeps and shows the box, while the status
 * code calls meet in ShowCodeText, which fills its own request without that beep. Both paths take
 * the owner from MessageOwner. The main window is reached through the frame hooks, looked up at
 * each call, and a pane call whose hook is not set does nothing.
 */
#include "MessageHelpers.h"

#include "Beep.h"
#include "ErrorTexts.h"
#include "FrameHooks.h"
#include "LanguagePack.h"
#include "MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

namespace {
constexpr unsigned kAppTitleId = 57344;
constexpr int kCancelled = -31;
constexpr int kErrorTextMax = 600;

// A window a box may stand over: one that stays while the box is up. The
// splash closes itself on a timer, and a hidden window is closed or going.
bool CanOwnMessages(const QWidget* window) {
    return window && window->isVisible() && window->windowType() != Qt::SplashScreen;
}
} // namespace

QWidget* MessageOwner() {
    // Focus usually sits on a control inside a window, so the control's window is what gets tested
    // and returned.
    if (QWidget* focused = QApplication::focusWidget(); focused && CanOwnMessages(focused->window()))
        return focused->window();
    if (QWidget* active = QApplication::activeWindow(); CanOwnMessages(active))
        return active;
    const auto& mainWindow = platform::frameHooks().mainWindow;
    return mainWindow ? mainWindow() : nullptr;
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

int ShowMessageText(const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                    QMessageBox::StandardButton defaultButton) {
    platform::beep();
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = platform::resString(kAppTitleId);
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return platform::showMessageBox(MessageOwner(), request);
}

namespace {
// The box of a status code with `extra` appended to its text (nothing when
// `extra` is null).
int ShowCodeText(int code, const QString* extra) {
    // Stands before the early return, so that 0 and -31, which show no box, still refresh the
    // pane.
    RefreshConnectionPane();
    if (code == 0 || code == kCancelled)
        return 0;
    QString text = ErrorCodeText(code);
    if (extra) {
        text = AppendExtraText(text, *extra);
        // The end of the extra text goes first: 590 characters with an extra of 20 make 590 + 3 +
        // 20 + 1 = 614, so the last 15 are cut, the closing parenthesis among them.
        text.truncate(kErrorTextMax - 1);
    }
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = platform::resString(kAppTitleId);
    request.icon = QMessageBox::Information;
    return platform::showMessageBox(MessageOwner(), request);
}
} // namespace

QString ErrorCodeText(int code) {
    // Zeroed, so the text is empty if the call writes nothing.
    char buffer[kErrorTextMax] = {};
    getErrorText(code, kErrorTextMax, buffer);
    return QString::fromUtf8(buffer);
}

QString AppendExtraText(const QString& text, const QString& extra) {
    return text + (extra.isEmpty() ? QStringLiteral("\n") : QStringLiteral("\n\n(%1)").arg(extra));
}

int ShowErrorCodeMessage(int code, QWidget* /*unused*/, unsigned /*helpContext*/) {
    return ShowCodeText(code, nullptr);
}

int ShowErrorCodeMessageEx(int code, const QString& extra, QWidget* /*unused*/, unsigned /*helpContext*/) {
    return ShowCodeText(code, &extra);
}

void ShowStatusText(unsigned id, int pane, unsigned beep) {
    ShowStatusTextStr(platform::resString(id), pane, beep);
}

void ShowStatusTextStr(const QString& text, int pane, unsigned beep) {
    const auto& setPaneText = platform::frameHooks().setPaneText;
    if (!setPaneText)
        return;
    // Without the hook the function has returned already, so a beep is heard only with a text that
    // was set.
    setPaneText(pane, text);
    if (beep != 0x8000)
        platform::beep();
}

QString GetClipboardText(QString& out) {
    out = QGuiApplication::clipboard()->text();
    return out;
}

int SplitFirstLine(QString& first, QString& text) {
    const int lineFeed = static_cast<int>(text.indexOf(QLatin1Char('\n')));
    if (lineFeed < 0) {
        first.clear();
        return -1;
    }
    // A carriage return belongs to the line end only right before the feed.
    const bool crlf = lineFeed > 0 && text.indexOf(QLatin1Char('\r')) == lineFeed - 1;
    // For "ab\r\ncd" the feed is at 3 and the return at 2, so `first` is "ab" and "cd" remains. A
    // feed at 0 has to be excluded above, because a text with no return gives -1, which would
    // equal lineFeed - 1.
    first = text.left(crlf ? lineFeed - 1 : lineFeed);
    text.remove(0, lineFeed + 1);
    return lineFeed;
}

void RefreshConnectionPane() {
    if (const auto& refresh = platform::frameHooks().refreshConnectionPane)
        refresh();
}
