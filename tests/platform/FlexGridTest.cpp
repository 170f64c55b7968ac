/*
 * Checks the grid from its arithmetic up to its behaviour on screen. The first part asks a single
 * axis for positions and scroll limits without a widget, then the format string, colour and
 * alignment helpers are tried alone. After that a shown 400 x 300 grid is driven through its
 * setters, its painted pixels and simulated mouse and keyboard input. The setters work in twips
 * while cell rectangles are in pixels, so many expectations depend on 15 twips making one pixel at
 * 96 dpi. Cell texts and colours can depend on the current cell, which makes the order of the
 * setter calls matter.
 */
#include "FlexGrid.h"
#include "FlexGridAxis.h"
#include "FlexGridFormat.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cctype>
#include <functional>
#include <ostream>

// Stands in the global namespace because QRect does: GoogleTest finds PrintTo by
// argument-dependent lookup, which does not look into the unnamed namespace below for a global
// type.
void PrintTo(const QRect& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ")";
}

namespace {

using flexgrid::CUieGridAxis;

// ---------------------------------------------------------------------------
// Geometry of one direction: 8 lines, the first fixed (25 px), line 3 hidden,
// line 5 of 40 px, the others 20 px. Starts: 0 25 45 65 65 85 125 145, end 165.

CUieGridAxis SampleAxis() {
    CUieGridAxis axis(8, 1, 20);
    axis.SetSize(0, 25);
    axis.SetSize(3, 0);
    axis.SetSize(5, 40);
    return axis;
}

// One question to the sample axis with its expected answer. Queries on twips ignore the axis and
// sit here only to share the table.
struct AxisCase {
    const char* what;
    std::function<int(const CUieGridAxis&)> query;
    int expected;
};

// Without this GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const AxisCase& c, std::ostream* out) {
    *out << c.what;
}

