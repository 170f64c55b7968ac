// Choosing an item of a drop-down list as a person does, with the mouse or
// with the keyboard, through the list that the box opens.
#pragma once

#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace testsupport {

enum class Hand { Mouse, Keyboard };

// Mouse: a click opens the list and a click on the item takes it. Keyboard
// (the box has the focus): F4 opens the list, the arrow keys go to the item
// and Enter takes it. Returns once the list has closed.
inline void ChooseInComboBox(QComboBox* box, const QString& text, Hand hand) {
    if (hand == Hand::Mouse) {
        QTest::mouseClick(box, Qt::LeftButton);
    } else {
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_F4);
    }
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), testsupport::kHungTestMs));
    const int row = box->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    if (hand == Hand::Mouse) {
        // A release right after the click that opened the list is ignored.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        for (int steps = 0; list->currentIndex().row() != row && steps < box->count(); ++steps)
            QTest::keyClick(QApplication::focusWidget(),
                            list->currentIndex().row() < row ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->window()->isVisible(); }, testsupport::kHungTestMs));
}

} // namespace testsupport
