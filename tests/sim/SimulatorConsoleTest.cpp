// The simulator program's station list and test commands.
#include "ConsoleCommands.h"
#include "DriveSimulator.h"
#include "StationList.h"

#include <gtest/gtest.h>

namespace {

// Checks the text side of the simulator: how a station list is parsed, what makes a simulator fail
// to start, and which console lines are taken or turned down. The list tests call ParseStationList
// directly, and the start tests build a DriveSimulator from options and look at the error Start
// leaves. The command tests share a fixture that starts two drives afresh for each test and passes
// lines to RunConsoleCommand. An empty error text means the line was carried out; effects on a
// drive are read back through WithDrive.
TEST(StationList, ListsOfStationsWithModels) {
    std::vector<sim::StationSpec> stations;
    std::string error;
    ASSERT_TRUE(sim::ParseStationList("1,2:QE600,250:QS700", stations, error)) << error;
    ASSERT_EQ(stations.size(), 3u);
    EXPECT_EQ(stations[0].station, 1);
    EXPECT_EQ(stations[0].model, "");
    EXPECT_EQ(stations[1].station, 2);
    EXPECT_EQ(stations[1].model, "QE600");
    EXPECT_EQ(stations[2].station, 250);
    EXPECT_EQ(stations[2].model, "QS700");
}

TEST(StationList, BadListsSayWhy) {
    // "1,1" fails on the repeated station, "2:" on a colon with no model after it, and " 1" on the
    // blank, which is not skipped.
    for (const std::string text : {"", "0", "256", "x", "1,", "1,1", "2:", "1;2", " 1", "3:QS700,,4"}) {
        // The output starts with a recognisable entry so that a failed parse which cleared or
        // partly filled it would show. "3:QS700,,4" is the sharpest case, since a good item comes
        // before the bad one.
        std::vector<sim::StationSpec> stations{{7, "kept"}};
        std::string error;
        EXPECT_FALSE(sim::ParseStationList(text, stations, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        ASSERT_EQ(stations.size(), 1u) << text;
        EXPECT_EQ(stations[0].station, 7) << text;
    }
}

TEST(Simulator, UnknownModelOrStationIsAStartError) {
    sim::SimulatorOptions options;
    // The constructor has no way to report a bad station, so errors in the options surface from
    // Start, and the text must name the model.
    options.stations = {{1, "NOPE"}};
    sim::DriveSimulator unknownModel(options);
    std::string error;
    EXPECT_FALSE(unknownModel.Start(&error));
    EXPECT_NE(error.find("NOPE"), std::string::npos) << error;

    options.stations = {{0, ""}};
    sim::DriveSimulator badStation(options);
    EXPECT_FALSE(badStation.Start(&error));

    // Station 1 without a model name is a setup the fixture below starts successfully, so the
    // model folder alone accounts for this failure.
    options.stations = {{1, ""}};
    options.modelFolder = "/nonexistent/";
    sim::DriveSimulator noModels(options);
    EXPECT_FALSE(noModels.Start(&error));
    EXPECT_FALSE(noModels.Running());
}

class ConsoleCommands : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimulatorOptions options;
        options.stations = {{1, ""}, {5, "QE600"}};
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test works on a simulator
        // that did not start.
        ASSERT_TRUE(simulator->Start(&error)) << error;
    }
    // Keeps only the error text. Tests that need the output or the quit flag must call
    // RunConsoleCommand themselves.
    std::string Run(const std::string& line) { return sim::RunConsoleCommand(*simulator, line).error; }
    std::unique_ptr<sim::DriveSimulator> simulator;
};

TEST_F(ConsoleCommands, GoodCommandsAreCarriedOut) {
    // The lines run in order on one simulator, so their effects add up: "offline 1 off" brings
    // station 1 back, and each "off" line ends what the line before it set. Empty and blank lines
    // count as good.
    for (const std::string line : {"offline 1 on",
                                   "offline 1 off",
                                   "delay 20",
                                   "drop 2",
                                   "corrupt 1",
                                   "garble 3",
                                   "short 1",
                                   "outofstep 2",
                                   "echo 1",
                                   "input 5 0x1F",
                                   "trigger 1",
                                   "scripterror 1 12",
                                   "print 5 hello there",
                                   "lockupload 1 on",
                                   "refuseclear 5 off",
                                   "refuse 1 0x14 0x8030",
                                   "refuse 1 0x14 off",
                                   "refusescript 1 23 0x802B",
                                   "refusescript 1 23 off",
                                   "damagecrc 1",
                                   "identity 1 0 850",
                                   "lose 5 10",
                                   "stats 1",
                                   "log 5",
                                   "",
                                   "   "})
        EXPECT_EQ(Run(line), "") << line;
    EXPECT_EQ(Run("alarm 5 17"), "");
    // -1 is no alarm the test expects, so the check fails if the lambda never runs. In the second
    // look the 17 left over does the same job.
    int alarm = -1;
    simulator->WithDrive(5, [&](sim::Drive& drive, sim::Clock::time_point) { alarm = drive.CurrentAlarm(); });
    EXPECT_EQ(alarm, 17);
    EXPECT_EQ(Run("alarm 5 0"), "");
    simulator->WithDrive(5, [&](sim::Drive& drive, sim::Clock::time_point) { alarm = drive.CurrentAlarm(); });
    EXPECT_EQ(alarm, 0);

    EXPECT_EQ(Run("identity 5 0 1075"), "");
    sim::Bytes identity;
    simulator->WithDrive(
        5, [&](sim::Drive& drive, sim::Clock::time_point now) { identity = drive.Execute(now, 0x0D, {}); });
    ASSERT_EQ(identity.size(), 28u);
    EXPECT_EQ(identity[2], 0);
    // The number is stored low byte first: 1075 is 0x0433, so byte 4 holds 0x33 and byte 5 holds
    // 0x04.
    EXPECT_EQ(identity[4] | identity[5] << 8, 1075);
}

TEST_F(ConsoleCommands, BadCommandsSayWhyAndChangeNothing) {
    // Only stations 1 and 5 exist, so a line such as "offline 2 on" is well formed and fails on
    // its station alone. "alarm 1 64" is past the range of this command; alarmcode is the one that
    // takes higher codes.
    for (const std::string line : {"offline 1",
                                   "offline 1 maybe",
                                   "offline 2 on",
                                   "delay",
                                   "delay -5",
                                   "drop x",
                                   "short",
                                   "outofstep -1",
                                   "echo 1 2",
                                   "alarm 1 64",
                                   "alarm 9 3",
                                   "input 1",
                                   "trigger",
                                   "trigger 3",
                                   "print 1",
                                   "scripterror 1 0",
                                   "lockupload 1 yes",
                                   "refuse 1 0x14",
                                   "refuse 1 0x100 off",
                                   "refuse 1 0x14 on",
                                   "refuse 2 0x14 off",
                                   "refusescript 1 256 0x802B",
                                   "refusescript 1 23",
                                   "refusescript 2 23 off",
                                   "damagecrc",
                                   "damagecrc 2",
                                   "identity 1 0",
                                   "identity 1 256 850",
                                   "identity 1 1 100000",
                                   "lose 1",
                                   "lose 1 -3",
                                   "lose 2 5",
                                   "stats",
                                   "stats 2",
                                   "log 2",
                                   "log 1 2",
                                   "fly away",
                                   "quit now"})
        EXPECT_FALSE(Run(line).empty()) << line;
    // Quitting is only a flag in the result, left for the caller to act on.
    EXPECT_TRUE(sim::RunConsoleCommand(*simulator, "quit").quit);
    EXPECT_FALSE(sim::RunConsoleCommand(*simulator, "offline 1 on").quit);
}

} // namespace