// Turns a case's description into a test name by dropping everything but letters and digits and
// starting each run with a capital: "max top for 100 px" becomes "MaxTopFor100Px". GoogleTest
// refuses duplicate names, so two descriptions may not differ in case of first letters or
// punctuation alone.
std::string TestName(const char* text) {
    std::string name;
    bool upper = true;
    for (const char* p = text; *p != 0; ++p) {
        // The cast matters for bytes above 0x7F: where char is signed they are negative, and
        // isalnum is undefined for such values.
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

class GridAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(GridAxisTest, Answers) {
    EXPECT_EQ(GetParam().query(SampleAxis()), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, GridAxisTest,
    ::testing::Values(
        AxisCase{"fixed extent", [](const CUieGridAxis& a) { return a.FixedExtent(); }, 25},
        AxisCase{"scroll extent", [](const CUieGridAxis& a) { return a.ScrollExtent(); }, 140},
        AxisCase{"a point in the fixed line", [](const CUieGridAxis& a) { return a.HitTest(10, 1); }, 0},
        AxisCase{"first scrollable line", [](const CUieGridAxis& a) { return a.HitTest(25, 1); }, 1},
        AxisCase{"last pixel of line 2", [](const CUieGridAxis& a) { return a.HitTest(64, 1); }, 2},
        AxisCase{"a hidden line is never hit", [](const CUieGridAxis& a) { return a.HitTest(65, 1); }, 4},
        AxisCase{"last line", [](const CUieGridAxis& a) { return a.HitTest(164, 1); }, 7},
        AxisCase{"past the last line", [](const CUieGridAxis& a) { return a.HitTest(165, 1); }, -1},
        AxisCase{"before the first line", [](const CUieGridAxis& a) { return a.HitTest(-1, 1); }, -1},
        AxisCase{"scrolled to line 4", [](const CUieGridAxis& a) { return a.HitTest(25, 4); }, 4},
        AxisCase{"fixed line stays when scrolled", [](const CUieGridAxis& a) { return a.HitTest(3, 4); }, 0},
        AxisCase{"view start when scrolled", [](const CUieGridAxis& a) { return a.ViewStart(5, 4); }, 45},
        AxisCase{"fixed view start when scrolled", [](const CUieGridAxis& a) { return a.ViewStart(0, 4); },
                 0},
        AxisCase{"first line at an offset", [](const CUieGridAxis& a) { return a.FirstAt(40); }, 4},
        AxisCase{"max top for 100 px", [](const CUieGridAxis& a) { return a.MaxTop(100); }, 6},
        AxisCase{"max top when all fits", [](const CUieGridAxis& a) { return a.MaxTop(200); }, 1},
        AxisCase{"max top for a tiny view", [](const CUieGridAxis& a) { return a.MaxTop(30); }, 7},
        AxisCase{"top showing the last line", [](const CUieGridAxis& a) { return a.TopToShow(7, 1, 100); },
                 6},
        AxisCase{"top showing a line above", [](const CUieGridAxis& a) { return a.TopToShow(2, 6, 100); }, 2},
        AxisCase{"top kept for a line in view", [](const CUieGridAxis& a) { return a.TopToShow(6, 6, 100); },
                 6},
        AxisCase{"next shown skips hidden", [](const CUieGridAxis& a) { return a.NextShown(2, 1); }, 4},
        AxisCase{"previous shown skips hidden", [](const CUieGridAxis& a) { return a.NextShown(4, -1); }, 2},
        AxisCase{"no step into the fixed line", [](const CUieGridAxis& a) { return a.NextShown(1, -1); }, 1},
        AxisCase{"no step past the end", [](const CUieGridAxis& a) { return a.NextShown(7, 1); }, 7},
        AxisCase{"1400 twips at 96 dpi",
                 [](const CUieGridAxis&) { return flexgrid::TwipsToPixels(1400, 96); }, 93},
        AxisCase{"93 px at 96 dpi", [](const CUieGridAxis&) { return flexgrid::PixelsToTwips(93, 96); },
                 1395},
        AxisCase{"280 twips at 96 dpi", [](const CUieGridAxis&) { return flexgrid::TwipsToPixels(280, 96); },
                 19},
        AxisCase{"an inch at 120 dpi", [](const CUieGridAxis&) { return flexgrid::TwipsToPixels(1440, 120); },
                 120}),
    [](const auto& testInfo) { return TestName(testInfo.param.what); });

// ---------------------------------------------------------------------------
// Formats

TEST(FlexGridFormat, FormatStringGivesColumnsAlignmentsAndRowTitles) {
    // A leading '<', '^' or '>' sets the alignment and is taken off the text. A column without one
    // reports -1, which tells "not given" apart from a real alignment code.
    const auto columns = flexgrid::ParseFormatString("<No.|^Name|>Value|Plain");
    ASSERT_EQ(columns.columns.size(), 4u);
    EXPECT_FALSE(columns.hasRows);
    EXPECT_EQ(columns.columns[0].text, "No.");
    EXPECT_EQ(columns.columns[0].alignment, flexgrid::kLeftCenter);
    EXPECT_EQ(columns.columns[1].alignment, flexgrid::kCenterCenter);
    EXPECT_EQ(columns.columns[2].alignment, flexgrid::kRightCenter);
    EXPECT_EQ(columns.columns[3].alignment, -1);
    EXPECT_EQ(columns.columns[3].text, "Plain");

    // The part after ';' holds the row titles. A leading '|' makes an empty first title in either
    // part, which stands for the corner cell.
    const auto both = flexgrid::ParseFormatString("|a|b;|r1|r2");
    ASSERT_EQ(both.columns.size(), 3u);
    ASSERT_TRUE(both.hasRows);
    EXPECT_EQ(both.rows, (std::vector<QString>{"", "r1", "r2"}));

    // Nothing before the ';' means no columns at all, not one column with an empty title.
    const auto rowsOnly = flexgrid::ParseFormatString(";x|y");
    EXPECT_TRUE(rowsOnly.columns.empty());
    EXPECT_EQ(rowsOnly.rows.size(), 2u);
    EXPECT_TRUE(flexgrid::ParseFormatString("").columns.empty());
}

TEST(FlexGridFormat, OleColoursAreBlueGreenRed) {
    const QPalette palette;
    EXPECT_EQ(flexgrid::OleColorToQColor(0x0000FF, palette), QColor(255, 0, 0));
    EXPECT_EQ(flexgrid::OleColorToQColor(0xFF0000, palette), QColor(0, 0, 255));
    EXPECT_EQ(flexgrid::OleColorToQColor(0xC8C8C8, palette), QColor(200, 200, 200));
    // Black therefore cannot be asked for with 0: the result is an invalid QColor.
    EXPECT_FALSE(flexgrid::OleColorToQColor(0, palette).isValid()) << "0 is the standard colour";
    // With the high bit set the number is looked up in the palette and not read as blue, green and
    // red. A number without a counterpart there, as in the last check, gives an invalid colour.
    EXPECT_EQ(flexgrid::OleColorToQColor(0x80000005, palette), palette.color(QPalette::Base));
    EXPECT_FALSE(flexgrid::OleColorToQColor(0x80000063, palette).isValid());
}

TEST(FlexGridFormat, AlignmentCodes) {
    EXPECT_EQ(flexgrid::ToQtAlignment(flexgrid::kRightCenter, "x"), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(flexgrid::ToQtAlignment(flexgrid::kCenterCenter, "x"), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(flexgrid::ToQtAlignment(flexgrid::kLeftTop, "x"), Qt::AlignLeft | Qt::AlignTop);
    // The general alignment depends on the text: a number goes right, even with a blank and a sign
    // before it, and anything else goes left.
    EXPECT_EQ(flexgrid::ToQtAlignment(flexgrid::kGeneral, " -12.5"), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(flexgrid::ToQtAlignment(flexgrid::kGeneral, "P1.01"), Qt::AlignLeft | Qt::AlignVCenter);
}

// ---------------------------------------------------------------------------
// The grid's operations, each on a fresh 400 x 300 grid

struct GridFixture : ::testing::Test {
    // The grid must be on screen before a test measures, paints or clicks, since the viewport gets
    // its real size only then. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        grid.resize(400, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid, testsupport::kHungTestMs));
        // The fixed figures below, such as 93 px for 1400 twips, hold only at 96 dpi. Another
        // resolution is caught here and not in dozens of odd mismatches.
        ASSERT_EQ(grid.logicalDpiX(), 96);
        ASSERT_EQ(grid.logicalDpiY(), 96);
    }
    // CellRect is in viewport coordinates, so the point fits both clicks on the viewport and
    // pixels of its image.
    QPoint CellCentre(int row, int col) const { return grid.CellRect(row, col).center(); }
    // Renders the viewport anew on each call, so a colour read after a setter needs no wait for a
    // paint event.
    QColor PaintedAt(const QPoint& point) { return grid.viewport()->grab().toImage().pixelColor(point); }

    CUieFlexGrid grid;
};

// The check gets a const grid and can only read, so whatever changes the grid has to stand in act.
struct GridCase {
    const char* name;
    std::function<void(CUieFlexGrid&)> act;
    std::function<void(const CUieFlexGrid&)> check;
};

void PrintTo(const GridCase& c, std::ostream* out) {
    *out << c.name;
}

// GoogleTest builds a new fixture for each case, so no case sees the rows, texts or scroll
// position of another.
class GridOperationTest : public GridFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridOperationTest, Holds) {
    GetParam().act(grid);
    GetParam().check(grid);
}

const GridCase kGridCases[] = {
    {"DefaultsAreTwoByTwoWithTheCurrentCellAfterTheFixedOnes", [](CUieFlexGrid&) {},
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetRows(), 2);
         EXPECT_EQ(g.GetCols(), 2);
         EXPECT_EQ(g.GetFixedRows(), 1);
         EXPECT_EQ(g.GetFixedCols(), 1);
         EXPECT_EQ(g.GetRow(), 1);
         EXPECT_EQ(g.GetCol(), 1);
         // In twips: 960 / 15 is 64 px.
         EXPECT_EQ(g.GetColWidth(1), 960);
     }},
    {"FixedCellsAreAddressable",
     [](CUieFlexGrid& g) {
         g.SetCols(3);
         g.SetRow(0);
         g.SetCol(2);
         // SetText writes to the current cell, here (0, 2), while SetTextMatrix names its cell and
         // leaves the current one where it is. That is why the row is still 0 at the end.
         g.SetText("Title");
         g.SetTextMatrix(1, 0, "1");
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetTextMatrix(0, 2), "Title");
         EXPECT_EQ(g.GetTextMatrix(1, 0), "1");
         EXPECT_EQ(g.GetRow(), 0);
     }},
    {"RowAndColCollapseTheSelection",
     [](CUieFlexGrid& g) {
         g.SetRows(10);
         g.SetCols(5);
         g.SetRowSel(7);
         g.SetColSel(4);
         // SetRow alone collapses both directions: the selected column falls back from 4 to the
         // current column, 1.
         g.SetRow(3);
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetRowSel(), 3);
         EXPECT_EQ(g.GetColSel(), 1);
     }},
    {"FewerRowsMoveTheCurrentCellIn",
     [](CUieFlexGrid& g) {
         g.SetRows(10);
         g.SetRow(9);
         // Rows 0 to 4 remain, so the current row 9 moves to the last of them, and the selection
         // goes with it.
         g.SetRows(5);
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetRow(), 4);
         EXPECT_EQ(g.GetRowSel(), 4);
     }},
    {"ColumnsComeAndGoKeepingTheTextsOfTheOthers",
     [](CUieFlexGrid& g) {
         g.SetRows(3);
         g.SetCols(4);
         g.SetTextMatrix(2, 1, "a");
         g.SetTextMatrix(2, 3, "gone");
         // Shrinking drops the texts of columns 2 and 3 for good; growing again brings back empty
         // cells.
         g.SetCols(2);
         g.SetCols(4);
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetTextMatrix(2, 1), "a");
         EXPECT_EQ(g.GetTextMatrix(2, 3), "");
     }},
    {"OutOfRangeValuesAreRefusedAndChangeNothing",
     [](CUieFlexGrid& g) {
         // The return values have to be checked here, in act, because check sees only the state
         // left behind. The grid has rows 0 and 1, so row 2 is the first one out of range. A width
         // of -2 is refused while -1 is a valid request for the default.
         EXPECT_FALSE(g.SetRows(0));
         EXPECT_FALSE(g.SetCols(-3));
         EXPECT_FALSE(g.SetRow(2));
         EXPECT_FALSE(g.SetCol(-1));
         EXPECT_FALSE(g.SetTextMatrix(5, 0, "x"));
         EXPECT_FALSE(g.SetColWidth(1, -2));
         EXPECT_FALSE(g.SetColAlignment(1, 10));
         EXPECT_FALSE(g.SetAllowUserResizing(4));
         EXPECT_FALSE(g.SetTopRow(7));
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetRows(), 2);
         EXPECT_EQ(g.GetCols(), 2);
         EXPECT_EQ(g.GetRow(), 1);
         EXPECT_EQ(g.GetColAlignment(1), flexgrid::kGeneral);
         // Reading a cell outside the grid gives an empty text and is no error.
         EXPECT_EQ(g.GetTextMatrix(5, 0), "");
     }},
    {"SizesAreTwipsRoundedToWholePixels",
     [](CUieFlexGrid& g) {
         g.SetCols(4);
         g.SetColWidth(1, 1400);
         // 280 / 15 = 18.7 rounds up to 19 px, which reads back as 19 * 15 = 285. Getters return
         // the rounded size, not the number that was set.
         g.SetRowHeight(1, 280);
         g.SetColWidth(2, 0);
         g.SetColWidth(3, 2000);
         g.SetColWidth(3, -1);
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetColWidth(1), 1395);
         EXPECT_EQ(g.CellRect(1, 1).width(), 93);
         EXPECT_EQ(g.GetRowHeight(1), 285);
         EXPECT_EQ(g.CellRect(1, 1).height(), 19);
         EXPECT_EQ(g.GetColWidth(2), 0);
         EXPECT_EQ(g.GetColWidth(3), 960) << "-1 gives the default width again";
         // Positions are in twips too, and they add up the rounded widths: 1395 here, not 1400.
         // The hidden column 2 takes no room, so column 3 starts at the same place.
         EXPECT_EQ(g.GetColPos(2), g.GetColPos(1) + 1395);
         EXPECT_EQ(g.GetColPos(3), g.GetColPos(2));
     }},
    {"RowHeightZeroHidesTheRow",
     [](CUieFlexGrid& g) {
         g.SetRows(6);
         g.SetRowHeight(2, 0);
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetRowPos(3), g.GetRowPos(2));
         EXPECT_EQ(g.CellRect(2, 1).height(), 0);
         // A hidden row still has a position, directly after the row before it, but no height.
         EXPECT_EQ(g.GetRowPos(2), g.GetRowPos(1) + g.GetRowHeight(1));
     }},
    {"FormatStringSetsColumnsTitlesAlignmentsAndWidths",
     [](CUieFlexGrid& g) { g.SetFormatString("<No.|^A much longer name|>Value"); },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetCols(), 3);
         EXPECT_EQ(g.GetTextMatrix(0, 1), "A much longer name");
         EXPECT_EQ(g.GetColAlignment(0), flexgrid::kLeftCenter);
         EXPECT_EQ(g.GetColAlignment(1), flexgrid::kCenterCenter);
         EXPECT_EQ(g.GetColAlignment(2), flexgrid::kRightCenter);
         const QFontMetrics metrics(g.font());
         // The format string also sizes the columns to their titles, with some room around the
         // text.
         EXPECT_GT(g.CellRect(0, 1).width(), metrics.horizontalAdvance("A much longer name"));
         EXPECT_GT(g.CellRect(0, 1).width(), g.CellRect(0, 0).width());
         EXPECT_EQ(g.GetFormatString(), "<No.|^A much longer name|>Value");
     }},
    {"ColTextWidthShowsTheColumnsWidestTextWhole",
     [](CUieFlexGrid& g) {
         g.SetRows(4);
         g.SetCols(3);
         g.SetTextMatrix(1, 1, "a");
         g.SetTextMatrix(3, 1, "A much longer text than the others");
         g.SetTextMatrix(2, 2, "");
         // The text width comes in twips, margins included, and can go straight into SetColWidth.
         // A column without any text gives 0, and passing that on would hide the column.
         g.SetColWidth(1, g.GetColTextWidth(1));
     },
     [](const CUieFlexGrid& g) {
         // The text margins (3 px each side) and the grid line leave the rest.
         EXPECT_LE(QFontMetrics(g.font()).horizontalAdvance("A much longer text than the others"),
                   g.CellRect(3, 1).width() - 7);
         EXPECT_EQ(g.GetColTextWidth(2), 0);
     }},
    {"FormatStringRowPartSetsRowsAndTheirTitles",
     [](CUieFlexGrid& g) { g.SetFormatString("|x|y;|First|Second|Third"); },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetCols(), 3);
         // Four titles, counting the empty one before the first '|', make four rows. The longest
         // row title also widens column 0.
         EXPECT_EQ(g.GetRows(), 4);
         EXPECT_EQ(g.GetTextMatrix(2, 0), "Second");
         EXPECT_GT(g.CellRect(0, 0).width(), QFontMetrics(g.font()).horizontalAdvance("Second"));
     }},
    {"CellColoursActOnTheCurrentCellOnly",
     [](CUieFlexGrid& g) {
         g.SetRows(4);
         g.SetCols(3);
         g.SetRow(2);
         g.SetCol(1);
         g.SetCellBackColor(0xC0C0C0);
         g.SetCellForeColor(0xFF0000);
         // The colours went to cell (2, 1). Moving to (2, 2) makes the getters read a cell that
         // was never coloured, which answers 0.
         g.SetCol(2);
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetCellBackColor(), 0u);
         EXPECT_EQ(g.GetCellForeColor(), 0u);
     }},
    {"CellColoursAreReadBack",
     [](CUieFlexGrid& g) {
         g.SetCellBackColor(0xC8C8C8);
         g.SetCellForeColor(0x0000FF);
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetCellBackColor(), 0xC8C8C8u);
         EXPECT_EQ(g.GetCellForeColor(), 0x0000FFu);
     }},
    {"ClearEmptiesTextsAndColoursButKeepsTheLayout",
     [](CUieFlexGrid& g) {
         g.SetRows(5);
         g.SetCols(3);
         g.SetColWidth(2, 1500);
         g.SetTextMatrix(0, 1, "Title");
         g.SetTextMatrix(3, 2, "x");
         g.SetCellBackColor(0x00FF00);
         g.Clear();
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetTextMatrix(0, 1), "");
         EXPECT_EQ(g.GetTextMatrix(3, 2), "");
         // The current cell is still (1, 1), the one coloured before Clear, so a 0 here means that
         // its colour is gone.
         EXPECT_EQ(g.GetCellBackColor(), 0u);
         EXPECT_EQ(g.GetRows(), 5);
         EXPECT_EQ(g.GetColWidth(2), 1500);
     }},
    {"TopRowStaysBetweenTheFirstScrollableRowAndTheLastFullPage",
     [](CUieFlexGrid& g) {
         g.SetRows(100);
         // A row inside the grid is accepted but held back to the last full page, unlike row 7 of
         // a two-row grid, which is refused.
         g.SetTopRow(99);
     },
     [](const CUieFlexGrid& g) {
         EXPECT_LT(g.GetTopRow(), 99);
         EXPECT_GT(g.GetTopRow(), 50);
         const QRect last = g.CellRect(99, 1);
         EXPECT_LE(last.y() + last.height(), g.viewport()->height()) << "the last row is in view";
         // Less than one row's height may stay empty under the last row.
         EXPECT_GT(last.y() + 2 * last.height(), g.viewport()->height()) << "and no empty page below it";
     }},
    {"TopRowZeroMeansTheFirstScrollableRow",
     [](CUieFlexGrid& g) {
         g.SetRows(100);
         g.SetTopRow(40);
         // Row 0 is fixed and cannot scroll, so 0 is taken as row 1 and not refused.
         g.SetTopRow(0);
     },
     [](const CUieFlexGrid& g) { EXPECT_EQ(g.GetTopRow(), 1); }},
    {"RowPosFollowsTheScrolling",
     [](CUieFlexGrid& g) {
         g.SetRows(100);
         g.SetTopRow(10);
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetRowPos(0), 0);
         EXPECT_EQ(g.GetRowPos(10), g.GetRowHeight(0));
         // A row scrolled out above the view has a negative position, while the fixed row stays at
         // 0.
         EXPECT_LT(g.GetRowPos(5), g.GetRowPos(0));
         // The scroll bar counts pixels, not rows: rows 1 to 9 lie above the top row 10.
         EXPECT_EQ(g.verticalScrollBar()->value(), 9 * g.CellRect(1, 1).height());
     }},
    {"LineScrollingSkipsHiddenRowsAndColumns",
     [](CUieFlexGrid& g) {
         g.SetRows(100);
         g.SetCols(30);
         g.SetRowHeight(2, 0);
         g.SetRowHeight(3, 0);
         // Steps count shown lines. One step from row 1 passes the hidden rows 2 and 3 and ends at
         // 4; two steps from column 1 pass column 2 and go by 3 to 4.
         g.VScrollLine(1);
         g.SetColWidth(2, 0);
         g.HScrollLine(2);
     },
     [](const CUieFlexGrid& g) {
         EXPECT_EQ(g.GetTopRow(), 4);
         EXPECT_EQ(g.GetLeftCol(), 4);
     }},
    {"LineScrollingBackStopsAtTheFirstScrollableRow",
     [](CUieFlexGrid& g) {
         g.SetRows(100);
         g.SetTopRow(3);
         g.VScrollLine(-5);
     },
     [](const CUieFlexGrid& g) { EXPECT_EQ(g.GetTopRow(), 1); }},
};

