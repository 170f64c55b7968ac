// Protocol change and software reset reach the simulated drive chosen in the
// tool's own drive list.
#include "Cindral.h"
#include "ConnectionsFixture.h"
#include "ErrorTexts.h"
#include "LanguagePack.h"
#include "ProtocolChgDlg.h"
#include "ResultCodes.h"
#include "ToolSrvRstDlg.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;

namespace {

// These tests work the protocol and reset dialogs as a user would, picking a drive with the
// keyboard and clicking buttons found by object name. The outcome is then checked from two sides:
// Param reads a parameter over the line with the program's own request, while OnDrive looks
// straight into the simulated drive, so a protocol that is selected can be told from one in use. A
// MessageBoxRecorder made before the dialog collects the box texts and gives the queued answers.
// With three drives on the line, a test can also show that a command did not reach the wrong one.
struct DriveToolsTest : ConnectionsFixture {
    // A failed read is recorded but does not stop the test; the caller then gets whatever is in
    // value, -1 if nothing was written.
    int Param(int station, int group, int number) {
        int value = -1;
        EXPECT_EQ(readParaValue(station, group, number, &value, nullptr), 0);
        return value;
    }
    // The return type follows from the member function passed in. The query runs inside
    // WithDrive's callback and its answer is copied out, so no reference to the drive outlives the
    // call.
    template <class Result> Result OnDrive(int station, Result (sim::Drive::*query)() const) {
        Result result{};
        EXPECT_TRUE(simulator->WithDrive(
            station, [&](sim::Drive& drive, sim::Clock::time_point) { result = (drive.*query)(); }));
        return result;
    }
    // Chooses entry 7 (station 2, silent) in the tool's drive list with the keyboard.
    void ChooseTheSilentDrive(QDialog& dialog, const char* list) {
        auto* drives = dialog.findChild<QComboBox*>(QString::fromLatin1(list));
        drives->setFocus();
        // One step down from the first row, entry 3, lands on entry 7. This relies on a freshly
        // opened dialog, which starts on the first row.
        QTest::keyClick(drives, Qt::Key_Down);
    }
};

TEST_F(DriveToolsTest, TheListOffersTheDefinedEntriesWithTheFirstChosenWhateverIsCurrent) {
    CProtocolChgDlg dialog;
    auto* drives = dialog.findChild<QComboBox*>(QStringLiteral("c11030"));
    ASSERT_EQ(drives->count(), 3);
    // The row shows the entry number, then the station padded to three places: entry 3 at station
    // 1 gives "No. 3[  1]".
    EXPECT_EQ(drives->itemText(0), "No. 3[  1] Axis X");
    EXPECT_EQ(drives->itemText(2), "No. 9[  7] Axis Z");
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_EQ(dialog.Station(), 1); // the file's current entry 7 is station 2
    drives->setFocus();
    // End jumps to the last row, entry 9, whose station is 7.
    QTest::keyClick(drives, Qt::Key_End);
    EXPECT_EQ(dialog.Station(), 7);
    EXPECT_EQ(StoredEntry(7).station, 2);
    CConnectedSetData list;
    ASSERT_EQ(list.readData(), 0);
    EXPECT_EQ(list.getConnectionNo(), 7); // the choice is the tool's alone
}

TEST_F(DriveToolsTest, AListThatCannotBeReadIsReportedAndLeavesTheListEmpty) {
    // Must be written before the dialog is made, since the list is read while it is constructed.
    folder.WriteFile("Tandel.CST", "not a connection list\n");
    MessageBoxRecorder boxes;
    CToolSrvRstDlg dialog;
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QString::fromStdString(cindral::ErrorText(cindral::kListFileDamaged, false)));
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("c3167"))->count(), 0);
}

TEST_F(DriveToolsTest, ProtocolByParameterThenByCommandReachesTheDrive) {
    MessageBoxRecorder boxes;
    CProtocolChgDlg dialog;
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c2992")));
    EXPECT_EQ(Param(1, 2, 97), 2);
    EXPECT_EQ(OnDrive(1, &sim::Drive::ProtocolInUse), 1); // selected, not yet in use
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c2991")));
    EXPECT_EQ(OnDrive(1, &sim::Drive::ProtocolInUse), 2);
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c2990")));
    EXPECT_EQ(Param(1, 2, 97), 1);
    // Three presses give two boxes each, the question and then the result: 15101 and 15102 for the
    // parameter buttons, 15100 and 15102 for the command. The assert also guards the indexing
    // below.
    ASSERT_EQ(boxes.Boxes().size(), 6u);
    const unsigned expected[] = {15101, 15102, 15100, 15102, 15101, 15102};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(boxes.Boxes()[i].text, platform::resString(expected[i])) << i;
    EXPECT_EQ(OnDrive(7, &sim::Drive::ProtocolInUse), 1); // the other drives untouched
}

