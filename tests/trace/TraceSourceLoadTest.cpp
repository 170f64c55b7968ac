// Loading the trace sources of the servo types: which types load, the limits
// of the fixed tables whatever a file says, texts cut to their fields, and
// the shipped files in both languages.
#include "LanguagePack.h"
#include "TestFolder.h"
#include "TraceSourceFiles.h"
#include "TraceSourceLookup.h"
#include "TraceSources.h"

#include <gtest/gtest.h>

#include <QTranslator>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Loads trace sources from servo-type files into fixed tables and checks what ends up there. Most
// cases write their own small files, fill one table beforehand, run the analog and the digital
// loader and hand both results to a check function. Later tests load again after a file has
// changed and read the shipped files in English and in Chinese. The loaders are given no path, so
// the temporary program folder must exist before they run and stay alive until they are done.
struct Catalogs {
    // On the heap, so these fixed-size tables take no room on the stack. The tests count on an
    // untouched table starting with a count of 0.
    std::unique_ptr<SAnalogCatalog> analog = std::make_unique<SAnalogCatalog>();
    std::unique_ptr<SDigitalCatalog> digital = std::make_unique<SDigitalCatalog>();
};

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// n analog sources with codes 100 + i and names "S<i>".
std::string AnalogSources(int count, int keys) {
    // The announced count and the number of keys written are separate, so a file can promise more
    // than it holds: (3, 1) announces three sources and describes one.
    std::string out = "Analog_NumofData=" + std::to_string(count) + "\n";
    // Keys are numbered from 1 and records from 0, so key 50, with code 150, belongs in
    // records[49].
    for (int n = 1; n <= keys; ++n) {
        const std::string at = std::to_string(n);
        out +=
            "Analog_SrcIndex" + at + "=" + std::to_string(100 + n) + "\nAnalog_Name" + at + "=S" + at + "\n";
    }
    return out;
}

// The smallest body that fills both tables. Digital blocks are numbered from 0 in the file, but
// the entries within a block from 1, like the analog sources.
const char* const kOneSource =
    "Analog_NumofData=1\nAnalog_SrcIndex1=7\nAnalog_Name1=Speed\n"
    "Digital_NumofBlock=1\nDigital_Block0_NumofData=1\nDigital_Block0_Name1=Ready\n";

struct LoadCase {
    const char* name;
    std::string oscilloscope; // the main file's [Oscilloscope] keys
    std::string type0, type1; // [Scope_Source_Type] bodies; empty: no file
    // Receives both catalogs after loading, so one case can look at several types and at both
    // kinds of table.
    std::function<void(const SAnalogCatalog&, const SDigitalCatalog&)> check;
};