// These names go to GoogleTest unchanged, so each must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Operations, GridOperationTest, ::testing::ValuesIn(kGridCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------------------
// Painting

TEST_F(GridFixture, FixedCellsAreGreyDataCellsTheirColoursAndTheSelectionHighlighted) {
    grid.SetRows(6);
    grid.SetCols(4);
    grid.SetRow(2);
    grid.SetCol(1);
    // The colour must be set while (2, 1) is the current cell; only then may the current cell move
    // on to (4, 1).
    grid.SetCellBackColor(0x0000FF); // red, in blue-green-red order
    grid.SetRow(4);
    grid.SetCol(1);
    // The selection ends come last because SetRow and SetCol would collapse them. It now spans
    // rows 4 to 5 and columns 1 to 3.
    grid.SetRowSel(5);
    grid.SetColSel(3);

    // The cells hold no text, so the pixel at the centre shows the background alone.
    const QColor fixed = PaintedAt(CellCentre(0, 2));
    EXPECT_EQ(fixed.red(), fixed.green());
    EXPECT_EQ(fixed.green(), fixed.blue());
    EXPECT_LT(fixed.red(), 0xF0) << "grey, not white";
    EXPECT_GT(fixed.red(), 0x80);
    EXPECT_EQ(PaintedAt(CellCentre(1, 0)), fixed);
    EXPECT_EQ(PaintedAt(CellCentre(1, 1)), grid.palette().color(QPalette::Base));
    EXPECT_EQ(PaintedAt(CellCentre(2, 1)), QColor(255, 0, 0));
    EXPECT_EQ(PaintedAt(CellCentre(5, 3)), grid.palette().color(QPalette::Highlight));
    // Inside the selection the current cell keeps its ordinary background, which sets it apart
    // from the highlighted rest.
    EXPECT_EQ(PaintedAt(CellCentre(4, 1)), grid.palette().color(QPalette::Base)) << "the current cell itself";
}

