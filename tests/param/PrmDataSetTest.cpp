// CPrmDataSet without a drive: what a new set holds, default sets and their
// option flags, the option list, copies, and the texts and compares the
// editor shows.
#include "PrmDataSet.h"

#include "EnglishPack.h"
#include "LanguagePack.h"
#include "ParaSet.h"
#include "ResultCodes.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test gets its own program folder and English texts, but the file kind and the two authority
// flags are globals. SetUp puts the kind back to 0 and TearDown clears the flags, so a test that
// stops at a failed ASSERT passes no access rights on to the next.
struct PrmDataSetTest : ::testing::Test {
    testsupport::TempProgramFolder folder;
    prmtest::EnglishPack pack;
    void SetUp() override { theApp.SetFileKind(0); }
    void TearDown() override {
        g_bParaAuthority1 = false;
        g_bParaAuthority2 = false;
    }
};

// The braces zero every field first, so a test sees only what is set here. Both codes and names
// are short literals copied without a length check.
SPrdPara_Entry EntryWith(double value, std::uint16_t format, std::uint8_t notation) {
    SPrdPara_Entry e{};
    e.value = value;
    e.valueFormat = format;
    e.notation = notation;
    e.displayFormat = 1;
    std::strcpy(e.code, "115");
    std::strcpy(e.name, "Speed");
    return e;
}

} // namespace

TEST_F(PrmDataSetTest, NewSetHoldsOnlyClearedBytesAndPlaceholderTexts) {
    auto set = std::make_unique<CPrmDataSet>(7);
    const SPrdPara_Data& r = *set->Record();
    const std::string unset = platform::resString(15487u).toStdString();
    EXPECT_EQ(r.title, unset);
    EXPECT_EQ(r.stamp, unset);
    // The unary plus hands gtest a promoted copy instead of a reference into the record, and a
    // byte-sized field then prints as a number, not as a character.
    EXPECT_EQ(+r.constructArg, 7);
    EXPECT_EQ(set->GetKind(), 7);
    EXPECT_EQ(set->GetOptionList(), nullptr);
    // The array counts from 0, so this is its final element; finding the placeholder here shows
    // that the constructor fills the whole array, not only its start.
    const SPrdPara_Entry& last = r.entries[cindral::kMaxParaEntries - 1];
    EXPECT_EQ(last.name, unset);
    // Bytes the constructor has no text for are zero, not left-over memory.
    for (std::size_t at : {offsetof(SPrdPara_Entry, column8), offsetof(SPrdPara_Entry, notEditable),
                           offsetof(SPrdPara_Entry, referenceValue), offsetof(SPrdPara_Entry, rowShown),
                           offsetof(SPrdPara_Entry, optionMarker), offsetof(SPrdPara_Entry, marked)})
        EXPECT_EQ(reinterpret_cast<const char*>(&last)[at], 0) << at;
    EXPECT_EQ(+r.headerBlock, 0);
    EXPECT_EQ(+r.headerBlockEnd, 0);
    EXPECT_FALSE(set->HasPendingEntries());
}

TEST_F(PrmDataSetTest, DefaultSetTakesItsOptionFlagsFromTheServoType) {
    // Both keys name the same file, so the lookup ends at Type0.ini whichever of the two is read.
    folder.WriteFile("BrenloSRV.ini", "[INIFILE]\nIniFile0=Type0.ini\nIniFile0_ENG=Type0.ini\n");
    const struct {
        const char* mask;
        std::uint32_t expected;
    } cases[] = {{"", 0x3FFFFFFF}, {"3", 0x3}, {"8000", 0x8000}};
    // The mask is read as hexadecimal and bit i becomes flag i: "3" sets flags 0 and 1, "8000"
    // sets flag 15 alone. The file is rewritten in each pass, so every new set has to read it
    // afresh.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        const std::string ini = std::string("[OptionList]\nItemList0=") + c.mask + "\n";
        folder.WriteFile("Type0.ini", ini);
        auto set = std::make_unique<CPrmDataSet>(0);
        ASSERT_EQ(set->NewDefaultSet(0), 0);
        for (int i = 0; i < cindral::kOptionFlagCount; ++i)
            EXPECT_EQ(+set->Record()->optionFlags[i], (c.expected >> i & 1u) ? 1 : 0) << i;
        EXPECT_NE(std::string(set->Record()->stamp).find(" - "), std::string::npos);
        ASSERT_NE(set->GetOptionList(), nullptr);
        // A negative id marks the end of the list, so a default set starts with an empty one. The
        // copy test ends its one-record list with -1 in the same way.
        EXPECT_LT(set->GetOptionList()[0].id, 0);
    }
}