// Makes a failing case show its name instead of the raw bytes of its strings.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class TraceSourceLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TraceSourceLoad, FillsTheTablesWithinTheirLimits) {
    const LoadCase& c = GetParam();
    // Stays in scope for the whole test, because it owns the folder the loaders read from.
    const TraceSourceFiles files(c.oscilloscope);
    if (!c.type0.empty())
        files.Type(0, c.type0);
    if (!c.type1.empty())
        files.Type(1, c.type1);
    // The values put into type 1 below serve as markers: a count of 7 or a code of 99 found
    // afterwards means that the loader left that table alone.
    Catalogs catalogs;
    // What the owner held before: a disabled type keeps it.
    (*catalogs.analog)[1].count = 7;
    (*catalogs.analog)[1].records[0].SrcIndex = 99;
    LoadAnalogSources(*catalogs.analog);
    LoadDigitalSignals(*catalogs.digital);
    c.check(*catalogs.analog, *catalogs.digital);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceSourceLoad,
    ::testing::Values(
        LoadCase{"NoScopeEnableNumLoadsNothing", "", kOneSource, kOneSource,
                 [](const SAnalogCatalog& a, const SDigitalCatalog& d) {
                     // Without ScopeEnableNum no type is enabled, although both have a file: type
                     // 0 stays empty and type 1 keeps its marker.
                     EXPECT_EQ(a[0].count, 0);
                     EXPECT_EQ(a[0].records[0].Listed, 0);
                     EXPECT_EQ(a[1].count, 7);
                     EXPECT_EQ(d[0].NumofBlock, 0);
                 }},
        LoadCase{"TypeDisabledByZeroKeepsItsTable", "ScopeEnableNum=2\nScopeEnable_Inverter1=0\n", kOneSource,
                 kOneSource,
                 [](const SAnalogCatalog& a, const SDigitalCatalog& d) {
                     // Type 0 has no ScopeEnable_Inverter key of its own and still loads; being
                     // below ScopeEnableNum is enough unless a key says 0.
                     EXPECT_EQ(a[0].count, 1);
                     EXPECT_EQ(a[0].records[0].SrcIndex, 7);
                     EXPECT_STREQ(a[0].records[0].Name, "Speed");
                     EXPECT_EQ(a[1].count, 7);
                     EXPECT_EQ(a[1].records[0].SrcIndex, 99);
                     EXPECT_EQ(d[0].NumofBlock, 1);
                     // The digital loader respects the same switch, so this table is still in its
                     // initial state.
                     EXPECT_EQ(d[1].NumofBlock, 0);
                 }},
        LoadCase{"EnabledTypeIsReplacedWhole", "ScopeEnableNum=2\n", kOneSource, kOneSource,
                 [](const SAnalogCatalog& a, const SDigitalCatalog&) {
                     // Both markers are gone, the count from 7 to 1 and the code from 99 to 7, so
                     // nothing of the former table is mixed with the new one.
                     EXPECT_EQ(a[1].count, 1);
                     EXPECT_EQ(a[1].records[0].SrcIndex, 7);
                     EXPECT_EQ(a[1].records[1].Listed, 0);
                 }},
        LoadCase{"SixtyRecordsLoadFifty", "ScopeEnableNum=1\n", AnalogSources(60, 60), "",
                 [](const SAnalogCatalog& a, const SDigitalCatalog&) {
                     // The announced 60 is cut to the table's size in the count too, so a loop up
                     // to count stays inside the records.
                     EXPECT_EQ(a[0].count, kAnalogSources);
                     // The last record that fits: key 50 carries code 100 + 50.
                     EXPECT_EQ(a[0].records[49].SrcIndex, 150);
                     EXPECT_EQ(a[0].records[49].Listed, 1);
                     EXPECT_EQ(a[1].count, 7); // the next type's table is untouched
                     EXPECT_EQ(a[1].records[0].SrcIndex, 99);
                 }},
        LoadCase{"CountAboveTheKeysReadsDefaults", "ScopeEnableNum=1\n", AnalogSources(3, 1), "",
                 [](const SAnalogCatalog& a, const SDigitalCatalog&) {
                     // The count follows what the file announces, not the keys it holds, so
                     // records 1 and 2 exist with default values.
                     EXPECT_EQ(a[0].count, 3);
                     const STraceSource& missing = a[0].records[2];
                     // A missing code reads as 0xFF, unlike the other numbers, whose default is
                     // -1.
                     EXPECT_EQ(missing.SrcIndex, 0xFF);
                     EXPECT_EQ(missing.DataFormat, -1);
                     EXPECT_EQ(missing.MaxCommData, -1);
                     EXPECT_EQ(missing.UnitNo, -1);
                     EXPECT_EQ(missing.Name[0], '\0');
                     // Each counted record is marked, with or without a name, so this flag alone
                     // does not tell whether a source can be offered.
                     EXPECT_EQ(missing.Listed, 1);
                 }},
        LoadCase{"SignCountsOnlyForOne", "ScopeEnableNum=1\n",
                 "Analog_NumofData=4\nAnalog_Sign1=1\nAnalog_Sign2=2\nAnalog_Sign3=-1\n", "",
                 [](const SAnalogCatalog& a, const SDigitalCatalog&) {
                     // The file gives 1, 2, -1 and nothing for the four sources. Only the exact
                     // value 1 means signed; other non-zero numbers do not.
                     EXPECT_EQ(a[0].records[0].Sign, 1);
                     EXPECT_EQ(a[0].records[0].SignCopy, 1);
                     for (int i : {1, 2, 3})
                         EXPECT_EQ(a[0].records[static_cast<std::size_t>(i)].Sign, 0) << i;
                 }},
        LoadCase{
            "RangesAndFieldsAsWritten", "ScopeEnableNum=1\n",
            "Analog_NumofData=1\nAnalog_MaxValue1= 300.5\nAnalog_MinValue1=-1e2x\nAnalog_MaxCommData1=8192\n"
            "Analog_DataFormat1=2\nAnalog_UnitNo1=4\nAnalog_ConversionFormula1=300/8192:1\n",
            "",
            [](const SAnalogCatalog& a, const SDigitalCatalog&) {
                const STraceSource& s = a[0].records[0];
                // The blank before the number in the file is skipped.
                EXPECT_FLOAT_EQ(s.MaxValue, 300.5f);
                // Reading stops at the first character that does not belong to the number, so
                // "-1e2x" gives -100.
                EXPECT_FLOAT_EQ(s.MinValue, -100.0f);
                EXPECT_EQ(s.MaxCommData, 8192);
                EXPECT_EQ(s.DataFormat, 2);
                EXPECT_EQ(s.UnitNo, 4);
                EXPECT_STREQ(s.ConversionFormula, "300/8192:1");
            }},
        LoadCase{"TwentyBlocksOfFortyLoadSixteenOfThirty", "ScopeEnableNum=1\n",
                 [] {
                     // Built by a lambda called on the spot: twenty blocks, each announcing forty
                     // entries. Only entries 30 and 31 get names, one on each side of the limit.
                     std::string keys = "Digital_NumofBlock=20\n";
                     for (int b = 0; b < 20; ++b) {
                         const std::string block = "Digital_Block" + std::to_string(b) + "_";
                         keys += block + "NumofData=40\n" + block + "BlockName=B" + std::to_string(b) + "\n";
                         keys += block + "Name31=thirty-one\n" + block + "Name30=thirty\n" + block +
                                 "FileNo30=" + std::to_string(b) + "\n";
                     }
                     return keys;
                 }(),
                 "",
                 [](const SAnalogCatalog&, const SDigitalCatalog& d) {
                     EXPECT_EQ(d[0].NumofBlock, kDigitalBlocks);
                     // The last block that fits. Its name B15 and its file number 15 show that the
                     // blocks beyond it have not been written over it.
                     const SDigitalBlock& last = d[0].blocks[15];
                     EXPECT_STREQ(last.BlockName, "B15");
                     EXPECT_EQ(last.NumofData, kDigitalEntries);
                     // Name30 lands in the last entry, index 29; Name31 has no room and must not
                     // replace it.
                     EXPECT_STREQ(last.entries[29].Name, "thirty");
                     EXPECT_EQ(last.entries[29].FileNo, 15);
                 }},
        LoadCase{"BlockWithoutBlockNoKeys", "ScopeEnableNum=1\n",
                 "Digital_NumofBlock=1\nDigital_Block0_NumofData=2\nDigital_Block0_Name1=A\nDigital_Block0_"
                 "FileNo1=2\n"
                 "Digital_Block0_BitPosi1=5\nDigital_Block0_Name2=B\n",
                 "",
                 [](const SAnalogCatalog&, const SDigitalCatalog& d) {
                     const SDigitalBlock& block = d[0].blocks[0];
                     // With no BlockNo key the field stays at -1; the loader does not fill in the
                     // index of the block.
                     EXPECT_EQ(block.entries[0].BlockNo, -1);
                     EXPECT_EQ(block.entries[0].FileNo, 2);
                     EXPECT_EQ(block.entries[0].BitPosi, 5);
                     // The second entry has only a name. Its missing file number reads 0xFF, while
                     // the missing block number reads -1.
                     EXPECT_EQ(block.entries[1].FileNo, 0xFF);
                     EXPECT_EQ(block.entries[1].BlockNo, -1);
                 }},
        LoadCase{"LongTextsAreCutOnCharacters", "ScopeEnableNum=1\n",
                 "Analog_NumofData=1\nAnalog_Name1=" + Repeat("中", 60) +
                     "\nAnalog_ConversionFormula1=" + Repeat("9", 40) +
                     "\nDigital_NumofBlock=1\nDigital_Block0_BlockName=a" + Repeat("é", 20) +
                     "\nDigital_Block0_NumofData=1\nDigital_Block0_Name1=" + Repeat("x", 200) + "\n",
                 "",
                 [](const SAnalogCatalog& a, const SDigitalCatalog& d) {
                     // 127 bytes hold 42 three-byte characters, not 42 and a third.
                     EXPECT_EQ(std::string(a[0].records[0].Name), Repeat("中", 42));
                     // The formula field holds 31 bytes of text, here 31 of the 40 digits.
                     EXPECT_EQ(std::string(a[0].records[0].ConversionFormula), Repeat("9", 31));
                     // One byte for "a" and two for each "é": 1 + 15 * 2 = 31 bytes, so the cut
                     // falls exactly between two characters.
                     EXPECT_EQ(std::string(d[0].blocks[0].BlockName), "a" + Repeat("é", 15));
                     EXPECT_EQ(std::string(d[0].blocks[0].entries[0].Name), Repeat("x", 127));
                 }},
        LoadCase{"MissingFileGivesNoSources", "ScopeEnableNum=2\n", kOneSource, "",
                 [](const SAnalogCatalog& a, const SDigitalCatalog& d) {
                     // An enabled type without a file gets -1, which differs from the 0 of a table
                     // that was not loaded. The lookup has to cope with the negative count and
                     // return null.
                     EXPECT_EQ(a[1].count, -1);
                     EXPECT_EQ(ListedSource(a[1], 0), nullptr);
                     EXPECT_EQ(d[1].NumofBlock, -1);
                 }},
        LoadCase{"TypesBeyondNineAreIgnored", "ScopeEnableNum=40\n", kOneSource, kOneSource,
                 [](const SAnalogCatalog& a, const SDigitalCatalog&) {
                     // ScopeEnableNum asks for 40 types, but the catalogs hold nine, so loading
                     // must stop at index 8.
                     EXPECT_EQ(a[0].count, 1);
                     EXPECT_EQ(a[1].count, 1);
                     EXPECT_EQ(a[2].count, -1); // no file named for it
                     // A type past the servo types reads type 0's file, as
                     // every reader of servo-type files does.
                     EXPECT_EQ(a[8].count, 1);
                 }}),
    [](const ::testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.name); });

