// The I/O terminal pages' GUI-free pieces: the servo type's [IOMonitorItem]
// section, the rows a reply and the assignment codes show on each page, and
// the function explanation table.
#include "ExplanationOfFunction.h"
#include "IOMonitorData.h"

#include "EnglishPack.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A program folder whose servo type 0 has the given [IOMonitorItem] lines.
struct IOSection {
    testsupport::TempProgramFolder folder{false};
    explicit IOSection(const std::string& lines) {
        // Both IniFile0 keys name the same t.ini, so the section is found with the English pack
        // and with the Chinese one.
        folder.WriteFile("BrenloSRV.ini", "[INIFILE]\nIniFile0_ENG=t.ini\nIniFile0=t.ini\n");
        folder.WriteFile("t.ini", "[IOMonitorItem]\n" + lines);
    }
};

// Input names 3, 7, 8 and 10 and output names 75 and 76 are defined; the rows expect Undefined for
// other codes. A code above 100 is looked up with 100 taken off, so 107 shows name 7, Emergency
// stop, and 176 shows name 76, Brake.
const char* const kNames = "EIValName3=Forward limit\nEIValName7=Emergency stop\nEIValName8=Servo on\n"
                           "EIValName10=Alarm reset\nEOValName75=Ready\nEOValName76=Brake\n";

// A null name stands for a row past the page's count: ExpectRows then wants filled to be false and
// both texts empty, while active is still compared on its own.
struct RowWant {
    bool active;
    const char* name; // nullptr: the row is not filled
    const char* contact;
};

// The size check ends this helper before an index could run past the shorter list. ASSERT leaves
// just this function, so the calling test still goes on to its next list.
void ExpectRows(const std::vector<IORowView>& views, const std::vector<RowWant>& want, const char* what) {
    ASSERT_EQ(views.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(std::string(what) + " row " + std::to_string(i + 1));
        EXPECT_EQ(views[i].active, want[i].active);
        EXPECT_EQ(views[i].filled, want[i].name != nullptr);
        EXPECT_EQ(views[i].name, QString::fromUtf8(want[i].name ? want[i].name : ""));
        EXPECT_EQ(views[i].contact, QString::fromUtf8(want[i].contact ? want[i].contact : ""));
    }
}

// Picks row i out of the decoded data and turns it into a view with the holder's names of that
// kind. It is a template because the two holders have their own Data types.
template <typename Holder>
std::vector<IORowView> Views(const Holder& holder, const typename Holder::Data& data, IOKind kind, int rows,
                             bool withContact) {
    std::vector<IORowView> views;
    for (int i = 0; i < rows; ++i)
        views.push_back(ViewOfRow(Holder::Row(data, kind, i), kind, holder.Names(kind), withContact));
    return views;
}