TEST_F(GridFixture, WhileRedrawIsOffTheScrollBarsWaitForItToComeBack) {
    grid.SetRedraw(false);
    grid.SetRows(500);
    for (int r = 1; r < 500; ++r)
        grid.SetTextMatrix(r, 1, QString::number(r));
    // Texts and row count are stored at once while redraw is off; only the scroll range is put
    // off, and SetRedraw(true) works it out.
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(grid.GetTextMatrix(499, 1), "499");
    grid.SetRedraw(true);
    EXPECT_GT(grid.verticalScrollBar()->maximum(), 0);
}

// ---------------------------------------------------------------------------
// Mouse and keyboard

struct GridInputTest : GridFixture {
    void SetUp() override {
        // The base part comes first: it shows the grid and checks the resolution the sizes depend
        // on.
        GridFixture::SetUp();
        grid.SetRows(10);
        grid.SetCols(5);
    }
};

TEST_F(GridInputTest, AClickRaisesMouseDownWithTheCellThenMovesTheCurrentCell) {
    QSignalSpy mouseDown(&grid, &CUieFlexGrid::MouseDown);
    QSignalSpy rowColChange(&grid, &CUieFlexGrid::RowColChange);
    std::vector<int> rowAtMouseDown;
    // Reads the current row while the signal is being sent, which the spy cannot do. That is how
    // the order of signal and move becomes visible.
    QObject::connect(&grid, &CUieFlexGrid::MouseDown, [&] { rowAtMouseDown.push_back(grid.GetRow()); });

    const QPoint point = CellCentre(3, 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, point);
    ASSERT_EQ(mouseDown.count(), 1);
    // The arguments are the button, the modifier mask, and x and y in viewport pixels. Shift and
    // Control held together give the mask 3.
    EXPECT_EQ(mouseDown[0][0].toInt(), 1);
    EXPECT_EQ(mouseDown[0][1].toInt(), 3);
    EXPECT_EQ(mouseDown[0][2].toFloat(), static_cast<float>(point.x()));
    EXPECT_EQ(mouseDown[0][3].toFloat(), static_cast<float>(point.y()));
    EXPECT_EQ(grid.GetMouseRow(), 3);
    EXPECT_EQ(grid.GetMouseCol(), 2);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(4, 3));
    // The click with Shift left the current cell at row 1, so the handler of the second click
    // still sees row 1. For the same reason two clicks make only one RowColChange.
    EXPECT_EQ(rowAtMouseDown.back(), 1) << "MouseDown comes before the move";
    EXPECT_EQ(grid.GetRow(), 4);
    EXPECT_EQ(grid.GetCol(), 3);
    EXPECT_EQ(grid.GetRowSel(), 4);
    EXPECT_EQ(rowColChange.count(), 1);

    // The right button reports the cell but leaves the current one alone.
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, CellCentre(6, 1));
    EXPECT_EQ(mouseDown.count(), 3);
    EXPECT_EQ(mouseDown[2][0].toInt(), 2);
    EXPECT_EQ(grid.GetMouseRow(), 6);
    EXPECT_EQ(grid.GetMouseCol(), 1);
    EXPECT_EQ(grid.GetRow(), 4);

    // Fixed cells report their place too but are not selected.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(0, 2));
    EXPECT_EQ(grid.GetMouseRow(), 0);
    EXPECT_EQ(grid.GetMouseCol(), 2);
    EXPECT_EQ(grid.GetRow(), 4);
    EXPECT_EQ(rowColChange.count(), 1);

    // Below the last row nothing is hit.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(CellCentre(9, 1).x(), 295));
    // A miss sets the mouse row to -1, so a handler must check it before using it as an index.
    EXPECT_EQ(grid.GetMouseRow(), -1);
    EXPECT_EQ(grid.GetRow(), 4);
}

