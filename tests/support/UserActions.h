// What a person does with the program, for GUI tests: run a menu command,
// type into a field, press a dialog's button. A command that is missing,
// hidden or disabled fails the test, as it would stop the person.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace testsupport {

// The command's action in the window's menus or toolbar, found by its id.
inline QAction* FindCommandAction(QMainWindow& window, int id) {
    for (QAction* action : window.findChildren<QAction*>())
        if (action->data().toInt() == id && action->data().isValid())
            return action;
    return nullptr;
}

// Opens the command's menu (which brings its states up to date, as the menu
// does when a person opens it), checks that the command is there, visible and
// enabled, and runs it.
inline ::testing::AssertionResult RunCommand(QMainWindow& window, int id) {
    QAction* action = FindCommandAction(window, id);
    if (!action)
        return ::testing::AssertionFailure() << "command " << id << " has no action";
    QMenu* menu = nullptr;
    for (QObject* owner : action->associatedObjects())
        if ((menu = qobject_cast<QMenu*>(owner)))
            break;
    if (menu)
        emit menu->aboutToShow();
    if (!action->isVisible())
        return ::testing::AssertionFailure() << "command " << id << " is hidden";
    if (!action->isEnabled())
        return ::testing::AssertionFailure() << "command " << id << " is disabled";
    action->trigger();
    if (menu)
        emit menu->aboutToHide();
    return ::testing::AssertionSuccess();
}

// Replaces a field's text by typing, as a person selects it all and types.
inline void TypeInto(QLineEdit& field, const QString& text) {
    field.setFocus();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

// Clicks the dialog's button named by its control id ("c1" for OK, "c2" for
// Cancel, as the templates name them) or by its text.
inline ::testing::AssertionResult ClickButton(QDialog& dialog, const QString& nameOrText) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->objectName() != nameOrText && button->text().remove(QLatin1Char('&')) != nameOrText)
            continue;
        if (!button->isVisible() || !button->isEnabled())
            return ::testing::AssertionFailure() << nameOrText.toStdString() << " is not enabled";
        QTest::mouseClick(button, Qt::LeftButton);
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no button " << nameOrText.toStdString();
}

// Clicks a standard button (OK, Cancel, Yes...) of the dialog's button box.
inline ::testing::AssertionResult ClickButton(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        if (QAbstractButton* button = box->button(which)) {
            if (!button->isVisible() || !button->isEnabled())
                return ::testing::AssertionFailure() << "button " << which << " is not enabled";
            QTest::mouseClick(button, Qt::LeftButton);
            return ::testing::AssertionSuccess();
        }
    return ::testing::AssertionFailure() << "no standard button " << which;
}

} // namespace testsupport
