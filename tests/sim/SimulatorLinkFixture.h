// A simulator on a pseudo-terminal with the link library pointed at it, for
// tests that talk to the simulated drives as the program does.
#pragma once

#include "DriveSimulator.h"
#include "Link.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace simtest {

struct SimulatorLinkFixture : ::testing::Test {
    explicit SimulatorLinkFixture(std::vector<sim::StationSpec> stations)
        : simulator(sim::SimulatorOptions{std::move(stations), 0, {}}) {}
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(simulator.Start(&error)) << error;
        drivecall::LinkSettings settings;
        settings.device = simulator.PortPath();
        settings.timeoutMs = 300;
        drivecall::SetLinkSettings(settings);
    }
    void TearDown() override { drivecall::ClosePort(); }

    sim::DriveSimulator simulator;
};

} // namespace simtest
