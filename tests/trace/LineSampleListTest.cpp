// The owner-drawn lists of line samples, opened as a person opens them and
// read back by the pixels of their items.
#include "ComboBoxEn.h"
#include "PixelRows.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <string>

namespace {

using testsupport::kHungTestMs;
using testsupport::LineStart;
using testsupport::RightEdgeOutside;
using testsupport::RowsOf;

constexpr int kItemHeight = 20;

class LineSampleList : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.resize(260, 80);
        m_box.setGeometry(10, 10, 180, 24);
        m_elsewhere.setGeometry(10, 40, 100, 24);
        m_box.SetItemHeight(kItemHeight);
    }

    void Fill(CComboBoxEn::Mode mode, int items, int current) {
        for (int i = 0; i < items; ++i)
            m_box.addItem(QString::number(i + 1));
        m_box.SetMode(mode);
        m_box.SetCurSel(current);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, kHungTestMs));
    }

    // Clicks the list open and returns what item `row` shows.
    QImage OpenItem(int row) {
        if (!m_box.view()->isVisible()) {
            QTest::mouseClick(&m_box, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m_box.view()->window(), kHungTestMs));
        }
        const QRect rect = m_box.view()->visualRect(m_box.model()->index(row, 0));
        EXPECT_EQ(rect.height(), kItemHeight);
        return m_box.view()->viewport()->grab(rect).toImage();
    }

    void TearDown() override { m_box.hidePopup(); }

    QWidget m_window;
    CComboBoxEn m_box{&m_window};
    QLineEdit m_elsewhere{&m_window};
};

TEST_F(LineSampleList, WidthItemNIsALineNPlusOnePixelsWideBesideItsText) {
    ASSERT_NO_FATAL_FAILURE(Fill(CComboBoxEn::kWidthSamples, 6, 0));
    const QColor base = m_box.palette().color(QPalette::Base);
    for (int item : {1, 5}) {
        SCOPED_TRACE("item " + std::to_string(item));
        const QImage image = OpenItem(item);
        const std::vector<int> rows = RowsOf(image, image.width() / 2, Qt::black);
        ASSERT_EQ(static_cast<int>(rows.size()), item + 1);
        EXPECT_EQ(rows.back() - rows.front(), item);
        EXPECT_LE(rows.front(), kItemHeight / 2);
        EXPECT_GE(rows.back(), kItemHeight / 2);
        const int y = rows.front();
        EXPECT_EQ(image.pixelColor(image.width() - 9, y), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(image.width() - 8, y), base);
        // The line starts right of the text, with a gap between them.
        const int start = LineStart(image, y, image.width() - 9, base);
        const int text = RightEdgeOutside(image, rows.front(), rows.back(), base);
        ASSERT_GE(text, 0) << "the item shows its text";
        EXPECT_GT(start, text + 2);
        EXPECT_EQ(image.pixelColor(start, rows.back()), QColor(Qt::black));
        // The text starts 4 pixels below the top: the rows above it are blank.
        for (int blank = 0; blank < 4; ++blank)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixelColor(x, blank), base) << x << "," << blank;
    }
}

TEST_F(LineSampleList, TheSelectedItemDrawsAWhiteLineOnTheHighlightColour) {
    ASSERT_NO_FATAL_FAILURE(Fill(CComboBoxEn::kWidthSamples, 6, 2));
    const QImage selected = OpenItem(2);
    EXPECT_EQ(selected.pixelColor(selected.width() - 3, 2), m_box.palette().color(QPalette::Highlight));
    EXPECT_EQ(RowsOf(selected, selected.width() / 2, Qt::white).size(), 3u);
    EXPECT_TRUE(RowsOf(selected, selected.width() / 2, Qt::black).empty());

    const QImage other = OpenItem(3);
    EXPECT_EQ(other.pixelColor(other.width() - 3, 2), m_box.palette().color(QPalette::Base));
    EXPECT_EQ(RowsOf(other, other.width() / 2, Qt::black).size(), 4u);
}

// The dashes and dots of the line along the item's middle row, 'L' for a
// dash and 'S' for a dot, from the first whole dash on; "-" for an unbroken
// line.
std::string DashPattern(const QImage& image, const QColor& line) {
    std::vector<int> runs;
    int run = 0;
    for (int x = 8; x < image.width() - 8; ++x) {
        if (image.pixelColor(x, kItemHeight / 2) == line) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (runs.empty())
        return run > 0 ? "-" : "";
    std::string kinds;
    // The first run may be cut by the margin.
    for (std::size_t i = 1; i < runs.size(); ++i)
        kinds += runs[i] >= 3 ? 'L' : 'S';
    const std::size_t dash = kinds.find('L');
    return kinds.substr(dash == std::string::npos ? 0 : dash, 6);
}

TEST_F(LineSampleList, StyleItemsAreOnePixelLinesInTheFivePenStyles) {
    ASSERT_NO_FATAL_FAILURE(Fill(CComboBoxEn::kStyleSamples, 5, 0));
    const std::array<std::string, 5> patterns = {"-", "LLLLLL", "SSSSSS", "LSLSLS", "LSSLSS"};
    for (int item = 0; item < 5; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        const QImage image = OpenItem(item);
        // Item 0 is the current one, drawn selected.
        const QColor line = item == 0 ? QColor(Qt::white) : QColor(Qt::black);
        std::size_t thickest = 0;
        for (int x = 12; x < image.width() - 8; ++x) // right of the item's text
            thickest = std::max(thickest, RowsOf(image, x, line).size());
        EXPECT_EQ(thickest, 1u) << "1 pixel wide";
        EXPECT_EQ(DashPattern(image, line), patterns[static_cast<std::size_t>(item)]);
    }
}

TEST_F(LineSampleList, TheClosedListShowsItsCurrentItemAsASample) {
    ASSERT_NO_FATAL_FAILURE(Fill(CComboBoxEn::kWidthSamples, 6, 5));
    m_elsewhere.setFocus();
    m_box.repaint();
    const QImage face = m_box.grab().toImage();
    EXPECT_EQ(RowsOf(face, 60, Qt::black).size(), 6u);
}

} // namespace
