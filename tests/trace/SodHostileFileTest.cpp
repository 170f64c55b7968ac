// Trace files that must be refused: cut short anywhere, with trailing bytes,
// not trace files at all, with counts, kinds, numbers or texts a reader would
// index or overrun with, or with more samples than the buffers hold. Each is
// refused with its reason and a message naming the file, and the capture
// read before stays exactly as it was.
#include "SodFile.h"
#include "SodFixture.h"

#include "ByteOrder.h"
#include "LanguagePack.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QTranslator>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace {

using tracetest::AsBytes;
using tracetest::CaptureFixture;
using tracetest::MakeCapture;

// The good file's 10 samples fit well within this, so only the case built with kCapacity + 1
// samples is refused for its size.
constexpr std::int64_t kCapacity = 20;

// A capture already read, which a refused file must leave as it was.
SSodCapture Previous() {
    // One analog channel and 3 samples differ in shape from the good file's five channels and 10
    // samples, so even a partly stored file shows up in ExpectUnchanged.
    SSodCapture previous;
    const CaptureFixture capture = MakeCapture(1, 0, 3);
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // a capture.
    EXPECT_TRUE(ReadSodImage(AsBytes(capture.FileBytes()), kCapacity, previous).ok());
    return previous;
}

// The expected state is built afresh on each call instead of being copied beforehand, which works
// because Previous gives the same capture each time.
void ExpectUnchanged(const SSodCapture& capture) {
    const SSodCapture previous = Previous();
    EXPECT_EQ(capture.header.SampleCount, previous.header.SampleCount);
    EXPECT_EQ(capture.header.TraceConfig.AnalogCount, previous.header.TraceConfig.AnalogCount);
    EXPECT_EQ(capture.channel, previous.channel);
    EXPECT_EQ(capture.bank, previous.bank);
}

// A good file of 2 analog and 3 digital channels, 10 samples: 12-byte
// records, then 10 bank words.
std::string GoodFile() {
    return MakeCapture(2, 3, 10).FileBytes();
}

// The change is made before encoding, so the writer sees it too. That suits fields that do not set
// the amount of data; for SampleCount use WithSampleCount.
std::string WithHeader(const std::function<void(SSodHeader&)>& change) {
    CaptureFixture capture = MakeCapture(2, 3, 10);
    change(capture.header);
    return capture.FileBytes();
}

// The good file with its SampleCount field changed and nothing else.
std::string WithSampleCount(std::int32_t count) {
    std::string file = GoodFile();
    // The count is patched into finished bytes because the writer gets bare pointers and has only
    // the header to tell it how many samples to read. A count of 2^31 - 1 there would run far past
    // the ten in the buffers. The cast stores -1 as FF FF FF FF.
    drivecall::PutU32LE(drivecall::AsWritableBytes(file), sod_header_at::SampleCount,
                        static_cast<std::uint32_t>(count));
    return file;
}

// `file` is a function, so a row's bytes are built only when its turn comes.
struct HostileCase {
    const char* what;
    std::function<std::string()> file;
    SodLoadError error;
};

