// The source page of the trace settings in a harness, driven as a person
// drives it: the composition radios and the source, block and signal lists.
// A fake view supplies the catalogues, the drive type of each connection
// entry and the settings-allowed flag; the page's leave and OK are run as
// the sheet runs them.
#include "TraceSourceSel.h"
#include "ComboBoxChoice.h"
#include "EnglishPack.h"
#include "FakeSettingsHost.h"
#include "LanguagePack.h"
#include "TraceParamFields.h"
#include "TraceSession.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::ChooseInComboBox;
using testsupport::ClickButton;
using testsupport::Hand;
using namespace wavetap;

// Entry i is the control number of slot i's source list, which the page names "c<number>". The
// numbers follow no regular step, so they are tabled here, while the radios and kind labels are
// reached by adding to a base number.
constexpr std::array<int, 8> kSourceLists = {13147, 11507, 11513, 16631, 16651, 11464, 11468, 11472};
constexpr std::array<int, 8> kBlockLists = {2822, 13150, 13151, 13152, 13153, 13154, 13155, 13156};

// Writes the eight kinds as one digit each, so a whole layout compares as one string: two analog
// slots, two digital and four unused read "11220000". It relies on each kind being a single digit.
std::string Kinds(const STraceConfig& config) {
    std::string kinds;
    for (std::int16_t kind : config.ChannelKind)
        kinds += static_cast<char>('0' + kind);
    return kinds;
}

// Each test first sets up the session, then calls Open and works on the real controls. The tests
// read host.session.edit and host.session.param directly, so they can tell what is written at a
// click from what is written only on leaving or OK.
class TraceSourceSelTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.session.Reset();
        host.session.param = DefaultTraceParam();
        // Type 0: a record without a name between the first two sources, so
        // list positions and record positions differ.
        host.SetSource(0, 0, "Speed", 16);
        // Code 99 belongs to no named source, so it would give away a lookup by record position.
        // The list shows Speed, Torque and Current at positions 0, 1 and 2, which are records 0, 2
        // and 3 with codes 16, 18 and 8.
        host.SetSource(0, 1, "", 99);
        host.SetSource(0, 2, "Torque", 18);
        host.SetSource(0, 3, "Current", 8);
        host.SetSource(1, 0, "Position", 5);
        // Type 0's signals: an unnamed block between two named ones, and an
        // unnamed signal ahead of the named ones of its block.
        host.SetBlock(0, 0, "Drive state");
        // The last two numbers are the signal's pair, file number and bit. A digital slot keeps
        // this pair in DigitalBlock and SourceIndex, so Ready is stored as 3 and 5 and not as a
        // place in the lists.
        host.SetSignal(0, 0, 0, "Ready", 3, 5);
        host.SetSignal(0, 0, 1, "Alarm", 3, 6);
        host.SetBlock(0, 1, "");
        host.SetSignal(0, 1, 0, "Hidden", 2, 7);
        host.SetBlock(0, 2, "Inputs");
        // Because this entry is not listed, list position and entry number differ by one in
        // Inputs: IN1 is shown first but is entry 1.
        host.SetSignal(0, 2, 0, "", 1, 0);
        host.SetSignal(0, 2, 1, "IN1", 1, 1);
        host.SetSignal(0, 2, 2, "IN2", 1, 2);
        host.driveTypes[1] = 1;

        // The starting point is three analog slots showing Speed, Torque and Current, all on
        // connection entry 1, whose drive is of type 0. For an analog slot SourceIndex is a
        // position in the list.
        STraceConfig& edit = host.session.edit;
        edit.AnalogCount = 3;
        edit.ChannelKind = {1, 1, 1, 0, 0, 0, 0, 0};
        edit.SourceIndex = {0, 1, 2, 0, 0, 0, 0, 0};
        edit.ConnectionNo.fill(1);
    }
    void TearDown() override { host.session.Reset(); }

    // The sheet opens on the page.
    void Open() {
        page = std::make_unique<CTraceSourceSel>(host);
        // The connection must stand before OnInitPage and OnSetActive run, since the request to
        // enable or disable OK is made while the page opens and would otherwise be missed.
        QObject::connect(page.get(), &CUieSheetPage::sheetOkEnableRequested,
                         [this](bool on) { okEnabled = on; });
        page->show();
        page->OnInitPage();
        page->OnSetActive();
    }
    QRadioButton& Radio(int id) const {
        auto* radio = page->findChild<QRadioButton*>(QStringLiteral("c%1").arg(id));
        EXPECT_NE(radio, nullptr) << id;
        return *radio;
    }
    // The same combo box serves both kinds of slot: it lists sources for an analog slot and the
    // signals of the chosen block for a digital one. A slot outside 0 to 7 throws from at().
    QComboBox* Sources(int slot) const {
        return page->findChild<QComboBox*>(QStringLiteral("c%1").arg(kSourceLists.at(std::size_t(slot))));
    }
    QComboBox* Blocks(int slot) const {
        return page->findChild<QComboBox*>(QStringLiteral("c%1").arg(kBlockLists.at(std::size_t(slot))));
    }
    QString KindText(int slot) const {
        return page->findChild<QLabel*>(QStringLiteral("c%1").arg(11828 + slot))->text();
    }
    // Returns the entries in the order shown, so a test can see both what was skipped and how the
    // rest is ordered.
    static QStringList Items(const QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    ::testing::AssertionResult ChooseAnalog(int n) {
        return ClickButton(*page, QStringLiteral("c%1").arg(16099 + n));
    }
    ::testing::AssertionResult ChooseDigital(int m) {
        return ClickButton(*page, QStringLiteral("c%1").arg(16135 + m));
    }

    // Members are destroyed in reverse order, so the page goes before the host it was built on,
    // and the language pack outlives both. Keep this order when adding members.
    const testsupport::EnglishPack m_pack;
    testsupport::FakeSettingsHost host;
    std::unique_ptr<CTraceSourceSel> page;
    std::optional<bool> okEnabled;
};

