// Edits of a set and what the editor asks the library about it: values and
// their rules, comments, option groups, model texts and the small helpers.
#include "ParaSet.h"
#include "ParaSetFixture.h"
#include "ParaSetHandles.h"
#include "ResultCodes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace cindral;
using testsupport::TestParaSet;

namespace {

// Edits a default QA100 set in memory and checks what each library call returns and leaves in the
// record. The fixture loads the set before each test; calls take the whole record and, for a
// single parameter, an entry number looked up from group and number. Refusals are tested as
// closely as successes, since a refused edit must leave the stored value alone. The tests at the
// end that do not use the fixture cover token splitting, packed decimals and the handles under
// which memory blocks are registered.
struct ParaSetEdit : ::testing::Test {
    testsupport::TempProgramFolder folder;
    TestParaSet set; // QA100

    // A null path with the series 0 asks for a new default set. A failed ASSERT in SetUp makes the
    // test framework skip the test body, so no test runs on a half-made set.
    void SetUp() override { ASSERT_EQ(loadParaSet(nullptr, nullptr, 0, 1, set.get()), kOk); }
    // Entry numbers count from 1, while the entries array counts from 0: number 0 and entriesInUse
    // + 1 are both outside the set.
    int Entry(int group, int number) { return set.EntryNumber(group, number); }
};

} // namespace

TEST_F(ParaSetEdit, ValuesAreCheckedRoundedAndMarked) {
    const struct {
        const char* what;
        int group, number;
        double value;
        short result;
        double stored; // the value afterwards
    } cases[] = {
        {"in range", 1, 41, -1500.25, kOk, -1500.25},
        {"rounded to the raw step", 1, 13, 0.456, kOk, 0.46},
        {"at the maximum", 1, 41, 3000.0, kOk, 3000.0},
        {"beyond the maximum", 1, 41, 3000.01, kOutOfRange, 100.0},
        {"below the minimum", 1, 15, 0.0, kOutOfRange, 10.0},
        {"not a number", 1, 41, std::numeric_limits<double>::quiet_NaN(), kValueNotConvertible, 100.0},
        {"speed above the motor maximum", 1, 43, 5001.0, kOutOfRange, 3000.0},
        {"gear ratio of 1000", 1, 30, 10000000.0, kOk, 10000000.0},
        {"gear ratio beyond 1000", 1, 30, 10000001.0, -42, 10000.0},
        {"gear ratio below 1/1000", 1, 31, 10000001.0, -42, 10000.0},
    };
    // The gear ratio is P1.30 over P1.31, both 10000 by default. With P1.30 at 10000000 it is
    // exactly 1000 and accepted; one more gives -42. Raising P1.31 to 10000001 instead takes it
    // just below 1/1000, with the same result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh default set per case means that the value expected after a refusal is the
        // default, for example 100.0 for P1.41, and that no mark is left from the case before.
        ASSERT_EQ(loadParaSet(nullptr, nullptr, 0, 1, set.get()), kOk);
        // The unary plus hands the macro a copy of the value. Without it the macro would bind a
        // reference to the member itself, which the language does not allow for a packed field.
        EXPECT_EQ(setParaValue(set.get(), Entry(c.group, c.number), c.value), +c.result);
        EXPECT_DOUBLE_EQ(+set.Param(c.group, c.number)->value, +c.stored);
        EXPECT_EQ(+set.Param(c.group, c.number)->changed, c.result == kOk ? 1 : 0);
    }

    // The same value again is no change.
    ASSERT_EQ(loadParaSet(nullptr, nullptr, 0, 1, set.get()), kOk);
    EXPECT_EQ(setParaValue(set.get(), Entry(1, 41), 100.0), kOk);
    EXPECT_EQ(+set.Param(1, 41)->changed, 0);
    // Entries outside the set, or not defined, are refused.
    EXPECT_EQ(setParaValue(set.get(), 0, 1.0), kInvalidRequest);
    // The last valid number equals entriesInUse, so this is the first one past the end.
    EXPECT_EQ(setParaValue(set.get(), set->entriesInUse + 1, 1.0), kInvalidRequest);
}

