/*
 * Lays out a parameter set as fixed-width text lines for printing. makePrintList derives the
 * column widths from the line length, then walks the entries, composes a line for each visible one
 * and starts a new block when the group changes. Widths are counted in display columns rather than
 * bytes, so cutting and padding rest on decoding UTF-8 and knowing which characters are two
 * columns wide. makePrintList clears the list first, so a title stored by preparePrintHeader has
 * to come after it.
 */
#include "PrintList.h"

#include "ParaSet.h"
#include "ParaSetModel.h"
#include "ResultCodes.h"
#include "TextUtil.h"
#include "ValueFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace cindral {

namespace {

constexpr int kLabelColumns = 7;  // "P1.01" and a gap
constexpr int kValueColumns = 11; // right-aligned value and a gap
constexpr int kMinNameColumns = 8;
constexpr int kMaxNameColumns = 40;

// The code point at text[i] and its length in bytes; a broken sequence
// counts as one byte.
char32_t DecodeAt(std::string_view text, std::size_t i, std::size_t& length) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow. For 0xC3 0xA9 that is one: 0xC3 leaves 3, and 3
    // shifted by 6 bits plus 0x29 gives 0xE9.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    // Set before the following bytes are checked, so a broken sequence still moves the caller's
    // loop on by one byte.
    length = 1;
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return b;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    length = static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Characters that fill two columns in a fixed-pitch font, mainly CJK ideographs, Hangul and
// full-width forms.
bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF && cp != 0x303F) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// `text` cut to at most `columns` display columns, on a character boundary.
std::string CutToColumns(std::string_view text, int columns) {
    int used = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        const int w = IsWide(DecodeAt(text, i, length)) ? 2 : 1;
        // With 5 columns and 4 in use, a wide character would need 6, so the text ends at 4.
        if (used + w > columns)
            break;
        used += w;
        i += length;
    }
    return std::string(text.substr(0, i));
}

// `text` cut or padded with blanks to exactly `columns` columns (a wide
// character that would straddle the edge gives way to a blank).
std::string Pad(std::string_view text, int columns, bool right = false) {
    std::string cut = CutToColumns(text, columns);
    // The difference can't be negative, because CutToColumns never returns more than `columns`
    // columns.
    const std::string blanks(static_cast<std::size_t>(columns - DisplayWidth(cut)), ' ');
    return right ? blanks + cut : cut + blanks;
}

std::string Field(const char* bytes, std::size_t size) {
    return std::string(bytes, strnlen(bytes, size));
}

// One line of a multi-line field: line feeds and tabs become blanks.
std::string Flatten(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return text;
}

// Notation 1 prints the integer part of the value in hexadecimal, so 255 gives 0xFF and -1 gives
// 0xFFFFFFFF. Any other notation but 0 prints the raw value that way. Notation 0 converts to raw
// and back to get the format's own text. A failed conversion falls back to %g.
std::string ValueText(const SPrdPara_Entry& e, double value) {
    char text[kValueTextBytes] = {};
    int raw = 0;
    int info = 0;
    if (e.notation == 1) {
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(static_cast<long long>(value)));
        return text;
    }
    if (convertParaValue(e.valueFormat, 0, nullptr, value, &raw, &info, nullptr, nullptr, 0, 0, 0) != kOk) {
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    if (e.notation != 0) {
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(raw));
        return text;
    }
    double shown = 0;
    if (convertParaValue(e.valueFormat, raw, &shown, 0, nullptr, &info, nullptr, text, 0, 0, 0) != kOk)
        std::snprintf(text, sizeof text, "%g", value);
    return Field(text, sizeof text);
}

bool Visible(const SPrdPara_Entry& e, bool level1, bool level2) {
    return e.displayFormat != 0 && EntryShownAtLevels(e, level1, level2);
}

struct Columns {
    int name = 0;
    int values = 1;
    int range = 0;
};

Columns ColumnsFor(int charsPerLine, int values) {
    Columns c;
    c.values = values;
    // With 80 characters and one value column, 62 remain: 31 for the name, 30 for the range and a
    // blank between. On narrow lines the name keeps at least 8 columns.
    const int rest = charsPerLine - kLabelColumns - values * kValueColumns;
    c.name = std::clamp(rest / 2, kMinNameColumns, kMaxNameColumns);
    c.range = std::max(rest - c.name - 1, 0);
    return c;
}

