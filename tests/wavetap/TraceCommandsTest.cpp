// The drive trace commands against the simulator over a pseudo-terminal:
// what each export sends to which station, and what it reports back.
#include "CommSetting.h"
#include "ConnectedSetData.h"
#include "Drivecall.h"
#include "LinkFixture.h"
#include "Log.h"
#include "TestFolder.h"
#include "TraceParamFields.h"
#include "Wavetap.h"

#include "CommandCodes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace wavetap;
using Sent = std::vector<std::pair<int, int>>; // station (0 broadcast), command

namespace {

constexpr int kType = drivecall::kTraceType, kStart = drivecall::kTraceStart, kStop = drivecall::kTraceStop,
              kParams = drivecall::kTraceParameters;

struct TraceCommands : linktest::SimulatedLine {
    testsupport::TempProgramFolder program{false};
    std::string folder = program.Path();
    int net = 0;

    void SetUp() override {
        linktest::SimulatedLine::SetUp();
        // The library opens stations through cindral, whose settings name the port.
        SCommSetting setting;
        setting.port = simulator->PortPath();
        setting.responseTimeoutMs = linktest::kTimeoutMs;
        ASSERT_EQ(setCommSetting(&setting), 0);
        ASSERT_EQ(TrgNetOpen(1, &net), 0);
        mark = simulator->LastRequest();
    }
    void TearDown() override {
        TrgNetClose(net);
        linktest::SimulatedLine::TearDown();
    }

    // The trace commands the line carried since the last call.
    Sent TraceCommandsSent() {
        Sent sent;
        for (const sim::LoggedRequest& entry : simulator->RequestLogSince(mark))
            if (entry.command >= kType && entry.command <= drivecall::kTraceCapture)
                sent.emplace_back(entry.station, entry.command);
        mark = simulator->LastRequest();
        return sent;
    }
    void MakeCurrent(int station) {
        CConnectedSetData table;
        ASSERT_EQ(table.readData(), 0);
        stConnectedSet record{};
        record.inUse = 1;
        record.station = station;
        std::strcpy(record.name, "axis");
        ASSERT_EQ(table.setConntectionInf(2, &record, 0), 0);
        ASSERT_EQ(table.setConnectionNo(2), 0);
        ASSERT_EQ(table.writeData(), 0);
    }
    int LogLines(const std::string& text) const {
        cindral::FlushLog();
        const std::string log = testsupport::ReadFile(program.FilePath(cindral::kLogFileName));
        int count = 0;
        for (std::size_t at = log.find(text + "\n"); at != std::string::npos;
             at = log.find(text + "\n", at + 1))
            ++count;
        return count;
    }
    STrgCommand Block(int type, std::vector<int> stations, int analog) {
        STrgCommand command{};
        command.Type = type;
        for (std::size_t k = 0; k < stations.size(); ++k)
            command.Drive[k] = stations[k];
        command.AnalogCount = analog;
        command.DigitalCount = static_cast<int>(stations.size()) - analog;
        command.Kind = 0;
        command.Folder = folder.data();
        command.Param = &record;
        return command;
    }

    // The mailbox commands stations 1, 2 and 3 carried out since the last
    // call, by station; stations that carried out nothing are left out. A
    // broadcast gets no reply: a stop sent to station 250 and answered first
    // shows that the line carried everything before it.
    std::map<int, std::vector<int>> CarriedOut() {
        std::uint8_t reply[256] = {};
        EXPECT_EQ(Onc_Ploter_Stop(kSentinel, reply), kDcOk);
        std::map<int, std::vector<int>> carried;
        for (const int station : {1, 2, 3}) {
            const std::vector<sim::LoggedCommand> log = simulator->CommandLogOf(station);
            for (const sim::LoggedCommand& entry : log)
                if (entry.order > carriedMark)
                    carried[station].push_back(entry.code);
        }
        for (const sim::LoggedCommand& entry : simulator->CommandLogOf(kSentinel))
            carriedMark = std::max(carriedMark, entry.order);
        return carried;
    }
    // ErrorCode is never reset by the library: give it a value that is not
    // 101, that of a TRIG1.INI that cannot be read.
    void SetErrorToUnreadableFile() {
        QFile file(QString::fromStdString(folder + "TRIG1.INI"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[para2]\natrglv=x\n");
        file.close();
        STraceParam scratch{};
        ASSERT_EQ(CreTrsMem(folder.c_str(), &scratch), 1);
        ASSERT_EQ(getErrStatus(), WAVETAP_ERROR_TRIG_FILE);
    }

    static constexpr int kSentinel = 250;
    STraceParam record = DefaultTraceParam();
    std::uint64_t mark = 0;
    std::uint64_t carriedMark = 0;
};

} // namespace

// Station -1 is the current connection's; the folder becomes the file that
// PutTrsData writes. Without an open connection nothing is sent.
TEST_F(TraceCommands, WriteTraceParameterGoesToTheCurrentStation) {
    MakeCurrent(2);
    EXPECT_EQ(WriteTraceParameter(net, -1, 0, folder.c_str(), &record), 1);
    EXPECT_EQ(TraceCommandsSent(), (Sent{{2, kParams}}));
    EXPECT_EQ(PutTrsData("para2", "psttrg", 7), 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "TRIG1.INI")));

