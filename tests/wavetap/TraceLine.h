// The trace library on a simulated line: stations 1 and 2 on a pseudo-terminal
// served in the test's own process, the library's connection open, and the
// drives set up and started as the trace view does. Every test leaves the
// library with no capture running and no area registered.
#pragma once

#include "CommSetting.h"
#include "Drivecall.h"
#include "LinkFixture.h"
#include "Wavetap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tracetest {

using namespace std::chrono_literals;
using linktest::WaitFor;

inline constexpr std::uint8_t kCounterSource = 35; // the drive's sample number since the trace started

// A trace parameter record: 1 ms sampling, the sample counter on every
// analog channel; with `digital` channel 4 carries digital bits k = the
// status word 3 bit sources given.
inline STraceParam CounterRecord(bool digital = false) {
    STraceParam record{};
    record.bytes[1] = digital ? 0xC3 : 0xE3;
    for (int c = 0; c < 4; ++c)
        record.bytes[8 + 2 * c] = kCounterSource;
    return record;
}

// The record sampling every 5 ms in place of every 1 ms: the drive's ring
// and its catch-up then hold seconds, so a simulated drive whose thread a
// loaded machine starves still loses no sample of its own. For the tests
// that count every sample lost.
inline STraceParam Every5Ms(STraceParam record) {
    record.bytes[1] = static_cast<std::uint8_t>((record.bytes[1] & 0xF0) | 5);
    return record;
}

// The 16-bit counter word a cell holds (sign-extended when stored).
inline std::uint16_t Counter(std::int32_t cell) {
    return static_cast<std::uint16_t>(cell);
}

// The records the library registers live as long as the process, as the
// program's do: the library's tables keep pointing at them between tests.
inline STraceArea& TestArea() {
    static STraceArea area{};
    return area;
}

class TraceLine : public linktest::SimulatedLine {
protected:
    void SetUp() override {
        // The stored settings are put into effect once; the simulator's port goes over them.
        cindral::EnsureLinkConfigured();
        StartSimulator({{1, ""}, {2, ""}});
        area = STraceArea{};
        ASSERT_EQ(TrgNetOpen(1, &net), 0);
        std::memcpy(area.Name, "R1", 3);
    }
    void TearDown() override {
        // Joins the acquisition thread, then frees what every test registered
        // while its records still exist.
        TrgNetClose(net);
        DeleteIDTraceArea(1, 2);
        DeleteBnkStsArea();
        linktest::SimulatedLine::TearDown();
    }

    // Stops, parameterises and starts the trace of each station, as the trace
    // view does before it starts the acquisition.
    void StartDrives(const std::vector<int>& stations, STraceParam record, std::uint8_t mode = 1) {
        for (int station : stations) {
            std::uint8_t reply[256] = {};
            ASSERT_EQ(Onc_Ploter_Stop(station, reply), kDcOk);
            ASSERT_EQ(Onc_Ploter_Para_Wt(station, record.bytes, 27, reply), kDcOk);
            ASSERT_EQ(Onc_Ploter_Type_Wt(station, mode, reply), kDcOk);
            ASSERT_EQ(Onc_Ploter_Start(station, reply), kDcOk);
        }
    }

    // A command block for the slots given: the analog slots' stations, then the
    // digital slots'.
    static STrgCommand Command(const std::vector<int>& analog, const std::vector<int>& digital = {},
                               int bufferBytes = 8000) {
        STrgCommand command{};
        int slot = 0;
        for (int station : analog)
            command.Drive[slot++] = station;
        for (int station : digital)
            command.Drive[slot++] = station;
        command.AnalogCount = static_cast<std::int32_t>(analog.size());
        command.DigitalCount = static_cast<std::int32_t>(digital.size());
        command.BufferBytes = bufferBytes;
        command.Kind = 1;
        return command;
    }

    int Start(STrgCommand& command, SDigitalArea* low = nullptr, SDigitalArea* high = nullptr) {
        return TrgRealTimeTrace(&command, -1, 0, &area, low, high, nullptr, 100, 0, 0, nullptr, 0, 0, 1000);
    }

    // The channel's samples from Start through Write, loaded as a reader does.
    std::vector<std::int32_t> Samples(int channel) const {
        std::vector<std::int32_t> samples;
        const int count = wavetap::LoadCount(area);
        const int start = wavetap::LoadStart(area);
        for (int i = 0; i < count; ++i)
            samples.push_back(wavetap::LoadSample(area.Data[channel], (start + i) % area.Capacity));
        return samples;
    }

    // Consecutive counter values: every sample one on from the one before.
    static ::testing::AssertionResult Consecutive(const std::vector<std::int32_t>& samples) {
        for (std::size_t i = 1; i < samples.size(); ++i)
            if (static_cast<std::uint16_t>(Counter(samples[i]) - Counter(samples[i - 1])) != 1)
                return ::testing::AssertionFailure() << "sample " << i << " is " << Counter(samples[i])
                                                     << " after " << Counter(samples[i - 1]);
        return ::testing::AssertionSuccess();
    }

    int net = 0;
    STraceArea& area = TestArea();
};

} // namespace tracetest
