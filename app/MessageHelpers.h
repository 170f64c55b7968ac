// Messages in the program's uniform style: a beep, the application title as
// caption, the information icon and the focused window as owner; the box
// for a status code; and the texts of the main window's status bar.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Shows the text; the window argument is not used. Returns the button pressed.
int ShowInfoMessageText(const QString& text, QWidget* unused = nullptr);
// The same entry point under the other names the windows use.
int ShowInfoMessageTextFwd(const QString& text, QWidget* unused = nullptr);

// Shows string `id` of the language pack as ShowInfoMessageText does.
int ShowInfoMessage(unsigned id, QWidget* unused = nullptr);
int ShowInfoMessageTwin(unsigned id, QWidget* unused = nullptr);

// The text of a status code (from the parameter library's table), -31 included.
QString ErrorCodeText(int code);

// Shows the text of a status code (from the parameter library's table).
// Refreshes the connection pane first; 0 and -31 (cancelled by the user)
// show nothing and return 0. Codes without a text of their own (-9900 and
// below) show a general text with the number.
int ShowErrorCodeMessage(int code, QWidget* unused = nullptr, unsigned helpContext = 0);
// The same with the extra text appended in parentheses after an empty line
// (only a line break when it is empty); the whole text is cut to 599 characters.
int ShowErrorCodeMessageEx(int code, const QString& extra, QWidget* unused = nullptr,
                           unsigned helpContext = 0);

// `text` with `extra` after an empty line, in parentheses (only a line break
// when `extra` is empty): a message about one thing names it this way.
QString AppendExtraText(const QString& text, const QString& extra);

// A box of the given buttons and icon with the application title as caption;
// Enter presses `defaultButton` (without one, the box's usual choice).
int ShowMessageText(const QString& text, QMessageBox::StandardButtons buttons,
                    QMessageBox::Icon icon = QMessageBox::Information,
                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Sets pane `pane` of the main window's status bar to string `id` (nothing
// without a main window); beeps unless `beep` is 0x8000.
void ShowStatusText(unsigned id, int pane, unsigned beep = 0x8000);
void ShowStatusTextStr(const QString& text, int pane, unsigned beep = 0x8000);

// Makes the main window rewrite its connection pane.
void RefreshConnectionPane();

// The text on the clipboard, empty when it holds none.
QString GetClipboardText(QString& out);

// Cuts the first line off `text` into `first` (without its line end, "\n" or
// "\r\n") and returns the index of the line feed; -1 when `text` has none
// (then `first` is empty and `text` stays as it is).
int SplitFirstLine(QString& first, QString& text);

// Returned by callers after a failed window, timer or bitmap call, and when
// memory ran out; nothing is shown.
inline int ReportSystemError() {
    return -6;
}
inline int ReportMemoryError() {
    return -4;
}

// The window that owns the program's boxes: the focused window, else the
// active one, else the main window, else none; never the splash or a hidden
// window.
QWidget* MessageOwner();