TEST_F(GridInputTest, OnlyTheUsersMovesRaiseRowColChange) {
    QSignalSpy rowColChange(&grid, &CUieFlexGrid::RowColChange);
    grid.SetRow(5);
    grid.SetCol(3);
    // Moves made by code stay silent, so a handler that calls SetRow itself does not trigger
    // RowColChange again.
    EXPECT_EQ(rowColChange.count(), 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(5, 3));
    EXPECT_EQ(rowColChange.count(), 0) << "a click on the current cell does not change it";
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(rowColChange.count(), 1);
}

TEST_F(GridInputTest, TheKeyboardWalksTheShownCellsAndEnterActsAsADoubleClick) {
    grid.SetRowHeight(3, 0);
    grid.SetColWidth(2, 0);
    grid.setFocus();
    QSignalSpy rowColChange(&grid, &CUieFlexGrid::RowColChange);
    QSignalSpy dblClick(&grid, &CUieFlexGrid::DblClick);

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
        int col;
    };
    const Step walk[] = {
        {Qt::Key_Down, {}, 2, 1},  {Qt::Key_Down, {}, 4, 1}, // row 3 is hidden
        {Qt::Key_Right, {}, 4, 3}, {Qt::Key_Up, {}, 2, 3},   // column 2 is hidden
        {Qt::Key_Left, {}, 2, 1},  {Qt::Key_Left, {}, 2, 1}, // no step into the fixed column
        {Qt::Key_Up, {}, 1, 1},    {Qt::Key_Up, {}, 1, 1},   // nor into the fixed row
        {Qt::Key_End, {}, 1, 4},   {Qt::Key_Home, {}, 1, 1}, {Qt::Key_End, Qt::ControlModifier, 9, 4},
    };
    // Only steps that reach another cell may raise the signal. The second Left and the last Up
    // stay where they are, so the eleven keys make nine moves.
    int moves = 0;
    int row = 1;
    int col = 1;
    for (const Step& step : walk) {
        QTest::keyClick(&grid, step.key, step.modifiers);
        EXPECT_EQ(grid.GetRow(), step.row) << "after key " << step.key;
        EXPECT_EQ(grid.GetCol(), step.col) << "after key " << step.key;
        moves += (step.row != row || step.col != col) ? 1 : 0;
        row = step.row;
        col = step.col;
    }
    EXPECT_EQ(rowColChange.count(), moves);

    // Shift extends the selection and keeps the current cell.
    QTest::keyClick(&grid, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(grid.GetRow(), 9);
    // The current cell is (9, 4) after Control+End. Only the selection's end moves up to row 8,
    // and this raises no RowColChange.
    EXPECT_EQ(grid.GetRowSel(), 8);
    EXPECT_EQ(rowColChange.count(), moves);

    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(dblClick.count(), 1);
}