TEST_F(DriveToolsTest, CancelledQuestionsSendNothing) {
    MessageBoxRecorder boxes;
    CProtocolChgDlg dialog;
    // Counted after the dialog is open, so that requests made by opening it would not be taken for
    // ones sent by the buttons.
    const auto before = simulator->RequestsFor(1);
    for (const char* button : {"c2991", "c2990", "c2992"}) {
        boxes.QueueAnswer(QMessageBox::Cancel);
        ASSERT_TRUE(ClickButton(dialog, QString::fromLatin1(button)));
    }
    // One box per press: the question alone, with no result after it.
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(simulator->RequestsFor(1), before);
}

TEST_F(DriveToolsTest, ASilentDriveIsReportedAsNotChanged) {
    MessageBoxRecorder boxes;
    CProtocolChgDlg dialog;
    ChooseTheSilentDrive(dialog, "c11030");
    ASSERT_EQ(dialog.Station(), 2);
    for (const char* button : {"c2991", "c2992"}) {
        SCOPED_TRACE(button);
        boxes.QueueAnswer(QMessageBox::Ok);
        ASSERT_TRUE(ClickButton(dialog, QString::fromLatin1(button)));
        ASSERT_FALSE(boxes.Boxes().empty());
        // The last box is the one to check, because the question comes before it.
        EXPECT_EQ(boxes.Boxes().back().text, platform::resString(15103u));
    }
}

TEST_F(DriveToolsTest, AProtocolParameterTheDriveRefusesIsReportedAsNotChanged) {
    // Read before the parameter is withdrawn; while the drive lacks it, it could not be read for
    // comparison.
    const int before = Param(1, 2, 97);
    ASSERT_TRUE(simulator->LackParam(1, 2, 97, true));
    MessageBoxRecorder boxes;
    CProtocolChgDlg dialog;
    for (const char* button : {"c2990", "c2992"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(ClickButton(dialog, QString::fromLatin1(button)));
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Boxes().back().text, platform::resString(15103u));
    }
    // The parameter has to be back before the final read can succeed.
    ASSERT_TRUE(simulator->LackParam(1, 2, 97, false));
    EXPECT_EQ(Param(1, 2, 97), before); // the drive kept its protocol
}

// The drive's reason for refusing the reset is what the box says.
TEST_F(DriveToolsTest, AResetTheDriveRefusesShowsItsReasonAndCloses) {
    ASSERT_TRUE(simulator->LackParam(1, 3, 98, true));
    constexpr int kReset = 9999;
    unsigned char reply[4] = {};
    // The same refused write is sent directly first, to learn the code whose text the dialog's box
    // must show.
    const short refusal = writePara(1, 3, 98, 1, nullptr, reply, &kReset);
    ASSERT_NE(refusal, 0);
    // A missing answer has a message of its own, so this case is only meaningful with a real
    // refusal.
    ASSERT_NE(refusal, cindral::kNoReply);
    MessageBoxRecorder boxes;
    CToolSrvRstDlg dialog;
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QString::fromStdString(cindral::ErrorText(refusal, false)));
    EXPECT_FALSE(OnDrive(1, &sim::Drive::Restarting));
}

TEST_F(DriveToolsTest, AResetDropsTheDriveForAMomentThenItAnswersAgain) {
    // The alarm is a marker: finding it cleared at the end shows that the drive really went
    // through a restart.
    ASSERT_TRUE(simulator->RaiseAlarm(1, 13));
    MessageBoxRecorder boxes;
    CToolSrvRstDlg dialog;
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Boxes().empty());
    // Checked straight after the click, before the wait below gives the drive time to come back.
    EXPECT_TRUE(OnDrive(1, &sim::Drive::Restarting));
    EXPECT_FALSE(OnDrive(7, &sim::Drive::Restarting));
    int value = -1;
    // Reads fail while the drive restarts, so the read is repeated until one succeeds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readParaValue(1, 3, 98, &value, nullptr) == 0; },
                                testsupport::kHungTestMs));
    EXPECT_EQ(value, 0); // the reset command reads 0 again after the restart
    EXPECT_EQ(OnDrive(1, &sim::Drive::CurrentAlarm), 0);
}

TEST_F(DriveToolsTest, AResetThatGetsNoAnswerSaysTheDriveWasNotReachedAndCloses) {
    MessageBoxRecorder boxes;
    CToolSrvRstDlg dialog;
    ChooseTheSilentDrive(dialog, "c3167");
    ASSERT_EQ(dialog.Station(), 2);
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10997u));
    // Station 1 is the drive preselected in the list, so it is the one a reset that ignored the
    // choice would hit.
    EXPECT_FALSE(OnDrive(1, &sim::Drive::Restarting)); // nothing went elsewhere
}

TEST_F(DriveToolsTest, AResetOnAPortThatDoesNotOpenSaysSoAndCloses) {
    SCommSetting setting;
    // The current settings are read first so that only the port differs.
    ASSERT_EQ(getCommSetting(&setting), 0);
    setting.port = "/dev/quillmark-no-such-port";
    ASSERT_EQ(setCommSetting(&setting), 0);
    MessageBoxRecorder boxes;
    CToolSrvRstDlg dialog;
    ASSERT_TRUE(ClickButton(dialog, QStringLiteral("c1")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The same text as for a silent drive: either way the drive was not reached.
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10997u));
}

} // namespace