TEST_F(TraceSourceSelTest, DigitalRadiosFollowTheAnalogCountAndTheTotalStaysAtEight) {
    Open();
    struct Case {
        int analog;
        int mostDigital; // 0 with four analog channels
    };
    // The page opens with three analog channels and each case differs from the one before it, so
    // every click is a real change. The digital limit is eight less the analog count, 8 - 2 = 6
    // for example, except with four analog channels, where it is 0.
    for (const Case c : {Case{4, 0}, Case{0, 8}, Case{2, 6}, Case{1, 7}, Case{3, 5}}) {
        SCOPED_TRACE(c.analog);
        ASSERT_TRUE(ChooseAnalog(c.analog));
        for (int m = 0; m <= 8; ++m)
            EXPECT_EQ(Radio(16135 + m).isEnabled(), m <= c.mostDigital) << m;
        // The analog change has put the digital count back to none, on the radios as well as in
        // the session and the page.
        EXPECT_TRUE(Radio(16135).isChecked());
        EXPECT_EQ(host.session.edit.AnalogCount, c.analog);
        EXPECT_EQ(host.session.edit.DigitalCount, 0);
        EXPECT_EQ(page->DigitalCount(), 0);
    }
}

TEST_F(TraceSourceSelTest, CountChangesSetKindsAndStartDigitalSlotsOnTheFirstSignal) {
    Open();
    struct Step {
        char radio; // 'a' analog, 'd' digital
        int count;
        const char* kinds;
    };
    // The digital count chosen before an analog change takes effect again
    // after it: the change leaves the page at no digital channel.
    const std::vector<Step> steps = {{'d', 2, "11122000"}, {'a', 2, "11000000"}, {'d', 2, "11220000"},
                                     {'d', 5, "11222220"}, {'a', 0, "00000000"}, {'d', 8, "22222222"},
                                     {'a', 4, "11110000"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(1, step.radio) + std::to_string(step.count));
        ASSERT_TRUE(step.radio == 'a' ? ChooseAnalog(step.count) : ChooseDigital(step.count));
        const STraceConfig& edit = host.session.edit;
        EXPECT_EQ(Kinds(edit), step.kinds);
        // The counts are taken again from the kinds, so the stored AnalogCount and DigitalCount
        // are checked against the slots themselves and not against the step.
        int analog = 0;
        int digital = 0;
        for (int i = 0; i < kTraceSlots; ++i) {
            const auto s = std::size_t(i);
            const int kind = edit.ChannelKind[s];
            analog += kind == kChannelAnalog;
            digital += kind == kChannelDigital;
            // The label texts are consecutive resources in the order of the kinds: 15460 for
            // unused, 15461 for analog and 15462 for digital.
            EXPECT_EQ(KindText(i), platform::resString(15460 + unsigned(kind))) << i;
            EXPECT_EQ(Sources(i)->isEnabled(), kind != kChannelUnused) << i;
            EXPECT_EQ(Blocks(i)->isEnabled(), kind == kChannelDigital) << i;
            if (kind == kChannelDigital) {
                // The slot starts on the first entry of the first block, Ready, and what is stored
                // is its pair: file number 3 in DigitalBlock and bit 5 in SourceIndex.
                EXPECT_EQ(edit.DigitalBlock[s], 3) << i;
                EXPECT_EQ(edit.SourceIndex[s], 5) << i;
                EXPECT_EQ(Blocks(i)->currentText(), "Drive state") << i;
                EXPECT_EQ(Sources(i)->currentText(), "Ready") << i;
            }
        }
        EXPECT_EQ(edit.AnalogCount, analog);
        EXPECT_EQ(edit.DigitalCount, digital);
    }
}

