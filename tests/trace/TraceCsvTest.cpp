// The trace CSV: whole files of small captures in English and in Chinese,
// the position pairs, quoted names, missing bit arrays, the C locale under a
// German one, and an export that fails without harming the old file.
#include "TraceCsv.h"
#include "SodFixture.h"

#include "FileSizeLimit.h"
#include "LanguagePack.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <locale>
#include <memory>

namespace {

using tracetest::CaptureFixture;
using tracetest::MakeCapture;

// The build's English pack or the tests' Chinese one as the resource pack.
class PackScope {
public:
    // Both cases ask for the same file name, so the call before the load decides which pack
    // arrives. The switch back to English comes straight after the load, so that a Chinese scope
    // does not affect what later tests load.
    explicit PackScope(bool chinese) {
        if (chinese)
            testsupport::UseChinesePack();
        m_pack = platform::loadLanguagePack("resENG.qm");
        testsupport::UseEnglishPack();
        // A fatal assertion can't be used in a constructor, so a failed load is recorded here and
        // the test runs on without a pack.
        EXPECT_TRUE(m_pack);
        platform::setResourcePack(m_pack.get());
    }
    // The body runs before the members are destroyed, so the program lets go of the translator
    // before it is deleted.
    ~PackScope() { platform::setResourcePack(nullptr); }
    PackScope(const PackScope&) = delete;
    PackScope& operator=(const PackScope&) = delete;

private:
    // The program is given only a raw pointer, so the pack must be owned here for as long as it is
    // installed.
    std::unique_ptr<QTranslator> m_pack;
};

// The texts are fetched at the time of the call, so a PackScope has to be alive in the calling
// test.
std::string Csv(const CaptureFixture& capture) {
    return TraceCsvBytes(capture.header, capture.CsvSamples(), TraceCsvTexts::FromPack());
}

// The rows after the column titles.
std::string Rows(const std::string& csv) {
    // This works on English output only. In Chinese output the title is not found, and adding 2 to
    // npos wraps round to 1, which would return nearly the whole file. It also takes the first
    // line break after the title as the end of the title row, so it does not suit channel names
    // that contain one.
    const std::size_t titles = csv.find("Time[ms]");
    return csv.substr(csv.find("\r\n", titles) + 2);
}

// 2 analog (scale 0.5 at 2 decimals, 0.1 at 1), 3 digital, 5 samples 10 ms
// apart with gaps at 2 and 3 (-1 in every buffer), digital words 0, 5, -1,
// -1, 20.
const char* const kRealTimeCsv = "\xEF\xBB\xBF"
                                 "Trace,Real-time trace\r\n"
                                 "Plot,1,Sampling period[ms],10,Time span[ms],2000,Time division[ms],200\r\n"
                                 "Channels,Analog,2,Digital,3,Sampling index,3\r\n"
                                 "Samples,5\r\n"
                                 "Time[ms],Speed,Torque,Current,Voltage,S-ON\r\n"
                                 "0,500.00,200.0,0,0,0\r\n"
                                 "10,-500.50,-200.1,1,0,1\r\n"
                                 "20,-0.50,-0.1,1,1,1\r\n"
                                 "30,-0.50,-0.1,1,1,1\r\n"
                                 "40,502.00,200.4,0,0,1\r\n";

TEST(TraceCsv, ARealTimeCaptureWritesItsHeaderLinesAndEverySample) {
    const PackScope english(false);
    // The digital columns are bits of one word, lowest first: 5 is binary 101 and gives 1,0,1,
    // while 20 is 10100 and gives 0,0,1. The gaps are scaled like other samples, so -1 prints as
    // -0.50 and -0.1 and sets each bit, and no cell is left empty.
    EXPECT_EQ(Csv(MakeCapture(2, 3, 5)), kRealTimeCsv);
}

TEST(TraceCsv, EverySampleIsWrittenNotOnlyTheWindow) {
    const PackScope english(false);
    CaptureFixture capture = MakeCapture(1, 0, 300);
    // At 10 ms a sample, 300 samples last 3000 ms, longer than the 2000 ms span. An export limited
    // to the window would start at 1500 and have fewer rows.
    capture.header.WindowStartMs = 1500;
    capture.header.TraceConfig.SaveWindowOnly = 1;
    const std::string rows = Rows(Csv(capture));
    // Nine characters reach just past the first value, which shows that the row starts at time 0
    // and ends after its single channel.
    EXPECT_EQ(rows.substr(0, 9), "0,500.00\r");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 300);
}

TEST(TraceCsv, ATriggeredCaptureWritesItsTriggerLine) {
    const PackScope english(false);
    CaptureFixture capture = MakeCapture(1, 0, 1);
    // The capture kind decides both the wording of the first line and whether the trigger line
    // follows it.
    capture.header.CaptureKind = kSodTriggered;
    capture.header.TriggerSeen = 5; // any non-zero value is written as 1
    capture.header.TriggerIndex = 7;
    capture.header.TriggerChannelNo = 2;
    EXPECT_EQ(Csv(capture), "\xEF\xBB\xBF"
                            "Trace,Triggered trace\r\n"
                            "Trigger found,1,Trigger index,7,Trigger channel,2\r\n"
                            "Plot,1,Sampling period[ms],10,Time span[ms],2000,Time division[ms],200\r\n"
                            "Channels,Analog,1,Digital,0,Sampling index,3\r\n"
                            "Samples,1\r\n"
                            "Time[ms],Speed\r\n"
                            "0,500.00\r\n");
}

