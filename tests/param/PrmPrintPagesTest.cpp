// The page walk of the printed parameter list: the fixed rows of a page
// without blocks, blocks at the top and the bottom of a page, every line on
// exactly one page and no page past its bottom edge.
#include "PrmPrintPages.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

using prmprint::PageGeometry;
using prmprint::PaginateLines;

namespace {

// 'E' an empty line, any other character a text line.
std::vector<prmprint::Page> Walk(const std::string& lines, int pageHeight) {
    return PaginateLines(
        static_cast<int>(lines.size()), [&](int n) { return lines[static_cast<std::size_t>(n - 1)] == 'E'; },
        PageGeometry{pageHeight});
}

int TwipsOfMm(double mm) {
    return static_cast<int>(mm / 25.4 * 1440);
}

std::vector<int> Drawn(const prmprint::Page& page, bool blocks) {
    std::vector<int> lines;
    for (const auto& item : page.items)
        if (item.block == blocks)
            lines.push_back(item.line);
    return lines;
}

// Every line consumed once, pages in order, blocks not last, heights within the page.
void ExpectSoundPages(const std::string& lines, int pageHeight) {
    const auto pages = Walk(lines, pageHeight);
    ASSERT_FALSE(pages.empty());
    int next = 1;
    std::set<int> drawn;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(testing::Message() << "page " << p + 1);
        const auto& page = pages[p];
        EXPECT_EQ(page.first, next);
        next = page.last + 1;
        int used = 0;
        for (const auto& item : page.items) {
            EXPECT_GE(item.line, page.first);
            EXPECT_LE(item.line, page.last);
            EXPECT_EQ(lines[static_cast<std::size_t>(item.line - 1)] == 'E', item.block);
            EXPECT_TRUE(drawn.insert(item.line).second) << "line " << item.line << " twice";
            used += item.block ? prmprint::kBlockHeight : prmprint::kLinePitch;
        }
        const int top = p == 0 ? prmprint::kFirstBodyTop : prmprint::kLaterBodyTop;
        EXPECT_LE(used, prmprint::RowsPerPage(pageHeight, top) * prmprint::kLinePitch);
        // A page too small for even one row below its heading still takes
        // one, so the list ends.
        if ((pageHeight - top - 1040) / prmprint::kLinePitch - 1 >= 1)
            EXPECT_LE(top + 500 + used, pageHeight - 360) << "past the page number";
        else
            EXPECT_LE(page.items.size(), 1u);
        if (p + 1 < pages.size()) {
            ASSERT_FALSE(page.items.empty()) << "an empty page in the middle";
            EXPECT_FALSE(page.items.back().block) << "a heading left at the bottom";
        }
    }
    EXPECT_EQ(next, static_cast<int>(lines.size()) + 1);
    // Every text line outside a block's heading is drawn.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == 'E') {
            i += 2;
            continue;
        }
        EXPECT_TRUE(drawn.count(static_cast<int>(i) + 1)) << "line " << i + 1 << " not drawn";
    }
}

TEST(PrmPrintPages, AListWithoutBlocksFillsTheFixedRowsOfEachPage) {
    const int a4 = TwipsOfMm(297);
    EXPECT_EQ(prmprint::RowsPerPage(a4, prmprint::kFirstBodyTop), 50);
    EXPECT_EQ(prmprint::RowsPerPage(a4, prmprint::kLaterBodyTop), 57);
    struct Case {
        int lines;
        std::vector<std::pair<int, int>> pages;
    };
    for (const Case& c : {Case{60, {{1, 50}, {51, 60}}}, Case{50, {{1, 50}}}, Case{51, {{1, 50}, {51, 51}}},
                          Case{164, {{1, 50}, {51, 107}, {108, 164}}}, Case{0, {{1, 0}}}}) {
        SCOPED_TRACE(c.lines);
        const auto pages = Walk(std::string(static_cast<std::size_t>(c.lines), 'x'), a4);
        ASSERT_EQ(pages.size(), c.pages.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].first, c.pages[p].first);
            EXPECT_EQ(pages[p].last, c.pages[p].second);
            EXPECT_EQ(static_cast<int>(pages[p].items.size()), c.pages[p].second - c.pages[p].first + 1);
        }
    }
}

TEST(PrmPrintPages, BlocksAtTheTopOrTheEndOfAPageDrawNoHeadingThere) {
    const int a4 = TwipsOfMm(297);
    // A leading block: the first page starts drawing with its first parameter.
    auto pages = Walk("Ehhab", a4);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Drawn(pages[0], false), (std::vector<int>{4, 5}));
    EXPECT_TRUE(Drawn(pages[0], true).empty());

    // 49 lines, then a block: heading and one line do not fit under them, so
    // the block opens page 2 without its own heading.
    pages = Walk(std::string(49, 'x') + "Ehh" + std::string(5, 'y'), a4);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].last, 49);
    EXPECT_EQ(pages[1].first, 50);
    EXPECT_EQ(Drawn(pages[1], false), (std::vector<int>{53, 54, 55, 56, 57}));
    EXPECT_TRUE(Drawn(pages[1], true).empty());

    // A block mid-page takes its measured height, not three rows.
    pages = Walk(std::string(10, 'x') + "Ehh" + std::string(60, 'y'), a4);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(Drawn(pages[0], true), (std::vector<int>{11}));
    const int rowsLeft = (50 * 260 - 10 * 260 - prmprint::kBlockHeight) / 260;
    EXPECT_EQ(Drawn(pages[0], false).size(), static_cast<std::size_t>(10 + rowsLeft));
    EXPECT_EQ(pages[1].first, pages[0].last + 1);

    // Two blocks in a row where only the first would fit: no bare heading.
    pages = Walk(std::string(46, 'x') + "EhhEhh" + "yy", a4);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0].items.back().block);
    EXPECT_EQ(Drawn(pages[1], false), (std::vector<int>{53, 54}));
    EXPECT_EQ(pages[1].first, 47);

    // A trailing block with nothing after it draws nothing.
    pages = Walk("abEhh", a4);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].items.size(), 2u);
    EXPECT_EQ(pages[0].last, 5);
}

TEST(PrmPrintPages, EveryLineOnceAndNoPagePastItsBottomForManyListsAndPages) {
    std::mt19937 random(7);
    for (const double mm : {297.0, 210.0, 148.0, 80.0, 60.0}) {
        for (int run = 0; run < 20; ++run) {
            std::string lines;
            const int count = 1 + static_cast<int>(random() % 400);
            for (int n = 0; n < count; ++n)
                lines += random() % 9 == 0 ? 'E' : 'x';
            SCOPED_TRACE(testing::Message() << mm << " mm: " << lines);
            ExpectSoundPages(lines, TwipsOfMm(mm));
        }
    }
    ExpectSoundPages("EEEEEEE", TwipsOfMm(297));
    ExpectSoundPages("xEEx", TwipsOfMm(297));
}

} // namespace
