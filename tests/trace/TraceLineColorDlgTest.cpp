// The line style dialog, run modally on a line style record and answered as
// a person answers it: the swatch, the two lists, OK, Cancel and the keys.
#include "TraceLineColorDlg.h"
#include "ColorButton.h"
#include "ColorDialogRecorder.h"
#include "ComboBoxChoice.h"
#include "ComboBoxEn.h"
#include "EnglishPack.h"
#include "OnModal.h"
#include "PixelRows.h"
#include "TraceLineStyle.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <functional>
#include <ostream>

// The tests run the dialog through RunDialog: a callback finds its widgets by object name, works
// them and closes the dialog, and the test then looks at the result and at the record it passed
// in. The same record type serves as input and as expected outcome, so what OK writes and what
// Cancel must leave alone are compared as a whole. PrintTo puts both sides of such a comparison
// into a failure message, the colour in hexadecimal.
void PrintTo(const TraceLineStyle& style, std::ostream* out) {
    *out << "{color 0x" << std::hex << style.color << std::dec << ", style " << style.penStyle << ", width "
         << style.width << "}";
}

namespace {

using testsupport::ChooseInComboBox;
using testsupport::ClickButton;
using testsupport::Hand;

// The four finders dereference what findChild returns, so the dialog must hold a widget of that
// type under that object name. The references are good only while RunDialog's dialog exists, that
// is, inside the callback.
CComboBoxEn& StyleList(CTraceLineColorDlg& dialog) {
    return *dialog.findChild<CComboBoxEn*>(QStringLiteral("c11031"));
}
CComboBoxEn& WidthList(CTraceLineColorDlg& dialog) {
    return *dialog.findChild<CComboBoxEn*>(QStringLiteral("c11032"));
}
QLabel& WidthLabel(CTraceLineColorDlg& dialog) {
    return *dialog.findChild<QLabel*>(QStringLiteral("c2639"));
}
CColorButton& Swatch(CTraceLineColorDlg& dialog) {
    return *dialog.findChild<CColorButton*>(QStringLiteral("c2665"));
}

// Runs the dialog modally on `record` (null for none) while `act` does what
// the person does in it; a dialog `act` leaves open fails the test.
int RunDialog(TraceLineStyle* record, const std::function<void(CTraceLineColorDlg&)>& act) {
    // Declared before the dialog, so that it is in force while the dialog is built and until it is
    // destroyed. The tests pick list entries by their English text, such as "Dash-dot-dot".
    const testsupport::EnglishPack pack;
    CTraceLineColorDlg dialog(nullptr, record);
    // This must stand before DoModal, which returns only once the dialog has closed.
    testsupport::OnModal<CTraceLineColorDlg> person([&act](CTraceLineColorDlg& shown) {
        act(shown);
        // A failed ASSERT inside `act` returns from `act` alone and can leave the dialog open.
        // Without the reject, DoModal would never return and the run would hang instead of
        // failing.
        if (shown.isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            shown.reject();
        }
    });
    const int result = dialog.DoModal();
    EXPECT_TRUE(person.Done());
    return result;
}

struct OpeningCase {
    const char* name;
    TraceLineStyle record;
    // styleShown and widthShown are list positions, not stored values. Styles match their
    // position, but widths start at 1, so width 4 is shown at position 3.
    int styleShown;
    int widthShown;
    bool widthEnabled;
    // The whole record expected after OK, including the values OK corrects although nobody touched
    // them in the dialog.
    TraceLineStyle afterOk;
};

class LineStyleOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(LineStyleOpening, ShowsTheRecordAndOkStoresWhatIsShown) {
    const OpeningCase& c = GetParam();
    // RunDialog needs a record it may write to, while the parameter is const and still serves as
    // the reference for the colour check.
    TraceLineStyle record = c.record;
    const int result = RunDialog(&record, [&c](CTraceLineColorDlg& dialog) {
        EXPECT_EQ(Swatch(dialog).Color(), c.record.color);
        EXPECT_EQ(StyleList(dialog).GetCurSel(), c.styleShown);
        EXPECT_EQ(WidthList(dialog).GetCurSel(), c.widthShown);
        EXPECT_EQ(WidthList(dialog).isEnabled(), c.widthEnabled);
        EXPECT_EQ(WidthLabel(dialog).isEnabled(), c.widthEnabled);
        // "c1" is OK and "c2" is Cancel throughout these tests. The click comes last because it
        // ends the dialog whose widgets are read above.
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(record, c.afterOk);
}

// The width list ends at position 5, which stands for 6 pixels: width 9 is shown there and stored
// as 6, and width 0 is shown at position 0 and stored as 1. DashDotWidth4 loses its 4 in the same
// way, shown at position 0 and stored as 1, but with the list disabled. Style -1 with width 2
// keeps its width, because it falls back to solid.
INSTANTIATE_TEST_SUITE_P(Records, LineStyleOpening,
                         ::testing::Values(
                             // A pen other than solid draws only 1 pixel wide.
                             OpeningCase{"DashDotWidth4", {0x123456, 3, 4}, 3, 0, false, {0x123456, 3, 1}},
                             OpeningCase{"SolidWidth4", {0x123456, 0, 4}, 0, 3, true, {0x123456, 0, 4}},
                             OpeningCase{"SolidWidth9", {0x00FF00, 0, 9}, 0, 5, true, {0x00FF00, 0, 6}},
                             OpeningCase{"SolidWidth0", {0x00FF00, 0, 0}, 0, 0, true, {0x00FF00, 0, 1}},
                             // A style the list does not hold is shown and stored as solid.
                             OpeningCase{"Style7Width3", {0xFFFFFF, 7, 3}, 0, 2, true, {0xFFFFFF, 0, 3}},
                             OpeningCase{"StyleMinus1Width2", {0, -1, 2}, 0, 1, true, {0, 0, 2}}),
                         [](const auto& row) { return std::string(row.param.name); });

class LineStyleChoice : public ::testing::TestWithParam<Hand> {};

// Takes the list (by its label's Alt key on the keyboard) and chooses `text`.
void Choose(CTraceLineColorDlg& dialog, CComboBoxEn& list, Qt::Key altKey, const QString& text, Hand hand) {
    if (hand == Hand::Keyboard) {
        // Key presses and focus need an active window, so the dialog comes to the front before the
        // shortcut is sent.
        ASSERT_TRUE(testsupport::BringToFront(dialog));
        // The key goes to the dialog and not to the list, so this also tests that the label's
        // shortcut leads to the right list.
        QTest::keyClick(&dialog, altKey, Qt::AltModifier);
        // Choosing by keyboard acts on the focused list, so the focus must have arrived before the
        // next key is sent.
        ASSERT_TRUE(QTest::qWaitFor([&list] { return list.hasFocus(); }, testsupport::kHungTestMs));
    }
    // A fatal failure leaves only this function. Callers wrap Choose in the same macro to stop
    // their own steps too.
    ASSERT_NO_FATAL_FAILURE(ChooseInComboBox(&list, text, hand));
}

// Starts from solid, 4 wide. Choosing "Dot" must move the width list from position 3 to 0 and
// disable it together with its label, and "Solid" must enable both again, so that 5 can be chosen
// and stored.
TEST_P(LineStyleChoice, ADashedStyleHoldsTheWidthAtOneAndSolidFreesItAgain) {
    const Hand hand = GetParam();
    TraceLineStyle record{0x00FF00, 0, 4};
    const int result = RunDialog(&record, [hand](CTraceLineColorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(Choose(dialog, StyleList(dialog), Qt::Key_S, QStringLiteral("Dot"), hand));
        EXPECT_FALSE(WidthList(dialog).isEnabled());
        EXPECT_FALSE(WidthLabel(dialog).isEnabled());
        EXPECT_EQ(WidthList(dialog).GetCurSel(), 0);

        ASSERT_NO_FATAL_FAILURE(Choose(dialog, StyleList(dialog), Qt::Key_S, QStringLiteral("Solid"), hand));
        EXPECT_TRUE(WidthList(dialog).isEnabled());
        EXPECT_TRUE(WidthLabel(dialog).isEnabled());
        ASSERT_NO_FATAL_FAILURE(Choose(dialog, WidthList(dialog), Qt::Key_W, QStringLiteral("5"), hand));
        // Return is sent to whatever has the focus, here after a choice in the width list, so the
        // keyboard run shows that the key reaches OK from there. The mouse run clicks OK itself.
        if (hand == Hand::Keyboard)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(record, (TraceLineStyle{0x00FF00, 0, 5}));
}

// The width of 6 is never touched, yet it must be stored as 1, since the chosen style is not
// solid. "Dash-dot-dot" is stored as pen style 4.
TEST_P(LineStyleChoice, OkStoresAChosenDashedStyleOnePixelWide) {
    const Hand hand = GetParam();
    TraceLineStyle record{0x0000FF, 0, 6};
    RunDialog(&record, [hand](CTraceLineColorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(
            Choose(dialog, StyleList(dialog), Qt::Key_S, QStringLiteral("Dash-dot-dot"), hand));
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    });
    EXPECT_EQ(record, (TraceLineStyle{0x0000FF, 4, 1}));
}

INSTANTIATE_TEST_SUITE_P(Hands, LineStyleChoice, ::testing::Values(Hand::Mouse, Hand::Keyboard),
                         [](const auto& row) { return row.param == Hand::Mouse ? "Mouse" : "Keyboard"; });

// Each item of the open style list shows its name and, right of it, its
// line sample: the line never runs through the name.
TEST(LineStyleList, DrawsEachSampleBesideItsName) {
    TraceLineStyle record{0x000000, 0, 1};
    RunDialog(&record, [](CTraceLineColorDlg& dialog) {
        CComboBoxEn& list = StyleList(dialog);
        QTest::mouseClick(&list, Qt::LeftButton);
        QAbstractItemView* view = list.view();
        // Item rectangles and the grabbed picture mean something only once the popup has been laid
        // out and shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window(), testsupport::kHungTestMs));
        for (int item = 0; item < list.count(); ++item) {
            // Names the item in any failure message from this pass of the loop.
            SCOPED_TRACE(list.itemText(item).toStdString());
            // Inside the item's edges, where a focus frame may lie; the line
            // is at half the item's height.
            const QRect whole = view->visualRect(list.model()->index(item, 0));
            // The picture leaves out 2 pixels on every side, so its coordinates are 2 less than
            // those within the item.
            const QImage image = view->viewport()->grab(whole.adjusted(2, 2, -2, -2)).toImage();
            // A pixel in the top row near the right edge, above the line, gives the background
            // colour that the searches compare with.
            const QColor background = image.pixelColor(image.width() - 2, 0);
            // Half the item's height, moved into the picture's coordinates: an item 20 high has
            // its line at 10, which is row 8 of the picture.
            const int y = whole.height() / 2 - 2;
            // The right end of the sample as the test expects it. In a picture 100 wide this is
            // 93, so the line must start at 69 or further left to be 24 long.
            const int lineEnd = image.width() - 7;
            const int start = testsupport::LineStart(image, y, lineEnd, background);
            const int name = testsupport::RightEdgeOutside(image, y, y, background);
            ASSERT_GE(name, 0) << "the item shows its name";
            // Asks for a clear gap: if the name ends at 40, the line may start at 43 at the
            // earliest.
            EXPECT_GT(start, name + 2) << "the line starts right of the name";
            EXPECT_GE(lineEnd - start, 24) << "a sample long enough to show its dashes";
        }
        // An open popup takes the mouse, so it is closed before Cancel is clicked.
        list.hidePopup();
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
    });
}

TEST(LineStyleColour, TheSwatchOpensTheColourDialogOnTheColourAndShowsTheChoice) {
    testsupport::ColorDialogRecorder colours;
    // Queued before the swatch is clicked, because the colour dialog is opened and answered within
    // that click.
    colours.QueueChoice(0x3366CC);
    TraceLineStyle record{0x00FF00, 2, 1};
    const int result = RunDialog(&record, [](CTraceLineColorDlg& dialog) {
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2665")));
        EXPECT_EQ(Swatch(dialog).Color(), 0x3366CCu);
        const QImage face = Swatch(dialog).grab().toImage();
        // A COLORREF keeps red in its lowest byte, so 0x3366CC is red CC, green 66 and blue 33.
        // Reading the painted pixel shows that the swatch was redrawn and not just given a new
        // value.
        EXPECT_EQ(face.pixelColor(face.rect().center()), QColor(0xCC, 0x66, 0x33));
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // One entry means the colour dialog opened exactly once, and its value shows that it started
    // from the record's colour.
    EXPECT_EQ(colours.Opened(), std::vector<platform::COLORREF>{0x00FF00});
    EXPECT_EQ(record, (TraceLineStyle{0x3366CC, 2, 1}));
}

// The third way ends with OK, yet the record must stay the same, because the only change begun was
// cancelled in the colour dialog.
enum class Leaving { CancelButton, EscapeKey, ColourDialogCancelledThenOk };

class LineStyleCancel : public ::testing::TestWithParam<Leaving> {};

TEST_P(LineStyleCancel, LeavesTheRecordAsItWas) {
    const Leaving leaving = GetParam();
    testsupport::ColorDialogRecorder colours;
    if (leaving == Leaving::ColourDialogCancelledThenOk)
        colours.QueueCancel();
    else
        colours.QueueChoice(0x3366CC);
    const TraceLineStyle before{0x00FF00, 0, 3};
    TraceLineStyle record = before;
    const int result = RunDialog(&record, [leaving](CTraceLineColorDlg& dialog) {
        // In the first two ways this gives the swatch a new colour, and the width is changed
        // further down. A dialog that wrote to the record before OK would therefore be caught.
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2665")));
        if (leaving == Leaving::ColourDialogCancelledThenOk) {
            EXPECT_EQ(Swatch(dialog).Color(), 0x00FF00u);
            EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
            // OK has already ended the dialog, so the steps for the other two ways must not run.
            return;
        }
        ASSERT_NO_FATAL_FAILURE(ChooseInComboBox(&WidthList(dialog), QStringLiteral("6"), Hand::Mouse));
        if (leaving == Leaving::EscapeKey) {
            ASSERT_TRUE(testsupport::BringToFront(dialog));
            // Sent to the focused widget, so that Escape has to work from inside the dialog and
            // not only on its frame.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
        }
    });
    EXPECT_EQ(result,
              leaving == Leaving::ColourDialogCancelledThenOk ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(record, before);
}

INSTANTIATE_TEST_SUITE_P(Ways, LineStyleCancel,
                         ::testing::Values(Leaving::CancelButton, Leaving::EscapeKey,
                                           Leaving::ColourDialogCancelledThenOk),
                         [](const auto& row) {
                             // The default branch names the third way. A further enumerator needs
                             // its own case, since GoogleTest refuses two cases of one suite with
                             // the same name.
                             switch (row.param) {
                             case Leaving::CancelButton:
                                 return "CancelButton";
                             case Leaving::EscapeKey:
                                 return "EscapeKey";
                             default:
                                 return "ColourDialogCancelledThenOk";
                             }
                         });

// Runs once with a solid and once with a dashed record. TabRound starts at the swatch and yields
// the object names in the order visited; "c11032", the width list, must be missing for the dashed
// one because it is disabled.
TEST(LineStyleKeys, TabFollowsTheRowsAndSkipsTheWidthOfADashedLine) {
    for (const TraceLineStyle style : {TraceLineStyle{0, 0, 2}, TraceLineStyle{0, 1, 1}}) {
        TraceLineStyle record = style;
        RunDialog(&record, [&style](CTraceLineColorDlg& dialog) {
            ASSERT_TRUE(testsupport::BringToFront(dialog));
            EXPECT_EQ(testsupport::TabRound(&Swatch(dialog)),
                      style.penStyle == 0 ? "c2665 c11031 c11032 c1 c2" : "c2665 c11031 c1 c2");
            EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2")));
        });
    }
}

// With no record the width list starts at position 0. A width is chosen before OK so that there is
// something to store, and OK must still close the dialog without writing through the null pointer.
TEST(LineStyleWithoutRecord, OkEndsTheDialogAndWritesNowhere) {
    const int result = RunDialog(nullptr, [](CTraceLineColorDlg& dialog) {
        EXPECT_EQ(WidthList(dialog).GetCurSel(), 0);
        ASSERT_NO_FATAL_FAILURE(ChooseInComboBox(&WidthList(dialog), QStringLiteral("3"), Hand::Mouse));
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    });
    EXPECT_EQ(result, QDialog::Accepted);
}

} // namespace
