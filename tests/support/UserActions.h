// What a person does with the program, for GUI tests: run a menu command,
// type into a field, press a dialog's button. A command that is missing,
// hidden, disabled or in no menu and on no toolbar fails the test, as it
// would stop the person.
#pragma once

#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolBar>

#include <string>

namespace testsupport {

// The command's action in the window's menus or toolbar, found by its id.
inline QAction* FindCommandAction(QMainWindow& window, int id) {
    for (QAction* action : window.findChildren<QAction*>())
        if (action->data().isValid() && action->data().toInt() == id)
            return action;
    return nullptr;
}

// Opens the menu that holds `action` (which brings its states up to date, as
// the menu does when a person opens it) or, for a button of the window's
// toolbar only, takes the state the button shows; checks that the item can be
// reached, is visible and enabled, and runs it.
inline ::testing::AssertionResult TriggerAsPerson(QMainWindow& window, QAction& action,
                                                  const std::string& what) {
    QPointer<QMenu> menu; // a command may close the window and its menus
    bool onToolbar = false;
    for (QObject* owner : action.associatedObjects()) {
        auto* inMenu = qobject_cast<QMenu*>(owner);
        // Only a menu the menu bar opens is one a person reaches.
        if (inMenu && window.menuBar()->actions().contains(inMenu->menuAction()))
            menu = inMenu;
        if (auto* bar = qobject_cast<QToolBar*>(owner);
            bar && bar->window() == &window && bar->isVisibleTo(&window))
            onToolbar = true;
    }
    if (!menu && !onToolbar)
        return ::testing::AssertionFailure() << what << " is in no menu and on no toolbar";
    if (menu) {
        if (!menu->menuAction()->isVisible() || !menu->menuAction()->isEnabled())
            return ::testing::AssertionFailure() << what << ": its menu cannot be opened";
        emit menu->aboutToShow();
    }
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (!action.isVisible())
        result = ::testing::AssertionFailure() << what << " is hidden";
    else if (!action.isEnabled())
        result = ::testing::AssertionFailure() << what << " is disabled";
    else
        action.trigger();
    if (menu)
        emit menu->aboutToHide();
    return result;
}

// Lets the program carry out what a command posted, and what that posted in
// turn, up to `depth` steps: each step ends once a marker posted behind it
// has run, however long a loaded machine takes.
inline void LetPostedWorkRun(int depth = 3) {
    for (int step = 0; step < depth; ++step) {
        bool reached = false;
        QMetaObject::invokeMethod(
            qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([&reached] { return reached; }, kHungTestMs))
            ADD_FAILURE() << "the event loop never reached the posted marker";
    }
}

// Runs command `id` from its menu item or tool button.
inline ::testing::AssertionResult RunCommand(QMainWindow& window, int id) {
    QAction* action = FindCommandAction(window, id);
    if (!action)
        return ::testing::AssertionFailure() << "command " << id << " has no action";
    return TriggerAsPerson(window, *action, "command " + std::to_string(id));
}

// Runs the item a menu of the menu bar shows as `text` (without its '&'),
// such as an entry of a list the menu fills when it opens.
inline ::testing::AssertionResult RunMenuItem(QMainWindow& window, const QString& text) {
    for (QAction* top : window.menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text().remove(QLatin1Char('&')) == text) {
                emit menu->aboutToHide();
                return TriggerAsPerson(window, *action, "menu item " + text.toStdString());
            }
        emit menu->aboutToHide();
    }
    return ::testing::AssertionFailure() << "no menu item " << text.toStdString();
}

// Brings a window to the front as a person's click on it would, and waits
// until it is the active one. A window shown earlier may take the front late
// on a loaded machine; the window is then brought forward again, as the
// person would click it again.
inline ::testing::AssertionResult BringToFront(QWidget& window) {
    const bool active = QTest::qWaitFor(
        [&window] {
            if (QApplication::activeWindow() == &window)
                return true;
            window.activateWindow();
            return false;
        },
        kHungTestMs);
    if (!active)
        return ::testing::AssertionFailure()
               << "the window " << window.objectName().toStdString() << " never became the active one";
    return ::testing::AssertionSuccess();
}

// Replaces a field's text by typing, as a person clicks into it, selects it
// all and types. A shown field's typing starts once it has the focus: only
// then does leaving it (Tab, a click elsewhere) reach the field, and its
// window, brought to the front as the click would, may take a moment on a
// loaded machine to become the active one.
inline void TypeInto(QLineEdit& field, const QString& text) {
    if (field.isVisible()) {
        EXPECT_TRUE(BringToFront(*field.window()));
    }
    field.setFocus();
    if (field.isVisible() && !QTest::qWaitFor([&field] { return field.hasFocus(); }, kHungTestMs))
        ADD_FAILURE() << "the field " << field.objectName().toStdString() << " never took the focus";
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

namespace detail {
inline ::testing::AssertionResult Click(QAbstractButton& button, const std::string& what) {
    // A dialog built but not yet shown shows the button once it opens.
    if (!button.isVisibleTo(button.window()) || !button.isEnabled())
        return ::testing::AssertionFailure() << what << " is not enabled";
    QTest::mouseClick(&button, Qt::LeftButton);
    return ::testing::AssertionSuccess();
}
} // namespace detail

// Clicks the button of a dialog or page named by its control id ("c1" for
// OK, "c2" for Cancel, as the templates name them) or by its text.
inline ::testing::AssertionResult ClickButton(QWidget& dialog, const QString& nameOrText) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->objectName() == nameOrText || button->text().remove(QLatin1Char('&')) == nameOrText)
            return detail::Click(*button, nameOrText.toStdString());
    return ::testing::AssertionFailure() << "no button " << nameOrText.toStdString();
}

// Clicks a standard button (OK, Cancel, Yes...) of the dialog's button box.
inline ::testing::AssertionResult ClickButton(QWidget& dialog, QDialogButtonBox::StandardButton which) {
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        if (QAbstractButton* button = box->button(which))
            return detail::Click(*button, "standard button " + std::to_string(which));
    return ::testing::AssertionFailure() << "no standard button " << which;
}

// Rests the mouse on a widget: what Qt sends the widget once the mouse has
// stayed on it long enough for a tooltip.
inline void RestMouseOn(QWidget& widget) {
    const QPoint at = widget.rect().center();
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QCoreApplication::sendEvent(&widget, &help);
}

// Clicks the check box of line `row` of a check list, as a person ticks it.
inline ::testing::AssertionResult ClickCheckItem(QListWidget& list, int row) {
    QListWidgetItem* item = list.item(row);
    if (!item)
        return ::testing::AssertionFailure() << "no line " << row;
    if (!list.isVisibleTo(list.window()) || !list.isEnabled())
        return ::testing::AssertionFailure() << "the list is not enabled";
    list.scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = list.visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
    return ::testing::AssertionSuccess();
}

// The names of the controls Tab visits from `start` until it comes back to it.
inline std::string TabRound(QWidget* start) {
    start->setFocus(Qt::TabFocusReason);
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (i > 0 && focus == start))
            break;
        names << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return names.join(QLatin1Char(' ')).toStdString();
}

} // namespace testsupport
