// The script's drive side end to end: the library talks over a real
// pseudo-terminal to the drive simulator in the test's process. Station 1 is
// a script drive (QS700, kind 1, code 49), 2 an EtherCAT drive (QE600, kind 1,
// code 4970) and 3 a drive of kind 0 (QA100, code 1010).
#pragma once

#include "Cindral.h"
#include "CommSetting.h"
#include "DriveSimulator.h"
#include "DriveStates.h"
#include "Link.h"
#include "ScriptProtocol.h"
#include "ScriptTransfer.h"
#include "SimulatedLine.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scripttest {

using Bytes = std::vector<std::uint8_t>;

// One script-area request as the simulator heard it.
struct HeardRequest {
    int station = 0;
    int access = 0;
    int sub = 0;
    int replyLength = 0;
    Bytes data;
};

struct ScriptDriveLine : ::testing::Test {
    testsupport::TempProgramFolder folder;
    std::unique_ptr<sim::DriveSimulator> simulator;

    void SetUp() override {
        testsupport::StartSimulatedLine({{1, "QS700"}, {2, "QE600"}, {3, "QA100"}}, simulator);
    }
    void TearDown() override { testsupport::StopSimulatedLine(simulator); }

    // Silence costs the whole time-out: keep it short where a test meets it.
    static void ShortTimeout() {
        drivecall::LinkSettings link = drivecall::GetLinkSettings();
        link.timeoutMs = 400;
        drivecall::SetLinkSettings(link);
    }

    std::uint64_t Mark() const { return simulator->LastRequest(); }

    // The script-area requests heard after `mark`, oldest first.
    std::vector<HeardRequest> ScriptRequestsSince(std::uint64_t mark) const {
        std::vector<HeardRequest> heard;
        for (const sim::LoggedRequest& entry : simulator->RequestLogSince(mark))
            if (entry.access >= 0 && entry.area == scriptdrive::kScriptArea) {
                EXPECT_EQ(entry.subArea, 0);
                EXPECT_EQ(entry.index, 0);
                heard.push_back(
                    {entry.station, entry.access, entry.item, entry.replyLength, entry.servoData});
            }
        return heard;
    }
    std::vector<int> SubsSince(std::uint64_t mark) const {
        std::vector<int> subs;
        for (const HeardRequest& request : ScriptRequestsSince(mark))
            subs.push_back(request.sub);
        return subs;
    }
    // Every request of any kind heard after `mark`.
    std::size_t RequestsSince(std::uint64_t mark) const { return simulator->RequestLogSince(mark).size(); }
};

// A prompt that answers `text`, or Cancel for nothing, and counts its calls.
struct PromptAnswer {
    std::optional<QString> text;
    int asked = 0;
    scriptdrive::PasswordPrompt Prompt() {
        return [this] {
            ++asked;
            return text;
        };
    }
};

// Records what a worker reports; `onAdvance` runs after each Advance (on
// the worker's thread), and a cancel is asked once `cancelAfter` counts are done.
struct ProgressRecorder : scriptdrive::IScriptTransferProgress {
    int total = -1;
    int done = 0;
    int advances = 0;
    bool neverBack = true; // no SetDone below the count reached
    std::vector<QString> statuses;
    int cancelAt = -1; // cancel once this many Advance calls were made
    std::function<void(int advances)> onAdvance;

    void SetTotal(int value) override { total = value; }
    void Advance(int amount) override {
        done += amount;
        ++advances;
        if (onAdvance)
            onAdvance(advances);
    }
    void SetDone(int value) override {
        neverBack = neverBack && value >= done;
        done = value;
    }
    void SetStatus(const QString& text) override { statuses.push_back(text); }
    bool CancelRequested() const override { return cancelAt >= 0 && advances >= cancelAt; }
};

} // namespace scripttest
