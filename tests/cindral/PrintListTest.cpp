// The print list the library composes from a parameter set: which entries
// it lists for each sub-selection and granted level, the blocks between
// groups, the columns padded by display width, and the refused requests.
#include "PrintList.h"
#include "ParaSetFixture.h"
#include "ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using cindral::kInvalidRequest;
using cindral::kOk;
using testsupport::TestParaSet;

namespace {

std::string Line(const SPrintList& list, int n) {
    // The length is bounded by the line's size, so a line that fills its buffer without a
    // terminator is still read correctly.
    return std::string(list.lines[n], strnlen(list.lines[n], cindral::kPrintLineBytes));
}

// The labels ("P1.01") of the parameter lines, blocks left out.
std::vector<std::string> Labels(const SPrintList& list) {
    std::vector<std::string> labels;
    // Lines count from 1. An empty line opens a block of three: the empty line, the group and the
    // heading. Adding 2 here and 1 in the loop steps over all of them.
    for (int n = 1; n <= list.lineCount; ++n) {
        const std::string line = Line(list, n);
        if (line.empty()) {
            n += 2;
            continue;
        }
        labels.push_back(line.substr(0, line.find(' ')));
    }
    return labels;
}

std::string LabelOf(const SPrdPara_Entry& e) {
    char text[16];
    // The number is padded to two digits, as in the list: group 1, number 5 gives "P1.05".
    std::snprintf(text, sizeof text, "P%d.%02d", e.group, e.number);
    return text;
}

class PrintListTest : public ::testing::Test {
protected:
    TestParaSet set; // QA100
    std::unique_ptr<SPrintList> list = std::make_unique<SPrintList>();
    // Without a connection entry the set is built without a drive, so these tests need no
    // simulated line.
    void SetUp() override { ASSERT_EQ(loadParaSet(nullptr, nullptr, 0, 1, set.get()), kOk); }

