// A simulated drive of a shipped model on a hand-driven clock.
#pragma once

#include "Drive.h"
#include "DriveModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace simtest {

using namespace std::chrono_literals;

// Supplies what the drive tests stand on: a model definition read from the source tree, a drive
// built from it, and helpers that pack commands and unpack replies. A model that fails to load
// marks the test as failed but still yields an empty definition, so the pointer is never null and
// the fixture can be constructed.
inline std::shared_ptr<const cindral::ModelDef> LoadShippedModel(const std::string& name) {
    std::string error;
    auto model = cindral::LoadModelDef(QUILLMARK_SOURCE_DIR "/data/models/" + name + ".model", &error);
    if (!model)
        ADD_FAILURE() << error;
    return std::make_shared<const cindral::ModelDef>(model ? *model : cindral::ModelDef{});
}

// Time moves only when a test calls Advance, and the helpers pass the current `now` with each
// call, so a test can cover an hour at once and get the same result on each run.
struct DriveFixture : ::testing::Test {
    explicit DriveFixture(std::shared_ptr<const cindral::ModelDef> m = LoadShippedModel("QS700"))
        : model(std::move(m)), drive(1, model) {}

    sim::Clock::time_point now{std::chrono::hours(1)};
    std::shared_ptr<const cindral::ModelDef> model;
    // Must stay declared after `model`: members are initialised in declaration order, and the
    // constructor hands the finished `model` to the drive.
    sim::Drive drive;

    void Advance(sim::Clock::duration d) { now += d; }
    sim::Bytes Run(std::uint8_t command, const sim::Bytes& args = {}) {
        return drive.Execute(now, command, args);
    }
    static std::uint16_t Status(const sim::Bytes& reply) {
        // The status word is sent high byte first. A reply too short to hold one gives 0xFFFF,
        // which cannot pass for the success value 0.
        return reply.size() < 2 ? 0xFFFF : static_cast<std::uint16_t>(reply[0] << 8 | reply[1]);
    }
    // Trial command: returns the status word.
    std::uint16_t Trial(int code, std::int32_t value) {
        // Code and value both go high byte first, so Trial(54, 1) sends 0, 54, 0, 0, 0, 1.
        const auto v = static_cast<std::uint32_t>(value);
        const sim::Bytes reply =
            Run(0x01, {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code),
                       static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                       static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
        EXPECT_EQ(reply.size(), 4u);
        return Status(reply);
    }
    // The trial window's servo-on sequence; true when every step was accepted.
    bool ServoOnSequence() { return Trial(0, 0) == 0 && Trial(54, 1) == 0 && Trial(1, 1) == 0; }
    // Sends a seven-byte header followed by the data, whose length must fit one byte.
    // `replyLength` includes the status word: a 24-byte table point is read with 26.
    sim::Bytes ServoAccess(std::uint8_t access, std::uint8_t area, std::uint8_t subArea, std::uint8_t index,
                           std::uint8_t item, std::uint8_t replyLength, const sim::Bytes& data = {}) {
        sim::Bytes args{
            access, area, subArea, index, item, replyLength, static_cast<std::uint8_t>(data.size())};
        args.insert(args.end(), data.begin(), data.end());
        return Run(0x02, args);
    }
    // Monitor slot i of the all-monitor block.
    std::int32_t Monitor(int i) {
        const sim::Bytes reply = Run(0x05);
        // The slots follow the status word and three more bytes, so slot 6 starts at 2 + 3 + 24 =
        // 29.
        return I32(reply, 2 + 3 + 4 * static_cast<std::size_t>(i));
    }
    int ControlMode() { return Run(0x08)[3]; }
    // Does not check the range; the reply must hold four bytes from `at`. The bytes are joined as
    // unsigned so that the top one is not shifted into a sign bit.
    static std::int32_t I32(const sim::Bytes& b, std::size_t at) {
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
            static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
    }
    static std::uint16_t U16LE(const sim::Bytes& b, std::size_t at) {
        return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
    }
    std::int32_t Param(int group, int number) {
        std::vector<std::int32_t> values;
        EXPECT_EQ(drive.ReadParams(now, group, number, 1, values), sim::kAccessOk);
        // A failed read has already been reported above; INT32_MIN keeps the test going without an
        // access to an empty vector.
        return values.empty() ? INT32_MIN : values[0];
    }
    // Returns the access result instead of checking it, so that tests can expect refusals; pass
    // `status` to see the status word as well.
    int Write(int group, int number, std::vector<std::int32_t> values, std::uint16_t* status = nullptr) {
        std::uint16_t why = 0;
        int index = -1;
        const int result = drive.WriteParams(now, group, number, values, why, index);
        if (status)
            *status = why;
        return result;
    }
};

} // namespace simtest
