// The connection, lock and status exports, and the one copy of the link's
// locks that the library and the program share.
#include "Cindral.h"
#include "ErrorTexts.h"
#include "Locks.h"
#include "Log.h"
#include "SimulatedDrives.h"
#include "TestFolder.h"
#include "Wavetap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace cindral;

// Releases what a test took, whatever happened in it.
struct LocksReleased {
    ~LocksReleased() {
        (void)TrgTraceUnlock();
        (void)unlockComPort(kLinkPort);
    }
};

TEST(WavetapLocks, TraceLockTakenThroughTheLibraryIsTheProgramsLock) {
    LocksReleased released;
    int info = -1;
    ASSERT_EQ(TrgTraceLock(&info), 0);
    EXPECT_EQ(queryLock(&info), kTraceLocked);
    EXPECT_EQ(info, 1);
    EXPECT_EQ(enterLock(kTraceLockId), kTraceLocked);
    // A second take reports queryLock's refusal.
    EXPECT_EQ(TrgTraceLock(nullptr), kTraceLocked);
    EXPECT_EQ(TrgTraceUnlock(), 1);
    EXPECT_EQ(queryLock(&info), 0);

    // And the other way round: a lock the program took is the library's.
    ASSERT_EQ(enterLock(kTraceLockId), 0);
    EXPECT_EQ(TrgTraceLock(nullptr), kTraceLocked);
    EXPECT_EQ(leaveLock(kTraceLockId), 0);
    EXPECT_EQ(TrgTraceLock(nullptr), 0);
}

TEST(WavetapLocks, PortLockTakenThroughTheLibraryIsTheProgramsLock) {
    LocksReleased released;
    int port = 0;
    ASSERT_EQ(TrgComPortLock(&port), 0);
    int other = 0;
    EXPECT_EQ(lockComPort(&other), kPortLocked);
    EXPECT_EQ(TrgComPortLock(&other), kPortLocked);
    // Only the port that was locked is released.
    EXPECT_EQ(TrgComPortUnLock(port + 99), 0);
    EXPECT_EQ(lockComPort(&other), kPortLocked);
    EXPECT_EQ(TrgComPortUnLock(port), 1);
    ASSERT_EQ(lockComPort(&other), 0);
    EXPECT_EQ(TrgComPortLock(&port), kPortLocked);
}

TEST(WavetapLocks, PortLockReportsOnlyPortInUseAsAFailure) {
    LocksReleased released;
    // lockComPort refuses a null port with a code of its own, which the
    // library reports as 0.
    const short direct = lockComPort(nullptr);
    ASSERT_NE(direct, 0);
    ASSERT_NE(direct, kPortLocked);
    EXPECT_EQ(TrgComPortLock(nullptr), 0);
}

TEST(WavetapStatus, TriggerStatusStoresChannelAndPositionAndTakesNullOuts) {
    int16_t channel = 0x7A7A;
    int16_t position = 0x7A7A;
    const uint16_t flags = getTrgStatus(&channel, &position);
    EXPECT_NE(channel, 0x7A7A);
    EXPECT_NE(position, 0x7A7A);
    EXPECT_EQ(getTrgStatus(nullptr, nullptr), flags);
    EXPECT_EQ(getTrgStatus(&channel, nullptr), flags);
    EXPECT_EQ(getTrgStatus(nullptr, &position), flags);
    setDigitalFlg();
    EXPECT_EQ(getTrgStatus(nullptr, nullptr), flags);
    EXPECT_EQ(TrgInit(), 1);
}

class WavetapConnection : public wavetaptest::SimulatedDrives {
protected:
    void TearDown() override {
        // No test leaves the flag set for the next.
        (void)TrgNetClose(0);
        SimulatedDrives::TearDown();
    }
};

TEST_F(WavetapConnection, CloseOnlyAfterAnOpenAndOnlyOnce) {
    ASSERT_EQ(TrgNetClose(0), 0) << "the flag starts clear";
    int net = -1;
    ASSERT_EQ(TrgNetOpen(1, &net), 0);
    // One flag for all connections: two opens, one close.
    int second = -1;
    ASSERT_EQ(TrgNetOpen(2, &second), 0);
    EXPECT_EQ(TrgNetClose(net), 1);
    EXPECT_EQ(TrgNetClose(second), 0);
    EXPECT_EQ(TrgNetClose(net), 0);
}

TEST_F(WavetapConnection, FailedOpenKeepsItsNegativeCodeAndTheFlag) {
    int net = -1;
    const int16_t code = TrgNetOpen(300, &net);
    EXPECT_EQ(code, kStationOutOfRange);
    EXPECT_LT(code, 0);
    char text[400] = {};
    ASSERT_EQ(getTraceErrorText(code, sizeof text, text), 0);
    EXPECT_EQ(std::string(text), TraceErrorText(kStationOutOfRange, false));
    EXPECT_EQ(TrgNetOpen(1, nullptr), kInvalidRequest);
    EXPECT_EQ(TrgNetClose(net), 0) << "a failed open leaves the flag clear";

    ASSERT_EQ(TrgNetOpen(1, &net), 0);
    EXPECT_EQ(TrgNetOpen(0, &net), kStationOutOfRange);
    EXPECT_EQ(TrgNetClose(net), 1) << "a failed open leaves the flag set";
}

TEST_F(WavetapConnection, SystemConditionNeedsAnOpenConnection) {
    EXPECT_EQ(readSysCondition(1), 0);
}

// Which exports write their entry line, and at which level.
TEST(WavetapLog, EntryLinesOfTheExportsThatWriteThem) {
    testsupport::TempProgramFolder folder;
    (void)TrgInit();
    (void)TrgNetClose(0);
    (void)TrgTraceUnlock();
    (void)getStatus();
    (void)getErrStatus();
    (void)getTrgStatus(nullptr, nullptr);
    (void)getBankBuff();
    setDigitalFlg();
    (void)setWaveInfForPrintTrgInf(1, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    (void)setWaveInfForPrintFileName(1, "a.SOD");
    (void)DeleteIDTraceArea(0, 1);
    cindral::FlushLog();
    const std::string log = testsupport::ReadFile(folder.FilePath(kLogFileName));
    for (const char* line :
         {"[-12] TRGACS:TrgInit\n", "[-12] TRGACS:TrgNetClose\n", "[-12] TRGACS:TrgTraceUnlock\n",
          "[-12] TRGACS:setWaveInfForPrintFileName\n", "[-12] TRGACS:DeleteIDTraceArea\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    for (const char* name : {"getStatus", "getErrStatus", "getTrgStatus", "getBankBuff", "setDigitalFlg",
                             "setWaveInfForPrintTrgInf"})
        EXPECT_EQ(log.find(std::string("TRGACS:") + name + "\n"), std::string::npos) << name;
}

} // namespace
