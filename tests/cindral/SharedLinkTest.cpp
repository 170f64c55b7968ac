// One link per process: a second shared object loaded at run time, as the
// trace library is, meets the program's port lock, busy marks, link settings
// and connection table, not copies of its own.
#include "Cindral.h"
#include "ConnectedSetData.h"
#include "Link.h"
#include "Locks.h"
#include "ResultCodes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

using namespace cindral;

namespace {

// The second user's calls, looked up in the loaded object.
struct SecondUser {
    // Null until SetUp has loaded the object, which TearDown tests before closing it. The pointers
    // below may be called only while this handle is open.
    void* library = nullptr;
    short (*lockPort)(int*) = nullptr;
    short (*unlockPort)(int) = nullptr;
    int (*isProcessing)(int) = nullptr;
    void (*beginWork)(int) = nullptr;
    void (*endWork)(int) = nullptr;
    bool (*linkDevice)(char*, int) = nullptr;
    short (*currentStation)(int*) = nullptr;

    // The cast takes the field's declared type on trust, since dlsym knows no signatures: a field
    // must match its extern "C" function by hand. A failed ASSERT leaves only Find, so callers
    // have to check for it.
    template <typename F> void Find(F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(library, name));
        ASSERT_NE(function, nullptr) << name << ": " << dlerror();
    }
};

struct SharedLink : ::testing::Test {
    SecondUser second;

    void SetUp() override {
        // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL
        // keeps the object's symbols out of the global scope, so they are reached through the
        // handle.
        second.library = dlopen(QUILLMARK_SECOND_LINK_USER, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(second.library, nullptr) << dlerror();
        // A missing symbol ends SetUp here, and GoogleTest then skips the test body, so no null
        // pointer is called.
        ASSERT_NO_FATAL_FAILURE(second.Find(second.lockPort, "SecondUserLockPort"));
        ASSERT_NO_FATAL_FAILURE(second.Find(second.unlockPort, "SecondUserUnlockPort"));
        ASSERT_NO_FATAL_FAILURE(second.Find(second.isProcessing, "SecondUserIsProcessing"));
        ASSERT_NO_FATAL_FAILURE(second.Find(second.beginWork, "SecondUserBeginWork"));
        ASSERT_NO_FATAL_FAILURE(second.Find(second.endWork, "SecondUserEndWork"));
        ASSERT_NO_FATAL_FAILURE(second.Find(second.linkDevice, "SecondUserLinkDevice"));
        ASSERT_NO_FATAL_FAILURE(second.Find(second.currentStation, "SecondUserCurrentStation"));
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be nothing to close.
        if (second.library)
            dlclose(second.library);
    }
};

TEST_F(SharedLink, OnePortLockForBoth) {
    int port = 0;
    ASSERT_EQ(lockComPort(&port), kOk);
    int secondPort = 0;
    EXPECT_EQ(second.lockPort(&secondPort), kPortLocked) << "the second user took a port lock of its own";
    EXPECT_EQ(unlockComPort(port), kOk);

    // Now the roles are swapped. The program's lock must succeed again after the second user's
    // unlock, which shows that the release, too, acts on the one lock.
    ASSERT_EQ(second.lockPort(&secondPort), kOk);
    EXPECT_EQ(lockComPort(&port), kPortLocked);
    EXPECT_EQ(second.unlockPort(secondPort), kOk);
    ASSERT_EQ(lockComPort(&port), kOk);
    EXPECT_EQ(unlockComPort(port), kOk);
}

TEST_F(SharedLink, OneBusyMarkForBoth) {
    const CConnectedSetData table;
    drivecall::BeginStationWork(4);
    EXPECT_NE(second.isProcessing(4), 0) << "the second user does not see the program's transfer";
    // The mark belongs to one station: 5 stays free while 4 is busy.
    EXPECT_EQ(second.isProcessing(5), 0);
    drivecall::EndStationWork(4);
    EXPECT_EQ(second.isProcessing(4), 0);

    second.beginWork(5);
    EXPECT_NE(table.IsProcessing(5), 0) << "the program does not see the second user's transfer";
    second.endWork(5);
    EXPECT_EQ(table.IsProcessing(5), 0);
}

TEST_F(SharedLink, OneLinkSettingAndConnectionTable) {
    // The settings are shared by the whole process, so they are kept here and put back before the
    // test goes on.
    const drivecall::LinkSettings before = drivecall::GetLinkSettings();
    drivecall::LinkSettings settings = before;
    settings.device = "/dev/ttyQM-shared-link-test";
    drivecall::SetLinkSettings(settings);
    // The name has 27 characters and needs 28 bytes with its terminator; SecondUserLinkDevice
    // returns false if the buffer is too small.
    char device[64] = {};
    EXPECT_TRUE(second.linkDevice(device, sizeof device));
    EXPECT_STREQ(device, "/dev/ttyQM-shared-link-test");
    drivecall::SetLinkSettings(before);

    // The connection table in the program's folder, as the program set it.
    const testsupport::TempProgramFolder folder;
    CConnectedSetData table;
    ASSERT_EQ(table.readData(), kOk);
    stConnectedSet entry{};
    entry.inUse = 1;
    entry.station = 9;
    std::strcpy(entry.name, "Shared");
    ASSERT_EQ(table.setConntectionInf(3, &entry, 0), kOk);
    // Entry 3 holds station 9. The numbers differ so that an answer giving the entry instead of
    // its station fails below.
    ASSERT_EQ(table.setConnectionNo(3), kOk);
    ASSERT_EQ(table.writeData(), kOk);
    int station = 0;
    EXPECT_EQ(second.currentStation(&station), kOk);
    EXPECT_EQ(station, 9) << "the second user reads another program folder";
}

} // namespace