    ASSERT_EQ(TrgNetClose(net), 1);
    EXPECT_EQ(WriteTraceParameter(net, 1, 0, folder.c_str(), &record), 0);
    EXPECT_EQ(WriteTraceParameter(net, 1, 0, folder.c_str(), nullptr), 0);
    EXPECT_EQ(TraceCommandsSent(), Sent{});
}

// The result of the first failing exchange comes back, with the drive's
// status word (sent high byte first) and the mark of the failure in Reply.
TEST_F(TraceCommands, AFailedStartReportsTheDrivesStatusWord) {
    struct Case {
        const char* name;
        int refusedCommand;
        bool offline;
        int result;
        std::uint16_t reply;
        Sent sent;
    };
    const Case cases[] = {
        {"type refused", kType, false, 3, 0x8005 | 0x4000, {{1, kType}}},
        {"start refused", kStart, false, 3, 0x8005 | 0x4000, {{1, kType}, {1, kStart}}},
        // A silence is asked once more before it counts.
        {"no reply", -1, true, 2, 0x8000, {{1, kType}, {1, kType}}},
        {"started", -1, false, 0, 0x0000, {{1, kType}, {1, kStart}}},
    };
    for (const Case& c : cases) {
        if (c.refusedCommand >= 0) {
            ASSERT_TRUE(simulator->RefuseCommand(1, c.refusedCommand, 0x8005));
        }
        ASSERT_TRUE(simulator->SetOffline(1, c.offline));
        int16_t reply = 0x1234;
        {
            // Only a silent drive is waited out, and that is quicker with a
            // short time-out; an answering one must not be missed on a busy
            // machine.
            std::optional<linktest::ShortTimeout> quick;
            if (c.offline)
                quick.emplace();
            EXPECT_EQ(TrgTraceCtrl(net, 1, 1, 0, &reply), c.result) << c.name;
        }
        EXPECT_EQ(static_cast<std::uint16_t>(reply), c.reply) << c.name;
        EXPECT_EQ(TraceCommandsSent(), c.sent) << c.name;
        if (c.refusedCommand >= 0) {
            ASSERT_TRUE(simulator->RefuseCommand(1, c.refusedCommand, 0));
        }
        ASSERT_TRUE(simulator->SetOffline(1, false));
    }
}

// Station 256 reaches every drive only where it is meant to: TraceStop's
// broadcast stop. The station goes out as one byte.
TEST_F(TraceCommands, StopsReachTheirStations) {
    MakeCurrent(3);
    EXPECT_EQ(TraceStop(net, -1), 1);
    EXPECT_EQ(TraceStop(net, 256), 1);
    EXPECT_EQ(TraceStop(net, 2), 1);
    EXPECT_EQ(TraceCommandsSent(), (Sent{{3, kStop}, {0, kStop}, {2, kStop}}));

    int16_t reply = 0x1234;
    EXPECT_EQ(TrgTraceCtrl(net, 2 + 256, 0, 1, &reply), 0);
    EXPECT_EQ(TrgTraceCtrl(net, 1, 0, 0, &reply), 0);
    EXPECT_EQ(reply, 0);
    EXPECT_EQ(TraceCommandsSent(), (Sent{{2, kStop}, {1, kStop}}));
    // A kind that is neither real-time nor triggered stops nothing.
    EXPECT_EQ(TrgTraceCtrl(net, 1, 0, 2, &reply), 0);
    EXPECT_EQ(TraceCommandsSent(), Sent{});
}

