// The simulator's RTU framing: frames end in the program's check sum, and
// the framer cuts the line into frames as a drive would.
#include "RtuFrame.h"
#include "Crc16.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using sim::Frame;
using sim::LineClock;

// The tests build frames byte by byte and compare them with what the simulator's helpers and
// RequestFramer produce. Feed takes bytes with their arrival time, Idle tells the framer that time
// has passed without any, and Next hands out finished frames. Times are computed from one starting
// point instead of slept through, so gaps are exact: 1 ms lies well inside the 20 ms silence, two
// silences well beyond it.
constexpr auto kSilence = std::chrono::microseconds(20000);

Frame Request(Frame body) {
    sim::AppendCrc(body);
    return body;
}

// Takes frames until Next has none left, so a second call returns only what was completed since.
std::vector<Frame> Frames(sim::RequestFramer& framer) {
    std::vector<Frame> frames;
    while (auto frame = framer.Next())
        frames.push_back(frame->bytes);
    return frames;
}

TEST(RtuFrame, CheckSumOfKnownFrames) {
    const std::string check = "123456789";
    EXPECT_EQ(drivecall::Crc16Modbus(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()),
              0x4B37);
    // Read 10 registers from 0 of slave 1: the check sum goes low byte first.
    EXPECT_EQ(Request({0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}),
              (Frame{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD}));
    // With no bytes to work in, the start value comes back unchanged.
    EXPECT_EQ(drivecall::Crc16Modbus(nullptr, 0), 0xFFFF);
}

TEST(RtuFrame, ReplyFrames) {
    EXPECT_EQ(sim::RegistersReply(250, 0x03, {0x1234, 0x0001}),
              Request({250, 0x03, 4, 0x12, 0x34, 0x00, 0x01}));
    EXPECT_EQ(sim::WriteEchoReply(1, 0x4028, 2), Request({1, 0x10, 0x40, 0x28, 0x00, 0x02}));
    // An exception reply sets the top bit of the function code: 0x17 becomes 0x97.
    EXPECT_EQ(sim::ExceptionReply(7, 0x17, 2), Request({7, 0x97, 0x02}));
    EXPECT_TRUE(sim::HasValidCrc(Request({1, 2, 3})));
    EXPECT_FALSE(sim::HasValidCrc(Frame{1, 2, 3, 4}));
}

TEST(RtuFrame, FramesThatFollowWithoutAGapPartByTheirLength) {
    const Frame read = Request({1, 0x03, 0x40, 0x28, 0x00, 0x02});
    // The byte count gives this frame's length: 7 bytes up to and including the count, 2 of data
    // and 2 of check sum make 11. The read is always 8 bytes, and the 0x17 request comes to 11 + 2
    // + 2 = 15.
    const Frame write = Request({0, 0x10, 0x80, 0x00, 0x00, 0x01, 0x02, 0x12, 0x05});
    const Frame both = Request({250, 0x17, 0x88, 0x00, 0x00, 0x02, 0x80, 0x00, 0x00, 0x01, 0x02, 0x0C, 0x01});
    Frame line = write;
    line.insert(line.end(), read.begin(), read.end());
    line.insert(line.end(), both.begin(), both.end());
    sim::RequestFramer framer(kSilence);
    framer.Feed(line.data(), line.size(), LineClock::now());
    EXPECT_EQ(Frames(framer), (std::vector<Frame>{write, read, both}));
}

TEST(RtuFrame, FrameInPiecesIsWhole) {
    const Frame read = Request({1, 0x03, 0x40, 0x28, 0x00, 0x02});
    sim::RequestFramer framer(kSilence);
    const auto start = LineClock::now();
    framer.Feed(read.data(), 3, start);
    EXPECT_TRUE(Frames(framer).empty());
    framer.Feed(read.data() + 3, read.size() - 3, start + 1ms);
    EXPECT_EQ(Frames(framer), std::vector<Frame>{read});
}

TEST(RtuFrame, BrokenFramesAreDroppedUpToTheNextSilence) {
    Frame bad = Request({1, 0x03, 0x40, 0x28, 0x00, 0x02});
    // Only the register address changes, so the length still fits and the check sum alone gives
    // the frame away.
    bad[3] ^= 0xFF;
    const Frame good = Request({2, 0x03, 0x40, 0x28, 0x00, 0x02});
    sim::RequestFramer framer(kSilence);
    const auto start = LineClock::now();
    Frame line = bad;
    line.insert(line.end(), good.begin(), good.end());
    framer.Feed(line.data(), line.size(), start);
    EXPECT_TRUE(Frames(framer).empty()); // what follows a broken frame is out of step
    framer.Feed(good.data(), good.size(), start + 2 * kSilence);
    EXPECT_EQ(Frames(framer), std::vector<Frame>{good});

    // A frame cut short by a silence.
    framer.Feed(good.data(), 5, start + 4 * kSilence);
    // The last byte came two silences earlier, so the five waiting bytes are given up before the
    // next frame arrives.
    framer.Idle(start + 6 * kSilence);
    EXPECT_TRUE(Frames(framer).empty());
    framer.Feed(good.data(), good.size(), start + 7 * kSilence);
    EXPECT_EQ(Frames(framer), std::vector<Frame>{good});
    // The broken frame and the good one swallowed behind it count as one drop, the cut frame as
    // the other.
    EXPECT_EQ(framer.Dropped(), 2u);
}

TEST(RtuFrame, FrameOfAnotherFunctionEndsAtASilence) {
    const Frame report = Request({1, 0x11});
    sim::RequestFramer framer(kSilence);
    const auto start = LineClock::now();
    framer.Feed(report.data(), report.size(), start);
    EXPECT_TRUE(Frames(framer).empty());
    ASSERT_TRUE(framer.IdleDeadline());
    // Reaching the deadline exactly is enough to end the frame.
    framer.Idle(*framer.IdleDeadline());
    EXPECT_EQ(Frames(framer), std::vector<Frame>{report});
}

} // namespace
