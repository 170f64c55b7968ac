// The communication settings: stored in the configuration folder and put
// into effect on the link.
#include "CommSetting.h"
#include "Link.h"
#include "ProgramFolder.h"
#include "ResultCodes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using namespace cindral;

namespace {

// Stores communication records with setCommSetting and follows them to three places: the settings
// file, the live link settings and the record getCommSetting returns. The record holds positions
// in lists such as kBaudRates, while the file and the link hold the values themselves. Link
// settings are shared by the whole process, so the fixture copies them before each test and puts
// them back afterwards, even when an assertion ends the test early.
struct CommSettingTest : ::testing::Test {
    testsupport::TempProgramFolder folder;
    drivecall::LinkSettings before = drivecall::GetLinkSettings();
    void TearDown() override { drivecall::SetLinkSettings(before); }
    std::string File() const { return folder.FilePath(kSettingsFileName); }
};

void ExpectDefaults(const SCommSetting& s) {
    EXPECT_EQ(s.port, "builtin");
    EXPECT_EQ(kBaudRates[s.baudRateIndex], 115200);
    EXPECT_EQ(kParities[s.parityIndex], 'N');
    EXPECT_EQ(kStopBits[s.stopBitsIndex], 1);
    EXPECT_EQ(s.responseTimeoutMs, 1000);
    EXPECT_EQ(kProtocolVariants[s.protocolIndex], 1);
    EXPECT_EQ(s.driveKind, 0);
}

} // namespace

TEST_F(CommSettingTest, DefaultsWhenNothingIsStored) {
    SCommSetting s;
    // Values other than the defaults go in first, so the check shows that getCommSetting
    // overwrites them and does not just leave the record alone.
    s.port = "/dev/ttyS9";
    s.responseTimeoutMs = 300;
    ASSERT_EQ(getCommSetting(&s), kOk);
    ExpectDefaults(s);
    EXPECT_EQ(getCommSetting(nullptr), kInvalidRequest);
}

TEST_F(CommSettingTest, RoundTripThroughTheFileAndIntoTheLink) {
    SCommSetting s;
    s.driveKind = 1;
    s.port = "/dev/serial/by-id/usb-Adaptor_A12-if00-port0";
    // Position 1 means 19200 baud here, and likewise parity E and 2 stop bits below; the link
    // checks expect those values.
    s.baudRateIndex = 1;
    s.parityIndex = 1;
    s.stopBitsIndex = 1;
    s.protocolIndex = 1;
    s.responseTimeoutMs = 200;
    ASSERT_EQ(setCommSetting(&s), kOk);

    const drivecall::LinkSettings link = drivecall::GetLinkSettings();
    EXPECT_EQ(link.device, s.port);
    EXPECT_EQ(link.baud, 19200);
    EXPECT_EQ(link.parity, 'E');
    EXPECT_EQ(link.stopBits, 2);
    EXPECT_EQ(link.timeoutMs, 200);

    SCommSetting back;
    ASSERT_EQ(getCommSetting(&back), kOk);
    EXPECT_EQ(back.driveKind, 1);
    EXPECT_EQ(back.port, s.port);
    EXPECT_EQ(back.baudRateIndex, 1);
    EXPECT_EQ(back.parityIndex, 1);
    EXPECT_EQ(back.stopBitsIndex, 1);
    EXPECT_EQ(back.protocolIndex, 1);
    EXPECT_EQ(back.responseTimeoutMs, 200);
    // The file holds values, not list positions, so it reads on its own.
    const std::string text = testsupport::ReadFile(File());
    EXPECT_NE(text.find("BaudRate=19200"), std::string::npos) << text;
    EXPECT_NE(text.find("Parity=E"), std::string::npos) << text;
}

