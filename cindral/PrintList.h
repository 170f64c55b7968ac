// The print list: the parameter set as the lines of a printed list, which the
// library composes and the parameter editor's view lays out on the page. The
// view allocates one list per print job and reads the documented fields at
// fixed byte offsets, so the layout is a contract (docs/print-list.md).
#pragma once

#include "ParaSetRecord.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cindral {
inline constexpr int kPrintListMaxLines = 1500;
inline constexpr std::size_t kPrintLineBytes = 200;
inline constexpr std::size_t kPrintTitleBytes = 80;
// Characters per line the library can compose (the narrowest column set).
inline constexpr int kPrintMinCharsPerLine = 40;

// Columns `text` (UTF-8) takes on a fixed-pitch page: a wide East Asian
// character takes two, any other one.
int DisplayWidth(std::string_view text);
} // namespace cindral

#pragma pack(push, 1)

struct SPrintList {
    char title[80];         // 0: the list title, printed on every page
    char heading[2132];     // 80: the column heading line
    char lines[1501][200];  // 2212 + n × 200: line n (1..1500); slot 0 unused
    std::int32_t lineCount; // 302412
    std::int32_t reserved302416;
    std::int32_t pageCountSet; // 302420: the view has set the last page itself
    std::int32_t multiColumn;  // 302424: the view's multi-column flag
};

#pragma pack(pop)

static_assert(offsetof(SPrintList, title) == 0);
static_assert(offsetof(SPrintList, heading) == 80);
static_assert(offsetof(SPrintList, lines) + 1 * 200 == 2212 + 200);
static_assert(offsetof(SPrintList, lines) + 1500 * 200 == 2212 + 1500 * 200);
static_assert(offsetof(SPrintList, lineCount) == 302412);
static_assert(offsetof(SPrintList, pageCountSet) == 302420);
static_assert(offsetof(SPrintList, multiColumn) == 302424);
static_assert(sizeof(SPrintList) == 302428);

// Composes the list of the set's entries the user may see (`level1`,
// `level2`: the access levels granted): `subSelection` 0 every entry, 1 the
// entries whose row the chart page shows (5261), 2 those rows with their
// compare value (5253) beside the value. Every line is cut to
// `charsPerLine` columns. The groups are separated by blocks: an empty line
// and two lines that the layout takes for a block heading. Clears the
// page-count flag and stores `multiColumn`. kInvalidRequest for a null set
// or list, a set not built, a sub-selection outside 0..2 or fewer than
// kPrintMinCharsPerLine characters; the list is then left alone.
[[nodiscard]] short makePrintList(const SPrdPara_Data* set, SPrintList* list, unsigned char level1,
                                  unsigned char level2, int subSelection, int multiColumn, int charsPerLine);

// Puts the set's title into the list's title again (the model name, and the
// set's name when it has one) before the first page's header is printed.
// The other arguments are not used (callers pass 0).
short preparePrintHeader(const SPrdPara_Data* set, int reserved1, int reserved2, SPrintList* list,
                         int reserved3, int reserved4, int reserved5);
