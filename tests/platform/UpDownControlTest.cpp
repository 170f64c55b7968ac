/*
 * Tests a control with two arrow buttons that steps a position, either by a click or by the Up and
 * Down keys of a buddy field. A step is first offered through deltaPos, where a listener may veto
 * it, and positionChanged follows only if the position really moves. UpDownFixture records the two
 * signals in offered and moves, so that a test can compare what was offered with what happened.
 * The range may run upwards or downwards, and its direction decides the sign of the step.
 */
#include "UpDownControl.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <vector>

namespace {

// A buddy field beside the control in a shown window, and a record of every
// step the control offered.
struct UpDownFixture {
    // Declared before the two pointers because their initialisers use it as parent; it also owns
    // both widgets, so nothing here deletes them.
    QWidget window;
    QLineEdit* buddy = new QLineEdit(&window);
    platform::UpDownControl* control = new platform::UpDownControl(&window);
    std::vector<platform::UpDownDelta> offered;
    std::vector<int> moves;
    bool veto = false;

    UpDownFixture() {
        auto* row = new QHBoxLayout(&window);
        row->addWidget(buddy);
        row->addWidget(control);
        control->setBuddy(buddy);
        // The change arrives by pointer so that the listener can answer in it. The copy is taken
        // before vetoed is written and thus holds what the control sent.
        QObject::connect(control, &platform::UpDownControl::deltaPos, [this](platform::UpDownDelta* change) {
            offered.push_back(*change);
            change->vetoed = veto;
        });
        QObject::connect(control, &platform::UpDownControl::positionChanged,
                         [this](int position) { moves.push_back(position); });
        window.show();
        buddy->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kHungTestMs));
    }
    // Gives null when no button carries that arrow, so the step test checks the result before
    // clicking.
    QToolButton* arrow(Qt::ArrowType type) {
        for (QToolButton* button : control->findChildren<QToolButton*>())
            if (button->arrowType() == type)
                return button;
        return nullptr;
    }
};

struct StepCase {
    const char* name;
    // When true, minimum and maximum of the case are not used.
    bool defaultRange; // keep the control's own range
    int minimum, maximum, start;
    Qt::ArrowType arrow;
    // The offered step and the resulting position are kept apart because they disagree at a bound:
    // from 10 in 0..10, Up offers +1 and the position remains 10.
    int delta, end;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StepCase; failures then print the case's name.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class UpDownStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(UpDownStep, ArrowClickOffersTheSignedStepThenMoves) {
    const StepCase& c = GetParam();
    UpDownFixture f;
    if (!c.defaultRange)
        f.control->setRange(c.minimum, c.maximum);
    f.control->setPosition(c.start);
    ASSERT_NE(f.arrow(c.arrow), nullptr);
    QTest::mouseClick(f.arrow(c.arrow), Qt::LeftButton);
    ASSERT_EQ(f.offered.size(), 1u);
    EXPECT_EQ(f.offered[0].position, c.start);
    EXPECT_EQ(f.offered[0].delta, c.delta);
    EXPECT_EQ(f.control->position(), c.end);
    // The listener was already connected when setPosition ran, so this also requires that setting
    // the position from code emits no positionChanged.
    EXPECT_EQ(f.moves, c.end == c.start ? std::vector<int>{} : std::vector<int>{c.end});
}