// `values` must point to at least `c.values` strings; further ones are ignored.
std::string Compose(const Columns& c, std::string_view label, std::string_view name,
                    const std::string* values, std::string_view range, int charsPerLine) {
    std::string line = Pad(label, kLabelColumns) + Pad(name, c.name) + ' ';
    for (int v = 0; v < c.values; ++v)
        line += Pad(values[v], kValueColumns - 1, true) + ' ';
    line += ' ';
    line += range;
    line = CutToColumns(line, charsPerLine);
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    // Columns and bytes differ for text beyond ASCII: a line that fits its columns may still be
    // too long for the buffer.
    return CutUtf8(line, kPrintLineBytes - 1);
}

std::string TitleOf(const SPrdPara_Data* set) {
    char model[260] = {};
    std::string title =
        getSetInfoText(set, 2, nullptr, model) == kOk ? Field(model, sizeof model) : std::string();
    const std::string name = Field(set->setName, sizeof set->setName);
    if (!name.empty())
        title += (title.empty() ? "" : "  ") + name;
    return title;
}

} // namespace

int DisplayWidth(std::string_view text) {
    int columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        columns += IsWide(DecodeAt(text, i, length)) ? 2 : 1;
        i += length;
    }
    return columns;
}

} // namespace cindral

using namespace cindral;

short makePrintList(const SPrdPara_Data* set, SPrintList* list, unsigned char level1, unsigned char level2,
                    int subSelection, int multiColumn, int charsPerLine) {
    if (!set || !list || set->builtMark != kSetBuiltMark || subSelection < 0 || subSelection > 2 ||
        charsPerLine < kPrintMinCharsPerLine)
        return kInvalidRequest;
    // Comes after the checks, so a refused request leaves the list as it was.
    std::memset(list, 0, sizeof *list);
    const int width = std::min(charsPerLine, static_cast<int>(kPrintLineBytes) - 1);
    const Columns columns = ColumnsFor(width, subSelection == 2 ? 2 : 1);
    CopyToBuffer(TitleOf(set), list->title, sizeof list->title);
    const std::string headingValues[2] = {"Value", "Compare"};
    CopyToBuffer(Compose(columns, "No.", "Name", headingValues, "Range", width), list->heading,
                 sizeof list->heading);

    int n = 0;
    int lastGroup = -1;
    const int inUseField = set->entriesInUse;
    // Keeps a stored count outside 0..kMaxParaEntries from steering the loop.
    const int inUse = std::clamp(inUseField, 0, kMaxParaEntries);
    for (int i = 0; i < inUse && n < kPrintListMaxLines; ++i) {
        const SPrdPara_Entry& e = set->entries[i];
        // `rowShown` matters only for sub-selections 1 and 2; 0 prints all visible entries.
        if (!Visible(e, level1 != 0, level2 != 0) || (subSelection != 0 && e.rowShown == 0))
            continue;
        // The first group gets no heading here. A later one needs four free lines, three for the
        // heading and one for a parameter, so a heading is never left alone at the end of the
        // list.
        if (lastGroup >= 0 && e.group != lastGroup) {
            // A block: the empty line, then the two lines of its heading.
            if (n + 4 > kPrintListMaxLines)
                break;
            char groupText[32];
            std::snprintf(groupText, sizeof groupText, "P%d", e.group);
            CopyToBuffer("", list->lines[++n], kPrintLineBytes);
            CopyToBuffer(groupText, list->lines[++n], kPrintLineBytes);
            CopyToBuffer(list->heading, list->lines[++n], kPrintLineBytes);
        }
        lastGroup = e.group;
        char label[16];
        std::snprintf(label, sizeof label, "P%d.%02d", e.group, e.number);
        const std::string values[2] = {ValueText(e, e.value), ValueText(e, e.compareValue)};
        const std::string name = Field(e.name, sizeof e.name);
        // Only the first line of a name is printed; without a line feed, find returns npos and
        // substr keeps it all.
        const std::string firstName = name.substr(0, name.find('\n'));
        CopyToBuffer(Compose(columns, label, Flatten(firstName), values,
                             Flatten(Field(e.rangeText, sizeof e.rangeText)), width),
                     list->lines[++n], kPrintLineBytes);
    }
    // As lines start at 1, `n` is both the number of lines and the index of the last one.
    list->lineCount = n;
    list->pageCountSet = 0;
    list->multiColumn = multiColumn;
    return kOk;
}

// Replaces the title alone and ignores its unnamed arguments.
short preparePrintHeader(const SPrdPara_Data* set, int, int, SPrintList* list, int, int, int) {
    if (!set || !list)
        return kInvalidRequest;
    CopyToBuffer(TitleOf(set), list->title, sizeof list->title);
    return kOk;
}
