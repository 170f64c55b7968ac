// The notifying controls in a dialog built from a template that promotes
// each of them, driven with keys and the mouse; the dialog records the
// notices its controls send it.
#include "EditBox.h"
#include "EnglishPack.h"
#include "LanguagePack.h"
#include "NotificationRecorder.h"
#include "NotifyCodes.h"
#include "PushButton.h"
#include "Radio.h"
#include "ToolTipButton.h"
#include "ToolTipControl.h"
#include "UserActions.h"
#include "WaitBound.h"
#include "ui_NotifyingControlsHarness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Codes = std::vector<int>;

// The getters of the fixture reach the controls through `ui`, whose members are named after their
// control ids; the notices carry the same numbers.
class Harness : public QDialog {
public:
    Harness() { ui.setupUi(this); }
    Ui::NotifyingControlsHarness ui;
};

class NotifyingControls : public ::testing::Test {
protected:
    // open() shows the dialog and returns at once, where exec() would block the test. The window
    // must be active before any test sets a focus, because focus events reach a widget only in the
    // active window. If it never becomes active, the assertion skips the test body.
    void SetUp() override {
        dialog.open();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, testsupport::kHungTestMs));
    }
    // Qt keeps one tooltip for the whole application, so a tip left open would be seen by the next
    // test that expects none.
    void TearDown() override { QToolTip::hideText(); }

    // Lets the posted notices reach the dialog.
    Codes Delivered() {
        // Flushes the posted events and returns what has been recorded since the test began, not
        // since the last call. Later expectations therefore repeat the earlier codes.
        QCoreApplication::sendPostedEvents();
        return recorder.Codes();
    }
    int CountOf(int code) {
        const Codes codes = Delivered();
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }
    // Waits, without asserting how long it takes, until the held button has
    // repeated `repeats` times.
    bool WaitForRepeats(int repeats) {
        // qWaitFor runs the event loop between its checks, which lets the button's timer tick.
        // More repeats than asked for may have arrived when it returns, so callers can rely on a
        // minimum only.
        return QTest::qWaitFor([&] { return CountOf(UIEN_PUSH_REPEAT) >= repeats; },
                               testsupport::kHungTestMs);
    }

    Harness dialog;
    // Declared after the dialog because it is built on it: members are constructed in order and
    // destroyed in reverse, so the recorder never outlives its dialog.
    testsupport::NotificationRecorder recorder{dialog};
};

// --- Edit box -------------------------------------------------------------