TEST_F(PrmDataSetTest, ASetLoadsFilesOfItsOwnKindWhateverTheApplicationOpenedLast) {
    auto source = std::make_unique<CPrmDataSet>(0);
    ASSERT_EQ(source->NewDefaultSet(0), 0);
    const std::string path = folder.FilePath("kind0.FPD");
    ASSERT_EQ(source->SaveToFile(QString::fromStdString(path)), 0);
    // From here the application's kind disagrees with the file's. Were loading to go by the
    // application, the kind 0 set below would be refused; the kind 3 set agrees with the
    // application and must still be refused, because the file holds kind 0.
    theApp.SetFileKind(3); // another kind's file was opened meanwhile
    auto same = std::make_unique<CPrmDataSet>(0);
    EXPECT_EQ(same->LoadFromFile(QString::fromStdString(path)), 0);
    auto other = std::make_unique<CPrmDataSet>(3);
    EXPECT_NE(other->LoadFromFile(QString::fromStdString(path)), 0) << "a file of another kind is refused";
    theApp.SetFileKind(0);
}

TEST_F(PrmDataSetTest, CopyTakesTheRecordAndTheOptionListIntoItsOwn) {
    auto source = std::make_unique<CPrmDataSet>(0);
    ASSERT_EQ(source->NewDefaultSet(0), 0);
    source->GetOptionList()[0] = {5, 12, "my list"};
    source->GetOptionList()[1].id = -1;
    // The entry's own maximum lies within its range whatever the default set contains, so SetValue
    // can be expected to take it.
    ASSERT_EQ(source->SetValue(3, source->GetEntry(3)->maximum), 0);
    auto copy = std::make_unique<CPrmDataSet>(0);
    ASSERT_EQ(copy->NewDefaultSet(0), 0);
    // The list's address is kept from before the copy: CopyFrom must fill this same list, not
    // replace it with another.
    SPrdOptionRecord* ownList = copy->GetOptionList();
    copy->CopyFrom(source->Record());
    EXPECT_EQ(+copy->GetEntry(3)->value, +source->GetEntry(3)->value);
    EXPECT_EQ(copy->GetOptionList(), ownList);
    EXPECT_EQ(+copy->GetOptionList()[0].entry, 12);
    EXPECT_STREQ(copy->GetOptionList()[0].text, "my list");
    // A plain copy of the record's bytes would also bring over the source's handle, and both sets
    // would then share one list. Different handles rule that out.
    EXPECT_NE(+copy->Record()->optionListHandle, +source->Record()->optionListHandle);
    source.reset();
    EXPECT_EQ(+copy->GetOptionList()[0].entry, 12) << "the copy does not lean on the source";
}