// The variant list of QA100 (model number 100) is the model and its three
// variants; a chosen variant brings its motor values, another one takes them
// back to the model's, and the set is refused another model's code.
TEST_F(ParaSetEdit, AModelVariantIsListedAndChosenForTheSet) {
    std::vector<std::string> items;
    char text[260];
    // Index 0 is the model itself and 1 to 3 its variants; the first index past the list is
    // refused, which ends the loop.
    for (int i = 0; getModelListItem(i, 100, text) == kOk; ++i)
        items.emplace_back(text);
    EXPECT_EQ(items, (std::vector<std::string>{
                         "QA100 compact servo drive 100 W", "QA100 with 50 W low-inertia motor",
                         "QA100 with 100 W high-inertia motor", "QA100 with 100 W absolute-encoder motor"}));

    // Kept to compare with later: leaving a variant has to bring back exactly these values.
    const double model382 = set.Param(3, 82)->value, model383 = set.Param(3, 83)->value;
    const int code = static_cast<int>(findParaByCode(set.get(), "691")->value);
    ASSERT_EQ(code, 100);
    ASSERT_EQ(setSetModel(set.get(), code, 1), kOk);
    EXPECT_EQ(+set->modelVariant, 1);
    EXPECT_DOUBLE_EQ(+set.Param(3, 82)->value, 0.6);
    EXPECT_DOUBLE_EQ(+set.Param(3, 83)->value, 50.0);
    EXPECT_EQ(+set.Param(3, 83)->changed, 1);
    ASSERT_EQ(setSetModel(set.get(), 100, 2), kOk) << "the model number serves too";
    // Variant 2 follows variant 1 directly, so P3.83 must return from 50.0 to the model's value
    // and not keep what variant 1 set.
    EXPECT_DOUBLE_EQ(+set.Param(3, 82)->value, 1.0);
    EXPECT_DOUBLE_EQ(+set.Param(3, 83)->value, model383) << "not named by variant 2: the model's";
    EXPECT_DOUBLE_EQ(+set.Param(3, 81)->value, 2000.0);
    ASSERT_EQ(setSetModel(set.get(), 100, 0), kOk);
    EXPECT_DOUBLE_EQ(+set.Param(3, 82)->value, model382);
    EXPECT_DOUBLE_EQ(+set.Param(3, 81)->value, 3000.0);

    // The explicit length takes in the zero bytes too, so the comparison at the end covers the
    // whole record and shows that the three refused calls changed nothing.
    const std::string before = std::string(reinterpret_cast<const char*>(set.get()), sizeof(SPrdPara_Data));
    EXPECT_NE(setSetModel(set.get(), 100, 4), kOk) << "past the list";
    EXPECT_NE(setSetModel(set.get(), 200, 1), kOk) << "not the set's model";
    // 1010 is the code of QA100 as held in P3.99, whereas this call expects the model number 100
    // from P3.91.
    EXPECT_NE(setSetModel(set.get(), 1010, 1), kOk) << "P3.99 names no model";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(set.get()), sizeof(SPrdPara_Data)), before);
}

TEST_F(ParaSetEdit, MaximumSpeedLimitsTheSpeedsItIsLinkedTo) {
    // The text is the entry code, so "142" is P1.42, the maximum speed, and "141" is P1.41, the
    // jog speed.
    EXPECT_NE(isLinkedPara("142", 0), 0);
    EXPECT_EQ(isLinkedPara("141", 0), 0);
    // Lowering the limit leaves the speeds restricted until the library brings them down.
    ASSERT_EQ(setParaValue(set.get(), Entry(1, 42), 2000.0), kOk);
    // P1.43 still has its default of 3000, which is above the new limit of 2000. Lowering the
    // limit does not touch it.
    EXPECT_EQ(getParaRestriction(set.get(), Entry(1, 43)), -41);
    EXPECT_EQ(getParaRestriction(set.get(), Entry(1, 40)), kOk); // 1000 rpm is below the limit
    EXPECT_EQ(setParaValue(set.get(), Entry(1, 43), 2500.0), -41);
    // This second step brings down the speeds above the limit and marks them changed: P1.43 and
    // P1.44 go to 2000, while P1.40 stays at 1000. A caller that leaves it out keeps a set with
    // restricted values.
    ASSERT_EQ(updateLinkedParas(set.get(), Entry(1, 42)), kOk);
    EXPECT_DOUBLE_EQ(+set.Param(1, 43)->value, 2000.0);
    EXPECT_DOUBLE_EQ(+set.Param(1, 44)->value, 2000.0);
    EXPECT_EQ(+set.Param(1, 43)->changed, 1);
    EXPECT_DOUBLE_EQ(+set.Param(1, 40)->value, 1000.0);
    EXPECT_EQ(getParaRestriction(set.get(), Entry(1, 43)), kOk);
}