TEST_F(NotifyingControls, EditBoxReportsEnterUpAndDownInOrderAndKeepsTheDialogOpen) {
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    CUieEditBox& edit = *dialog.ui.c1001;
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Down);
    // Enter on the keypad is another key code than Return, and both must give the same notice.
    QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
    // Typing once more shows that the box still has its text and takes input after the four keys;
    // the digits themselves send no notice.
    QTest::keyClicks(&edit, QStringLiteral("5"));

    EXPECT_EQ(Delivered(), (Codes{UIEN_EDIT_ENTER, UIEN_EDIT_UP, UIEN_EDIT_DOWN, UIEN_EDIT_ENTER}));
    for (const auto& notice : recorder.Notices())
        EXPECT_EQ(notice.controlId, 1001);
    EXPECT_EQ(edit.text(), QStringLiteral("125"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(accepted.count(), 0);

    // The same Enter in an ordinary field presses the default button.
    dialog.ui.c1002->setFocus();
    // The count of four notices stays as it was, so an ordinary field sends none, and the accepted
    // dialog shows that the form does have a default button for Enter to press.
    QTest::keyClick(dialog.ui.c1002, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(Delivered().size(), 4u);
}

TEST_F(NotifyingControls, EscapeInTheEditBoxTellsTheDialogAndStillClosesIt) {
    CUieEditBox& edit = *dialog.ui.c1001;
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The dialog is hidden by now but still exists, so the notice reaches it. The assertion also
    // guards the index on the next line.
    ASSERT_EQ(Delivered(), Codes{UIEN_EDIT_ESCAPE});
    EXPECT_EQ(recorder.Notices()[0].controlId, 1001);
}

TEST_F(NotifyingControls, HeldKeyNotifiesOnceOnItsFinalRelease) {
    CUieEditBox& edit = *dialog.ui.c1001;
    edit.setFocus();
    // What the window system sends while a key is held: auto-repeated release
    // and press pairs, then the final release.
    auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent key(type, Qt::Key_Down, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&edit, &key);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    // After a press and three auto-repeat pairs nothing may have been sent. The box has to tell
    // the repeated releases from the last one, or a held key would give four notices.
    EXPECT_EQ(Delivered(), Codes{});
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(Delivered(), Codes{UIEN_EDIT_DOWN});
}

TEST_F(NotifyingControls, EditBoxIgnoresTheReleaseOfAKeyPressedElsewhere) {
    // Up pressed in another field, released after the focus moved on.
    dialog.ui.c1002->setFocus();
    // A release counts only if the box itself saw the press. Here the press went to the other
    // field, so the release that follows finds nothing to report.
    QTest::keyPress(dialog.ui.c1002, Qt::Key_Up);
    dialog.ui.c1001->setFocus();
    QTest::keyRelease(dialog.ui.c1001, Qt::Key_Up);
    // Up pressed in the box, then the focus left before the release.
    QTest::keyPress(dialog.ui.c1001, Qt::Key_Up);
    // Leaving the box must make it forget the pressed key. The focus returns before the release,
    // so checking the focus at that moment would not be enough.
    dialog.ui.c1002->setFocus();
    dialog.ui.c1001->setFocus();
    QTest::keyRelease(dialog.ui.c1001, Qt::Key_Up);
    EXPECT_EQ(Delivered(), Codes{});
}

// --- Push button ----------------------------------------------------------

struct HoldWay {
    const char* name;
    Qt::FocusPolicy focus;
    std::function<void(QPushButton&)> press;
    std::function<void(QPushButton&)> release;
};

void PrintTo(const HoldWay& way, std::ostream* out) {
    *out << way.name;
}

const HoldWay kHoldWays[] = {
    {"Mouse", Qt::StrongFocus, [](QPushButton& b) { QTest::mousePress(&b, Qt::LeftButton); },
     [](QPushButton& b) { QTest::mouseRelease(&b, Qt::LeftButton); }},
    {"Space", Qt::StrongFocus,
     [](QPushButton& b) {
         // The space bar acts on the button with the focus, and the focus is also what the button
         // loses when another window becomes active.
         b.setFocus();
         QTest::keyPress(&b, Qt::Key_Space);
     },
     [](QPushButton& b) { QTest::keyRelease(&b, Qt::Key_Space); }},
    // A button that takes no focus keeps no focus to lose when the window
    // changes: only its tick can end the press.
    {"MouseOnButtonWithoutFocus", Qt::NoFocus, [](QPushButton& b) { QTest::mousePress(&b, Qt::LeftButton); },
     [](QPushButton& b) { QTest::mouseRelease(&b, Qt::LeftButton); }},
};

class HeldPushButton : public NotifyingControls, public ::testing::WithParamInterface<HoldWay> {
protected:
    void SetUp() override {
        // The base set-up comes first, so the dialog is active before the button is changed. The
        // interval of 20 ms replaces the default of 500, so that several repeats arrive quickly.
        NotifyingControls::SetUp();
        button().setFocusPolicy(GetParam().focus);
        button().SetRepeatInterval(20);
    }
    CUiePushButton& button() { return *dialog.ui.c1003; }
};

TEST_P(HeldPushButton, GoesDownOnceRepeatsWhileHeldAndComesUpOnce) {
    QSignalSpy clicked(&button(), &QAbstractButton::clicked);
    GetParam().press(button());
    EXPECT_TRUE(button().IsPressed());
    ASSERT_TRUE(WaitForRepeats(3));
    GetParam().release(button());
    EXPECT_FALSE(button().IsPressed());

    const Codes codes = Delivered();
    // One down, at least the three repeats waited for, and one up. Everything between the first
    // and last code must be a repeat, hence size minus 2 in the count below.
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(codes.front(), UIEN_PUSH_DOWN);
    EXPECT_EQ(codes.back(), UIEN_PUSH_UP);
    EXPECT_EQ(std::count(codes.begin() + 1, codes.end() - 1, UIEN_PUSH_REPEAT),
              static_cast<long>(codes.size()) - 2);
    for (const auto& notice : recorder.Notices())
        EXPECT_EQ(notice.control, &button());
    EXPECT_EQ(clicked.count(), 1); // still a button

    // No tick after the release.
    const size_t held = codes.size();
    // 100 ms is five intervals, enough for a timer that was left running to add a notice.
    QTest::qWait(100);
    EXPECT_EQ(Delivered().size(), held);
}

TEST_P(HeldPushButton, SwitchingToAnotherWindowEndsTheRepetition) {
    GetParam().press(button());
    ASSERT_TRUE(WaitForRepeats(1));

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, testsupport::kHungTestMs));
    // The button must end the press by itself, since no release has been sent yet. Waiting for the
    // notice leaves room for a way that needs another tick to notice the change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountOf(UIEN_PUSH_UP) == 1; }, testsupport::kHungTestMs));
    EXPECT_FALSE(button().IsPressed());
    QTest::qWait(100); // several ticks' time
    // The late release finds the press already over and must not send a second up.
    GetParam().release(button());

    const Codes codes = Delivered();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), UIEN_PUSH_DOWN), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), UIEN_PUSH_UP), 1);
    EXPECT_EQ(codes.back(), UIEN_PUSH_UP); // nothing repeats after it
}

