// The Forms toggle button and label, driven by mouse and keyboard.
#include "FormsLabel.h"
#include "FormsToggleButton.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

// A window with a field and the button; every event of the button is
// written down in order, with the value it had then.
struct ButtonFixture {
    QDialog window; // a dialog's Return clicks its default button
    // Both widgets have the window as parent, so it deletes them. It is declared before them
    // because their initialisers need it already built.
    QLineEdit* field = new QLineEdit(&window);
    CUieFormsToggleButton* button = new CUieFormsToggleButton(&window);
    std::vector<std::string> events;

    // The signals are connected before the window is shown, and each lambda holds this, so the
    // fixture has to stay where it was built.
    ButtonFixture() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(button);
        button->setText("Servo");
        // The value is read inside the slot, so "change:1" also shows that Value() had already
        // switched when Change went out.
        QObject::connect(button, &CUieFormsToggleButton::Change,
                         [this] { events.push_back(button->Value() ? "change:1" : "change:0"); });
        QObject::connect(button, &CUieFormsToggleButton::Click, [this] { events.push_back("click"); });
        QObject::connect(button, &CUieFormsToggleButton::MouseDown, [this](int b, int shift, int x, int y) {
            events.push_back("down:" + std::to_string(b) + ":" + std::to_string(shift));
            // Only MouseDown stores a position, so later checks of lastPosition speak of the press
            // and not of the release.
            lastPosition = QPoint(x, y);
        });
        QObject::connect(button, &CUieFormsToggleButton::MouseUp, [this](int b, int shift, int, int) {
            events.push_back("up:" + std::to_string(b) + ":" + std::to_string(shift));
        });
        window.show();
        window.activateWindow();
        // A widget gets keyboard focus only in an active window, so the focus tests depend on this
        // wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kHungTestMs));
    }
    // Builds the event by hand because the QTest key functions cannot mark a key as auto-repeated.
    // sendEvent hands it straight to the button before returning, even when another widget has the
    // focus.
    void Space(QEvent::Type type, bool autoRepeat = false) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        QApplication::sendEvent(button, &event);
    }
    QPoint lastPosition;
};

using Events = std::vector<std::string>;

TEST(FormsToggleButton, ALeftClickReportsDownUpThenTogglesWithChangeBeforeClick) {
    ButtonFixture f;
    QTest::mouseClick(f.button, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 5));
    EXPECT_EQ(f.events, (Events{"down:1:1", "up:1:1", "change:1", "click"}));
    EXPECT_EQ(f.lastPosition, QPoint(7, 5));
    EXPECT_TRUE(f.button->Value());
    f.events.clear();
    // The second click starts from true, so the same path has to report change:0. Ctrl and Alt
    // held together arrive as 6, where Shift alone gave 1.
    QTest::mouseClick(f.button, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(f.events, (Events{"down:1:6", "up:1:6", "change:0", "click"}));
    EXPECT_FALSE(f.button->Value());
}

TEST(FormsToggleButton, TheRightButtonIsReportedButNeitherTogglesNorClicks) {
    ButtonFixture f;
    QTest::mouseClick(f.button, Qt::RightButton, Qt::NoModifier, QPoint(3, 4));
    EXPECT_EQ(f.events, (Events{"down:2:0", "up:2:0"}));
    EXPECT_EQ(f.lastPosition, QPoint(3, 4));
    EXPECT_FALSE(f.button->Value());
}

TEST(FormsToggleButton, ValueSetByCodeFiresChangeOnlyWhenItChangesAndNeverClick) {
    ButtonFixture f;
    f.button->SetValue(true);
    // Setting true over true must add nothing, so three calls leave two events.
    f.button->SetValue(true);
    f.button->SetValue(false);
    EXPECT_EQ(f.events, (Events{"change:1", "change:0"}));
}