TEST_F(ParaSetEdit, CommentKeepsAtMost999Characters) {
    const std::string longText(1200, 'x');
    ASSERT_EQ(setComment(set.get(), longText.c_str()), kOk);
    char buffer[kCommentBufferBytes];
    ASSERT_EQ(getComment(set.get(), buffer), kOk);
    EXPECT_EQ(std::string(buffer), std::string(999, 'x'));
    // Characters, not bytes: 400 Chinese characters take 1,200 bytes and are cut to what the field holds.
    std::string chinese;
    for (int i = 0; i < 400; ++i)
        chinese += "参";
    ASSERT_EQ(setComment(set.get(), chinese.c_str()), kOk);
    ASSERT_EQ(getComment(set.get(), buffer), kOk);
    // 334 × 3 = 1002 bytes. The byte capacity ends this text well before 999 characters are
    // reached, and the cut falls between characters, never inside one.
    EXPECT_EQ(std::strlen(buffer), 1002u); // 334 whole characters
}

TEST_F(ParaSetEdit, OptionFlagsMarkTheirGroups) {
    // Sets one flag and clears the rest, so a marker on an entry whose code does not start with
    // '2' must be wrong.
    for (int g = 0; g < kOptionFlagCount; ++g)
        set->optionFlags[g] = g == 1 ? 1 : 0;
    ASSERT_EQ(applyOptionFlags(set.get()), kOk);
    for (int i = 0; i < set->entriesInUse; ++i) {
        const SPrdPara_Entry& e = set->entries[i];
        // Group 1's code characters: '1' (numbers up to 50) and '2' (above).
        EXPECT_EQ(+e.optionMarker, e.code[0] == '2' ? 1 : 0) << e.code;
    }
    // Compares pointers: the search returns the entry inside the set, not a copy, so a change made
    // through it changes the set.
    EXPECT_EQ(findParaByCode(set.get(), "691"), set.Param(3, 91));
    EXPECT_EQ(findParaByCode(set.get(), "999"), nullptr);
    int kind = 0;
    ASSERT_EQ(getParaListInfo(set.get(), Entry(1, 1), &kind), kOk);
    EXPECT_EQ(kind, 1);
    ASSERT_EQ(getParaListInfo(set.get(), Entry(1, 41), &kind), kOk);
    EXPECT_EQ(kind, 3);
    EXPECT_STREQ(set.Param(1, 2)->rangeText, "0: CCW forward\n1: CW forward");
}

TEST_F(ParaSetEdit, ModelTexts) {
    char text[260];
    ASSERT_EQ(getLibString(3000, text), kOk);
    EXPECT_STREQ(text, "ROM");
    // The first argument selects the form of the text: 0 gives the model text alone, 1 puts the
    // ROM code and version in front, as the next call shows.
    ASSERT_EQ(getKindName(0, 1, 49, text), kOk);
    EXPECT_STREQ(text, "QS700 servo drive with script engine");
    ASSERT_EQ(getKindName(1, 1, 4970, text), kOk);
    EXPECT_STREQ(text, "ROM-4970E603 QE600 EtherCAT servo drive 1 kW");
    EXPECT_EQ(getKindName(0, 0, 49, text), kParaSetUnknownModel); // 49 is of series 1

    // Model numbers: P3.91, +20000 for the 7 in QE600's code 4970, the series × 100000.
    const struct {
        int number;
        const char* name; // empty: no model
    } names[] = {{100, "QA100 ROM A112"},    {200, "QA200 ROM A205"},
                 {120600, "QE600 ROM E603"}, {100600, ""},
                 {100700, "QS700 ROM S210"}, {1010, ""},
                 {1 * 100000 + 4970, ""},    {-1, ""}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.number);
        // Zeroed buffers compare as empty strings if a part is not filled in.
        char a[260] = {}, b[260] = {}, c[260] = {}, d[260] = {};
        const short result = getModelName(n.number, a, b, c, d);
        // An empty expected name stands for a refusal, so success and a non-empty name have to go
        // together. 120600 is accepted as 100000 + 20000 + 600, while 100600 lacks the 20000 and
        // names no model.
        EXPECT_EQ(result == kOk, *n.name != '\0');
        if (result == kOk) {
            // The fourth buffer belongs second when the parts are joined; the other three follow
            // in argument order.
            EXPECT_EQ(std::string(a) + d + b + c, n.name);
        }
    }

    std::strcpy(set->path, "/data/line 2/axis.FPD");
    std::strcpy(set->stamp, "2024-05-01 - 10:00:00");
    // Selector 3 joins the model name, the file name without its folder and the stamp; the blank
    // in the folder name must not disturb the split.
    ASSERT_EQ(getSetInfoText(set.get(), 3, nullptr, text), kOk);
    EXPECT_STREQ(text, "QA100  axis.FPD  2024-05-01 - 10:00:00");
    ASSERT_EQ(getSetInfoText(set.get(), 12, nullptr, text), kOk);
    EXPECT_STREQ(text, "171 parameters, ROM A112");

    TestParaSet work;
    ASSERT_EQ(initSetForModel(1, 0, work.get(), "ROM-0049S210 QS700 servo drive with script engine"), kOk);
    EXPECT_EQ(+work->modelCode, 49);
    // The same text is refused under series 0, because QS700 belongs to series 1.
    EXPECT_EQ(initSetForModel(0, 0, work.get(), "ROM-0049S210 QS700 servo drive with script engine"),
              kParaSetUnknownModel);
}

