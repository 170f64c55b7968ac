// The damping-learning and EtherCAT holders against simulated drives on a
// pseudo-terminal: what each read sends, what it keeps when the drive fails
// or refuses, and the commands' requests, read from the simulator's log.
#include "DampingMntData.h"
#include "EcatMntData.h"
#include "EcatMntTexts.h"

#include "../app/ConnectionsFixture.h"

#include "CommandCodes.h"
#include "ConfigFiles.h"
#include "DriveProtocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Station number on the simulated line. The tests use station 0 for one that cannot be opened.
constexpr int kQA100 = 1; // a drive of family 0
constexpr int kQE600 = 2; // an EtherCAT drive (family 1)

// Gives each test its own temporary folder and a line with both drives. The folder is declared
// before the simulator, so it is created first and destroyed last.
struct HolderFixture : ::testing::Test {
    void SetUp() override {
        // A fatal failure inside a helper only returns from that helper. The wrapper passes it on,
        // so SetUp stops before it uses a simulator that may not exist, and the test body is not
        // run.
        ASSERT_NO_FATAL_FAILURE(
            testsupport::StartSimulatedLine({{kQA100, "QA100"}, {kQE600, "QE600"}}, simulator, 300));
        // Leaves the requests made while the line started out of the first Sent().
        mark = simulator->LastRequest();
    }
    void TearDown() override { testsupport::StopSimulatedLine(simulator); }
    // The requests since the last look: "ecat" for an EtherCAT monitor
    // exchange, "damping", "write P<g>.<n>=<v>", "read" for a parameter read.
    std::vector<std::string> Sent() {
        // Each call consumes what it reports. Tests therefore also call it just to discard earlier
        // requests before the step they want to look at.
        std::vector<std::string> steps;
        for (const auto& r : simulator->RequestLogSince(mark)) {
            // Moves on for every record, including those that match no branch below and so add no
            // step.
            mark = r.sequence;
            // The first matching branch names the request. A write shows only its first value, for
            // example "write P1.77=1", and a read counts only when it starts in registers 0x4000
            // to 0x7FFF. Anything else leaves no trace in the list.
            if (r.command == drivecall::kEthercatMonitor)
                steps.push_back("ecat");
            else if (r.command == drivecall::kDampingStatus)
                steps.push_back("damping");
            else if (r.paramGroup > 0)
                steps.push_back("write P" + std::to_string(r.paramGroup) + "." +
                                std::to_string(r.paramNumber) + "=" + std::to_string(r.paramValues.at(0)));
            else if (r.function == 0x03 && r.startRegister >= 0x4000 && r.startRegister < 0x8000)
                steps.push_back("read");
        }
        return steps;
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<sim::DriveSimulator> simulator;
    // Sequence number of the last request already seen.
    std::uint64_t mark = 0;
};

using Steps = std::vector<std::string>;
using DampingHolder = HolderFixture;
using EcatHolder = HolderFixture;

// Flattens the rows to "mapping|size", so a whole list compares in one step. The spacer row after
// each mapping comes out as " |".
std::vector<std::string> RowTexts(const CEcatMntData::Assignment& assignment,
                                  const CEcatMntData::MappingRecords& records) {
    std::vector<std::string> texts;
    for (const EcatListRow& row : EcatMappingRows(assignment, records))
        texts.push_back(row.mapping + "|" + row.size);
    return texts;
}

} // namespace