TEST_F(CommSettingTest, InvalidRecordsChangeNothing) {
    SCommSetting good;
    // 500 differs from the default 1000 and from each bad record, so finding it in the link later
    // proves that no rejected record got through.
    good.responseTimeoutMs = 500;
    ASSERT_EQ(setCommSetting(&good), kOk);
    const std::string stored = testsupport::ReadFile(File());
    // Starts from a valid default record and changes one field, so a rejection can only come from
    // that field.
    auto with = [](auto change) {
        SCommSetting s;
        change(s);
        return s;
    };
    // The round trip above accepts position 1 for stop bits and protocol, so 2 is the first one
    // outside those lists. The last time-out is positive but far above the accepted maximum of
    // 60000.
    const SCommSetting bad[] = {
        with([](SCommSetting& s) { s.port = ""; }),
        with([](SCommSetting& s) { s.port = "ttyUSB0"; }), // not a path
        with([](SCommSetting& s) { s.port = "/dev/tty\nUSB0"; }),
        with([](SCommSetting& s) { s.port = "/" + std::string(300, 'p'); }),
        with([](SCommSetting& s) { s.baudRateIndex = 5; }),
        with([](SCommSetting& s) { s.parityIndex = -1; }),
        with([](SCommSetting& s) { s.stopBitsIndex = 2; }),
        with([](SCommSetting& s) { s.protocolIndex = 2; }),
        with([](SCommSetting& s) { s.responseTimeoutMs = 0; }),
        with([](SCommSetting& s) { s.responseTimeoutMs = -200; }),
        with([](SCommSetting& s) { s.responseTimeoutMs = 2000000000; }),
    };
    for (const SCommSetting& s : bad) {
        EXPECT_EQ(setCommSetting(&s), kInvalidRequest) << s.port;
        EXPECT_EQ(drivecall::GetLinkSettings().timeoutMs, 500);
    }
    EXPECT_EQ(setCommSetting(nullptr), kInvalidRequest);
    // Comparing the whole file shows that a rejected record is not even partly written.
    EXPECT_EQ(testsupport::ReadFile(File()), stored);
}

TEST_F(CommSettingTest, DamagedValuesFallBackOneByOne) {
    // COM3 is neither builtin nor a path, 1234 is not a listed rate, and Q, x and -4 are invalid
    // too. Only Protocol and ResponseTimeout are usable.
    folder.WriteFile(kSettingsFileName, "[CommSetting]\nPort=COM3\nBaudRate=1234\nParity=Q\nStopBits=x\n"
                                        "Protocol=2\nResponseTimeout=300\nDriveKind=-4\n");
    SCommSetting s;
    ASSERT_EQ(getCommSetting(&s), kOk);
    EXPECT_EQ(s.port, "builtin");
    EXPECT_EQ(kBaudRates[s.baudRateIndex], 115200);
    EXPECT_EQ(kParities[s.parityIndex], 'N');
    EXPECT_EQ(kStopBits[s.stopBitsIndex], 1);
    EXPECT_EQ(kProtocolVariants[s.protocolIndex], 2); // the valid ones are kept
    EXPECT_EQ(s.responseTimeoutMs, 300);
    EXPECT_EQ(s.driveKind, 0);

    // The explicit length keeps the leading NUL, where a plain literal would end as an empty
    // string. The record still holds protocol 2 and 300 ms from the read above, so the defaults
    // must replace them.
    folder.WriteFile(kSettingsFileName, std::string("\0\xff\xfe garbage [", 14));
    ASSERT_EQ(getCommSetting(&s), kOk);
    ExpectDefaults(s);
}

TEST_F(CommSettingTest, AStoredTimeOutOutsideTheListIsHandedOnAsItIs) {
    // The settings dialog shows such a value as its first item; the library
    // keeps it, so that storing the record back restores it.
    const struct {
        // Values from 1 to 60000 are kept. Zero, negatives, 60001, a number too large for an int
        // and one with trailing letters all read as 1000.
        const char* stored;
        int read;
    } cases[] = {{"250", 250},   {"1", 1},        {"60000", 60000},      {"0", 1000},
                 {"-250", 1000}, {"60001", 1000}, {"99999999999", 1000}, {"250ms", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        folder.WriteFile(kSettingsFileName, std::string("[CommSetting]\nResponseTimeout=") + c.stored + "\n");
        SCommSetting s;
        ASSERT_EQ(getCommSetting(&s), kOk);
        EXPECT_EQ(s.responseTimeoutMs, c.read);
        ASSERT_EQ(setCommSetting(&s), kOk);
        // For a rejected text such as "0", the link gets the 1000 that was read, not the stored
        // text.
        EXPECT_EQ(drivecall::GetLinkSettings().timeoutMs, c.read);
        SCommSetting back;
        ASSERT_EQ(getCommSetting(&back), kOk);
        EXPECT_EQ(back.responseTimeoutMs, c.read);
    }
}

TEST_F(CommSettingTest, WithoutAFolderTheSettingsHoldForThisProcessOnly) {
    platform::setProgramFolder("");
    SCommSetting s;
    s.responseTimeoutMs = 300;
    // Unlike kInvalidRequest, this code does not mean that nothing happened: the link already uses
    // the new time-out, and only the file is missing.
    EXPECT_EQ(setCommSetting(&s), kSettingsNotWritten);
    EXPECT_EQ(drivecall::GetLinkSettings().timeoutMs, 300);
    // Reading goes to the file and not to the link, so it gives the defaults although the link
    // runs with 300.
    ASSERT_EQ(getCommSetting(&s), kOk);
    ExpectDefaults(s);
}