TEST_F(ParaSetEdit, CopyTakesTheWholeRecord) {
    ASSERT_EQ(setParaValue(set.get(), Entry(1, 41), 42.0), kOk);
    TestParaSet copy;
    // Copying the record overwrites this handle with the source's. It is kept so that the copy can
    // be given its own option list back before the test ends.
    const std::uint32_t ownList = copy->optionListHandle;
    ASSERT_EQ(copyParaSet(set.get(), copy.get()), kOk);
    EXPECT_DOUBLE_EQ(+copy.Param(1, 41)->value, 42.0);
    EXPECT_EQ(+copy->optionListHandle, +set->optionListHandle)
        << "the caller points it at its own list again";
    copy->optionListHandle = ownList;
}

TEST(ParaSetHelpers, TokensAndPackedDecimals) {
    const char* line = "SERVO,QVR7, Table A ,,12";
    const char* cursor = line;
    // Room for 7 characters and the terminator, which "Table A" fills exactly once the blanks
    // around it are trimmed.
    char token[8];
    std::vector<std::string> fields;
    // An empty field between two commas still counts as a token and returns kOk; another result
    // means that the line is used up. The cursor carries the position from call to call.
    while (nextToken(&cursor, token, sizeof token) == kOk)
        fields.emplace_back(token);
    EXPECT_EQ(fields, (std::vector<std::string>{"SERVO", "QVR7", "Table A", "", "12"}));

    const struct {
        long long value;
        int n;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {12, 1, {0x12}},
        {0, 3, {0x00, 0x00, 0x00}},
        {600000, 3, {0x60, 0x00, 0x00}},
        {2147483647, 5, {0x21, 0x47, 0x48, 0x36, 0x47}},
    };
    // Two decimal digits go into each byte, the highest first, with zeros in front: 2147483647 has
    // ten digits and becomes 21 47 48 36 47 in five bytes.
    for (const auto& c : cases) {
        unsigned char bytes[5] = {};
        ASSERT_EQ(encodeBcd(c.value, bytes, c.n), kOk) << c.value;
        EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + c.n), c.bytes) << c.value;
        EXPECT_EQ(decodeBcd(bytes, c.n), +c.value);
    }
    unsigned char bytes[1] = {};
    // One byte holds two digits, so 99 is its largest value and 100 is refused rather than cut.
    EXPECT_EQ(encodeBcd(100, bytes, 1), kInvalidRequest);
    EXPECT_EQ(encodeBcd(-1, bytes, 1), kInvalidRequest);
    const unsigned char notBcd[1] = {0x1A};
    // The low half of 0x1A is 10, which is no decimal digit. Since negative numbers cannot be
    // encoded, -1 is free to report this.
    EXPECT_EQ(decodeBcd(notBcd, 1), -1);
}

TEST(ParaSetHandles, HandlesResolveOnlyWhileRegistered) {
    std::vector<char> block(100);
    const std::uint32_t handle = RegisterParaBlock(block.data(), block.size());
    ASSERT_NE(handle, 0u);
    // Registering the same block again returns the same handle and adds one more release that is
    // needed before it goes.
    EXPECT_EQ(RegisterParaBlock(block.data(), block.size()), handle);
    EXPECT_EQ(ResolveParaBlock(handle, 100), block.data());
    EXPECT_EQ(ResolveParaBlock(handle, 101), nullptr) << "smaller than asked";
    // Registered twice (two sets share the block): the first release leaves
    // it to the other.
    ReleaseParaBlock(handle);
    EXPECT_EQ(ResolveParaBlock(handle, 100), block.data());
    ReleaseParaBlock(handle);
    EXPECT_EQ(ResolveParaBlock(handle, 1), nullptr);
    ReleaseParaBlock(handle); // a stale handle is ignored
    // A null block gets 0, the value that the first registration above must not return.
    EXPECT_EQ(RegisterParaBlock(nullptr, 4), 0u);
}
