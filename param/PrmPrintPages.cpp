/*
 * Deals the lines out to pages in one forward walk, where n is the next line not yet consumed.
 * Each pass of the outer loop fills one page until the next item would exceed its capacity, and
 * even an empty list yields one page.
 */
#include "PrmPrintPages.h"

#include <algorithm>

namespace prmprint {

// A height of 16838 with the body at 2500 gives 13298 / 260 = 51, less one: 50 rows.
int RowsPerPage(int pageHeight, int bodyTop) {
    // The body ends 680 + 360 twips above the bottom, where the page number sits.
    return std::max((pageHeight - bodyTop - 680 - 360) / kLinePitch - 1, 1);
}

std::vector<Page> PaginateLines(int lineCount, const std::function<bool(int)>& isEmpty,
                                const PageGeometry& geometry) {
    std::vector<Page> pages;
    int n = 1;
    do {
        Page page;
        page.first = n;
        const int bodyTop = pages.empty() ? kFirstBodyTop : kLaterBodyTop;
        const int capacity = RowsPerPage(geometry.pageHeight, bodyTop) * geometry.linePitch;
        int used = 0;
        while (n <= lineCount) {
            if (isEmpty(n)) {
                const int headingEnd = std::min(n + 2, lineCount);
                if (page.items.empty() || headingEnd == lineCount) {
                    n = headingEnd + 1;
                    continue;
                }
                // A heading is placed only if a line fits below it too.
                if (used + geometry.blockHeight + geometry.linePitch > capacity)
                    break;
                page.items.push_back({n, true});
                used += geometry.blockHeight;
                n = headingEnd + 1;
                continue;
            }
            // The first line of a page goes in whatever the capacity, so every page advances n and
            // the walk ends.
            if (!page.items.empty() && used + geometry.linePitch > capacity)
                break;
            page.items.push_back({n, false});
            used += geometry.linePitch;
            ++n;
        }
        // A heading with nothing under it moves to the next page, where the
        // page's own heading serves.
        if (!page.items.empty() && page.items.back().block && n <= lineCount) {
            n = page.items.back().line;
            page.items.pop_back();
        }
        page.last = n - 1;
        pages.push_back(std::move(page));
    } while (n <= lineCount);
    return pages;
}

} // namespace prmprint
