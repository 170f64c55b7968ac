// The colour swatch, the line sample and the two colour controls nothing in
// the program creates yet, in harness windows, read back by their pixels.
#include "ColorButton.h"
#include "ColorEdit.h"
#include "ColorStatic.h"
#include "ComBoBoxTab.h"
#include "PixelRows.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <array>
#include <string>

namespace {

using testsupport::kHungTestMs;
using testsupport::RowsOf;

// The colour is asked from the palette of the QMenu class, so the expected cell colour follows the
// running style instead of being fixed here.
QColor MenuColor() {
    return QApplication::palette("QMenu").color(QPalette::Window);
}

// A window with a background of its own, so what a control leaves unpainted
// shows as that colour.
class Harness : public QWidget {
public:
    Harness() {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, kBackground);
        setPalette(colours);
        resize(240, 120);
    }
    // A fatal failure in here only leaves this function, not the test that called it. Callers
    // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on to read pixels of a
    // window that never appeared.
    void ShowAndWait() {
        show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(this, kHungTestMs));
    }
    // What the window shows where `child` lies.
    QImage Under(const QWidget& child) { return grab(child.geometry()).toImage(); }

    // Magenta differs from every line, text and fill colour these tests set, so a pixel of it can
    // only be the window showing through.
    static inline const QColor kBackground{0xFF, 0x00, 0xFF};
};

TEST(ColorButton, ShowsItsColourInsideAFrame) {
    Harness window;
    CColorButton swatch(&window);
    swatch.setGeometry(10, 10, 60, 22);
    ASSERT_NO_FATAL_FAILURE(window.ShowAndWait());

    // 0xFF0000 is blue in COLORREF's byte order.
    QImage image = window.Under(swatch);
    // (30, 11) is the middle of the 60 by 22 swatch and (0, 0) its corner, where the frame lies.
    EXPECT_EQ(image.pixelColor(30, 11), QColor(0, 0, 0xFF));
    EXPECT_NE(image.pixelColor(0, 0), QColor(0, 0, 0xFF));

    // Low byte first, 0x0080FF is red 0xFF, green 0x80, blue 0. Grabbing the window renders the
    // swatch again, so no event processing is needed before the pixels are read.
    swatch.SetColor(0x0080FF);
    image = window.Under(swatch);
    EXPECT_EQ(image.pixelColor(30, 11), QColor(0xFF, 0x80, 0x00));
    // The fill has begun by (2, 2), so the frame is at most two pixels wide at the top left. (59,
    // 21) is the last pixel of the opposite corner.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0xFF, 0x80, 0x00));
    EXPECT_NE(image.pixelColor(0, 0), QColor(0xFF, 0x80, 0x00));
    EXPECT_NE(image.pixelColor(59, 21), QColor(0xFF, 0x80, 0x00));
}

class LineSampleWidth : public ::testing::TestWithParam<int> {};

