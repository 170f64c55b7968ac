// An independent Modbus master, mbpoll, against the simulator: it sees what
// the library writes, and the library sees what it writes.
#include "LinkFixture.h"

#include "Drivecall.h"
#include "MbpollRun.h"

namespace linktest {
namespace {

// The registers of P1.20 (a run up to the home offset P1.24 follows) and of
// the speed limit P1.43, and the refusal detail.
constexpr int kP120 = 0x4028;
constexpr int kP143 = 0x4056;
constexpr int kDetail = 0x3F00;

class WithMbpoll : public SimulatedLine {
protected:
    // The library lets go of the port while mbpoll has it.
    MbpollRun Run(const std::string& arguments, const std::string& values = {}) {
        drivecall::ClosePort();
        return Mbpoll(simulator->PortPath(), arguments, values);
    }
};

TEST_F(WithMbpoll, SeesWhatTheLibraryWrites) {
    const std::int32_t values[5] = {2500, 2600, 150, 2, -123456};
    ASSERT_EQ(drivecall::WriteParams(2, 1, 20, 5, values, nullptr), kDcOk);
    const MbpollRun run = Run("-a 2 -t 4:int -B -c 5 -r " + std::to_string(kP120));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(run.values.at(kP120 + 2 * i), std::to_string(values[i])) << run.output;
}

TEST_F(WithMbpoll, WritesWhatTheLibraryReads) {
    MbpollRun run = Run("-a 1 -t 4:int -B -r " + std::to_string(kP120 + 8), "-987654");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = Run("-a 1 -t 4:int -B -r " + std::to_string(kP120), "1500");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::int32_t values[5] = {};
    ASSERT_EQ(drivecall::ReadParams(1, 1, 20, 5, values, nullptr), kDcOk);
    EXPECT_EQ(values[0], 1500);
    EXPECT_EQ(values[4], -987654);
}

TEST_F(WithMbpoll, SeesTheRefusalThatTheLibraryReports) {
    const MbpollRun write = Run("-a 1 -t 4:int -B -r " + std::to_string(kP143), "7000");
    EXPECT_NE(write.exitCode, 0);
    EXPECT_NE(write.output.find("Illegal data value"), std::string::npos) << write.output;
    const MbpollRun detail = Run("-a 1 -t 4:hex -c 2 -r " + std::to_string(kDetail));
    ASSERT_EQ(detail.exitCode, 0) << detail.output;
    EXPECT_EQ(detail.values.at(kDetail), "0x4056");
    EXPECT_EQ(detail.values.at(kDetail + 1), "0x802B");

    const std::int32_t tooHigh = 7000;
    u16 status = 0;
    EXPECT_EQ(drivecall::WriteParams(1, 1, 43, 1, &tooHigh, &status), kDcException);
    EXPECT_EQ(status, 0x802B);
}

TEST_F(WithMbpoll, RegistersBetweenParametersDoNotExist) {
    // 0x40C6: after P1.98, before P1.99.
    const MbpollRun run = Run("-a 1 -t 4 -r " + std::to_string(0x40C6));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("Illegal data address"), std::string::npos) << run.output;
}

} // namespace
} // namespace linktest