TEST(IOMonitorCoreTest, EightFivePageShowsLevelsNamesAndContactsWithinTheCounts) {
    testsupport::EnglishPack pack;
    struct Case {
        const char* what;
        // Ini lines appended to kNames. With none, as in the first case, all 8 input rows and 5
        // output rows are shown.
        std::string counts;
        std::array<std::uint8_t, kIOReplyBytes> reply;
        std::array<int, 8> inputs;
        std::array<int, 8> outputs;
        std::vector<RowWant> inputRows;
        std::vector<RowWant> outputRows;
    };
    // Levels come from offset 2 for inputs and offset 6 for outputs, lowest bit first: 0x81 turns
    // on inputs 1 and 8, 0x11 outputs 1 and 5. For an input the extra 100 reverses the contact: 7
    // is CLOSE and 107 OPEN, 3 is OPEN and 103 CLOSE. Outputs differ: 76 and 176 are both CLOSE,
    // while 75 is OPEN. A code without a name still gets a contact, so input 55 gives Undefined
    // and OPEN.
    const Case cases[] = {
        {"all rows",
         "",
         {0, 0, 0x81, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00},
         {107, 7, 3, 103, 8, 108, 10, 55},
         {76, 75, 176, 0, 110},
         {{true, "Emergency stop", "OPEN"},
          {false, "Emergency stop", "CLOSE"},
          {false, "Forward limit", "OPEN"},
          {false, "Forward limit", "CLOSE"},
          {false, "Servo on", "CLOSE"},
          {false, "Servo on", "OPEN"},
          {false, "Alarm reset", "CLOSE"},
          {true, "Undefined", "OPEN"}},
         {{true, "Brake", "CLOSE"},
          {false, "Ready", "OPEN"},
          {false, "Brake", "CLOSE"},
          {false, "Undefined", "OPEN"},
          {true, "Undefined", "CLOSE"}}},
        // Rows beyond the counts stay inactive and unfilled whatever the
        // reply's bits (and bits above the rows are not levels).
        {"four inputs, two outputs",
         "EIControls=4\nEOControls=2\n",
         {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         {110, 3, 8, 7, 7, 7, 7, 7},
         {75, 176, 76, 76, 76},
         {{true, "Alarm reset", "OPEN"},
          {true, "Forward limit", "OPEN"},
          {true, "Servo on", "CLOSE"},
          {true, "Emergency stop", "CLOSE"},
          {false, nullptr, nullptr},
          {false, nullptr, nullptr},
          {false, nullptr, nullptr},
          {false, nullptr, nullptr}},
         {{true, "Ready", "OPEN"},
          {true, "Brake", "CLOSE"},
          {false, nullptr, nullptr},
          {false, nullptr, nullptr},
          {false, nullptr, nullptr}}},
        // Counts above the page's rows are held to them; below 0 to none.
        {"counts held",
         "EIControls=20\nEOControls=-3\n",
         {0, 0, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
         {0, 1, 2, 3, 4, 5, 6, 107},
         {76, 76, 76, 76, 76},
         {{false, "Undefined", "OPEN"},
          {false, "Undefined", "OPEN"},
          {false, "Undefined", "OPEN"},
          {false, "Forward limit", "OPEN"},
          {false, "Undefined", "OPEN"},
          {false, "Undefined", "OPEN"},
          {false, "Undefined", "OPEN"},
          {false, "Emergency stop", "OPEN"}},
         {{false, nullptr, nullptr},
          {false, nullptr, nullptr},
          {false, nullptr, nullptr},
          {false, nullptr, nullptr},
          {false, nullptr, nullptr}}},
    };
    for (const Case& c : cases) {
        // The files must be on disk before the holder is made, because no later call in this test
        // loads them.
        IOSection section(kNames + c.counts);
        CIOMonitorData holder;
        // Starting from the holder's data brings in the row counts read from the section, which
        // decide the rows left unfilled. Codes and levels are then put in by hand.
        CIOMonitorData::Data data = holder.GetData();
        data.inputCodes = c.inputs;
        data.outputCodes = c.outputs;
        CIOMonitorData::DecodeLevels(c.reply.data(), data);
        ExpectRows(Views(holder, data, IOKind::Input, 8, true), c.inputRows, c.what);
        ExpectRows(Views(holder, data, IOKind::Output, 5, true), c.outputRows, c.what);
    }
}

TEST(IOMonitorCoreTest, SixteenPageTakesInputsFromOffset3AndOutputsFromBit5AtOffset6) {
    testsupport::EnglishPack pack;
    IOSection section(std::string(kNames) + "EIControls=2\nEOControls=1\n"); // read, not used
    CCIOMonitorData holder;
    struct Case {
        const char* what;
        std::array<std::uint8_t, kIOReplyBytes> reply;
        // Expected levels as masks, bit i for row i + 1, so 0x8001 means rows 1 and 16.
        std::uint16_t inputs;
        std::uint16_t outputs;
    };
    // Input n is bit n - 1 counted from offset 3, so input 16 is 0x80 at offset 4. Output n is bit
    // n + 4 counted from offset 6: outputs 1 to 3 are 0xE0 there, 4 to 11 fill offset 7, and 12 to
    // 16 are 0x1F at offset 8.
    const Case cases[] = {
        {"output 1 from bit 5", {0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0}, 0x0000, 0x0001},
        {"the 8/5 layout is no level here", {0, 0, 0xFF, 0, 0, 0, 0x1F, 0, 0, 0}, 0x0000, 0x0000},
        {"inputs 1 and 16, outputs 1..16", {0, 0, 0, 0x01, 0x80, 0xFF, 0xE0, 0xFF, 0x1F, 0}, 0x8001, 0xFFFF},
        {"bit 21 is beyond output 16", {0, 0, 0, 0x00, 0x00, 0, 0x00, 0x00, 0x20, 0x00}, 0x0000, 0x0000},
        {"output 16 is bit 20", {0, 0, 0, 0x00, 0x40, 0, 0x00, 0x00, 0x10, 0x00}, 0x4000, 0x8000},
    };
    for (const Case& c : cases) {
        // No counts are taken from the holder, since this page fills its 16 rows regardless. With
        // the same code in every row of a kind, rows can differ in their level alone.
        CCIOMonitorData::Data data;
        for (int i = 0; i < 16; ++i) {
            data.inputCodes[i] = 107;
            data.outputCodes[i] = 76;
        }
        CCIOMonitorData::DecodeLevels(c.reply.data(), data);
        const auto inputs = Views(holder, data, IOKind::Input, 16, false);
        const auto outputs = Views(holder, data, IOKind::Output, 16, false);
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(std::string(c.what) + " row " + std::to_string(i + 1));
            EXPECT_EQ(inputs[i].active, ((c.inputs >> i) & 1) != 0);
            EXPECT_EQ(outputs[i].active, ((c.outputs >> i) & 1) != 0);
            // Every row is filled, with no contact column.
            EXPECT_EQ(inputs[i].name, QString("Emergency stop"));
            EXPECT_EQ(outputs[i].name, QString("Brake"));
            // Views was called without contacts, so the text stays empty although codes 107 and 76
            // have one on the 8/5 page.
            EXPECT_TRUE(inputs[i].contact.isEmpty());
            EXPECT_TRUE(outputs[i].contact.isEmpty());
        }
    }
}

TEST(IOMonitorCoreTest, NameListsHoldTheirCapacityOfNonEmptyNamesCutOnACharacterBoundary) {
    testsupport::EnglishPack pack;
    // 90 three-byte characters: a byte cut at 79 or 59 would split one.
    std::string wide;
    // The name is 270 bytes long; 79 bytes would be 26 characters and one byte over, 59 bytes 19
    // characters and two over.
    for (int i = 0; i < 90; ++i)
        wide += "限";
    struct Case {
        const char* what;
        std::string lines;
        std::vector<std::pair<int, std::string>> inputs; // code → name shown
    };
    // Capacity counts stored names, not lines: with 2, the empty name 1 takes no place, so 4 and 9
    // fit and 12 is dropped. A capacity of 0 or less stores nothing.
    const Case cases[] = {
        {"empty names skipped, capacity 2",
         "EINumVal=2\nEIValName1=\nEIValName4=Four\nEIValName9=Nine\nEIValName12=Twelve\n",
         {{1, "Undefined"}, {4, "Four"}, {9, "Nine"}, {12, "Undefined"}}},
        {"capacity 0", "EINumVal=0\nEIValName4=Four\n", {{4, "Undefined"}}},
        {"negative capacity", "EINumVal=-7\nEIValName4=Four\n", {{4, "Undefined"}}},
        // A huge capacity sizes nothing: every name 0..99 loads, none above.
        {"huge capacity",
         "EINumVal=2000000000\nEIValName0=Zero\nEIValName99=Last\nEIValName100=Beyond\n",
         {{0, "Zero"}, {99, "Last"}, {100, "Undefined"}}},
        {"default capacity", "EIValName50=Fifty\n", {{50, "Fifty"}, {51, "Undefined"}}},
    };
    for (const Case& c : cases) {
        IOSection section(c.lines);
        CIOMonitorData holder;
        for (const auto& [code, name] : c.inputs)
            EXPECT_EQ(IOFunctionNameText(holder.Names(IOKind::Input), code), QString::fromStdString(name))
                << c.what << " code " << code;
    }

    // EONumVal=1 limits the outputs alone, leaving room for their one name; input 6 must still
    // load after input 5.
    IOSection section("EIValName5=" + wide + "\nEOValName5=" + wide + "\nEONumVal=1\nEIValName6=x\n");
    CIOMonitorData holder;
    // The limits count characters here: the 79 kept for an input are 237 bytes of UTF-8, the 59
    // kept for an output 177.
    EXPECT_EQ(IOFunctionNameText(holder.Names(IOKind::Input), 5), QString::fromStdString(wide).left(79));
    EXPECT_EQ(IOFunctionNameText(holder.Names(IOKind::Output), 5), QString::fromStdString(wide).left(59));
    EXPECT_EQ(IOFunctionNameText(holder.Names(IOKind::Input), 6), QString("x"));
}

TEST(IOMonitorCoreTest, SetDriveTypeReadsThatTypesSection) {
    testsupport::EnglishPack pack;
    testsupport::TempProgramFolder folder{false};
    folder.WriteFile("BrenloSRV.ini", "[INIFILE]\nIniFile0_ENG=a.ini\nIniFile0=a.ini\nIniFile1_ENG=b.ini\n"
                                      "IniFile1=b.ini\n");
    // Both files name code 2, with different texts, so a name kept from type 0 after the switch
    // would be noticed.
    folder.WriteFile("a.ini", "[IOMonitorItem]\nEIControls=3\nEIValName2=From type 0\n");
    folder.WriteFile("b.ini", "[IOMonitorItem]\nEIControls=6\nEOControls=1\nEIValName2=From type 1\n");
    // A new holder is on type 0 without being told.
    CIOMonitorData holder;
    EXPECT_EQ(holder.GetData().inputRows, 3);
    EXPECT_EQ(IOFunctionNameText(holder.Names(IOKind::Input), 2), QString("From type 0"));
    // The switch has to replace counts and names together, or one type's rows would carry the
    // other type's names.
    holder.SetDriveType(1);
    EXPECT_EQ(holder.GetData().inputRows, 6);
    EXPECT_EQ(holder.GetData().outputRows, 1);
    EXPECT_EQ(IOFunctionNameText(holder.Names(IOKind::Input), 2), QString("From type 1"));
}

TEST(IOMonitorCoreTest, ChineseTextsForUndefinedAndContacts) {
    // This name comes from the ini file and stays the same in both languages, while Undefined and
    // the contact words follow the language pack.
    IOSection section("EIValName7=急停\n");
    for (const bool chinese : {false, true}) {
        testsupport::LanguagePackScope pack(chinese);
        CIOMonitorData holder;
        // Code 7 is a named, closed input and code 3 an open one that this section does not name,
        // so two rows cover both contact words and the fallback name.
        const IORowView closed = ViewOfRow({true, true, 7}, IOKind::Input, holder.Names(IOKind::Input), true);
        const IORowView open = ViewOfRow({true, true, 3}, IOKind::Input, holder.Names(IOKind::Input), true);
        EXPECT_EQ(closed.name, QString("急停"));
        EXPECT_EQ(closed.contact, QString::fromUtf8(chinese ? "常闭" : "CLOSE"));
        EXPECT_EQ(open.name, QString::fromUtf8(chinese ? "未定义" : "Undefined"));
        EXPECT_EQ(open.contact, QString::fromUtf8(chinese ? "常开" : "OPEN"));
    }
}

TEST(ExplanationOfFunctionTest, LoadsTheNamedTableAndLooksUpTheFirstEntryOfACode) {
    testsupport::TempProgramFolder folder{false};
    // TableName in the requested section points to the section with the entries, num says how many
    // strN lines belong to it, and a line splits into code and text at a comma or a colon. Code 7
    // is there twice: str1 has to win over str4.
    folder.WriteFile("ExpOfFun.ini", "[Inputs]\nTableName=InTable\n[InTable]\nnum=4\nstr1=7,Emergency stop\n"
                                     "str2=12:Jog forward\nstr4=7,Second seven\n[Empty]\nTableName=\n");
    CExplanationOfFunction table;
    // Starting at -1 shows that the 4 below was set by Load. That 4 is num itself, so the missing
    // str3 is counted too.
    int count = -1;
    ASSERT_TRUE(table.Load("Inputs", &count));
    EXPECT_EQ(count, 4);
    std::string text;
    ASSERT_TRUE(table.Lookup(7, &text));
    EXPECT_EQ(text, "Emergency stop");
    ASSERT_TRUE(table.Lookup(12, &text));
    EXPECT_EQ(text, "Jog forward");
    // str3 is missing: its entry stays code 0 with no text.
    ASSERT_TRUE(table.Lookup(0, &text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(table.Lookup(5, &text));

    // An empty TableName fails the load, and the failed load also drops the earlier table: code 7,
    // found above, is gone.
    EXPECT_FALSE(table.Load("Empty", &count));
    EXPECT_FALSE(table.Lookup(7, &text));
    EXPECT_FALSE(table.Load("NoSuchSection", &count));
}

} // namespace