    // States the listing rule separately from the library, in the order of the set. An entry with
    // the lowest flag bit needs no level. Level 1 is also opened by a grant of level 2 alone, but
    // level 2 only by its own grant. An entry with display format 0 is never expected.
    std::vector<std::string> Expected(bool level1, bool level2, bool shownOnly) {
        std::vector<std::string> labels;
        for (int i = 0; i < set->entriesInUse; ++i) {
            const SPrdPara_Entry& e = set->entries[i];
            const bool granted =
                (e.flags & 1) || (e.accessLevel == 1 && (level1 || level2)) || (e.accessLevel == 2 && level2);
            if (e.displayFormat != 0 && granted && (!shownOnly || e.rowShown))
                labels.push_back(LabelOf(e));
        }
        return labels;
    }
};

TEST_F(PrintListTest, ListsTheEntriesOfTheSubSelectionThatTheGrantedLevelsShow) {
    // Every third entry is shown on the chart page.
    for (int i = 0; i < set->entriesInUse; ++i)
        set->entries[i].rowShown = i % 3 == 0;
    // Guards the cases below: if no entry depended on a level, the lists would be the same for
    // each grant and would prove nothing about levels.
    int levelled = 0;
    for (int i = 0; i < set->entriesInUse; ++i)
        levelled += set->entries[i].accessLevel != 0 && !(set->entries[i].flags & 1);
    ASSERT_GT(levelled, 0) << "the fixture model needs levelled parameters";

    struct Case {
        int sub;
        bool level1, level2;
    };
    for (const Case c :
         {Case{0, false, false}, Case{0, true, false}, Case{0, true, true}, Case{0, false, true},
          Case{1, true, true}, Case{1, false, false}, Case{2, true, true}}) {
        SCOPED_TRACE(testing::Message() << "sub " << c.sub << " levels " << c.level1 << c.level2);
        // The same list object is filled again in each case, so lines left over from a longer list
        // before would show up as extra labels.
        ASSERT_EQ(makePrintList(set.get(), list.get(), c.level1, c.level2, c.sub, 0, 100), kOk);
        EXPECT_EQ(Labels(*list), Expected(c.level1, c.level2, c.sub != 0));
    }
    ASSERT_EQ(makePrintList(set.get(), list.get(), 0, 0, 0, 0, 100), kOk);
    const auto none = Labels(*list);
    ASSERT_EQ(makePrintList(set.get(), list.get(), 1, 1, 0, 0, 100), kOk);
    EXPECT_GT(Labels(*list).size(), none.size());
}

TEST_F(PrintListTest, GroupsAreSeparatedByABlockOfThreeLinesAndTheCountMatches) {
    ASSERT_EQ(makePrintList(set.get(), list.get(), 1, 1, 0, 0, 100), kOk);
    ASSERT_GT(list->lineCount, 3);
    EXPECT_FALSE(Line(*list, 1).empty()) << "the list starts with a parameter";
    int groups = 1;
    // -1 stands for no group yet, so the first listed entry does not count as a change. Groups 1,
    // 1, 2 give two groups and therefore one block.
    int lastGroup = -1;
    for (int i = 0; i < set->entriesInUse; ++i)
        if (set->entries[i].displayFormat != 0) {
            groups += lastGroup >= 0 && set->entries[i].group != lastGroup;
            lastGroup = set->entries[i].group;
        }
    int blocks = 0;
    // The first two characters, such as "P1" of "P1.01", which is also the form of the group line
    // inside a block.
    std::string previousGroup = Line(*list, 1).substr(0, 2);
    for (int n = 1; n <= list->lineCount; ++n) {
        const std::string line = Line(*list, n);
        if (line.empty()) {
            // Fatal on purpose: the checks below read up to three lines further and must stay
            // within the list.
            ASSERT_LE(n + 3, list->lineCount) << "a block is followed by its heading and a parameter";
            ++blocks;
            const std::string group = Line(*list, n + 1);
            EXPECT_NE(group, previousGroup);
            EXPECT_EQ(Line(*list, n + 2), std::string(list->heading));
            EXPECT_EQ(Line(*list, n + 3).substr(0, group.size() + 1), group + ".");
            previousGroup = group;
            // Moves to the heading; the loop's own step then lands on the parameter after it,
            // which is checked like the others.
            n += 2;
        } else {
            EXPECT_EQ(line.substr(0, 2), previousGroup) << line;
        }
    }
    EXPECT_EQ(blocks, groups - 1);
    EXPECT_EQ(list->lineCount, static_cast<int>(Expected(true, true, false).size()) + 3 * blocks);
    EXPECT_EQ(list->pageCountSet, 0);
}

TEST_F(PrintListTest, ColumnsLineUpByDisplayWidthAndLinesKeepToTheirWidth) {
    // A Chinese name takes two columns a character: the value column stays put.
    std::strcpy(set->entries[0].name, "\xe9\x80\x9f\xe5\xba\xa6\xe6\x8c\x87\xe4\xbb\xa4"); // 4 CJK characters
    std::strcpy(set->entries[1].name, "Speed");
    set->entries[1].group = set->entries[0].group;
    for (const int width : {40, 64, 100}) {
        SCOPED_TRACE(width);
        ASSERT_EQ(makePrintList(set.get(), list.get(), 1, 1, 0, 7, width), kOk);
        EXPECT_EQ(list->multiColumn, 7);
        const std::string a = Line(*list, 1);
        const std::string b = Line(*list, 2);
        const std::string heading(list->heading);
        // The value column ends at the same display column in both lines.
        const auto valueEnd = [](const std::string& line, const std::string& value) {
            const auto at = line.find(" " + value + " ");
            return at == std::string::npos ? -1
                                           : cindral::DisplayWidth(line.substr(0, at + 1 + value.size()));
        };
        const int headingEnd = valueEnd(heading, "Value");
        ASSERT_GT(headingEnd, 0) << heading;
        // The text under the heading's value column ends where "Value" ends.
        for (const std::string& line : {a, b}) {
            int column = 0;
            std::size_t i = 0;
            while (i < line.size() && column < headingEnd) {
                // Steps by whole UTF-8 characters, whose length is told by the first byte (0xE9
                // means three), so that DisplayWidth is not handed half a character.
                const auto c = static_cast<unsigned char>(line[i]);
                const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                column += cindral::DisplayWidth(line.substr(i, length));
                i += length;
            }
            // A wide character lying across the end of the column would take the count one past it
            // and fail here.
            EXPECT_EQ(column, headingEnd) << line;
            EXPECT_NE(line[i - 1], ' ') << "the value ends under the heading: " << line;
            EXPECT_TRUE(i == line.size() || line[i] == ' ') << line;
        }
        for (int n = 1; n <= list->lineCount; ++n)
            EXPECT_LE(cindral::DisplayWidth(Line(*list, n)), width) << Line(*list, n);
    }
    EXPECT_EQ(cindral::DisplayWidth("P1.01"), 5);
    EXPECT_EQ(cindral::DisplayWidth("\xe9\x80\x9f\xe5\xba\xa6"), 4);
}

TEST_F(PrintListTest, TheCompareSelectionShowsBothValues) {
    // Hides all rows first, so the list must consist of the one entry prepared below.
    for (int i = 0; i < set->entriesInUse; ++i)
        set->entries[i].rowShown = 0;
    SPrdPara_Entry& e = set->entries[0];
    e.rowShown = 1;
    // Lets the entry appear although both calls grant no level.
    e.flags |= 1;
    // Two steps away from the value, so that the two differ in print as well; without a step the
    // distance is 2.
    e.compareValue = e.value + 2 * (e.step > 0 ? e.step : 1);
    ASSERT_EQ(makePrintList(set.get(), list.get(), 0, 0, 2, 0, 100), kOk);
    ASSERT_EQ(list->lineCount, 1);
    const std::string line = Line(*list, 1);
    EXPECT_NE(std::string(list->heading).find("Compare"), std::string::npos);
    ASSERT_EQ(makePrintList(set.get(), list.get(), 0, 0, 1, 0, 100), kOk);
    const std::string single = Line(*list, 1);
    EXPECT_NE(line, single);
    // The start of the line is the same in both selections; the difference comes after it.
    EXPECT_EQ(line.substr(0, 20), single.substr(0, 20));
}

TEST_F(PrintListTest, RefusedRequestsLeaveTheListAlone) {
    // Filled with a pattern other than zero, so that clearing the list would be noticed as well as
    // writing to it.
    std::memset(list.get(), 0x5A, sizeof *list);
    const std::string before(reinterpret_cast<const char*>(list.get()), sizeof *list);
    TestParaSet unbuilt;
    struct Case {
        const SPrdPara_Data* set;
        int sub;
        int width;
    };
    // Each case has one thing wrong: no set, a set that was never loaded, a sub-selection above or
    // below the range 0 to 2, or a width one below the minimum.
    for (const Case c : {Case{nullptr, 0, 100}, Case{unbuilt.get(), 0, 100}, Case{set.get(), 3, 100},
                         Case{set.get(), -1, 100}, Case{set.get(), 0, cindral::kPrintMinCharsPerLine - 1}}) {
        EXPECT_EQ(makePrintList(c.set, list.get(), 1, 1, c.sub, 0, c.width), kInvalidRequest);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.get()), sizeof *list), before);
    }
    EXPECT_EQ(makePrintList(set.get(), nullptr, 1, 1, 0, 0, 100), kInvalidRequest);
}

TEST_F(PrintListTest, PrepareHeaderPutsTheSetTitleBack) {
    ASSERT_EQ(makePrintList(set.get(), list.get(), 1, 1, 0, 0, 100), kOk);
    const std::string title(list->title);
    EXPECT_FALSE(title.empty());
    std::strcpy(set->setName, "bench 4");
    // Overwritten so that the old title cannot pass the check: the call has to compose it again
    // and add the set's name after two spaces.
    std::strcpy(list->title, "x");
    ASSERT_EQ(preparePrintHeader(set.get(), 0, 0, list.get(), 0, 0, 0), kOk);
    EXPECT_EQ(std::string(list->title), title + "  bench 4");
}

} // namespace