// The trigger level goes to the drive high byte first and the post-trigger
// count low byte first, as the drive reads them; TRIG1.INI holds the values
// themselves.
TEST_F(TraceCommands, TriggerLevelReachesTheDriveHighByteFirst) {
    struct Case {
        std::int16_t level;
        std::uint16_t postTrigger;
        std::vector<int> levelBytes, postTriggerBytes;
        const char* levelKey;
    };
    const Case cases[] = {
        {-100, 300, {0xFF, 0x9C}, {0x2C, 0x01}, "65436"},
        {700, 2, {0x02, 0xBC}, {0x02, 0x00}, "700"},
    };
    for (const Case& c : cases) {
        STraceParam sent = DefaultTraceParam();
        SetField(sent, trace_field::atrglv, static_cast<std::uint16_t>(c.level));
        SetField(sent, trace_field::psttrg, c.postTrigger);
        EXPECT_EQ(AnalogTriggerLevel(sent), c.level);
        ASSERT_EQ(WriteLtrsTriggInf(0, folder.c_str(), &sent, nullptr), 1);
        ASSERT_EQ(WriteTraceParameter(net, 1, 0, folder.c_str(), &sent), 1);

        const std::vector<sim::LoggedCommand> log = simulator->CommandLogOf(1);
        ASSERT_FALSE(log.empty());
        ASSERT_EQ(log.back().code, kParams);
        const sim::Bytes& record = log.back().args;
        ASSERT_EQ(record.size(), sizeof sent.bytes);
        EXPECT_EQ((std::vector<int>{record[25], record[26]}), c.levelBytes) << c.level;
        EXPECT_EQ((std::vector<int>{record[23], record[24]}), c.postTriggerBytes) << c.level;

        QSettings file(QString::fromStdString(folder + "TRIG1.INI"), QSettings::IniFormat);
        EXPECT_EQ(file.value("para2/atrglv").toString().toStdString(), c.levelKey);
        EXPECT_EQ(file.value("para2/psttrg").toInt(), c.postTrigger);
        // Read back, the record is the one sent.
        STraceParam back{};
        ASSERT_EQ(CreTrsMem(folder.c_str(), &back), 1);
        EXPECT_EQ(AnalogTriggerLevel(back), c.level);
        EXPECT_EQ(std::vector<int>(back.bytes + 23, back.bytes + 27),
                  std::vector<int>(record.begin() + 23, record.end()));
    }
}

// Setting up or starting a capture needs one drive: station 0, 256 (every
// drive of the line) and any above are refused before a byte goes out. A
// stop may address every drive. Station -1 is the current connection's.
TEST_F(TraceCommands, OnlyAStopMayAddressEveryDrive) {
    MakeCurrent(2);
    struct Export {
        const char* name;
        std::function<int(int station)> call;
        int done;    // the result of a command sent
        int command; // what each drive it reached carried out last
    };
    int16_t reply = 0;
    const Export exports[] = {
        {"WriteTraceParameter",
         [&](int station) { return WriteTraceParameter(net, station, 0, folder.c_str(), &record); }, 1,
         kParams},
        {"TrgTraceCtrl start", [&](int station) { return TrgTraceCtrl(net, station, 1, 0, &reply); }, 0,
         kStart},
        {"TrgTraceCtrl stop", [&](int station) { return TrgTraceCtrl(net, station, 0, 0, &reply); }, 0,
         kStop},
    };
    const std::vector<int> every = {1, 2, 3};
    struct Case {
        int station;
        bool refusedUnlessStop;
        std::vector<int> reached; // by a command that is sent
    };
    const Case cases[] = {
        {0, true, every}, {256, true, every}, {300, true, {}}, {1, false, {1}}, {-1, false, {2}}};
    for (const Export& e : exports) {
        const bool stop = e.command == kStop;
        for (const Case& c : cases) {
            const std::string name = std::string(e.name) + " at " + std::to_string(c.station);
            SetErrorToUnreadableFile();
            CarriedOut();
            TraceCommandsSent();
            if (c.refusedUnlessStop && !stop) {
                EXPECT_EQ(e.call(c.station), e.done == 1 ? 0 : WAVETAP_ERROR_BAD_ARGUMENT) << name;
                EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_BAD_ARGUMENT) << name;
                EXPECT_EQ(CarriedOut(), (std::map<int, std::vector<int>>{})) << name;
                EXPECT_EQ(TraceCommandsSent(), (Sent{{kSentinel, kStop}})) << name;
                continue;
            }
            int result = 0;
            {
                // Station 300 goes out as 44, which no drive answers: it is
                // waited out quicker with a short time-out. Answering drives
                // keep the full one, which a busy machine cannot miss.
                std::optional<linktest::ShortTimeout> quick;
                if (c.reached.empty())
                    quick.emplace();
                result = e.call(c.station);
            }
            if (!c.reached.empty()) {
                EXPECT_EQ(result, e.done) << name;
            }
            EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_TRIG_FILE) << name;
            const std::map<int, std::vector<int>> carried = CarriedOut();
            std::vector<int> reached;
            for (const auto& [station, commands] : carried) {
                reached.push_back(station);
                EXPECT_EQ(commands.back(), e.command) << name << " at station " << station;
            }
            EXPECT_EQ(reached, c.reached) << name;
        }
    }
}