// Loads twice into the same catalog, with the file rewritten in between; an answer kept from the
// first reading would still show three sources.
TEST(TraceSourceLoad, AFileChangedByHandIsSeenAtTheNextLoad) {
    const TraceSourceFiles files("ScopeEnableNum=1\n");
    files.Type(0, AnalogSources(3, 3));
    Catalogs catalogs;
    LoadAnalogSources(*catalogs.analog);
    ASSERT_EQ((*catalogs.analog)[0].count, 3);
    files.Type(0, AnalogSources(1, 1));
    LoadAnalogSources(*catalogs.analog);
    EXPECT_EQ((*catalogs.analog)[0].count, 1);
    // This position existed after the first load, so null shows that the shorter table has really
    // replaced the longer one.
    EXPECT_EQ(ListedSource((*catalogs.analog)[0], 1), nullptr);
}

// The shipped configuration: both servo types trace, and the record's default
// channels (source positions 16, 18 and 8) send the codes 16, 18 and 8.
void ExpectShippedType(const STraceSourceTable& analog, const SDigitalTable& digital) {
    // Fatal on purpose: with an empty table the loop over the sources below would check nothing
    // and pass.
    ASSERT_GT(analog.count, 0);
    for (int position : {16, 18, 8}) {
        const STraceSource* source = ListedSource(analog, position);
        // Stops here, because the next line reads through the pointer.
        ASSERT_NE(source, nullptr) << position;
        EXPECT_EQ(source->SrcIndex, position);
    }
    // Every listed source is one a channel can choose, each code once.
    for (int i = 0; i < analog.count; ++i) {
        ASSERT_TRUE(IsListedSource(analog, i)) << i;
        // Comparing addresses is what proves that each code is unique: if two records shared one,
        // the lookup would return the same record for both and one of them would fail.
        EXPECT_EQ(SourceByCode(analog, analog.records[static_cast<std::size_t>(i)].SrcIndex),
                  &analog.records[static_cast<std::size_t>(i)]);
        EXPECT_GT(analog.records[static_cast<std::size_t>(i)].MaxValue,
                  analog.records[static_cast<std::size_t>(i)].MinValue);
    }
    for (int code : {32, 33, 34, 35})
        EXPECT_NE(SourceByCode(analog, code, kListedSources), nullptr) << code;
    // Status words 0..3, each block named by its own index.
    ASSERT_EQ(digital.NumofBlock, 4);
    for (int b = 0; b < 4; ++b) {
        const SDigitalBlock& block = digital.blocks[static_cast<std::size_t>(b)];
        // An empty block would skip the loop below and pass unchecked.
        ASSERT_GT(block.NumofData, 0);
        for (int e = 0; e < block.NumofData; ++e) {
            const SDigitalEntry& entry = block.entries[static_cast<std::size_t>(e)];
            EXPECT_EQ(entry.FileNo, b);
            // The entries are in bit order without gaps, so the index of an entry is also its bit
            // position.
            EXPECT_EQ(entry.BitPosi, e);
            EXPECT_EQ(entry.BlockNo, b);
            EXPECT_NE(entry.Name[0], '\0');
        }
    }
}

