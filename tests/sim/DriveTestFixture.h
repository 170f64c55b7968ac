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

inline std::shared_ptr<const cindral::ModelDef> LoadShippedModel(const std::string& name) {
    std::string error;
    auto model = cindral::LoadModelDef(QUILLMARK_SOURCE_DIR "/data/models/" + name + ".model", &error);
    if (!model)
        ADD_FAILURE() << error;
    return std::make_shared<const cindral::ModelDef>(model ? *model : cindral::ModelDef{});
}

struct DriveFixture : ::testing::Test {
    explicit DriveFixture(const std::string& modelName = "QS700")
        : model(LoadShippedModel(modelName)), drive(1, model) {}

    sim::Clock::time_point now{std::chrono::hours(1)};
    std::shared_ptr<const cindral::ModelDef> model;
    sim::Drive drive;

    void Advance(sim::Clock::duration d) { now += d; }
    sim::Bytes Run(std::uint8_t command, const sim::Bytes& args = {}) {
        return drive.Execute(now, command, args);
    }
    static std::uint16_t Status(const sim::Bytes& reply) {
        return reply.size() < 2 ? 0xFFFF : static_cast<std::uint16_t>(reply[0] << 8 | reply[1]);
    }
    std::int32_t Param(int group, int number) {
        std::vector<std::int32_t> values;
        EXPECT_EQ(drive.ReadParams(now, group, number, 1, values), sim::kAccessOk);
        return values.empty() ? INT32_MIN : values[0];
    }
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