TEST_F(PrmDataSetTest, CommentPendingAndRestrictionTexts) {
    auto set = std::make_unique<CPrmDataSet>(0);
    ASSERT_EQ(set->NewDefaultSet(0), 0);
    // Comments are cut to 999 characters; the other 201 are dropped without an error.
    set->SetComment(QString(1200, QLatin1Char('c')));
    EXPECT_EQ(set->GetComment(), QString(999, QLatin1Char('c')));

    // Every one of the 1,500 entries counts, not only those in use.
    SPrdPara_Entry* beyond = set->GetEntry(cindral::kMaxParaEntries);
    // GetEntry counts from 1, so kMaxParaEntries is the last valid number. An entry is pending
    // only with both a display format and a failed write status: clearing the format below ends it
    // although kNoReply is still stored.
    beyond->displayFormat = 1;
    beyond->writeStatus = cindral::kNoReply;
    EXPECT_TRUE(set->HasPendingEntries());
    beyond->displayFormat = 0;
    EXPECT_FALSE(set->HasPendingEntries());

    // A stored write status puts its code into the text; with status 0 the same prefix is followed
    // by the range instead.
    set->GetEntry(2)->writeStatus = cindral::kReadOnly;
    const QString text = set->GetRestrictionText(2);
    EXPECT_TRUE(text.startsWith(QStringLiteral("(2): "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::number(cindral::kReadOnly))) << text.toStdString();
    set->GetEntry(2)->writeStatus = 0;
    EXPECT_EQ(set->GetRestrictionText(2), QStringLiteral("(2): ") + set->GetRangeText(2));
    EXPECT_FALSE(set->GetRangeText(2).isEmpty());
}

TEST_F(PrmDataSetTest, HexadecimalTextsOfNegativeAndLargeNumbers) {
    // The fraction is cut toward zero before conversion, so 255.9 gives 0xFF and -2.5 becomes -2,
    // or 0xFFFFFFFE in 32 bits. 4294967295 does not fit a signed 32-bit integer but must keep all
    // its bits.
    const struct {
        double value;
        const char* text;
    } cases[] = {{-1.0, "0xFFFFFFFF"}, {255.9, "0xFF"}, {-2.5, "0xFFFFFFFE"}, {4294967295.0, "0xFFFFFFFF"}};
    for (const auto& c : cases) {
        const SPrdPara_Entry e = EntryWith(c.value, 0, 1);
        EXPECT_EQ(CPrmDataSet::FormatEntryField(e, CPrmDataSet::kValueField).toStdString(), c.text)
            << c.value;
    }
    EXPECT_EQ(CPrmDataSet::GetEntryValueFormat(EntryWith(1, 0, 1), 1), QStringLiteral("0x%X"));
}

TEST_F(PrmDataSetTest, CompareFollowsTheAccessLevels) {
    auto set = std::make_unique<CPrmDataSet>(0);
    ASSERT_EQ(set->NewDefaultSet(0), 0);
    SPrdPara_Entry a = *set->GetEntry(3);
    SPrdPara_Entry b = a;
    // The two values are set to opposite ends of the range, so kNotComparable in a row can come
    // only from the access check, not from equal values.
    b.value = a.maximum;
    a.value = a.minimum;
    const struct {
        std::int16_t level;
        std::uint8_t flags;
        bool level1, level2;
        int expected;
    } cases[] = {
        {0, 1, false, false, CPrmDataSet::kDifferent},    {0, 0, false, false, CPrmDataSet::kNotComparable},
        {1, 0, true, false, CPrmDataSet::kDifferent},     {1, 0, false, false, CPrmDataSet::kNotComparable},
        {2, 0, true, false, CPrmDataSet::kNotComparable}, {2, 0, false, true, CPrmDataSet::kDifferent},
        {-1, 1, true, true, CPrmDataSet::kNotComparable},
    };
    // Level 0 depends on bit 0 of the flags, level 1 on the first authority and level 2 on the
    // second; the first does not open level 2. A negative level stays closed even with both
    // authorities and the flag set.
    for (const auto& c : cases) {
        a.accessLevel = b.accessLevel = c.level;
        a.flags = b.flags = c.flags;
        g_bParaAuthority1 = c.level1;
        g_bParaAuthority2 = c.level2;
        QString line1, line2;
        EXPECT_EQ(CPrmDataSet::CompareEntries(a, b, &line1, &line2), c.expected)
            << c.level << " " << +c.flags;
        // This holds for the refused rows too: the first line carries b's value whatever the
        // result.
        EXPECT_TRUE(line1.contains(CPrmDataSet::FormatEntryField(b, CPrmDataSet::kValueField)));
    }
    a.accessLevel = 0;
    a.flags = 1;
    b = a;
    // Callers that need only the result may pass null for both lines.
    EXPECT_EQ(CPrmDataSet::CompareEntries(a, b, nullptr, nullptr), CPrmDataSet::kSame);
}
