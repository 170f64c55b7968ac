// The parameter store of the simulated drive and its effects.
#include "DriveTestFixture.h"

#include <tuple>

using namespace simtest;

namespace {

// Reads and writes parameters directly through the drive, without the mailbox, and checks results,
// status words and the values left behind. Each test gets a new drive, so defaults hold at its
// start.
struct SimDriveParams : DriveFixture {};

TEST_F(SimDriveParams, StartWithTheModelDefaults) {
    for (const auto& def : model->params)
        EXPECT_EQ(Param(def.group, def.number), def.defaultValue) << def.CodeText();
    // P3.99 holds the model code, the same 49 that the identity command reports.
    EXPECT_EQ(Param(3, 99), 49);
}

TEST_F(SimDriveParams, ReadsRunsInRegisterOrderAcrossGroupEnd) {
    std::vector<std::int32_t> values;
    // P3.99 is followed by P4.01 on the link.
    ASSERT_EQ(drive.ReadParams(now, 3, 98, 3, values), sim::kAccessOk);
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 49, 0}));
    // The run starts at an existing parameter and fails at its second one; the whole read is
    // refused.
    EXPECT_EQ(drive.ReadParams(now, 1, 5, 6, values), sim::kAccessNoSuchParam); // P1.06 does not exist
    // The three values of the earlier read must be gone, so a failed read cannot leave old data
    // behind.
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(drive.ReadParams(now, 1, 1, 0, values), sim::kAccessBadValue);
    EXPECT_TRUE(drive.HasParam(1, 41));
    EXPECT_FALSE(drive.HasParam(1, 42));
}

// One refused value leaves every value of the request as it was.
TEST_F(SimDriveParams, WritesAreAllOrNothing) {
    struct Case {
        const char* what;
        int group, number;
        std::vector<std::int32_t> values;
        int result;
        std::uint16_t status;
        // Position within `values`, not a parameter number: 301 is the fourth value, so its index
        // is 3. An accepted write gives -1.
        int refusedIndex;
    };
    const Case cases[] = {
        {"in range", 1, 43, {1000, 2000, 150, 160}, sim::kAccessOk, 0, -1},
        {"last above max", 1, 43, {1000, 2000, 150, 301}, sim::kAccessBadValue, 0x802B, 3},
        {"first below min", 1, 15, {0, 20}, sim::kAccessBadValue, 0x802B, 0},
        {"read-only model code", 3, 98, {0, 50}, sim::kAccessRefused, 0x804F, 1},
        {"gap in the run", 1, 5, {1, 1}, sim::kAccessNoSuchParam, 0x802C, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::int32_t> before;
        ASSERT_EQ(drive.ReadParams(now, c.group, c.number, 1, before), sim::kAccessOk) << c.what;
        std::uint16_t status = 0;
        // Starts at a value no row expects, so the -1 of an accepted write must come from
        // WriteParams.
        int index = -2;
        EXPECT_EQ(drive.WriteParams(now, c.group, c.number, c.values, status, index), c.result) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(index, c.refusedIndex) << c.what;
        const std::int32_t first = Param(c.group, c.number);
        // A refused run must leave its first parameter at the value read before the write, even if
        // the bad value came later.
        EXPECT_EQ(first, c.result == sim::kAccessOk ? c.values[0] : before[0]) << c.what;
    }
}

TEST_F(SimDriveParams, WriteProtectionLeavesOnlyItselfWritable) {
    // P2.74 itself stays writable, otherwise the protection could not be lifted again further
    // down.
    ASSERT_EQ(Write(2, 74, {1}), sim::kAccessOk);
    std::uint16_t status = 0;
    EXPECT_EQ(Write(1, 41, {5000}, &status), sim::kAccessRefused);
    EXPECT_EQ(status, 0x8048); // -72
    EXPECT_EQ(Param(1, 41), 10000);
    ASSERT_EQ(Write(2, 74, {0}), sim::kAccessOk);
    EXPECT_EQ(Write(1, 41, {5000}), sim::kAccessOk);
    EXPECT_EQ(Param(1, 41), 5000);
}

} // namespace