TEST(TraceCsv, InChineseTheHeaderCellsComeFromThePack) {
    const PackScope chinese(true);
    const std::string csv = Csv(MakeCapture(2, 3, 5));
    const std::string english = kRealTimeCsv;
    // Only the texts of the program are translated. Channel names come from the capture, and the
    // numbers must match the English file, so the expected rows are cut from it at the first
    // sample.
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "波形,实时波形\r\n"
                   "绘图,1,采样周期[ms],10,时间范围[ms],2000,时间刻度[ms],200\r\n"
                   "通道,模拟,2,数字,3,采样序号,3\r\n"
                   "采样数,5\r\n"
                   "时间[ms],Speed,Torque,Current,Voltage,S-ON\r\n" +
                       english.substr(english.find("0,500.00")));
}

// Slots count from 0, with the digital channels following the analog ones: in a capture with two
// analog channels, slot 2 is the first digital one.
void SetName(CaptureFixture& capture, int slot, const std::string& name) {
    tracetest::SetText(capture.header.TraceConfig.ChannelName[static_cast<std::size_t>(slot)], name);
}

TEST(TraceCsv, PositionPairsAreJoinedIntoTheir32BitValues) {
    const PackScope english(false);
    CaptureFixture capture = MakeCapture(4, 0, 3);
    // No decimals and a scale of 1 make the raw words print unchanged, so they can be compared
    // with the joined values.
    capture.header.ValueFormat = {0, 0, 0, 0};
    capture.header.Scale = {1.0F, 1.0F, 1.0F, 1.0F};
    SetName(capture, 0, "Command Position(Low 16 bits)");
    SetName(capture, 1, "Command Position(High 16 bits)");
    SetName(capture, 2, "反馈位置(低16位)");
    SetName(capture, 3, "反馈位置(高16位)");
    // High 1 and low 5; a low sample's upper bits ignored; a negative high word.
    capture.channel[0] = {5, 0x7FFF0005, 5};
    capture.channel[1] = {1, 1, -1};
    capture.channel[2] = {-2, 0, 65535};
    capture.channel[3] = {0, 2, 0x7FFF};
    // The four channels come first, then the command and feedback positions. A joined value is
    // high * 65536 plus the low 16 bits of the low sample. At 10 ms the low sample prints in full
    // as 2147418117 but adds only 5, giving 65541. A low word of -2 counts as 65534, and a high
    // word of -1 with low 5 gives -65531.
    EXPECT_EQ(Rows(Csv(capture)), "0,5,1,-2,0,65541,65534\r\n"
                                  "10,2147418117,1,0,2,65541,131072\r\n"
                                  "20,5,-1,65535,32767,-65531,2147483647\r\n");
    const std::string csv = Csv(capture);
    // The joined columns stand after the last channel, and the feedback one has an English title
    // although both its halves have Chinese names.
    EXPECT_NE(csv.find("反馈位置(高16位),Command Position,Feedback Position\r\n"), std::string::npos);
}

TEST(TraceCsv, APairNeedsBothHalvesAndTheLastColumnOfARoleWins) {
    const PackScope english(false);
    CaptureFixture capture = MakeCapture(4, 0, 1);
    capture.header.ValueFormat = {0, 0, 0, 0};
    capture.header.Scale = {1.0F, 1.0F, 1.0F, 1.0F};
    // Slots 0 and 2 both claim the low half of the command position, and the later one is used: 1
    // * 65536 + 9 is 65545, where slot 0 would have given 65543. The halves may come in either
    // order.
    SetName(capture, 0, "指令位置(低16位)");
    SetName(capture, 1, "Command Position(High 16 bits)");
    SetName(capture, 2, "Command Position(Low 16 bits)");
    SetName(capture, 3, "Feedback Position(High 16 bits)"); // no low half: no feedback column
    capture.channel = {{{7}, {1}, {9}, {3}}};
    const std::string csv = Csv(capture);
    EXPECT_EQ(Rows(csv), "0,7,1,9,3,65545\r\n");
    // The line break in the search matters: a joined column would end the title row, while the
    // channel's own title goes on with its bracket.
    EXPECT_EQ(csv.find("Feedback Position\r\n"), std::string::npos);
}

TEST(TraceCsv, ANameWithASeparatorOrAQuoteIsQuoted) {
    const PackScope english(false);
    CaptureFixture capture = MakeCapture(2, 1, 1);
    SetName(capture, 0, "Speed, \"fast\"");
    SetName(capture, 2, "Line\r\nend");
    const std::string csv = Csv(capture);
    // A quote inside a name is doubled, and a line break is kept inside the quotes. The title row
    // therefore spans two lines, which is why the whole text is searched here.
    EXPECT_NE(csv.find("\r\nTime[ms],\"Speed, \"\"fast\"\"\",Torque,\"Line\r\nend\"\r\n"), std::string::npos);
}