TEST_F(GridInputTest, ADoubleClickIsReported) {
    QSignalSpy dblClick(&grid, &CUieFlexGrid::DblClick);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(2, 2));
    EXPECT_EQ(dblClick.count(), 1);
    // The cell under the mouse is recorded for a double click too, so a handler can ask which row
    // was meant.
    EXPECT_EQ(grid.GetMouseRow(), 2);
}

TEST_F(GridInputTest, TheWheelIsLeftToTheWindowHoldingTheGrid) {
    grid.SetRows(200);
    // One notch downwards, sent straight to the viewport. Left unaccepted, the event can pass on
    // to the parent, and the 200 rows do not scroll although there is room.
    QWheelEvent wheel(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(grid.GetTopRow(), 1);
}

TEST_F(GridInputTest, ColumnBordersInTheFixedRowAreDraggedWhenResizingIsAllowed) {
    // QRect::right() is the last pixel inside the column, so one more is the border with the next.
    const int border = grid.CellRect(0, 1).right() + 1;
    const int y = grid.CellRect(0, 1).center().y();
    const int before = grid.GetColWidth(1);

    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(border, y));
    QTest::mouseMove(grid.viewport(), QPoint(border + 30, y));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(border + 30, y));
    EXPECT_EQ(grid.GetColWidth(1), before) << "AllowUserResizing is 0";

    // The same drag is repeated with column resizing allowed, so the setting alone makes the
    // difference.
    grid.SetAllowUserResizing(CUieFlexGrid::kResizeColumns);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(border, y));
    QTest::mouseMove(grid.viewport(), QPoint(border + 30, y));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(border + 30, y));
    // The drag is in pixels and the width in twips, 15 to the pixel, so 30 px add 450.
    EXPECT_EQ(grid.GetColWidth(1), before + 30 * 15);
    EXPECT_EQ(grid.GetRow(), 1) << "dragging a border selects nothing";
}