INSTANTIATE_TEST_SUITE_P(Cases, UpDownStep,
                         ::testing::Values(
                             // The default range runs 100..0: up leads towards 0.
                             StepCase{"DefaultRangeUp", true, 0, 0, 50, Qt::UpArrow, -1, 49},
                             StepCase{"DefaultRangeDown", true, 0, 0, 50, Qt::DownArrow, +1, 51},
                             StepCase{"RisingRangeUp", false, 0, 100, 50, Qt::UpArrow, +1, 51},
                             StepCase{"RisingRangeDown", false, 0, 100, 50, Qt::DownArrow, -1, 49},
                             StepCase{"NegativeRangeUp", false, -32767, 32767, 0, Qt::UpArrow, +1, 1},
                             // At a bound the step is still offered (a listener keeps its own
                             // value within bounds) but the position stays.
                             StepCase{"AtUpperBound", false, 0, 10, 10, Qt::UpArrow, +1, 10},
                             StepCase{"AtLowerBoundOfFallingRange", false, 10, 0, 10, Qt::DownArrow, +1, 10},
                             StepCase{"EqualBounds", false, 5, 5, 5, Qt::UpArrow, +1, 5}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Values are clamped whichever bound is the larger: in 100..0, 150 becomes 100 and -3 becomes 0. A
// new range clamps the current position too, so 5 becomes 2 in 0..2.
TEST(UpDownControl, PositionStaysWithinEitherOrderOfRange) {
    platform::UpDownControl control;
    EXPECT_EQ(control.minimum(), 100);
    EXPECT_EQ(control.maximum(), 0);
    control.setPosition(150);
    EXPECT_EQ(control.position(), 100);
    control.setPosition(-3);
    EXPECT_EQ(control.position(), 0);
    control.setRange(-5, 5);
    EXPECT_EQ(control.position(), 0);
    control.setPosition(9);
    EXPECT_EQ(control.position(), 5);
    control.setRange(0, 2);
    EXPECT_EQ(control.position(), 2);
}

TEST(UpDownControl, VetoedStepLeavesThePosition) {
    UpDownFixture f;
    f.control->setRange(0, 10);
    f.control->setPosition(4);
    f.veto = true;
    // One step by mouse and one by key, as the veto has to hold on both paths.
    QTest::mouseClick(f.arrow(Qt::UpArrow), Qt::LeftButton);
    QTest::keyClick(f.buddy, Qt::Key_Down);
    ASSERT_EQ(f.offered.size(), 2u);
    EXPECT_EQ(f.control->position(), 4);
    EXPECT_TRUE(f.moves.empty());
}

TEST(UpDownControl, BuddyArrowKeysStepAndDoNotReachTheField) {
    UpDownFixture f;
    f.control->setRange(0, 10);
    f.control->setPosition(5);
    // Typing leaves the cursor at 3 and Left moves it to 2. That it is still 2 at the end shows
    // that Left reached the field while the stepping keys did not disturb it.
    QTest::keyClicks(f.buddy, "abc");
    QTest::keyClick(f.buddy, Qt::Key_Left); // the field keeps its own keys
    QTest::keyClick(f.buddy, Qt::Key_Up);
    QTest::keyClick(f.buddy, Qt::Key_Up);
    // Arrows on the numeric keypad carry this modifier and must step as well; the position goes 5,
    // 6, 7, 6.
    QTest::keyClick(f.buddy, Qt::Key_Down, Qt::KeypadModifier);
    ASSERT_EQ(f.offered.size(), 3u);
    EXPECT_EQ(f.offered[0].delta, +1);
    EXPECT_EQ(f.offered[2].delta, -1);
    EXPECT_EQ(f.moves, (std::vector<int>{6, 7, 6}));
    EXPECT_EQ(f.buddy->text(), "abc");
    EXPECT_EQ(f.buddy->cursorPosition(), 2);
    EXPECT_TRUE(f.buddy->hasFocus()) << "the control must not take the focus";
}

TEST(UpDownControl, ArrowKeysOffOrDisabledControlLeaveTheBuddyAlone) {
    UpDownFixture f;
    f.control->setRange(0, 10);
    f.control->setArrowKeys(false);
    QTest::keyClick(f.buddy, Qt::Key_Up);
    f.control->setArrowKeys(true);
    // Arrow keys are switched on again first, so that only the disabled state can be what stops
    // the second key.
    f.control->setEnabled(false);
    QTest::keyClick(f.buddy, Qt::Key_Up);
    EXPECT_TRUE(f.offered.empty());
}

TEST(UpDownControl, ANewBuddyTakesOverTheKeys) {
    UpDownFixture f;
    f.control->setRange(0, 10);
    auto* other = new QLineEdit(&f.window);
    f.control->setBuddy(other);
    // The former buddy must no longer step the control, otherwise two fields would drive one
    // position.
    QTest::keyClick(f.buddy, Qt::Key_Up);
    EXPECT_TRUE(f.offered.empty());
    QTest::keyClick(other, Qt::Key_Up);
    EXPECT_EQ(f.offered.size(), 1u);
    EXPECT_EQ(f.control->buddy(), other);
}

} // namespace

// With the default range the buddy's keys step as the arrows do: Up offers
// -1 and Down +1, which "n = value - delta" turns into a rise and a fall.
TEST(UpDownControl, BuddyKeysOfTheDefaultRangeStepAsTheArrowsDo) {
    UpDownFixture f;
    // From 50 in the falling range, Up gives 49 and the two Down keys 50 and 51.
    f.control->setPosition(50);
    QTest::keyClick(f.buddy, Qt::Key_Up);
    QTest::keyClick(f.buddy, Qt::Key_Down);
    QTest::keyClick(f.buddy, Qt::Key_Down);
    ASSERT_EQ(f.offered.size(), 3u);
    EXPECT_EQ(f.offered[0].delta, -1);
    EXPECT_EQ(f.offered[1].delta, +1);
    EXPECT_EQ(f.offered[2].delta, +1);
    EXPECT_EQ(f.moves, (std::vector<int>{49, 50, 51}));
}