TEST(TraceSourceLoad, ShippedFilesLoadEveryType) {
    // Made without the false that TraceSourceFiles passes, which gives a folder with the shipped
    // files in it.
    const testsupport::TempProgramFolder folder;
    Catalogs catalogs;
    LoadAnalogSources(*catalogs.analog);
    LoadDigitalSignals(*catalogs.digital);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        // Both servo types go through the same check, so they may differ in names and ranges but
        // not in the layout tested there.
        ExpectShippedType((*catalogs.analog)[static_cast<std::size_t>(t)],
                          (*catalogs.digital)[static_cast<std::size_t>(t)]);
    }
    EXPECT_STREQ(ListedSource((*catalogs.analog)[0], 0)->Name, "Motor speed");
    // The third type is not enabled in the shipped configuration, so its table stays as it was
    // created, with 0 and not the -1 of a missing file.
    EXPECT_EQ((*catalogs.analog)[2].count, 0);
}

// The tests' Chinese pack as the resource pack while it lives.
class ChinesePack {
public:
    ChinesePack() {
        // The order matters: the load under the fixed name resENG.qm picks up the pack in use at
        // that moment. English is switched back on straight afterwards, and the loaded translator
        // stays in m_pack.
        testsupport::UseChinesePack();
        m_pack = platform::loadLanguagePack("resENG.qm");
        testsupport::UseEnglishPack();
        EXPECT_TRUE(m_pack);
        // Hands over a plain pointer; m_pack remains the owner, so the translator has to outlive
        // its use as resource pack.
        platform::setResourcePack(m_pack.get());
    }
    // The body of a destructor runs before the members are destroyed, so the pack is taken out of
    // use before m_pack deletes it.
    ~ChinesePack() { platform::setResourcePack(nullptr); }
    // The resource pack is one setting for the whole program, so a second object would reset it
    // while the first still relies on it.
    ChinesePack(const ChinesePack&) = delete;
    ChinesePack& operator=(const ChinesePack&) = delete;

private:
    std::unique_ptr<QTranslator> m_pack;
};

TEST(TraceSourceLoad, ShippedChineseFilesNameTheSameSourcesInChinese) {
    const testsupport::TempProgramFolder folder;
    const ChinesePack chinese;
    // Checked before loading: in English the structural checks would pass all the same, and only
    // the names at the end would fail.
    ASSERT_TRUE(platform::isChineseLanguage());
    Catalogs catalogs;
    LoadAnalogSources(*catalogs.analog);
    LoadDigitalSignals(*catalogs.digital);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        // Codes, bit positions and ranges must pass the same checks as in English; a translation
        // may change only the texts.
        ExpectShippedType((*catalogs.analog)[static_cast<std::size_t>(t)],
                          (*catalogs.digital)[static_cast<std::size_t>(t)]);
    }
    EXPECT_STREQ(ListedSource((*catalogs.analog)[0], 0)->Name, "电机转速");
    // One analog and one digital name, because each loader reads its texts separately.
    EXPECT_STREQ((*catalogs.digital)[0].blocks[3].BlockName, "测试位");
}

} // namespace