INSTANTIATE_TEST_SUITE_P(Ways, HeldPushButton, ::testing::ValuesIn(kHoldWays),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(NotifyingControls, DraggingOffTheHeldButtonReleasesItAndBackOnPressesIt) {
    CUiePushButton& button = *dialog.ui.c1003;
    // An interval of a minute keeps repeats out of the sequence, so the codes can be compared
    // exactly.
    button.SetRepeatInterval(60000);
    const QPoint inside = button.rect().center();
    const QPoint outside(button.width() + 40, inside.y());
    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    // The down is posted while the up is sent at once, so each step is delivered before the next.
    // Without this the up could be recorded ahead of the down that came before it.
    Delivered();
    QTest::mouseMove(&button, outside);
    EXPECT_FALSE(button.IsPressed());
    Delivered();
    QTest::mouseMove(&button, inside);
    EXPECT_TRUE(button.IsPressed());
    Delivered();
    QTest::mouseRelease(&button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(Delivered(), (Codes{UIEN_PUSH_DOWN, UIEN_PUSH_UP, UIEN_PUSH_DOWN, UIEN_PUSH_UP}));
}

TEST_F(NotifyingControls, HeldSpaceEndsWhenTheFocusMovesWithinTheWindow) {
    CUiePushButton& button = *dialog.ui.c1003;
    button.SetRepeatInterval(20);
    button.setFocus();
    QTest::keyPress(&button, Qt::Key_Space);
    ASSERT_TRUE(WaitForRepeats(1));
    // The click moves the focus inside the same window, so the button can't rely on the window's
    // change to end the press. The space bar is then released in the field that has the focus, and
    // the button never sees that release.
    QTest::mouseClick(dialog.ui.c1002, Qt::LeftButton); // the button is up again, the window still active
    ASSERT_FALSE(button.hasFocus());
    EXPECT_FALSE(button.IsPressed());
    QTest::qWait(100); // several ticks' time
    QTest::keyRelease(dialog.ui.c1002, Qt::Key_Space);

    const Codes codes = Delivered();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), UIEN_PUSH_UP), 1);
    EXPECT_EQ(codes.back(), UIEN_PUSH_UP);
}

