/*
 * Checks which text Qt shows when the mouse rests on a widget that has, or has not, been
 * registered with a tooltip control. Each test registers texts by widget and id, rests the mouse
 * on one of the fixture's two buttons and reads the result from QToolTip. Lifetimes are tested
 * both ways: the widget may go before the control, and the control before the widget.
 */
#include "ToolTipControl.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWidget>

namespace {

using testsupport::RestMouseOn;

class ToolTipControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 100);
        first = new QPushButton(QStringLiteral("First"), &window);
        second = new QPushButton(QStringLiteral("Second"), &window);
        // Moved aside so that the buttons do not overlap and the mouse rests on the intended one.
        second->move(150, 0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kHungTestMs));
    }
    // QToolTip is shared by the whole process, so a tip left open could be mistaken for the next
    // test's.
    void TearDown() override { QToolTip::hideText(); }

    QWidget window;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
};

TEST_F(ToolTipControlTest, ShowsTheTextOfTheToolUnderTheMouse) {
    platform::ToolTipControl tips(&window);
    tips.addTool(first, 1, QStringLiteral("Starts the drive"));
    tips.addTool(second, 2, QStringLiteral("Stops the drive"));
    EXPECT_EQ(tips.toolCount(), 2);

    RestMouseOn(*second);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Stops the drive"));
    RestMouseOn(*first);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Starts the drive"));
}

TEST_F(ToolTipControlTest, ToolsAreFoundByWidgetAndId) {
    platform::ToolTipControl tips;
    tips.addTool(first, 1, QStringLiteral("one"));
    tips.addTool(first, 2, QStringLiteral("two"));
    EXPECT_EQ(tips.toolText(first, 2), QStringLiteral("two"));
    // An unknown id, or an id registered for another widget only, gives an empty text.
    EXPECT_EQ(tips.toolText(first, 3), QString());
    EXPECT_EQ(tips.toolText(second, 1), QString());

    RestMouseOn(*first); // the tool added first shows
    EXPECT_EQ(QToolTip::text(), QStringLiteral("one"));
}

TEST_F(ToolTipControlTest, WidgetWithoutToolKeepsItsOwnTooltip) {
    platform::ToolTipControl tips;
    tips.addTool(first, 1, QStringLiteral("from the control"));
    second->setToolTip(QStringLiteral("its own"));
    RestMouseOn(*second);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("its own"));
}

TEST_F(ToolTipControlTest, ToolGoesWithItsWidget) {
    platform::ToolTipControl tips;
    tips.addTool(first, 1, QStringLiteral("one"));
    tips.addTool(second, 2, QStringLiteral("two"));
    tips.addTool(first, 3, QStringLiteral("three"));
    // Both tools of this button go with it, so the count falls from 3 to 1.
    delete first;
    first = nullptr;
    EXPECT_EQ(tips.toolCount(), 1);
    EXPECT_EQ(tips.toolText(second, 2), QStringLiteral("two"));
}

TEST_F(ToolTipControlTest, WidgetOutlivesTheControl) {
    {
        // The inner scope destroys the control while the button lives on; from then on the button
        // must show its own tooltip again.
        platform::ToolTipControl tips;
        tips.addTool(first, 1, QStringLiteral("gone with the control"));
    }
    first->setToolTip(QStringLiteral("its own"));
    RestMouseOn(*first);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("its own"));
}

} // namespace