// A latched button: the Change of the value going true locks it, the Change
// of the value set false by code unlocks it.
TEST(FormsToggleButton, LockedSwallowsMouseAndKeysWithoutGreying) {
    ButtonFixture f;
    // This slot was connected after the fixture's own, so Change is recorded first and the lock
    // follows, still inside the click that caused it.
    QObject::connect(f.button, &CUieFormsToggleButton::Change,
                     [&f] { f.button->SetLocked(f.button->Value()); });
    QTest::mouseClick(f.button, Qt::LeftButton);
    ASSERT_TRUE(f.button->Locked());
    EXPECT_TRUE(f.button->isEnabled()) << "a locked button is not greyed";
    f.events.clear();
    QTest::mouseClick(f.button, Qt::LeftButton);
    QTest::mouseClick(f.button, Qt::RightButton);
    // Qt delivers a double click as an event type of its own, so it could get past a lock that
    // only stops plain presses.
    QTest::mouseDClick(f.button, Qt::LeftButton);
    f.button->setFocus();
    QTest::keyClick(f.button, Qt::Key_Space);
    QTest::keyClick(f.button, Qt::Key_Return);
    EXPECT_EQ(f.events, Events{});
    EXPECT_TRUE(f.button->Value());
    // The lock holds back user input but not SetValue: the value goes false, Change runs the slot
    // above, and that calls SetLocked(false).
    f.button->SetValue(false); // a stop sets the latched button false
    EXPECT_FALSE(f.button->Locked());
    f.events.clear();
    QTest::mouseClick(f.button, Qt::LeftButton);
    EXPECT_EQ(f.events, (Events{"down:1:0", "up:1:0", "change:1", "click"}));
}

TEST(FormsToggleButton, SpaceActsAsTheLeftButtonAndItsAutoRepeatIsIgnored) {
    ButtonFixture f;
    f.button->setFocus();
    ASSERT_TRUE(f.button->hasFocus());
    f.Space(QEvent::KeyPress);
    // The press alone gives only the down; the toggle waits for the release.
    EXPECT_EQ(f.events, (Events{"down:1:0"}));
    // Held down: the repeats arrive as release and press pairs.
    for (int i = 0; i < 3; ++i) {
        // Three release and press pairs are sent, and a release taken as real would already toggle
        // the button and add up, change and click.
        f.Space(QEvent::KeyRelease, true);
        f.Space(QEvent::KeyPress, true);
    }
    EXPECT_EQ(f.events, (Events{"down:1:0"}));
    EXPECT_FALSE(f.button->Value());
    f.Space(QEvent::KeyRelease);
    EXPECT_EQ(f.events, (Events{"down:1:0", "up:1:0", "change:1", "click"}));
    EXPECT_TRUE(f.button->Value());
}

TEST(FormsToggleButton, SpaceHeldWhileTheFocusLeavesEndsWithAnUpAndNoClick) {
    ButtonFixture f;
    f.button->setFocus();
    f.Space(QEvent::KeyPress);
    f.field->setFocus();
    f.Space(QEvent::KeyRelease);
    // The events are compared after both the focus change and the late release, so the two
    // together may produce one up only.
    EXPECT_EQ(f.events, (Events{"down:1:0", "up:1:0"}));
    EXPECT_FALSE(f.button->Value());
}

TEST(FormsToggleButton, TheReturnKeyOfADialogNeverTogglesIt) {
    ButtonFixture f;
    f.field->setFocus();
    // A line edit passes Return on to its dialog, which would click a default button. The button
    // must therefore not have become the default when the window was shown.
    QTest::keyClick(f.field, Qt::Key_Return);
    EXPECT_FALSE(f.button->isDefault());
    EXPECT_EQ(f.events, Events{});
}

TEST(FormsLabel, ShowsItsCaption) {
    CUieFormsLabel label;
    label.SetCaption("No Alarm");
    EXPECT_EQ(label.Caption(), "No Alarm");
    // The caption is checked through Qt's text() too, so it cannot just be stored without reaching
    // the label.
    EXPECT_EQ(label.text(), "No Alarm");
}

} // namespace
