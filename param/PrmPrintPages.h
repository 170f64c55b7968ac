// Cutting the parameter list into printed pages. The page geometry is the
// view's, in twips measured downward from the top of the page: one walk
// consumes the lines in order, so every line lands on exactly one page and no
// page holds more than fits above its bottom edge.
#pragma once

#include <functional>
#include <vector>

namespace prmprint {

inline constexpr int kLinePitch = 260;
inline constexpr int kFirstBodyTop = 2500; // 680 + 7 extra lines of 260
inline constexpr int kLaterBodyTop = 680;
// A block heading: rule, column heading and rule, from the line's y to the
// next line's y.
inline constexpr int kBlockHeight = 620;

struct PageGeometry {
    int pageHeight = 0; // twips
    int linePitch = kLinePitch;
    int blockHeight = kBlockHeight;
};

// Rows a page holds below a body starting `bodyTop` twips down a page of
// `pageHeight` twips; at least 1.
int RowsPerPage(int pageHeight, int bodyTop);

struct PageItem {
    int line = 0;       // 1-based line of the list
    bool block = false; // an empty line with its two heading lines
};

struct Page {
    int first = 1;               // first line the page consumes
    int last = 0;                // last line it consumes (first - 1 when none)
    std::vector<PageItem> items; // what the page draws, in order
};

// The pages of a list of `lineCount` lines; `isEmpty (n)` tells a block's
// empty line. An empty line n takes n + 1 and n + 2 with it as its heading.
// A block at the top of a page, or with no parameter line after it, draws
// nothing (the page's own heading serves); a block is never the last thing
// a page draws. Always at least one page.
std::vector<Page> PaginateLines(int lineCount, const std::function<bool(int)>& isEmpty,
                                const PageGeometry& geometry);

} // namespace prmprint
