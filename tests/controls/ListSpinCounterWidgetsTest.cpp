// The list, spin and counter controls promoted in a dialog's form, driven
// with keys and the mouse as a person would, and read back in pixels.
#include "CListCtrl.h"
#include "NumSpinCtrl.h"
#include "ParaSetRecord.h"
#include "StaticCounter.h"
#include "WaitBound.h"
#include "ui_ListSpinCounterHarness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The dialog owns the widgets, and `ui` only points at them. The steps of the constructor depend
// on each other: setupUi creates the controls, the spin control then gets its buddy, and the
// window is shown last so that keys, focus and grabs meet a laid-out dialog.
struct Harness {
    QDialog dialog;
    Ui::ListSpinCounterHarness ui;
    Harness() {
        ui.setupUi(&dialog);
        ui.spin->SetBuddy(ui.spinBuddy);
        dialog.show();
        // EXPECT and not ASSERT, since a fatal assertion returns from the function and can't be
        // used in a constructor. A failure here is reported, but the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kHungTestMs));
    }
    // Fills the list with texts such as "2.3" for row 2, column 3. Row 0 then becomes the current
    // item, so `items` must be at least 1, and a test that counts key presses starts from row 0.
    void FillList(int items, int columns = CCListCtrl::kMaxColumns) {
        ui.list->setColumnCount(columns);
        for (int item = 0; item < items; ++item) {
            // Constructing the item with the list as parent appends it and gives the list
            // ownership, so nothing here deletes it.
            auto* row = new QTreeWidgetItem(ui.list);
            for (int column = 0; column < columns; ++column)
                row->setText(column, QStringLiteral("%1.%2").arg(item).arg(column));
        }
        ui.list->setCurrentItem(ui.list->topLevelItem(0));
        ui.list->setFocus();
    }
    int CurrentRow() const { return ui.list->indexOfTopLevelItem(ui.list->currentItem()); }
};

// A key held down: the first press, then a release and press pair marked
// auto-repeat per repeat, as the window system sends them; the rows the
// current item stood on after each press.
std::vector<int> HoldKey(Harness& h, Qt::Key key, int presses) {
    std::vector<int> rows;
    QWidget* target = h.ui.list;
    for (int i = 0; i < presses; ++i) {
        if (i > 0) {
            // The last argument marks the release as auto-repeat. The list must not take it for
            // the end of the hold, or the count of presses would start again at each repeat and
            // the jumps would never come.
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(target, &release);
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0);
        // sendEvent returns after the list has handled the key, so the row can be read on the next
        // line.
        QApplication::sendEvent(target, &press);
        rows.push_back(h.CurrentRow());
    }
    // The real release, without the auto-repeat mark, ends the hold. A following HoldKey therefore
    // begins with single steps.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false);
    QApplication::sendEvent(target, &release);
    return rows;
}

TEST(ListControl, HeldDownKeyStepsTenTimesThenJumpsEightAndStopsAtTheLast) {
    Harness h;
    h.FillList(100);
    const std::vector<int> rows = HoldKey(h, Qt::Key_Down, 24);
    // Ten single steps reach row 10, and eleven jumps of 8 reach 10+88=98. The next jump would go
    // to 106 and is held at 99, the last row, where further presses change nothing.
    const std::vector<int> expected = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 18, 26,
                                       34, 42, 50, 58, 66, 74, 82, 90, 98, 99, 99, 99};
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(h.ui.list->topLevelItem(99)->isSelected());
    // The selection has to move with the current item. Rows that were passed or jumped over must
    // not stay selected, hence also the count of one.
    EXPECT_FALSE(h.ui.list->topLevelItem(98)->isSelected());
    EXPECT_EQ(h.ui.list->selectedItems().size(), 1);
}

TEST(ListControl, HeldUpKeyJumpsUpwardAndStopsAtTheFirst) {
    Harness h;
    h.FillList(100);
    h.ui.list->setCurrentItem(h.ui.list->topLevelItem(50));
    const std::vector<int> rows = HoldKey(h, Qt::Key_Up, 18);
    // Ten single steps from 50 reach 40, and five jumps of 8 reach 0 exactly. The last three
    // presses show that the key stays on the first row and doesn't wrap round.
    const std::vector<int> expected = {49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 32, 24, 16, 8, 0, 0, 0, 0};
    EXPECT_EQ(rows, expected);
}

