// Information boxes in the program's uniform style: a beep, the information
// icon, the application title as caption, and the focused window as owner.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Shows the text; the window argument is not used. Returns the button pressed.
int ShowInfoMessageText(const QString& text, QWidget* unused = nullptr);

// Shows string `id` of the language pack as ShowInfoMessageText does.
int ShowInfoMessage(unsigned id, QWidget* unused = nullptr);

// The window that owns the program's boxes: the focused window, else the
// main window, else none.
QWidget* MessageOwner();