TEST_F(DampingHolder, StepMapping) {
    CDampingMntData::Data data;
    // Marks the names as present, so Read keeps the ones filled in below and does not load them
    // from the model file.
    data.namesLoaded = true;
    for (int d = 0; d < kDampingMaxStepNames; ++d)
        data.stepNames[static_cast<std::size_t>(d)] = "name" + std::to_string(d);
    // Step n shows name n - 1, so step 1 gives name0 and step 10 gives name9. Step 0 shows the
    // same name as step 6, name5, and for these two the measured value is replaced by "--". Steps
    // above 10 have no name but still show their value.
    const struct {
        int step, value, measured;
        const char* name;
        const char* measuredText;
    } cases[] = {
        {0, 0, 1234, "name5", "--"},  {1, 17, 1234, "name0", "1234"}, {5, 255, 65535, "name4", "65535"},
        {6, 99, 1234, "name5", "--"}, {7, 3, 0, "name6", "0"},        {10, 1, 2, "name9", "2"},
        {11, 1, 2, "", "2"},          {255, 1, 2, "", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        ASSERT_TRUE(simulator->SetDampingStatus(kQA100, c.step, c.value, c.measured));
        ASSERT_EQ(CDampingMntData::Read(kQA100, data, nullptr), 0);
        const CDampingMntData::Texts texts = CDampingMntData::TextsOf(data);
        EXPECT_EQ(texts.stepName, c.name);
        EXPECT_EQ(texts.stepValue, std::to_string(c.value));
        EXPECT_EQ(texts.measured, c.measuredText);
    }
}

// The names belong to the holder's data, not to the station: they are loaded by the first Read,
// for the drive type set at that time, and then stay.
TEST_F(DampingHolder, StepNamesLoadedOnceForTheTypeOfTheFirstRead) {
    // Four names are written but the count says three, so the fourth shows whether loading stops
    // at the count.
    ASSERT_TRUE(WriteModelIniInt("DampingMonitorItem", "NumOfLearningStep", 3, 1));
    for (int d = 0; d < 4; ++d)
        ASSERT_TRUE(WriteModelIniString("DampingMonitorItem", "Step" + std::to_string(d),
                                        "type1 step" + std::to_string(d), 1));
    ASSERT_TRUE(WriteModelIniString("DampingMonitorItem", "Step0", "type0 step0", 0));

    CDampingMntData::Data data;
    // Type 1 is set although the station is a drive of family 0. The names loaded are those of
    // type 1, so this field decides, not the connected drive.
    data.driveType = 1;
    ASSERT_EQ(CDampingMntData::Read(kQA100, data, nullptr), 0);
    EXPECT_TRUE(data.namesLoaded);
    EXPECT_EQ(data.stepCount, 3);
    EXPECT_EQ(data.stepNames[0], "type1 step0");
    EXPECT_EQ(data.stepNames[2], "type1 step2");
    EXPECT_EQ(data.stepNames[3], ""); // beyond the count

    // A later read, another drive type and a changed file load nothing again.
    ASSERT_TRUE(WriteModelIniString("DampingMonitorItem", "Step0", "changed", 1));
    // Both the type and the file now differ from the first read, so either one would show if the
    // names were loaded again.
    data.driveType = 0;
    ASSERT_EQ(CDampingMntData::Read(kQA100, data, nullptr), 0);
    EXPECT_EQ(data.stepNames[0], "type1 step0");

    // Step 4 names index 3, which was not loaded.
    ASSERT_TRUE(simulator->SetDampingStatus(kQA100, 4, 0, 5));
    ASSERT_EQ(CDampingMntData::Read(kQA100, data, nullptr), 0);
    EXPECT_EQ(CDampingMntData::TextsOf(data).stepName, "");

    // Without the keys: seven names, all empty.
    CDampingMntData::Data other;
    // Type 0 has no count key, so the count falls back to 7. Its Step0 was written above and is
    // still read.
    other.driveType = 0;
    CDampingMntData::LoadStepNames(other);
    EXPECT_EQ(other.stepCount, 7);
    EXPECT_EQ(other.stepNames[0], "type0 step0");
}

// The count comes from a file that can hold any number, so it is limited before it is used to fill
// the names. Here 2000000000 becomes 10, and index 9 is the last one loaded.
TEST_F(DampingHolder, StepNameCountHeldToTen) {
    ASSERT_TRUE(WriteModelIniInt("DampingMonitorItem", "NumOfLearningStep", 2000000000, 0));
    ASSERT_TRUE(WriteModelIniString("DampingMonitorItem", "Step9", "last", 0));
    ASSERT_TRUE(WriteModelIniString("DampingMonitorItem", "Step10", "beyond", 0));
    // The drive type is left at its default, which has to be 0 for the keys written above to be
    // found.
    CDampingMntData::Data data;
    CDampingMntData::LoadStepNames(data);
    EXPECT_EQ(data.stepCount, 10);
    EXPECT_EQ(data.stepNames[9], "last");
}

TEST_F(DampingHolder, FailedOrRefusedReadKeepsTheReply) {
    CDampingMntData::Data data;
    // Puts a known reply into the data first; without it, keeping the reply and never having had
    // one would look alike.
    ASSERT_TRUE(simulator->SetDampingStatus(kQA100, 3, 40, 1500));
    ASSERT_EQ(CDampingMntData::Read(kQA100, data, nullptr), 0);
    const auto before = data.reply;
    EXPECT_EQ(CDampingMntData::TextsOf(data).measured, "1500");

    // A refusal is an answer from a drive that is still reachable, unlike the offline case below.
    // Both must return 1 and leave the reply alone.
    ASSERT_TRUE(simulator->RefuseCommand(kQA100, drivecall::kDampingStatus, sim::kStatusWrongState));
    EXPECT_EQ(CDampingMntData::Read(kQA100, data, nullptr), 1);
    EXPECT_EQ(data.reply, before);
    // Status 0 lifts the refusal, so the next failure can only come from the drive being offline.
    ASSERT_TRUE(simulator->RefuseCommand(kQA100, drivecall::kDampingStatus, 0));

    ASSERT_TRUE(simulator->SetOffline(kQA100, true));
    EXPECT_EQ(CDampingMntData::Read(kQA100, data, nullptr), 1);
    EXPECT_EQ(data.reply, before);

    // A station that does not open sends nothing.
    Sent();
    // Station 0 gives the same result, 1, as a refusal, so only the empty request log shows that
    // nothing was sent.
    EXPECT_EQ(CDampingMntData::Read(0, data, nullptr), 1);
    EXPECT_EQ(Sent(), Steps{});
}

TEST_F(DampingHolder, LearningSwitchWritesP177) {
    EXPECT_EQ(CDampingMntData::WriteLearning(kQA100, 1), 0);
    EXPECT_EQ(CDampingMntData::WriteLearning(kQA100, 0), 0);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its comma into two macro arguments.
    EXPECT_EQ(Sent(), (Steps{"write P1.77=1", "write P1.77=0"}));
    // With the parameter missing on the drive, the write has to report the failure instead of
    // returning 0.
    ASSERT_TRUE(simulator->LackParam(kQA100, 1, 77, true));
    EXPECT_NE(CDampingMntData::WriteLearning(kQA100, 1), 0);
    EXPECT_NE(CDampingMntData::WriteLearning(0, 1), 0);
}

// Not being an EtherCAT drive is no error: Read returns 0 after the one parameter read, clears
// statusValid and touches nothing else. Callers have to look at statusValid to know whether there
// is a status to show.
TEST_F(EcatHolder, NonEthercatDriveLeavesTheData) {
    CEcatMntData::Data data;
    // Recognisable values, so that a Read which resets the record would be noticed.
    data.statusValid = true;
    data.esmState = 8;
    data.cycle = 16;
    data.rxAssignment[0] = 1;
    const CEcatMntData::Data before = data;
    EXPECT_EQ(CEcatMntData::Read(kQA100, data, nullptr), 0);
    EXPECT_FALSE(data.statusValid);
    EXPECT_EQ(data.esmState, before.esmState);
    EXPECT_EQ(data.cycle, before.cycle);
    EXPECT_EQ(data.rxAssignment, before.rxAssignment);
    EXPECT_FALSE(data.listsChanged);
    EXPECT_EQ(Sent(), Steps{"read"});
}

TEST_F(EcatHolder, StatusBlockAndMappings) {
    ASSERT_TRUE(simulator->SetEthercatStatus(kQE600, 0x12, 16, 7));
    ASSERT_TRUE(simulator->SetEthercatAssignments(kQE600, {0x1600, 0x1601}, {0x1A00}));
    // A mapping entry packs index, sub-index and bit length: 0x60FF0020 is object 0x60FF,
    // sub-index 0, 0x20 = 32 bits.
    ASSERT_TRUE(simulator->SetEthercatMapping(kQE600, 0x1601, {0x60FF0020}));
    CEcatMntData::Data data;
    EXPECT_EQ(CEcatMntData::Read(kQE600, data, nullptr), 0);
    // One parameter read, then one exchange for the status block and one for each assigned mapping
    // object: 0x1600, 0x1601 and 0x1A00. The assignments have to arrive first, because they decide
    // which mappings are asked for.
    EXPECT_EQ(Sent(), (Steps{"read", "ecat", "ecat", "ecat", "ecat"}));
    EXPECT_TRUE(data.statusValid);
    EXPECT_EQ(data.esmState, 0x12);
    EXPECT_EQ(data.cycle, 16);
    EXPECT_EQ(data.statusValue, 7);
    EXPECT_EQ(data.ciaBits, 1 << 1); // switch on disabled
    EXPECT_TRUE(data.listsChanged);
    // Each mapping gives a heading with its entry count and bit total, one row per entry and a
    // spacer. For 0x1600 the total is 16 + 32 = 48 bits.
    EXPECT_EQ(RowTexts(data.rxAssignment, data.rxMappings),
              (std::vector<std::string>{
                  "Mapping 1: 0x1600, Total:2|48[Bits]", "    0x60400010|16[Bits]", "    0x607A0020|32[Bits]",
                  " |", "Mapping 2: 0x1601, Total:1|32[Bits]", "    0x60FF0020|32[Bits]", " |"}));
    EXPECT_EQ(RowTexts(data.txAssignment, data.txMappings),
              (std::vector<std::string>{"Mapping 1: 0x1A00, Total:2|48[Bits]", "    0x60410010|16[Bits]",
                                        "    0x60640020|32[Bits]", " |"}));

    // The same data again raises nothing; a changed mapping does.
    data.listsChanged = false;
    EXPECT_EQ(CEcatMntData::Read(kQE600, data, nullptr), 0);
    EXPECT_FALSE(data.listsChanged);
    // Cuts the transmit mapping from two entries to one while the assignment stays the same.
    ASSERT_TRUE(simulator->SetEthercatMapping(kQE600, 0x1A00, {0x60410010}));
    EXPECT_EQ(CEcatMntData::Read(kQE600, data, nullptr), 0);
    EXPECT_TRUE(data.listsChanged);
    EXPECT_EQ(CEcatMntData::EntryCount(data.txMappings[0]), 1);
    // So does a changed assignment alone.
    data.listsChanged = false;
    // The same two receive objects in the other order; their contents are unchanged.
    ASSERT_TRUE(simulator->SetEthercatAssignments(kQE600, {0x1601, 0x1600}, {0x1A00}));
    EXPECT_EQ(CEcatMntData::Read(kQE600, data, nullptr), 0);
    EXPECT_TRUE(data.listsChanged);
}

TEST_F(EcatHolder, OnlyMappingObjectsZeroToThreeAreRead) {
    ASSERT_TRUE(simulator->SetEthercatAssignments(kQE600, {0x1600}, {}));
    CEcatMntData::Data data;
    ASSERT_EQ(CEcatMntData::Read(kQE600, data, nullptr), 0);
    // Discards the requests of the first read, so the count below covers the second one only.
    Sent();
    // 0x1604 and 0x1A05 would ask for codes 5 and 10 (a transmit mapping and
    // the object read): they are listed empty and cost no request.
    ASSERT_TRUE(simulator->SetEthercatAssignments(kQE600, {0x1604, 0x1600}, {0x1A04, 0x1A05}));
    EXPECT_EQ(CEcatMntData::Read(kQE600, data, nullptr), 0);
    // The two exchanges are the status block and 0x1600. The other three assigned objects add
    // none.
    EXPECT_EQ(Sent(), (Steps{"read", "ecat", "ecat"}));
    // Headings are numbered by place in the assignment, so the empty 0x1604 still takes number 1
    // and 0x1600 becomes number 2.
    EXPECT_EQ(RowTexts(data.rxAssignment, data.rxMappings),
              (std::vector<std::string>{"Mapping 1: 0x1604, Total:0|0[Bits]", " |",
                                        "Mapping 2: 0x1600, Total:2|48[Bits]", "    0x60400010|16[Bits]",
                                        "    0x607A0020|32[Bits]", " |"}));
    EXPECT_EQ(RowTexts(data.txAssignment, data.txMappings),
              (std::vector<std::string>{"Mapping 1: 0x1A04, Total:0|0[Bits]", " |",
                                        "Mapping 2: 0x1A05, Total:0|0[Bits]", " |"}));
}

// The mappings are read one after another and the result is that of the last one. A return of 0
// therefore does not prove that every mapping was read.
TEST_F(EcatHolder, RefusedMappingReadKeepsItsRecord) {
    CEcatMntData::Data data;
    ASSERT_TRUE(simulator->SetEthercatAssignments(kQE600, {0x1600}, {}));
    ASSERT_EQ(CEcatMntData::Read(kQE600, data, nullptr), 0);
    // Two entries are required here, so that a record cleared by the refused read would differ
    // from this copy.
    const CEcatMntData::MappingRecord before = data.rxMappings[0];
    ASSERT_EQ(CEcatMntData::EntryCount(before), 2);

    // The drive knows no mapping object 0x1602: the read is refused, the
    // record stays, and as the last read it decides the result.
    ASSERT_TRUE(simulator->SetEthercatAssignments(kQE600, {0x1602}, {}));
    EXPECT_NE(CEcatMntData::Read(kQE600, data, nullptr), 0);
    EXPECT_EQ(data.rxMappings[0], before);
    // The assignment comes with the status block, which was accepted, so it already names 0x1602
    // while the record still holds the earlier mapping.
    EXPECT_EQ(CEcatMntData::MappingIndex(data.rxAssignment, 0), 0x1602);

    // A later good read decides instead.
    ASSERT_TRUE(simulator->SetEthercatAssignments(kQE600, {0x1602}, {0x1A00}));
    EXPECT_EQ(CEcatMntData::Read(kQE600, data, nullptr), 0);
    EXPECT_EQ(data.rxMappings[0], before);
}

// A refused status block still returns 0; only statusValid tells the caller that the values are
// old.
TEST_F(EcatHolder, RefusedStatusBlockClearsStatusValid) {
    CEcatMntData::Data data;
    ASSERT_EQ(CEcatMntData::Read(kQE600, data, nullptr), 0);
    ASSERT_TRUE(data.statusValid);
    const int esm = data.esmState;
    ASSERT_TRUE(simulator->RefuseCommand(kQE600, drivecall::kEthercatMonitor, sim::kStatusWrongState));
    // Changes the state on the drive as well, while the data has to keep the one from the first
    // read.
    ASSERT_TRUE(simulator->SetEthercatStatus(kQE600, 2, 1, 1));
    Sent();
    EXPECT_EQ(CEcatMntData::Read(kQE600, data, nullptr), 0);
    EXPECT_FALSE(data.statusValid);
    EXPECT_EQ(data.esmState, esm);
    // Without a status block there are no new assignments, so no mapping is asked for afterwards.
    EXPECT_EQ(Sent(), (Steps{"read", "ecat"}));
}

TEST_F(EcatHolder, FailedModelReadGoesOnAndFailedBlockGivesItsCode) {
    // Takes away the parameter that the model read asks for. Read then carries on as for an
    // EtherCAT drive, whereas a model known to be of another kind ends it after that one request.
    ASSERT_TRUE(simulator->LackParam(kQE600, 3, 99, true));
    CEcatMntData::Data data;
    EXPECT_EQ(CEcatMntData::Read(kQE600, data, nullptr), 0);
    EXPECT_TRUE(data.statusValid);
    EXPECT_EQ(Sent(), (Steps{"read", "ecat", "ecat", "ecat"}));

    ASSERT_TRUE(simulator->SetOffline(kQE600, true));
    // Set by hand to show the difference from a refusal: when the exchange itself fails, Read
    // returns an error and leaves the flag as it was.
    data.statusValid = true;
    EXPECT_NE(CEcatMntData::Read(kQE600, data, nullptr), 0);
    EXPECT_TRUE(data.statusValid);
    EXPECT_EQ(CEcatMntData::Read(0, data, nullptr), kEcatOpenFailed);
}

TEST_F(EcatHolder, ObjectReadAndWrite) {
    std::int32_t value = 0;
    // In 0x0250 bits 4, 6 and 9 are set, and bit 6 is the one for switch on disabled.
    EXPECT_EQ(CEcatMntData::ReadObject(kQE600, 0x6041, 0, &value), 0);
    EXPECT_EQ(value, 0x0250); // switch on disabled
    // The index travels high byte first and the value low byte first.
    EXPECT_EQ(CEcatMntData::WriteObject(kQE600, 0x607A, 0, -123456), 0);
    EXPECT_EQ(CEcatMntData::ReadObject(kQE600, 0x607A, 0, &value), 0);
    EXPECT_EQ(value, -123456);
    // A sub-index other than 0, so that one being dropped on the way would be noticed.
    EXPECT_EQ(CEcatMntData::ReadObject(kQE600, 0x1018, 2, &value), 0);
    EXPECT_EQ(value, 4970);
    // Refused: a read-only object, an unknown one; the value stays.
    value = 5;
    EXPECT_NE(CEcatMntData::WriteObject(kQE600, 0x6041, 0, 1), 0);
    EXPECT_NE(CEcatMntData::ReadObject(kQE600, 0x4160, 0, &value), 0);
    EXPECT_EQ(value, 5);
    // Failing to open the station has a code of its own, so a caller can tell it from an object
    // the drive refuses.
    EXPECT_EQ(CEcatMntData::ReadObject(0, 0x6041, 0, &value), kEcatOpenFailed);
}