std::vector<HostileCase> HostileCases() {
    // This is where the good file's records end, 120 bytes past the header. A file of exactly this
    // length loads as one without bank words, so the cases use lengths on either side of it. The
    // lambdas copy the value because they run after this function has returned.
    const std::size_t records = kSodHeaderBytes + 10 * 12;
    // The expected reasons also fix the order of the checks. The good file has 10 * 14 = 140 bytes
    // after its header. A count of 11 needs 154 and is cut short, while 9 needs 126 and leaves 14
    // over, so it is damaged. A count of 2^31 - 1 is also above the capacity but must be reported
    // as cut short, so the length is judged first, in arithmetic wide enough for that product.
    return {
        {"empty", [] { return std::string(); }, SodLoadError::kNotTraceFile},
        {"three bytes", [] { return std::string("\x01\x00\x01", 3); }, SodLoadError::kNotTraceFile},
        {"cut in the header", [] { return GoodFile().substr(0, 700); }, SodLoadError::kCutShort},
        {"the header alone", [] { return GoodFile().substr(0, kSodHeaderBytes); }, SodLoadError::kCutShort},
        {"cut in the records", [] { return GoodFile().substr(0, kSodHeaderBytes + 5 * 12 + 3); },
         SodLoadError::kCutShort},
        {"cut after one bank word", [=] { return GoodFile().substr(0, records + 2); },
         SodLoadError::kCutShort},
        {"one byte short",
         [] {
             const std::string f = GoodFile();
             return f.substr(0, f.size() - 1);
         },
         SodLoadError::kCutShort},
        {"a trailing byte", [] { return GoodFile() + 'x'; }, SodLoadError::kDamaged},
        {"records and a trailing byte", [=] { return GoodFile().substr(0, records) + 'x'; },
         SodLoadError::kCutShort},
        {"FormatWord 2", [] { return WithHeader([](SSodHeader& h) { h.FormatWord = 2; }); },
         SodLoadError::kNotTraceFile},
        {"CaptureKind 2", [] { return WithHeader([](SSodHeader& h) { h.CaptureKind = 2; }); },
         SodLoadError::kNotTraceFile},
        {"a parameter file",
         [] { return testsupport::ReadFile(QUILLMARK_SOURCE_DIR "/tests/data/Conveyor.FPD"); },
         SodLoadError::kNotTraceFile},
        {"a long text file", [] { return std::string(4000, 'a'); }, SodLoadError::kNotTraceFile},
        {"5 analog and 4 digital",
         [] {
             // Neither count is negative, but together they make 9 channels, one more than the
             // record has slots for. The sum has to be checked, not just each count.
             return WithHeader([](SSodHeader& h) {
                 h.TraceConfig.AnalogCount = 5;
                 h.TraceConfig.DigitalCount = 4;
             });
         },
         SodLoadError::kDamaged},
        {"analog count -1", [] { return WithHeader([](SSodHeader& h) { h.TraceConfig.AnalogCount = -1; }); },
         SodLoadError::kDamaged},
        {"digital count -1",
         [] { return WithHeader([](SSodHeader& h) { h.TraceConfig.DigitalCount = -1; }); },
         SodLoadError::kDamaged},
        {"a kind of 3", [] { return WithHeader([](SSodHeader& h) { h.TraceConfig.ChannelKind[6] = 3; }); },
         SodLoadError::kDamaged},
        {"ConnectionNo 40",
         [] { return WithHeader([](SSodHeader& h) { h.TraceConfig.ConnectionNo[1] = 40; }); },
         SodLoadError::kDamaged},
        {"DriveType 20", [] { return WithHeader([](SSodHeader& h) { h.TraceConfig.DriveType[0] = 20; }); },
         SodLoadError::kDamaged},
        {"a trigger level that is no number",
         [] { return WithHeader([](SSodHeader& h) { h.TraceConfig.TriggerLevelPhys[1] = NAN; }); },
         SodLoadError::kDamaged},
        {"an infinite trigger level",
         [] { return WithHeader([](SSodHeader& h) { h.TraceConfig.TriggerLevelPhys[0] = -INFINITY; }); },
         SodLoadError::kDamaged},
        {"SampleCount 0", [] { return WithSampleCount(0); }, SodLoadError::kDamaged},
        {"SampleCount 0 and no samples", [] { return WithSampleCount(0).substr(0, kSodHeaderBytes); },
         SodLoadError::kDamaged},
        {"SampleCount -1", [] { return WithSampleCount(-1); }, SodLoadError::kDamaged},
        {"SampleCount 2^31 - 1", [] { return WithSampleCount(std::numeric_limits<std::int32_t>::max()); },
         SodLoadError::kCutShort},
        {"SampleCount one more than the file holds", [] { return WithSampleCount(11); },
         SodLoadError::kCutShort},
        {"SampleCount one less than the file holds", [] { return WithSampleCount(9); },
         SodLoadError::kDamaged},
        {"more samples than the buffers hold", [] { return MakeCapture(2, 3, kCapacity + 1).FileBytes(); },
         SodLoadError::kTooManySamples},
        {"a channel name without NUL",
         [] { return WithHeader([](SSodHeader& h) { h.TraceConfig.ChannelName[7].fill('n'); }); },
         SodLoadError::kDamaged},
        {"a trigger level text without NUL",
         [] { return WithHeader([](SSodHeader& h) { h.TraceConfig.TriggerLevelText.fill('1'); }); },
         SodLoadError::kDamaged},
        {"a connection text without NUL",
         [] { return WithHeader([](SSodHeader& h) { h.TraceConfig.ChannelAux[0].fill('c'); }); },
         SodLoadError::kDamaged},
    };
}