TEST_F(NotifyingControls, PressPostsAndReleaseSendsOncePerPress) {
    CUiePushButton& button = *dialog.ui.c1003;
    EXPECT_EQ(button.RepeatInterval(), 500);
    // A Release without a Press must send nothing, here and again after the real one; otherwise
    // the list at the end would hold more than one up.
    button.Release(); // no press to end
    button.Press();
    EXPECT_EQ(recorder.Codes(), Codes{}); // posted: not there yet
    button.Release();
    EXPECT_EQ(recorder.Codes(), Codes{UIEN_PUSH_UP}); // sent: handled before Release returns
    button.Release();
    // The up stands first although the press came first: it was sent directly, while the down
    // waited in the event queue until Delivered flushed it.
    EXPECT_EQ(Delivered(), (Codes{UIEN_PUSH_UP, UIEN_PUSH_DOWN}));
}

// --- Radio ----------------------------------------------------------------

TEST_F(NotifyingControls, RadioReportsTheFocusAndEnterAndKeepsTheDialogOpen) {
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.ui.c1002->setFocus();
    QTest::keyClick(dialog.ui.c1002, Qt::Key_Tab);
    ASSERT_TRUE(dialog.ui.c1004->hasFocus());
    QTest::keyClick(dialog.ui.c1004, Qt::Key_Return);
    // An arrow key in a radio group moves the focus and checks the new button, so this one key
    // accounts for the second focus notice and for c1005 being checked.
    QTest::keyClick(dialog.ui.c1004, Qt::Key_Down); // to the second radio
    ASSERT_TRUE(dialog.ui.c1005->hasFocus());
    QTest::keyClick(dialog.ui.c1005, Qt::Key_Enter, Qt::KeypadModifier);

    EXPECT_EQ(Delivered(), (Codes{UIEN_RADIO_FOCUS, UIEN_RADIO_ENTER, UIEN_RADIO_FOCUS, UIEN_RADIO_ENTER}));
    const std::vector<int> ids{1004, 1004, 1005, 1005};
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(recorder.Notices()[i].controlId, ids[i]) << i;
    EXPECT_TRUE(dialog.ui.c1005->isChecked());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(accepted.count(), 0);
}

TEST_F(NotifyingControls, RadioTakenByTheMouseReportsItsFocus) {
    // On its round mark: the rest of the control's width holds no text.
    QTest::mouseClick(dialog.ui.c1005, Qt::LeftButton, {}, QPoint(8, dialog.ui.c1005->height() / 2));
    EXPECT_TRUE(dialog.ui.c1005->isChecked());
    // Exactly one notice: the click brings the focus, while checking the button adds nothing. The
    // assertion keeps the index below valid.
    ASSERT_EQ(Delivered(), Codes{UIEN_RADIO_FOCUS});
    EXPECT_EQ(recorder.Notices()[0].controlId, 1005);
}

// --- Tooltip button -------------------------------------------------------

constexpr unsigned kTipTextId = 10853; // any text of the pack

TEST_F(NotifyingControls, ToolTipButtonShowsItsPackTextUnderTheNextToolId) {
    // The pack must be in place before AttachToolTip and resString look up the text, and it stays
    // until the test ends.
    testsupport::EnglishPack english;
    CUieToolTipButton& button = *dialog.ui.c1006;
    platform::ToolTipControl tips(&dialog);
    // The field takes id 1 first, so the button has to find the next free one, 2. With an empty
    // control a fixed id of 1 would pass unnoticed.
    tips.addTool(dialog.ui.c1002, 1, QStringLiteral("the field"));

    button.AttachToolTip(&tips, kTipTextId);
    const QString text = platform::resString(kTipTextId);
    // An empty text on both sides would make the comparisons below agree without proving anything.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(button.ToolTip(), &tips);
    EXPECT_EQ(tips.toolCount(), 2);
    EXPECT_EQ(tips.toolText(&button, 2), text);

    testsupport::RestMouseOn(button);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), text);
}

TEST_F(NotifyingControls, ToolTipButtonWithoutControlAddsNothing) {
    CUieToolTipButton& button = *dialog.ui.c1006;
    // A null control is accepted and means no tip: nothing is registered, and resting the mouse on
    // the button opens none.
    button.AttachToolTip(nullptr, kTipTextId);
    EXPECT_EQ(button.ToolTip(), nullptr);
    testsupport::RestMouseOn(button);
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
