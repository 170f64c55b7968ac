// The trace window against simulated drives: the station selector shows the
// slots' entry and changes it only by the user's choice, and each update
// resolves the slots' drives, asking about a shown trace first.
#include "ConnectionCombo.h"
#include "ConnectionsFixture.h"
#include "Document.h"
#include "RtmWindowFixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include <array>

namespace {

using testsupport::MessageBoxRecorder;

// AskStationUntilStopped and StationBusyCount both take this number, so it has to be the station
// behind entry 7, the entry the refusal test puts into the slots.
constexpr int kSilentStation = 2; // entry 7

// Runs the trace window on a connection list of three entries, 3, 7 and 9, with 7 current.
// SPLOTER.SIT still names entry 1, which is not in that list.
class RtmStationTest : public RtmWindowTest {
protected:
    // SetUp calls this before StartProgram, so the drives and their list are in place when the
    // program first reads them.
    void BeforeStart() override { ASSERT_NO_FATAL_FAILURE(StartThreeAxes(simulator, 7)); }
    void TearDown() override {
        // `opened` becomes null once the view is destroyed, and ClearTrace reaches the session
        // through it. The clearing has to come before the base TearDown, which ends the program.
        if (opened)
            ClearTrace();
        RtmWindowTest::TearDown();
    }

    QComboBox* Station(CRtmView& view) { return Control<QComboBox>(view.Form(), "c11030"); }
    QPushButton* Button(CRtmView& view, const char* name) { return Control<QPushButton>(view.Form(), name); }
    // Focus goes to the window first because setFocus on a widget that already has it does
    // nothing. Without that step the second and later visits in a loop would bring no focus event.
    static void Visit(QComboBox* combo) {
        combo->window()->setFocus();
        combo->setFocus(Qt::TabFocusReason);
    }
    static QByteArray ListFile() {
        QFile file(QString::fromStdString(CConnectedSetData().getPath() + "Tandel.CST"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Writes both records directly, past the selector, so the combo can still show the earlier
    // entry until a visit or an update.
    void SetSlotEntries(int entry) {
        Session().config.ConnectionNo.fill(static_cast<std::int16_t>(entry));
        Session().edit.ConnectionNo.fill(static_cast<std::int16_t>(entry));
    }
    void ExpectSlotEntries(int entry) {
        for (int slot = 0; slot < kTraceSlots; ++slot) {
            EXPECT_EQ(Session().config.ConnectionNo[static_cast<std::size_t>(slot)], entry)
                << "slot " << slot;
            EXPECT_EQ(Session().edit.ConnectionNo[static_cast<std::size_t>(slot)], entry) << "slot " << slot;
        }
    }
    // A shown trace of four samples, as a load leaves one.
    void ShowTrace() {
        // The session gets pointers, not copies. Two analog slots and one digital slot are
        // configured, hence two Data pointers and one pair of Bits.
        Session().area.Data[0] = samples.data();
        Session().area.Data[1] = samples.data();
        Session().area.Count = static_cast<std::int32_t>(samples.size());
        Session().digitalLow.Bits[0] = bits.data();
        Session().digitalHigh.Bits[0] = bits.data();
        // With a digital channel configured the plot takes its sample count from digitalLow, so
        // this count must match the area's.
        Session().digitalLow.Count = Session().area.Count;
    }
    // The buffers are the test's: the window must not hand them to the library.
    void ClearTrace() {
        Session().area = STraceArea{};
        Session().digitalLow = SDigitalArea{};
        Session().digitalHigh = SDigitalArea{};
    }
    static std::string Texts(const MessageBoxRecorder& boxes) {
        std::string all;
        for (const auto& box : boxes.Boxes())
            all += box.text.toStdString() + " | ";
        return all;
    }

    // Members rather than locals, so the pointers set by ShowTrace stay valid until TearDown has
    // cleared them.
    std::array<std::int32_t, 4> samples{1, 2, 3, 4};
    std::array<std::uint8_t, 4> bits{0, 1, 1, 0};
};

// The slots come from the file with entry 1, which the list lacks, so opening moves them to 3, the
// lowest listed entry, although 7 is current.
TEST_F(RtmStationTest, WithoutSamplesEverySlotTakesTheFirstEntryInUseAndItsDrivesType) {
    MessageBoxRecorder boxes;
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    ExpectSlotEntries(3);
    EXPECT_EQ(Session().config.ConnectionUsed[2], 1);
    EXPECT_EQ(Station(*view)->currentText().left(5), "No. 3");
    EXPECT_EQ(Station(*view)->count(), 3);
    EXPECT_TRUE(Button(*view, "c13088")->isEnabled());
    EXPECT_TRUE(Button(*view, "c13092")->isEnabled());
    EXPECT_EQ(StoredEntryNo(), 7) << "opening the window leaves the list's current entry";
}

struct VisitCase {
    const char* name;
    int slotEntry; // the slots' entry when the selector is visited
    // Compared with the first five characters of the text, the length of "No. 9"; empty means the
    // selector shows no entry.
    QString shown; // the start of the entry shown afterwards
};

TEST_F(RtmStationTest, AVisitShowsTheSlotsEntryAndChangesNeitherTheListNorItsCurrentEntry) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    QComboBox* combo = Station(*view);
    const VisitCase cases[] = {
        {"listed entry", 9, "No. 9"},
        {"entry not listed", 5, ""},
        {"entry of the list's current", 7, "No. 7"},
    };
    for (const VisitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetSlotEntries(c.slotEntry);
        // Read after the window has opened, so the comparison covers the visit alone.
        const QByteArray before = ListFile();
        MessageBoxRecorder boxes;
        Visit(combo);
        ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->hasFocus(); }, testsupport::kHungTestMs));
        EXPECT_TRUE(boxes.Boxes().empty());
        // Visiting with entry 5 must not add it to the selector.
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->currentText().left(5), c.shown);
        ExpectSlotEntries(c.slotEntry);
        EXPECT_TRUE(ListFile() == before) << "the list file was written";
        EXPECT_EQ(StoredEntryNo(), 7);
    }
}