TEST(TraceCsv, AMissingBitArrayWritesZeros) {
    const PackScope english(false);
    const CaptureFixture capture = MakeCapture(0, 3, 2);
    // This is a separate set of pointers. Clearing two of them leaves the capture as it was, so
    // the last check can still export the real bits.
    TraceCsvSamples samples = capture.CsvSamples();
    samples.bits[0] = nullptr;
    samples.bits[2] = nullptr;
    // Digital words 0 and 5: bits 0 and 2 set at sample 1.
    EXPECT_EQ(Rows(TraceCsvBytes(capture.header, samples, TraceCsvTexts::FromPack())),
              "0,0,0,0\r\n10,0,0,0\r\n");
    EXPECT_EQ(Rows(Csv(capture)), "0,0,0,0\r\n10,1,0,1\r\n");
}

TEST(TraceCsv, APackTextThatDoesNotFitItsArgumentCannotBreakTheFile) {
    const PackScope english(false);
    CaptureFixture capture = MakeCapture(1, 0, 1);
    TraceCsvTexts texts = TraceCsvTexts::FromPack();
    // Pack texts are data, not format strings. Placeholders that don't fit are written as they
    // stand and the value is put after them, as in ",%s1" for one sample. A line break in a text
    // is dropped, because it would split the row.
    texts.title = "%s %s %n";
    texts.samples = "Samples\r\n";
    texts.sampleCount = ",%s";
    const std::string csv = TraceCsvBytes(capture.header, capture.CsvSamples(), texts);
    EXPECT_EQ(csv.substr(0, csv.find("Plot,")), "\xEF\xBB\xBF%s %s %nReal-time trace\r\n");
    EXPECT_NE(csv.find("\r\nSamples,%s1\r\nTime[ms],Speed\r\n"), std::string::npos);
}

// Decimal commas everywhere the program could pick a locale up from.
class GermanLocale {
public:
    GermanLocale() : m_qt(QLocale()), m_std(std::locale()) {
        // The facet is defined here so that the comma and the grouping by threes apply even on a
        // system without a German locale.
        struct CommaPoint : std::numpunct<char> {
            char do_decimal_point() const override { return ','; }
            char do_thousands_sep() const override { return '.'; }
            std::string do_grouping() const override { return "\3"; }
        };
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The locale takes ownership of the facet and deletes it. A locale built this way has no
        // name, so making it global doesn't touch the C library's locale, which is set separately
        // below.
        std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
        std::setlocale(LC_ALL, "de_DE.UTF-8"); // where the system has it
    }
    ~GermanLocale() {
        // The C library goes first: if the saved C++ locale has a name, restoring it sets the C
        // locale as well and has the last word.
        std::setlocale(LC_ALL, "C");
        std::locale::global(m_std);
        QLocale::setDefault(m_qt);
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

private:
    QLocale m_qt;
    std::locale m_std;
};

TEST(TraceCsv, NumbersAreWrittenInTheCLocaleUnderAGermanOne) {
    const PackScope english(false);
    CaptureFixture capture = MakeCapture(2, 3, 5);
    // A six-digit number is needed to show grouping, which would turn it into 600.000. The
    // reference is written before the German locale is installed.
    capture.header.TimeSpanMs = 600000;
    std::string inC = Csv(capture);
    const GermanLocale german;
    EXPECT_EQ(Csv(capture), inC);
    EXPECT_NE(inC.find(",Time span[ms],600000,"), std::string::npos);
}

TEST(TraceCsv, AFailedExportLeavesTheOldFileAsItWas) {
    const PackScope english(false);
    const testsupport::TempProgramFolder folder(false);
    folder.WriteFile("old.csv", "the old export");
    // A row takes well over ten bytes, so 500 rows are certain to pass the limit of 1000 bytes set
    // below.
    const CaptureFixture capture = MakeCapture(2, 3, 500);
    std::string error;
    platform::SaveFailure failure = platform::SaveFailure::kNone;
    {
        // The inner block ends the limit before the second export, which has to succeed.
        const testsupport::FileSizeLimit fullDisk(1000);
        // Without a working limit the export would succeed and the test would say nothing about
        // failure.
        ASSERT_TRUE(fullDisk.Active());
        EXPECT_FALSE(SaveTraceCsv(folder.FilePath("old.csv"), capture.header, capture.CsvSamples(),
                                  TraceCsvTexts::FromPack(), &error, &failure));
    }
    EXPECT_EQ(failure, platform::SaveFailure::kNotWritten);
    EXPECT_EQ(testsupport::ReadFile(folder.FilePath("old.csv")), "the old export");
    // The same path is used again, so this also shows that the failed attempt left nothing behind
    // that blocks the next one. The two result pointers may be omitted.
    ASSERT_TRUE(SaveTraceCsv(folder.FilePath("old.csv"), capture.header, capture.CsvSamples(),
                             TraceCsvTexts::FromPack()));
    EXPECT_EQ(testsupport::ReadFile(folder.FilePath("old.csv")), Csv(capture));
}

} // namespace