TEST_F(GridFixture, AParameterSizedTableFillsAndIsWalkedToItsEnd) {
    grid.SetRedraw(false);
    grid.SetCols(12);
    grid.SetRows(1501);
    for (int r = 1; r <= 1500; ++r) {
        grid.SetRow(r);
        for (int c = 1; c < 12; ++c) {
            grid.SetTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
            // SetCellBackColor colours the current cell, so row and column have to be moved along;
            // SetTextMatrix would do without.
            grid.SetCol(c);
            grid.SetCellBackColor(r % 2 ? 0xC0C0C0 : 0xFFFFFF);
        }
        // Hides every third row: 3, 6 and so on up to 1500. The last shown row is therefore 1499.
        grid.SetRowHeight(r, r % 3 ? 280 : 0);
    }
    // The filling loop leaves the current cell at (1500, 11), in a hidden row, so the walk is
    // given a shown starting cell.
    grid.SetRow(1);
    grid.SetCol(1);
    grid.SetRedraw(true);
    grid.setFocus();

    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.GetRow(), 1499) << "row 1500 is hidden";
    EXPECT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
    const QRect last = grid.CellRect(1499, 11);
    EXPECT_GE(last.y(), 0);
    // Together with the check on y this means that row 1499 is in view from top to bottom.
    EXPECT_LE(last.y() + last.height(), grid.viewport()->height());

    QTest::keyClick(&grid, Qt::Key_PageUp);
    EXPECT_LT(grid.GetRow(), 1499);
    EXPECT_EQ(grid.GetRow() % 3 == 0, false) << "only shown rows are reached";
    // After paging up the current row must lie below the fixed row and not be covered by it.
    EXPECT_GE(grid.CellRect(grid.GetRow(), 1).y(), grid.CellRect(0, 1).height());
}

} // namespace