// In a cell of 100 by 21 the margins are columns 0 to 3 and 96 to 99, the line runs from column 4
// to 95, and the middle row is 10.
TEST_P(LineSampleWidth, IsDrawnBetweenFourPixelMarginsAtHalfHeight) {
    const int width = GetParam();
    Harness window;
    CColorStatic sample(&window);
    sample.setGeometry(10, 10, 100, 21);
    ASSERT_NO_FATAL_FAILURE(window.ShowAndWait());
    sample.SetLineSample(true);
    sample.SetLineColor(0x0000FF);
    sample.SetLineWidth(width);
    const QColor red(0xFF, 0, 0);

    const QImage image = window.Under(sample);
    EXPECT_EQ(image.pixelColor(0, 0), MenuColor());
    EXPECT_EQ(image.pixelColor(99, 20), MenuColor());
    const std::vector<int> rows = RowsOf(image, 50, red);
    // This check has to be fatal, because front() and back() below need at least one row.
    ASSERT_EQ(static_cast<int>(rows.size()), width);
    // The number of rows and their span must agree: six rows from 8 to 13 give 13 - 8 + 1 = 6,
    // while a hole in the band would make the span larger than the count.
    EXPECT_EQ(rows.back() - rows.front() + 1, width) << "the line is one band";
    // The band has to cover row 10, but a width of 2 may lie on rows 9 and 10 or on 10 and 11; the
    // test leaves that choice open.
    EXPECT_LE(rows.front(), 10);
    EXPECT_GE(rows.back(), 10);
    for (int y : rows) {
        EXPECT_EQ(image.pixelColor(3, y), MenuColor()) << y;
        EXPECT_EQ(image.pixelColor(4, y), red) << y;
        EXPECT_EQ(image.pixelColor(95, y), red) << y;
        EXPECT_EQ(image.pixelColor(96, y), MenuColor()) << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, LineSampleWidth, ::testing::Values(1, 2, 6));

// The name becomes the suffix of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
struct PaleLineCase {
    const char* name;
    platform::COLORREF color;
    int width;
};

class PaleLineSample : public ::testing::TestWithParam<PaleLineCase> {};

// A line as light as the menu-coloured cell is edged in black one pixel
// wide all round, so it shows; the cell beyond the edge stays as it was.
TEST_P(PaleLineSample, IsEdgedInBlack) {
    const PaleLineCase& c = GetParam();
    Harness window;
    CColorStatic sample(&window);
    sample.setGeometry(10, 10, 100, 21);
    ASSERT_NO_FATAL_FAILURE(window.ShowAndWait());
    sample.SetLineSample(true);
    sample.SetLineColor(c.color);
    sample.SetLineWidth(c.width);

    const QImage image = window.Under(sample);
    const QColor line = platform::toQColor(c.color);
    const std::vector<int> rows = RowsOf(image, 50, line);
    // The edge lies outside the line and takes nothing from its width. With a width of 1 on row
    // 10, rows 9 and 11 are black and rows 8 and 12 keep the menu colour.
    ASSERT_EQ(static_cast<int>(rows.size()), c.width);
    EXPECT_EQ(image.pixelColor(50, rows.front() - 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, rows.back() + 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, rows.front() - 2), MenuColor());
    EXPECT_EQ(image.pixelColor(50, rows.back() + 2), MenuColor());
    // The line starts at column 4, which puts its edge at column 3 and leaves column 2 untouched.
    EXPECT_EQ(image.pixelColor(3, rows.front()), QColor(Qt::black)) << "the end is edged too";
    EXPECT_EQ(image.pixelColor(2, rows.front()), MenuColor());
}

INSTANTIATE_TEST_SUITE_P(Colours, PaleLineSample,
                         ::testing::Values(PaleLineCase{"White", 0xFFFFFF, 1},
                                           PaleLineCase{"Yellow", 0x00FFFF, 3}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LineSample, DrawsItsPenStyleAndNothingOutsideLineSampleMode) {
    Harness window;
    CColorStatic sample(&window);
    sample.setGeometry(10, 10, 100, 21);
    ASSERT_NO_FATAL_FAILURE(window.ShowAndWait());
    sample.SetLineColor(0x0000FF);
    sample.SetLineStyle(2);

    // Colour and style are set but the mode is still off: the control must paint nothing at all,
    // not even the menu-coloured cell.
    QImage image = window.Under(sample);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), Harness::kBackground) << x << "," << y;

    // Switching the mode does not repaint by itself, so the test asks for it.
    sample.SetLineSample(true);
    sample.repaint();
    image = window.Under(sample);
    int line = 0;
    int gap = 0;
    // Each of the 92 columns between the margins raises exactly one of the two counters. The
    // limits of 10 leave the length of dots and gaps to the pen.
    for (int x = 4; x < 96; ++x)
        (image.pixelColor(x, 10) == QColor(0xFF, 0, 0) ? line : gap) += 1;
    EXPECT_GT(line, 10);
    EXPECT_GT(gap, 10) << "a dotted line has gaps";

    sample.SetLineSample(false);
    sample.repaint();
    EXPECT_EQ(window.Under(sample).pixelColor(50, 10), Harness::kBackground);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on to the widget; true would swallow the paint that is
        // being counted.
        return false;
    }
};

// No event loop runs between a setter and its check, so a repaint that was merely scheduled would
// not be counted. The count can rise only if the setter paints before it returns.
TEST(LineSample, EachLineSetterRepaintsAtOnceAndTheModeSwitchDoesNot) {
    Harness window;
    CColorStatic sample(&window);
    sample.setGeometry(10, 10, 100, 21);
    ASSERT_NO_FATAL_FAILURE(window.ShowAndWait());
    // The counter is attached after the window is exposed, which keeps the first paints out of the
    // count.
    PaintCounter counter(sample);

    sample.SetLineSample(true);
    EXPECT_EQ(counter.paints, 0);
    const std::array<std::function<void()>, 3> setters = {[&] { sample.SetLineColor(0x00FF00); },
                                                          [&] { sample.SetLineStyle(1); },
                                                          [&] { sample.SetLineWidth(3); }};
    for (std::size_t i = 0; i < setters.size(); ++i) {
        // The count is taken anew for each setter, so one that paints twice or not at all fails
        // under its own index.
        const int before = counter.paints;
        setters[i]();
        EXPECT_EQ(counter.paints, before + 1) << "setter " << i;
    }
    EXPECT_EQ(sample.LineColor(), 0x00FF00u);
    EXPECT_EQ(sample.LineStyle(), 1);
    EXPECT_EQ(sample.LineWidth(), 3);
}