// The slots start at 3 and the list's current entry at 7; one choice brings both to 9.
TEST_F(RtmStationTest, AChoiceMakesTheEntryCurrentAndPutsItIntoEverySlotOfBothRecords) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(Station(*view), "No. 9"));
    EXPECT_TRUE(boxes.Boxes().empty());
    ExpectSlotEntries(9);
    EXPECT_EQ(StoredEntryNo(), 9);
    EXPECT_EQ(Station(*view)->currentText().left(5), "No. 9");
}

TEST_F(RtmStationTest, AChoiceWhileAnotherWindowTalksToTheShownDriveIsRefusedAndUndone) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    QComboBox* combo = Station(*view);
    // Moves the slots from 3 to 7 so that the shown drive is the one the poll cycle keeps busy.
    SetSlotEntries(7);
    Visit(combo);
    ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->currentText().startsWith("No. 7"); },
                                testsupport::kHungTestMs));
    CUiePollCycle other([] { return AskStationUntilStopped(kSilentStation); });
    other.Start();
    // The choice must meet a request already under way; made earlier, it could find the station
    // idle and be accepted.
    ASSERT_TRUE(QTest::qWaitFor([] { return drivecall::StationBusyCount(kSilentStation) > 0; },
                                testsupport::kHungTestMs));
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(combo, "No. 9"));
    other.Stop();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10807u));
    // The selector has gone back from the chosen 9 to the slots' entry.
    EXPECT_EQ(combo->currentText().left(5), "No. 7");
    ExpectSlotEntries(7);
    EXPECT_EQ(StoredEntryNo(), 7);
}

TEST_F(RtmStationTest, AShownTraceAsksWhetherSettingsMayChangeAndDecliningGreysStartAndSettings) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    // Taken while there are no samples, when opening has just set the type from the drive of entry
    // 3.
    const std::int16_t type = Session().config.DriveType[0];
    ShowTrace();
    // Allowing comes first, so the second round shows that the question is asked again and that
    // declining greys buttons which were enabled.
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "allowed" : "declined");
        MessageBoxRecorder boxes;
        // Queued before the update, because the question is answered while UpdateAllViews runs.
        boxes.QueueAnswer(allow ? QMessageBox::Ok : QMessageBox::Cancel);
        view->GetDocument()->UpdateAllViews(nullptr);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << Texts(boxes);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(10834u));
        EXPECT_EQ(view->IsSettingsAllowed(), allow);
        EXPECT_EQ(Button(*view, "c13088")->isEnabled(), allow);
        EXPECT_EQ(Button(*view, "c13092")->isEnabled(), allow);
        ExpectSlotEntries(3);
        EXPECT_EQ(Session().config.DriveType[0], type) << "a shown trace keeps its drive types";
    }
}

struct MismatchCase {
    const char* name;
    int entry;      // the slots' entry of the shown trace
    // With 1 the entry fits but the type is one too high; with 0 the type fits and entry 5 alone
    // causes the mismatch.
    int typeOffset; // added to the drive's own type in the shown trace
};

TEST_F(RtmStationTest, AShownTraceWhoseDriveDoesNotFitGreysStartWithMessage10845) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    const std::int16_t type = Session().config.DriveType[0];
    const MismatchCase cases[] = {
        {"another drive type", 3, 1},
        {"entry not in use", 5, 0},
    };
    ShowTrace();
    for (const MismatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetSlotEntries(c.entry);
        Session().config.DriveType.fill(static_cast<std::int16_t>(type + c.typeOffset));
        MessageBoxRecorder boxes;
        view->GetDocument()->UpdateAllViews(nullptr); // OK to the question
        // The first box is the question about the shown trace, the second the mismatch message.
        ASSERT_EQ(boxes.Boxes().size(), 2u) << Texts(boxes);
        EXPECT_EQ(boxes.Boxes()[1].text, platform::resString(10845u));
        EXPECT_FALSE(Button(*view, "c13088")->isEnabled());
        // Settings stay enabled, as the question was answered with OK; the mismatch affects start
        // alone.
        EXPECT_TRUE(Button(*view, "c13092")->isEnabled());
        ExpectSlotEntries(c.entry);
    }
    // The trace's own drive again: start is offered.
    SetSlotEntries(3);
    Session().config.DriveType.fill(type);
    MessageBoxRecorder boxes;
    view->GetDocument()->UpdateAllViews(nullptr);
    // Just the question remains, and start comes back without reopening the window.
    EXPECT_EQ(boxes.Boxes().size(), 1u) << Texts(boxes);
    EXPECT_TRUE(Button(*view, "c13088")->isEnabled());
}

} // namespace