TEST_F(TraceSourceSelTest, ChoosingTheSameDigitalCountAgainChangesNothing) {
    Open();
    ASSERT_TRUE(ChooseDigital(2));
    // Slot 5 is the second digital slot. It is moved off the starting signal to the pair (1, 2),
    // and a trigger and a parameter field are set too, so setting the digital slots up a second
    // time would overwrite something visible.
    host.session.edit.DigitalBlock[4] = 1;
    host.session.edit.SourceIndex[4] = 2;
    host.session.edit.TriggerOn[4] = 1;
    SetField(host.session.param, trace_field::bsrcpU(1), 1);
    // Copies are taken after the edits and before the second click. Comparing the encoded settings
    // and all parameter bytes shows a change in any field, not just in those edited above.
    const STraceConfig before = host.session.edit;
    const STraceParam paramBefore = host.session.param;
    ASSERT_TRUE(ChooseDigital(2));
    EXPECT_EQ(EncodeTraceConfig(host.session.edit), EncodeTraceConfig(before));
    EXPECT_EQ(
        std::vector<std::uint8_t>(std::begin(host.session.param.bytes), std::end(host.session.param.bytes)),
        std::vector<std::uint8_t>(std::begin(paramBefore.bytes), std::end(paramBefore.bytes)));
}