TEST(ListControl, AReleasedOrResetKeyStartsWithSingleStepsAgain) {
    Harness h;
    h.FillList(100);
    HoldKey(h, Qt::Key_Down, 11); // ends on row 18
    ASSERT_EQ(h.CurrentRow(), 18);
    // HoldKey above ended with a real release, so the eleven presses before it no longer count:
    // the rows go up by one from 18.
    EXPECT_EQ(HoldKey(h, Qt::Key_Down, 2), (std::vector<int>{19, 20}));

    // Without a release (say the focus left while the key was held) only the
    // reset brings back single steps.
    for (int i = 0; i < 12; ++i) {
        // Twelve presses pass the tenth, so the list is already jumping: from row 20 it goes to 30
        // by single steps, then to 38 and 46. No release is sent.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(h.ui.list, &press);
    }
    const int before = h.CurrentRow();
    h.ui.list->ResetKeyRepeat();
    QTest::keyClick(h.ui.list, Qt::Key_Down);
    EXPECT_EQ(h.CurrentRow(), before + 1);
}

TEST(ListControl, RightClickIsRememberedAndStillSelects) {
    Harness h;
    h.FillList(10);
    const QRect third = h.ui.list->visualItemRect(h.ui.list->topLevelItem(2));
    const QPoint at = third.center();
    // An item view gets its mouse events through its viewport, and visualItemRect also answers in
    // the viewport's coordinates, so the click goes there with `at` unchanged.
    QTest::mouseClick(h.ui.list->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // Client coordinates start below the frame, above the header.
    EXPECT_EQ(h.ui.list->GetLastRightClick(), at + QPoint(0, h.ui.list->header()->height()));
    EXPECT_EQ(h.CurrentRow(), 2);
}

// Counts pixels of `image` inside `area` that satisfy `test`.
template <typename Test> int CountPixels(const QImage& image, const QRect& area, Test test) {
    int count = 0;
    // QRect's bottom() and right() are the last pixels inside the area, hence `<=`. An empty area
    // counts 0.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                ++count;
    return count;
}

// Glyph edges are blended with the background, so the test accepts a span of blues; comparing with
// one exact colour could miss thin strokes.
bool IsBlue(const QColor& c) {
    return c.blue() > 150 && c.red() < 100 && c.green() < 100;
}
bool IsDark(const QColor& c) {
    return c.lightness() < 128;
}

// A filled list with an entry behind each row, ready to be painted. The list is given raw pointers
// while `entries` owns the objects. Each entry has its own allocation, so a growing vector moves
// only the owners and the pointers held by the list stay valid.
struct PaintedList : Harness {
    std::vector<std::unique_ptr<SPrdPara_Entry>> entries;
    PaintedList() {
        FillList(4);
        for (int column = 0; column < CCListCtrl::kMaxColumns; ++column)
            ui.list->setColumnWidth(column, 70);
        for (int item = 0; item < 4; ++item) {
            entries.push_back(std::make_unique<SPrdPara_Entry>());
            ui.list->SetItemData(item, entries.back().get());
        }
    }
    // The cell of `column` in `item`, in the viewport's pixels.
    QRect Cell(int item, int column) const {
        const QRect row = ui.list->visualItemRect(ui.list->topLevelItem(item));
        // Leaves out one pixel at the left and top and two at the right and bottom. With a width
        // of 70 the cell covers pixels 1 to 67, so the grid line at 69 can't be counted as text.
        return QRect(ui.list->columnViewportPosition(column) + 1, row.top() + 1,
                     ui.list->columnWidth(column) - 3, row.height() - 3);
    }
    // Grabs the viewport and not the whole list, so that item and column positions can be used as
    // pixel positions without adding the frame or the header.
    QImage Grab() const { return ui.list->viewport()->grab().toImage(); }
};

TEST(ListControl, ValueColumnIsBlueOnlyForAChangedEntryAwayFromItsReference) {
    PaintedList list;
    // Row 0: changed to another value. Row 1: changed back to the reference.
    // Row 2: another value, not marked changed. Row 3: like row 0, selected.
    list.entries[0]->changed = 1;
    list.entries[0]->value = 2.5;
    list.entries[0]->referenceValue = 1.0;
    list.entries[1]->changed = 1;
    list.entries[1]->value = list.entries[1]->referenceValue = 4.0;
    list.entries[2]->value = 7.0;
    *list.entries[3] = *list.entries[0];
    // Moves the selection off row 0, where FillList put it. Row 0 must be unselected to show its
    // blue, and row 3 with the same values shows that selection wins over the blue.
    list.ui.list->setCurrentItem(list.ui.list->topLevelItem(3));
    const QImage image = list.Grab();

    EXPECT_GT(CountPixels(image, list.Cell(0, 3), IsBlue), 0);
    for (int column : {0, 1, 2, 4})
        EXPECT_EQ(CountPixels(image, list.Cell(0, column), IsBlue), 0) << "column " << column;
    for (int item : {1, 2, 3})
        EXPECT_EQ(CountPixels(image, list.Cell(item, 3), IsBlue), 0) << "row " << item;
    EXPECT_GT(CountPixels(image, list.Cell(2, 3), IsDark), 0) << "the value is drawn in the text colour";

    // The selected row is highlighted across its columns, not beyond them.
    const int rowY = list.ui.list->visualItemRect(list.ui.list->topLevelItem(3)).center().y();
    const int lastRight = list.ui.list->columnViewportPosition(7) + list.ui.list->columnWidth(7);
    // The probe 5 pixels past the last column must lie inside the image, or the check for the base
    // colour would read no real pixel.
    ASSERT_LT(lastRight + 5, image.width());
    EXPECT_EQ(image.pixelColor(lastRight - 5, rowY), list.ui.list->palette().color(QPalette::Highlight));
    EXPECT_EQ(image.pixelColor(lastRight + 5, rowY), list.ui.list->palette().color(QPalette::Base));
}

TEST(ListControl, OverLongTextIsCutInsideItsColumnAndGridLinesAreGrey) {
    PaintedList list; // row 0 is the current, selected row
    list.ui.list->topLevelItem(1)->setText(1, QString(200, u'W'));
    // With no text of its own, the neighbouring cell can hold dark pixels only if the 200 letters
    // ran over from column 1.
    list.ui.list->topLevelItem(1)->setText(2, QString());
    const QImage image = list.Grab();
    EXPECT_GT(CountPixels(image, list.Cell(1, 1), IsDark), 0);
    EXPECT_EQ(CountPixels(image, list.Cell(1, 2), IsDark), 0) << "the text ran into the next column";

    const QRect row = list.ui.list->visualItemRect(list.ui.list->topLevelItem(2));
    // The grid line lies on the column's own last pixel: position plus width is already the first
    // pixel of the next column.
    const int rightOfColumn1 = list.ui.list->columnViewportPosition(1) + list.ui.list->columnWidth(1) - 1;
    EXPECT_EQ(image.pixelColor(rightOfColumn1, row.center().y()), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(image.pixelColor(row.center().x(), row.bottom()), QColor(0xC0, 0xC0, 0xC0));
}

TEST(SpinControl, ArrowKeysInTheBuddyStepTheValueWithinItsBounds) {
    Harness h;
    // Ten steps span the range, so the position is ten times the value: 0.5 stands at 5.
    h.ui.spin->SetRangeAndDelta(0.0, 1.0, 0.1);
    h.ui.spin->SetPos(0.5);
    EXPECT_EQ(h.ui.spinBuddy->text(), "0.5");
    EXPECT_EQ(h.ui.spin->position(), 5);
    h.ui.spinBuddy->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(h.ui.spinBuddy, Qt::Key_Up);
    EXPECT_EQ(h.ui.spinBuddy->text(), "0.8");
    EXPECT_EQ(h.ui.spin->position(), 8);
    // Five more steps from 8 would reach 13. Both the text and the position stop at the maximum,
    // and the Down that follows starts from 1, so steps beyond the end aren't saved up.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(h.ui.spinBuddy, Qt::Key_Up);
    EXPECT_EQ(h.ui.spinBuddy->text(), "1");
    EXPECT_EQ(h.ui.spin->position(), 10);
    QTest::keyClick(h.ui.spinBuddy, Qt::Key_Down);
    EXPECT_EQ(h.ui.spinBuddy->text(), "0.9");
    EXPECT_DOUBLE_EQ(h.ui.spin->GetPos(), 0.9);
}

TEST(SpinControl, TypedValueStepsFromWhatWasTypedWithTheSetDecimals) {
    Harness h;
    h.ui.spin->SetRangeAndDelta(-1.0, 1.0, 0.001);
    h.ui.spin->SetDecimals(4);
    // The text is changed in the buddy alone, without SetPos. The step must therefore read the
    // buddy first; a value remembered by the spin control would give a result unrelated to 0.25.
    h.ui.spinBuddy->clear();
    QTest::keyClicks(h.ui.spinBuddy, "0.25");
    QTest::keyClick(h.ui.spinBuddy, Qt::Key_Up);
    EXPECT_EQ(h.ui.spinBuddy->text(), "0.251");
    QTest::keyClick(h.ui.spinBuddy, Qt::Key_Down);
    QTest::keyClick(h.ui.spinBuddy, Qt::Key_Down);
    EXPECT_EQ(h.ui.spinBuddy->text(), "0.249");
    // A format string replaces the trimmed form: 0.249 plus 0.001 is written "0.250" with its
    // zero, where the four decimals set before would have given "0.25".
    h.ui.spin->SetFormatString("%.3f");
    QTest::keyClick(h.ui.spinBuddy, Qt::Key_Up);
    EXPECT_EQ(h.ui.spinBuddy->text(), "0.250");
    // Null takes the format string away again; with it still set the last text would be "-1.000".
    // From -5 one step gives -4.999, which is still below the minimum and is brought to -1.
    h.ui.spin->SetFormatString(nullptr);
    h.ui.spinBuddy->clear();
    QTest::keyClicks(h.ui.spinBuddy, "-5");
    QTest::keyClick(h.ui.spinBuddy, Qt::Key_Up);
    EXPECT_EQ(h.ui.spinBuddy->text(), "-1") << "a value typed outside the bounds steps back inside";
}

TEST(SpinControl, RangeAndPositionFollowTheSetRange) {
    Harness h;
    double minimum = 0, maximum = 0, delta = 0;
    h.ui.spin->GetRangeAndDelta(minimum, maximum, delta);
    EXPECT_EQ(minimum, 0.0);
    EXPECT_EQ(maximum, 100.0);
    EXPECT_EQ(delta, 1.0);
    // The range holds 100000 steps, so the count is capped at 32767. Half of that is 16383.5,
    // which rounds up to position 16384.
    h.ui.spin->SetRangeAndDelta(0.0, 1.0, 0.00001);
    EXPECT_EQ(h.ui.spin->maximum(), 0x7FFF);
    h.ui.spin->SetPos(0.5);
    EXPECT_EQ(h.ui.spin->position(), 16384);
    // Equal bounds leave the position where it was.
    h.ui.spin->SetRangeAndDelta(2.0, 2.0, 1.0);
    h.ui.spin->SetPos(2.0);
    EXPECT_EQ(h.ui.spinBuddy->text(), "2");
    EXPECT_EQ(h.ui.spin->maximum(), 0);
    // A zero step keeps the earlier range count.
    h.ui.spin->SetRangeAndDelta(0.0, 10.0, 0.0);
    EXPECT_EQ(h.ui.spin->maximum(), 0);
}

TEST(SpinControl, BuddyTextRoundTripsThroughTheDecimalPoint) {
    Harness h;
    h.ui.spin->SetRangeAndDelta(0.0, 10.0, 0.25);
    h.ui.spin->SetPos(2.75);
    // The point is asked of the control, so the expected text follows whichever character it uses.
    // 2.75 is exact in binary, and the way through the text loses nothing.
    const QChar point = QLatin1Char(h.ui.spin->GetDecimalPoint());
    EXPECT_EQ(h.ui.spinBuddy->text(), QStringLiteral("2") + point + QStringLiteral("75"));
    EXPECT_DOUBLE_EQ(h.ui.spin->GetPos(), 2.75);
}

// The counter in the harness is 100 pixels high: t = 7, s = 35, cells of 63.
struct CounterFixture : Harness {
    const QColor lit{0, 255, 0};
    const QColor dim{0, 85, 0};
    const QColor background{0, 0, 0};
    QImage Grab() { return ui.counter->grab().toImage(); }
    static QPoint Segment(int cell, unsigned bit) {
        // The cells stand s + 4t = 35 + 28 = 63 pixels apart. Each probe lies within a stroke: Top
        // of cell 4 is at x = 252 + 24 = 276, y = 7.
        const int t = 7, s = 35, x = cell * (s + 4 * t);
        switch (bit) {
        case counter::Top:
            return {x + (2 * t + s) / 2, t};
        case counter::Middle:
            return {x + (2 * t + s) / 2, 3 * t + s};
        case counter::UpperRight:
            return {x + t + s, 2 * t + s / 2};
        case counter::LowerLeft:
            return {x + t, 3 * t + 3 * s / 2};
        case counter::Point:
            // The point stands just left of its cell's edge, in the gap after the cell before it,
            // as in CellMasks. For cell 6 that is x = 376, y = 98. Cell 0 would give x = -2,
            // outside the image, so its point can't be probed.
            return {x - 2, 4 * t + 2 * s};
        }
        return {};
    }
    // Inside a cell, away from every segment.
    static QPoint Hollow(int cell) { return {cell * 63 + 24, 28}; }
};

TEST(CounterControl, TwelveFiftyLightsItsSegmentsOverADimmedDisplay) {
    CounterFixture f;
    f.ui.counter->SetDouble(12.5);
    EXPECT_EQ(f.ui.counter->GetText(), "12.50");
    const QImage image = f.Grab();
    // The probes are computed for a thickness of 7. If the counter in the form gets another
    // height, the test stops here and doesn't report a list of wrong colours.
    ASSERT_EQ(f.ui.counter->GetMetrics().thickness, 7);
    const struct {
        const char* what;
        QPoint at;
        QColor colour;
    } probes[] = {
        {"'1' upper right in cell 4", f.Segment(4, counter::UpperRight), f.lit},
        {"'1' has no top", f.Segment(4, counter::Top), f.dim},
        {"'2' lower left in cell 5", f.Segment(5, counter::LowerLeft), f.lit},
        {"'5' middle in cell 6", f.Segment(6, counter::Middle), f.lit},
        {"'0' top in cell 7", f.Segment(7, counter::Top), f.lit},
        {"'0' has no middle", f.Segment(7, counter::Middle), f.dim},
        {"the point between cells 5 and 6", f.Segment(6, counter::Point), f.lit},
        {"no point between cells 6 and 7", f.Segment(7, counter::Point), f.dim},
        {"unused cell 0 shows the dimmed pattern", f.Segment(0, counter::Top), f.dim},
        {"unused cell 3's point is dimmed", f.Segment(3, counter::Point), f.dim},
        {"inside a cell is background", f.Hollow(2), f.background},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(image.pixelColor(probe.at), probe.colour) << probe.what;
}

TEST(CounterControl, WithoutDimmingOnlyLitSegmentsShowInTheSetColours) {
    CounterFixture f;
    // Without dimming an unlit segment can't be told from the background, so the probes of unlit
    // places expect the background colour. The grab paints after all four setters, and the new
    // colours must show for text that was set before them.
    f.ui.counter->SetDrawDimmed(false);
    f.ui.counter->SetText("-8");
    f.ui.counter->SetColor(QColor(255, 0, 0));
    f.ui.counter->SetBkColor(QColor(0, 0, 64));
    const QImage image = f.Grab();
    EXPECT_EQ(image.pixelColor(f.Segment(6, counter::Middle)), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(f.Segment(6, counter::Top)), QColor(0, 0, 64));
    EXPECT_EQ(image.pixelColor(f.Segment(7, counter::Top)), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(f.Segment(0, counter::Top)), QColor(0, 0, 64));
    EXPECT_EQ(image.pixelColor(f.Segment(7, counter::Point)), QColor(0, 0, 64));
}

TEST(CounterControl, SystemColoursComeFromThePalette) {
    CounterFixture f;
    // An invalid QColor asks for the system colour. The getters return the palette's colour in its
    // place, so the painted pixels can be compared with them directly.
    f.ui.counter->SetBkColor(QColor());
    f.ui.counter->SetColor(QColor());
    EXPECT_EQ(f.ui.counter->GetBkColor(), f.ui.counter->palette().color(QPalette::Button));
    EXPECT_EQ(f.ui.counter->GetColor(), f.ui.counter->palette().color(QPalette::ButtonText));
    f.ui.counter->SetText("8");
    const QImage image = f.Grab();
    EXPECT_EQ(image.pixelColor(f.Hollow(7)), f.ui.counter->GetBkColor());
    EXPECT_EQ(image.pixelColor(f.Segment(7, counter::Top)), f.ui.counter->GetColor());
}

} // namespace