// Each image goes through the reader twice, from memory and from disk, and must give the same
// reason both times. The same capture is passed to both, so it has to survive two refusals in a
// row.
TEST(SodHostileFile, EachIsRefusedForItsReasonAndTheCaptureReadBeforeStays) {
    const testsupport::TempProgramFolder folder(false);
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.what);
        const std::string bytes = c.file();
        SSodCapture capture = Previous();
        EXPECT_EQ(ReadSodImage(AsBytes(bytes), kCapacity, capture).error, c.error);
        ExpectUnchanged(capture);

        folder.WriteFile("hostile.SOD", bytes);
        const SodLoadResult result = ReadSodFile(folder.FilePath("hostile.SOD"), kCapacity, capture);
        EXPECT_EQ(result.error, c.error);
        ExpectUnchanged(capture);
        // The message is built from the result and the name passed in, so the name must appear
        // whatever the reason was.
        EXPECT_TRUE(SodLoadMessage(result, "hostile.SOD").contains("hostile.SOD"));
    }
}

TEST(SodHostileFile, EveryCutOfAGoodFileIsRefused) {
    // Every length short of the whole file, but the one without bank words.
    const std::string good = MakeCapture(2, 3, 4).FileBytes();
    // Four samples make 48 bytes of records and 8 of bank words. Of the lengths from 0 to 55 bytes
    // past the header, only 48 past it may load.
    const std::size_t withoutBank = kSodHeaderBytes + 4 * 12;
    for (std::size_t length = 0; length < good.size(); ++length) {
        // A fresh capture is needed for each length, because the one that loads replaces its
        // contents and would spoil the comparison for those after it.
        SSodCapture capture = Previous();
        const SodLoadResult result = ReadSodImage(AsBytes(good.substr(0, length)), kCapacity, capture);
        EXPECT_EQ(result.ok(), length == withoutBank) << "length " << length;
        if (!result.ok())
            ExpectUnchanged(capture);
    }
}

TEST(SodHostileFile, TooManySamplesNamesBothNumbers) {
    SSodCapture capture;
    // 25 samples against room for 24 is the smallest excess. The file name used below holds no
    // digits, so the numbers found in the message cannot come from it.
    const SodLoadResult result = ReadSodImage(AsBytes(MakeCapture(1, 0, 25).FileBytes()), 24, capture);
    ASSERT_EQ(result.error, SodLoadError::kTooManySamples);
    EXPECT_EQ(result.sampleCount, 25);
    EXPECT_EQ(result.capacity, 24);
    const QString message = SodLoadMessage(result, "big.SOD");
    EXPECT_TRUE(message.contains("25")) << message.toStdString();
    EXPECT_TRUE(message.contains("24")) << message.toStdString();
    // The message must also name the setting that governs the buffer size, so the user knows what
    // to change.
    EXPECT_TRUE(message.contains("Scope_Max_ByteSize")) << message.toStdString();
}

// A folder exists at its path but has no bytes to read, so testing for existence alone would not
// catch it. Both failures give the same reason and leave the capture alone.
TEST(SodHostileFile, AFolderOrAMissingFileCannotBeRead) {
    const testsupport::TempProgramFolder folder(false);
    std::filesystem::create_directory(folder.FilePath("folder.SOD"));
    SSodCapture capture = Previous();
    EXPECT_EQ(ReadSodFile(folder.FilePath("folder.SOD"), kCapacity, capture).error,
              SodLoadError::kUnreadable);
    EXPECT_EQ(ReadSodFile(folder.FilePath("missing.SOD"), kCapacity, capture).error,
              SodLoadError::kUnreadable);
    ExpectUnchanged(capture);
}

TEST(SodHostileFile, TheMessagesAreInTheUsersLanguage) {
    testsupport::UseChinesePack();
    // The pack is loaded while Chinese is selected, although the file name says ENG. English is
    // selected again before the ASSERT, so a failed load does not leave the other tests in
    // Chinese.
    const std::unique_ptr<QTranslator> chinese = platform::loadLanguagePack("resENG.qm");
    testsupport::UseEnglishPack();
    ASSERT_TRUE(chinese);
    const SodLoadResult cutShort{SodLoadError::kCutShort, 0, 0};
    const QString english = SodLoadMessage(cutShort, "a.SOD");
    platform::setResourcePack(chinese.get());
    const QString inChinese = SodLoadMessage(cutShort, "a.SOD");
    // The pack was handed over as a raw pointer that `chinese` still owns, so it is withdrawn
    // before the translator is destroyed at the end of the test. Doing it before the checks also
    // keeps their outcome from affecting later tests.
    platform::setResourcePack(nullptr);
    EXPECT_TRUE(english.contains("cut short")) << english.toStdString();
    EXPECT_TRUE(inChinese.contains(QString::fromUtf8("不完整"))) << inChinese.toStdString();
    EXPECT_TRUE(inChinese.contains("a.SOD"));
}

} // namespace