// Smoothed text mixes its colour with the background at the edges, so each channel may be off by
// up to 59. Against pure blue, (50, 50, 200) counts as near and (60, 0, 255) does not.
bool IsNear(const QColor& color, const QColor& wanted) {
    return std::abs(color.red() - wanted.red()) < 60 && std::abs(color.green() - wanted.green()) < 60 &&
           std::abs(color.blue() - wanted.blue()) < 60;
}

bool Shows(const QImage& image, const QColor& wanted) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsNear(image.pixelColor(x, y), wanted))
                return true;
    return false;
}

TEST(ColorEdit, TakesItsColoursAndTurnsWhiteWhenMadeEditable) {
    Harness window;
    CColorEdit edit(&window);
    edit.setGeometry(10, 10, 120, 24);
    // This is Qt's own setter, used to start read-only. The control's SetReadOnly, called further
    // down, also turns the background white when it makes the field editable.
    edit.setReadOnly(true);
    ASSERT_NO_FATAL_FAILURE(window.ShowAndWait());
    // The point is read only while the field is empty, so it shows background and never text.
    const QPoint inside(100, 12);

    EXPECT_EQ(window.Under(edit).pixelColor(inside), window.palette().color(QPalette::Button))
        << "the button face at first";
    edit.SetBkColor(0x0000FF);
    EXPECT_EQ(window.Under(edit).pixelColor(inside), QColor(0xFF, 0, 0));

    edit.SetReadOnly(false);
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(window.Under(edit).pixelColor(inside), QColor(Qt::white));

    // Green is set while the field is editable, to show that going back to read-only does not
    // bring back a colour of its own.
    edit.SetBkColor(0x00FF00);
    edit.SetReadOnly(true);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(window.Under(edit).pixelColor(inside), QColor(0, 0xFF, 0)) << "read-only keeps the colour";

    edit.setText(QStringLiteral("WWWW"));
    // The same text without blue first proves that the blue found afterwards comes from
    // SetTextColor.
    EXPECT_FALSE(Shows(window.Under(edit), QColor(0, 0, 0xFF)));
    edit.SetTextColor(0xFF0000);
    EXPECT_TRUE(Shows(window.Under(edit), QColor(0, 0, 0xFF))) << "blue text";
}

TEST(ComBoBoxTab, LaysItemsOutAtItsTabStopsInTheirOwnColours) {
    Harness window;
    CComBoBoxTab box(&window);
    box.setGeometry(10, 10, 200, 24);
    box.addItem(QStringLiteral("\tX"), 0x0000FFu);
    box.addItem(QStringLiteral("Y\tZ"), 0x00FF00u);
    // The current row opens highlighted. With row 1 current, row 0 shows its own colour and row 1
    // the selection colours.
    box.setCurrentIndex(1);
    const std::array<int, 1> stops = {30};
    box.SetTabStops(stops);
    ASSERT_NO_FATAL_FAILURE(window.ShowAndWait());

    QTest::mouseClick(&box, Qt::LeftButton);
    QAbstractItemView* list = box.view();
    // The list opens in a window of its own, so that window has to be waited for, not the harness.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), kHungTestMs));
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect second = list->visualRect(list->model()->index(1, 0));
    EXPECT_EQ(first.height(), box.fontMetrics().height());

    const QImage unselected = list->viewport()->grab(first).toImage();
    int firstRed = -1;
    // Columns are scanned from the left, so the first hit is the left edge of the X. If nothing
    // red is found, -1 remains and the check below fails.
    for (int x = 0; x < unselected.width() && firstRed < 0; ++x)
        for (int y = 0; y < unselected.height(); ++y)
            if (IsNear(unselected.pixelColor(x, y), QColor(0xFF, 0, 0))) {
                firstRed = x;
                break;
            }
    EXPECT_GE(firstRed, 32) << "the text starts 2 pixels in, the X at the 30-pixel stop";
    EXPECT_LT(firstRed, 32 + box.fontMetrics().horizontalAdvance(QLatin1Char('X')));

    const QImage selected = list->viewport()->grab(second).toImage();
    EXPECT_EQ(selected.pixelColor(selected.width() - 2, selected.height() / 2),
              box.palette().color(QPalette::Highlight));
    EXPECT_FALSE(Shows(selected, QColor(0, 0xFF, 0))) << "a selected item uses the highlight text colour";
    EXPECT_TRUE(Shows(selected, box.palette().color(QPalette::HighlightedText)));
    box.hidePopup();
}

} // namespace