// Each distinct station of the slots in use gets each command once, in slot
// order, with the command's log line.
TEST_F(TraceCommands, MultiDriveCommandsGoOncePerDriveInSlotOrder) {
    struct Case {
        int type;
        const char* logged;
        Sent sent;
    };
    const Case cases[] = {
        {0, "TRGACS:TraceStop", {{2, kStop}, {1, kStop}, {3, kStop}}},
        {1, "TRGACS:WriteTraceParameter", {{2, kParams}, {1, kParams}, {3, kParams}}},
        {3,
         "TRGACS:TrgTraceCtrl(START)",
         {{2, kType}, {2, kStart}, {1, kType}, {1, kStart}, {3, kType}, {3, kStart}}},
        {4, "TRGACS:TrgTraceCtrl(STOP)", {{2, kStop}, {1, kStop}, {3, kStop}}},
        {2, nullptr, {}},
        {7, nullptr, {}},
    };
    for (const Case& c : cases) {
        const int before = c.logged ? LogLines(c.logged) : 0;
        // Slot 4 is unused: its station never hears a thing.
        STrgCommand command = Block(c.type, {2, 1, 2, 3}, 2);
        command.Drive[4] = 250;
        EXPECT_EQ(MultiInvTraceCommand(&command), 1) << c.type;
        EXPECT_EQ(TraceCommandsSent(), c.sent) << c.type;
        if (c.logged) {
            EXPECT_EQ(LogLines(c.logged) - before, 3) << c.type;
        }
    }
}

// The first failing drive ends the command; those before it stay started.
TEST_F(TraceCommands, AFailingDriveEndsTheCommandWithoutRollback) {
    ASSERT_TRUE(simulator->RefuseCommand(2, kStart, 0x8003));
    STrgCommand command = Block(3, {1, 2, 3}, 3);
    EXPECT_EQ(MultiInvTraceCommand(&command), 0);
    EXPECT_EQ(static_cast<std::uint16_t>(command.Reply), 0x8003 | 0x4000);
    EXPECT_EQ(TraceCommandsSent(), (Sent{{1, kType}, {1, kStart}, {2, kType}, {2, kStart}}));

    // A parameter write needs the open connection.
    ASSERT_EQ(TrgNetClose(net), 1);
    command = Block(1, {1, 2}, 1);
    EXPECT_EQ(MultiInvTraceCommand(&command), 0);
    EXPECT_EQ(TraceCommandsSent(), Sent{});
}

// A slot without a drive (station 0) or one naming every drive (256), and
// counts the block cannot hold, send nothing at all.
TEST_F(TraceCommands, BlocksWithoutRealDrivesSendNothing) {
    struct Case {
        std::vector<int> stations;
        int analog;
        int digital;
    };
    const Case cases[] = {
        {{1, 0}, 2, 0}, {{1, 256}, 1, 1},        {{-1}, 1, 0}, {{300}, 0, 1},
        {{1}, 0, 0},    {{1, 1, 1, 1, 1}, 5, 0}, {{1}, 0, 9},  {{1, 1, 1, 1, 1, 1, 1, 1}, 4, 5},
        {{1}, -1, 2},
    };
    for (const int type : {0, 1, 3, 4}) {
        for (const Case& c : cases) {
            STrgCommand command = Block(type, c.stations, 0);
            command.AnalogCount = c.analog;
            command.DigitalCount = c.digital;
            ASSERT_EQ(TrgTraceCtrl(net, 1, 0, 0, nullptr), 0); // ErrorCode untouched by a stop
            EXPECT_EQ(MultiInvTraceCommand(&command), 0) << type;
            EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_BAD_ARGUMENT) << type;
            TraceCommandsSent();
        }
    }
    STrgCommand command = Block(3, {1, 0}, 2);
    MultiInvTraceCommand(&command);
    EXPECT_EQ(TraceCommandsSent(), Sent{});
    EXPECT_EQ(MultiInvTraceCommand(nullptr), 0);
}

TEST_F(TraceCommands, KeptValuesComeBackAsGiven) {
    EXPECT_EQ(setTraceStopFlg(1), 2);
    EXPECT_EQ(setTraceStopFlg(0), 2);
    EXPECT_EQ(setMonitorKind(-7), -7);
    SetMonitor(nullptr, 3);
    const int16_t flags[8] = {1, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(WriteSourceInf(2, 4000, 1, 50, 12.5f, 1, 300, 200, 1, flags, nullptr), 0);
    int16_t channel = -1, position = -1;
    EXPECT_EQ(getTrgStatus(&channel, &position), 0);
    EXPECT_EQ(channel, 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(TraceCommandsSent(), Sent{});
}
