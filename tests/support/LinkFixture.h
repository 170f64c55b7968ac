// End-to-end tests over the link: the library talks over a real
// pseudo-terminal to a simulator that runs in the test's own process.
#pragma once

#include "DriveSimulator.h"
#include "Link.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace linktest {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Generous: a sanitised build on a busy machine still answers in time.
inline constexpr int kTimeoutMs = 3000;
// For the calls that wait for silence.
inline constexpr int kShortTimeoutMs = 300;

// Waits until `condition` holds; false when the deadline passes first.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = testsupport::kHungTest) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

inline std::uint16_t StatusAt(const Bytes& bytes, std::size_t at = 0) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

inline std::int32_t S32LE(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
        static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The short time-out for as long as it lives: for calls meant to meet silence.
class ShortTimeout {
public:
    ShortTimeout() { Set(kShortTimeoutMs); }
    ~ShortTimeout() { Set(kTimeoutMs); }
    ShortTimeout(const ShortTimeout&) = delete;
    ShortTimeout& operator=(const ShortTimeout&) = delete;

private:
    static void Set(int milliseconds) {
        drivecall::LinkSettings settings = drivecall::GetLinkSettings();
        settings.timeoutMs = milliseconds;
        drivecall::SetLinkSettings(settings);
    }
};

// Stations 1 and 2 (QS700, the default model), 3 (QE600, EtherCAT) and 250.
class SimulatedLine : public ::testing::Test {
protected:
    void SetUp() override { StartSimulator({{1, ""}, {2, ""}, {3, "QE600"}, {250, ""}}); }
    void TearDown() override {
        drivecall::ClosePort();
        simulator.reset();
    }

    void StartSimulator(std::vector<sim::StationSpec> stations, int baud = 0) {
        sim::SimulatorOptions options;
        options.stations = std::move(stations);
        options.baud = baud;
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(&error)) << error;
        UseDevice(simulator->PortPath());
    }

    static void UseDevice(const std::string& device, int timeoutMs = kTimeoutMs) {
        drivecall::LinkSettings settings;
        settings.device = device;
        settings.timeoutMs = timeoutMs;
        drivecall::SetLinkSettings(settings);
    }

    std::unique_ptr<sim::DriveSimulator> simulator;
};

} // namespace linktest