TEST_F(TraceSourceSelTest, AnAnalogChangeClearsTheSlotsFromTheSmallerCountOn) {
    struct Case {
        int from;
        int to;
        int firstCleared;
    };
    // The first cleared slot is the smaller of the two counts. Going from 3 to 1 clears from the
    // second slot on, and going from 1 to 3 does the same, so the added channels start without
    // leftovers.
    for (const Case c : {Case{3, 1, 1}, Case{1, 3, 1}, Case{2, 4, 2}, Case{4, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        STraceConfig& edit = host.session.edit;
        edit.AnalogCount = static_cast<std::int16_t>(c.from);
        edit.DigitalCount = 0;
        for (int i = 0; i < kTraceSlots; ++i) {
            const auto s = std::size_t(i);
            // Only the kind depends on the starting count. The other fields are filled in all
            // eight slots, unused ones included, so that clearing can be seen beyond the old count
            // as well.
            edit.ChannelKind[s] = i < c.from ? kChannelAnalog : kChannelUnused;
            edit.SourceIndex[s] = 1;
            edit.DigitalBlock[s] = 1;
            edit.TriggerOn[s] = 1;
            edit.TriggerEdge[s] = 2;
            if (i < kTraceAnalogSlots) {
                edit.ChannelFunction[s] = 1;
                edit.FilterTime[s] = 3;
                edit.TriggerLevel[s] = 40;
                edit.TriggerReserved[s] = 1;
                edit.TriggerLevelPhys[s] = 12.5f;
            }
        }
        // With every bit set, a kept field reads as its largest value, 3 for two bits or 0xF for
        // four, and a cleared one as 0. A field cleared too widely would also show in its
        // neighbours.
        for (int b = 3; b <= 22; ++b)
            host.session.param.bytes[b] = 0xFF;
        Open();
        ASSERT_TRUE(ChooseAnalog(c.to));
        for (int i = 0; i < kTraceSlots; ++i) {
            SCOPED_TRACE(i);
            const auto s = std::size_t(i);
            const bool kept = i < c.firstCleared;
            EXPECT_EQ(edit.TriggerOn[s], kept ? 1 : 0);
            EXPECT_EQ(edit.TriggerEdge[s], kept ? 2 : 0);
            EXPECT_EQ(edit.DigitalBlock[s], kept ? 1 : 0);
            // These fields are numbered from 0, whereas chfnc, lpft and chsel below are numbered
            // from 1, hence i here and i + 1 there.
            EXPECT_EQ(GetField(host.session.param, trace_field::bsrcpU(i)), kept ? 0xFu : 0u);
            EXPECT_EQ(GetField(host.session.param, trace_field::bsrcpL(i)), kept ? 0xFu : 0u);
            // Bytes 3 to 6 hold one bit for each slot, slot i in bit i. After going from 3 to 1
            // only bit 0 is left, so each of these bytes reads 0x01.
            for (int byte = 3; byte <= 6; ++byte)
                EXPECT_EQ((host.session.param.bytes[byte] >> i) & 1, kept ? 1 : 0) << byte;
            if (i < kTraceAnalogSlots) {
                EXPECT_EQ(edit.ChannelFunction[s], kept ? 1 : 0);
                EXPECT_EQ(edit.FilterTime[s], kept ? 3 : 0);
                EXPECT_EQ(edit.TriggerLevel[s], kept ? 40 : 0);
                EXPECT_EQ(edit.TriggerReserved[s], kept ? 1 : 0);
                EXPECT_EQ(edit.TriggerLevelPhys[s], kept ? 12.5f : 0.0f);
                EXPECT_EQ(GetField(host.session.param, trace_field::chfnc(i + 1)), kept ? 3u : 0u);
                EXPECT_EQ(GetField(host.session.param, trace_field::lpft(i + 1)), kept ? 0xFu : 0u);
                // The source number and the unused bits stay.
                EXPECT_EQ(GetField(host.session.param, trace_field::chsel(i + 1)), 0xFFu);
                // The channels' bytes lie two apart, at 7 for the first slot and 11 for the third.
                // The mask 0x0C picks out the two bits that belong to no field.
                EXPECT_EQ(host.session.param.bytes[7 + 2 * i] & 0x0C, 0x0C);
            }
        }
        // The page is closed before the next case refills the settings, so that case is read by a
        // newly opened page. The parameter is restored because its bytes were all set above.
        page.reset();
        host.session.param = DefaultTraceParam();
    }
}

TEST_F(TraceSourceSelTest, LeavingWritesTheChosenSourcesByWhatTheListsShow) {
    STraceConfig& edit = host.session.edit;
    edit.AnalogCount = 2;
    edit.DigitalCount = 2;
    // Slots 3 and 4 start on the pairs (3, 6) and (1, 1), which are Alarm and IN1. The two analog
    // slots start on list positions 0 and 2.
    edit.ChannelKind = {1, 1, 2, 2, 0, 0, 0, 0};
    edit.SourceIndex = {0, 2, 6, 1, 0, 0, 0, 0};
    edit.DigitalBlock = {0, 0, 3, 1, 0, 0, 0, 0};
    Open();
    EXPECT_EQ(Items(Sources(0)), QStringList({"Speed", "Torque", "Current"}));
    EXPECT_EQ(Sources(1)->currentText(), "Current");
    EXPECT_EQ(Items(Blocks(2)), QStringList({"Drive state", "Inputs"}));
    EXPECT_EQ(Sources(2)->currentText(), "Alarm");
    EXPECT_EQ(Blocks(3)->currentText(), "Inputs");
    EXPECT_EQ(Items(Sources(3)), QStringList({"IN1", "IN2"}));

    ChooseInComboBox(Sources(0), "Torque", Hand::Mouse);
    ChooseInComboBox(Sources(1), "Speed", Hand::Mouse);
    ChooseInComboBox(Sources(3), "IN2", Hand::Mouse);
    // A new block keeps the signal's entry: Alarm is entry 1, which in
    // Inputs is IN1.
    ChooseInComboBox(Blocks(2), "Inputs", Hand::Mouse);
    EXPECT_EQ(Sources(2)->currentText(), "IN1");
    // A block change is written to the settings at once, before the page is left: the slot already
    // holds IN1's pair (1, 1) here.
    EXPECT_EQ(edit.DigitalBlock[2], 1);
    EXPECT_EQ(edit.SourceIndex[2], 1);

    // Leaving carries the shown choices into both places: list position or pair into the settings,
    // source code or packed pair into the parameter.
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_EQ(Kinds(edit), "11220000");
    // The second listed source is record 2, whose code is 18.
    EXPECT_EQ(edit.SourceIndex[0], 1);
    EXPECT_EQ(GetField(host.session.param, trace_field::chsel(1)), 18u);
    EXPECT_EQ(edit.SourceIndex[1], 0);
    EXPECT_EQ(GetField(host.session.param, trace_field::chsel(2)), 16u);
    // Slot 3 is digital: channel 3's source number is not the page's.
    EXPECT_EQ(GetField(host.session.param, trace_field::chsel(3)), 8u);
    EXPECT_EQ(edit.DigitalBlock[3], 1);
    EXPECT_EQ(edit.SourceIndex[3], 2);
    // One byte holds a digital channel's pair, the file number in the upper four bits and the bit
    // in the lower four: (1, 1) gives 0x11 and (1, 2) gives 0x12. The bytes are counted by digital
    // channel and not by slot, so slot 3, the first digital one, uses byte 15.
    EXPECT_EQ(host.session.param.bytes[15], 0x11);
    EXPECT_EQ(host.session.param.bytes[16], 0x12);
}

TEST_F(TraceSourceSelTest, OkAppliesAsLeavingDoes) {
    Open();
    ChooseInComboBox(Sources(2), "Speed", Hand::Mouse);
    page->OnOK();
    // Speed is list position 0 with code 16. The slot held position 2 before, so both values show
    // that OK wrote the choice without the page being left first.
    EXPECT_EQ(host.session.edit.SourceIndex[2], 0);
    EXPECT_EQ(GetField(host.session.param, trace_field::chsel(3)), 16u);
}

TEST_F(TraceSourceSelTest, TheApplyEndsAtTheFirstSlotWithoutASource) {
    host.session.edit.SourceIndex = {0, 7, 2, 0, 0, 0, 0, 0}; // slot 2 names no listed source
    Open();
    // Position 7 lies beyond the three listed sources, so nothing is selected. The slot is left
    // blank rather than moved to the first source.
    EXPECT_EQ(Sources(1)->currentIndex(), -1);
    ChooseInComboBox(Sources(0), "Current", Hand::Mouse);
    ChooseInComboBox(Sources(2), "Speed", Hand::Mouse);
    // Leaving still succeeds. Slot 1 is written with position 2 and code 8, slot 2 ends the apply
    // and keeps its 7, and slot 3 keeps position 2 although Speed was chosen there.
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_EQ(host.session.edit.SourceIndex[0], 2);
    EXPECT_EQ(GetField(host.session.param, trace_field::chsel(1)), 8u);
    EXPECT_EQ(host.session.edit.SourceIndex[1], 7);
    EXPECT_EQ(host.session.edit.SourceIndex[2], 2);
    EXPECT_EQ(GetField(host.session.param, trace_field::chsel(3)), 8u);
}

TEST_F(TraceSourceSelTest, ADigitalSignalIsFoundAgainByItsPairWhateverTheListOrder) {
    STraceConfig& edit = host.session.edit;
    edit.AnalogCount = 0;
    edit.DigitalCount = 1;
    edit.ChannelKind = {2, 0, 0, 0, 0, 0, 0, 0};
    edit.DigitalBlock[0] = 1;
    edit.SourceIndex[0] = 2;
    Open();
    EXPECT_EQ(Blocks(0)->currentText(), "Inputs");
    EXPECT_EQ(Sources(0)->currentText(), "IN2");

    // The next opening finds the catalogue rearranged: IN2 now lies in the
    // first block, behind other signals.
    page.reset();
    host.digital = std::make_unique<SDigitalCatalog>();
    host.SetBlock(0, 0, "Inputs");
    host.SetSignal(0, 0, 0, "IN3", 1, 3);
    // This unnamed entry has the same pair as IN2 and comes before it. The search has to pass over
    // names that are not listed, or the slot would land on an entry the list cannot show.
    host.SetSignal(0, 0, 1, "", 1, 2);
    host.SetSignal(0, 0, 2, "IN1", 1, 1);
    host.SetSignal(0, 0, 3, "IN2", 1, 2);
    host.SetBlock(0, 1, "Drive state");
    host.SetSignal(0, 1, 0, "Ready", 3, 5);
    Open();
    EXPECT_EQ(Blocks(0)->currentText(), "Inputs");
    EXPECT_EQ(Sources(0)->currentText(), "IN2");
    EXPECT_TRUE(page->OnKillActive());
    // IN2 has moved from the third block to the first and from entry 2 to entry 3, yet what is
    // stored stays the same, because the pair is written and not the place.
    EXPECT_EQ(edit.DigitalBlock[0], 1);
    EXPECT_EQ(edit.SourceIndex[0], 2);
    EXPECT_EQ(host.session.param.bytes[15], 0x12);

    // A pair no listed signal has shows the first block and signal.
    page.reset();
    edit.DigitalBlock[0] = 9;
    edit.SourceIndex[0] = 9;
    Open();
    EXPECT_EQ(Blocks(0)->currentText(), "Inputs");
    EXPECT_EQ(Sources(0)->currentText(), "IN3");
}

TEST_F(TraceSourceSelTest, ListsAndOkFollowTheSettingsFlagAndTheCapture) {
    struct Case {
        bool allowed;
        TraceState state;
        bool ok;
        bool lists;
    };
    host.session.edit.AnalogCount = 2;
    host.session.edit.DigitalCount = 1;
    host.session.edit.ChannelKind = {1, 1, 2, 0, 0, 0, 0, 0};
    // The lists depend on the settings flag alone. OK needs the flag and also a capture that is
    // not running, so while stopping it is available again.
    for (const Case c : {Case{true, kTraceIdle, true, true}, Case{false, kTraceIdle, false, false},
                         Case{true, kTraceRunning, false, true}, Case{true, kTraceStopping, true, true}}) {
        SCOPED_TRACE(std::to_string(c.allowed) + " " + std::to_string(c.state));
        host.allowed = c.allowed;
        host.session.state = c.state;
        // Clearing the last answer makes each opening report its own; otherwise the value from the
        // case before would pass for it.
        okEnabled.reset();
        Open();
        ASSERT_TRUE(okEnabled.has_value());
        EXPECT_EQ(*okEnabled, c.ok);
        for (int i = 0; i < kTraceSlots; ++i) {
            // Two analog channels and one digital use the first three slots, and only the third of
            // them is digital and has blocks to list.
            EXPECT_EQ(Sources(i)->count() > 0, c.lists && i < 3) << i;
            EXPECT_EQ(Blocks(i)->count() > 0, c.lists && i == 2) << i;
        }
        // With nothing listed, leaving writes nothing.
        const TraceConfigBytes before = EncodeTraceConfig(host.session.edit);
        if (!c.lists) {
            EXPECT_TRUE(page->OnKillActive());
            EXPECT_EQ(EncodeTraceConfig(host.session.edit), before);
        }
        page.reset();
    }
}

TEST_F(TraceSourceSelTest, TheListsAreThoseOfTheDriveOnTheFirstSlotsConnection) {
    struct Case {
        int entry;
        const char* first;
    };
    // Entry 2 holds a drive of type 1; entries outside 1..32 keep type 0.
    for (const Case c : {Case{2, "Position"}, Case{1, "Speed"}, Case{0, "Speed"}, Case{33, "Speed"}}) {
        SCOPED_TRACE(c.entry);
        // Only the first slot's connection changes; the others stay on entry 1. That all three
        // lists still follow it shows that the page reads the drive type once, from the first
        // slot.
        host.session.edit.ConnectionNo[0] = static_cast<std::int16_t>(c.entry);
        // All slots are put on list position 0, since type 1 has a single source and positions 1
        // and 2 would show nothing.
        host.session.edit.SourceIndex = {};
        Open();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Sources(i)->currentText(), c.first) << i;
        page.reset();
    }
}

TEST_F(TraceSourceSelTest, DropDownsAreWideEnoughForTheLongestName) {
    const char* longSource = "Position deviation of the load side encoder";
    const char* longSignal = "Speed limit reached in torque control";
    host.SetSource(0, 4, longSource, 40);
    // The long signal joins Drive state, the block that slot 2 shows through Ready's pair (3, 5).
    // Neither long name is the selected entry, so the width has to come from the whole list and
    // not from the current text.
    host.SetSignal(0, 0, 2, longSignal, 3, 7);
    host.session.edit.AnalogCount = 1;
    host.session.edit.DigitalCount = 1;
    host.session.edit.ChannelKind = {1, 2, 0, 0, 0, 0, 0, 0};
    host.session.edit.DigitalBlock[1] = 3;
    host.session.edit.SourceIndex[1] = 5;
    Open();
    for (const auto& [slot, name] : {std::pair{0, longSource}, std::pair{1, longSignal}}) {
        const QComboBox* list = Sources(slot);
        // The text is measured in the list's own font. The width may be larger, as only the room
        // for the name is required.
        EXPECT_GE(list->view()->minimumWidth(), QFontMetrics(list->font()).horizontalAdvance(name)) << slot;
    }
}

TEST_F(TraceSourceSelTest, ANameThatFillsItsWholeFieldEndsWithTheField) {
    // Every byte of the name is a letter, and the pair behind it reads as
    // letters too: the list shows the field and nothing after it.
    SDigitalEntry& entry = (*host.digital)[0].blocks[0].entries[1];
    std::memset(entry.Name, 'S', sizeof entry.Name);
    entry.FileNo = 'A';
    entry.BitPosi = 'A';
    host.session.edit.AnalogCount = 0;
    host.session.edit.DigitalCount = 1;
    host.session.edit.ChannelKind = {2, 0, 0, 0, 0, 0, 0, 0};
    // The settings hold the entry's new pair, so the slot opens on this very entry and its name
    // becomes the current text.
    host.session.edit.DigitalBlock[0] = 'A';
    host.session.edit.SourceIndex[0] = 'A';
    Open();
    // The expected text is exactly as long as the field. Reading on to a terminating zero would
    // add at least the letters of the pair.
    EXPECT_EQ(Sources(0)->currentText(), QString(int(sizeof entry.Name), QLatin1Char('S')));
}

TEST_F(TraceSourceSelTest, ActivationTakesOverCountsAnotherPageChanged) {
    Open();
    // The settings are changed under the open page, which still shows three analog channels until
    // it is activated again.
    STraceConfig& edit = host.session.edit;
    edit.AnalogCount = 1;
    edit.DigitalCount = 1;
    edit.ChannelKind = {1, 2, 0, 0, 0, 0, 0, 0};
    edit.DigitalBlock[1] = 1;
    edit.SourceIndex[1] = 1;
    page->OnSetActive();
    EXPECT_EQ(page->AnalogCount(), 1);
    EXPECT_EQ(page->DigitalCount(), 1);
    // Slot 2 has turned from analog to digital, so its list now holds signals and shows the one
    // with the pair (1, 1). Slot 3, analog before, is now unused and its list is disabled.
    EXPECT_EQ(Sources(1)->currentText(), "IN1");
    EXPECT_FALSE(Sources(2)->isEnabled());
}

} // namespace
