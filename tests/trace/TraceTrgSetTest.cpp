// The trigger page of the trace settings, hosted by a small fake view with
// two analog sources (one signed, one not) and two digital signals, and
// driven as a person does: radios clicked, levels and percents typed and the
// field left with Tab, the slider moved by its keys, the page left as the
// sheet leaves it; a slot's source is changed on the source page, as the
// sheet's first page. Message boxes are answered by a recorder set up first.
#include "TraceTrgSet.h"
#include "ColorRef.h"
#include "ComboBoxChoice.h"
#include "EnglishPack.h"
#include "TestEnvironment.h"
#include "TraceParamFields.h"
#include "TraceSession.h"
#include "TraceSettingsHost.h"
#include "TraceSourceSel.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace field = wavetap::trace_field;

// Copies at most size - 1 characters and leaves the last byte of the target as it was. The text
// ends in a zero there only because the catalogues are value-initialized before the constructor
// body calls this, so a target used here must start out zeroed.
void SetText(char* target, std::size_t size, const char* text) {
    std::strncpy(target, text, size - 1);
}

// Hands out references to its own public members, so what the page writes through WorkingConfig()
// and WorkingParam() can be read back in session.edit and session.param. The view must outlive
// each page built on it.
class FakeSettingsView final : public CTraceSettingsHost {
public:
    FakeSettingsView() {
        // Type 0: "Speed" -100..100 signed, one decimal; "Load" 0..200
        // unsigned, two decimals.
        STraceSourceTable& table = analog[0];
        STraceSource& speed = table.records[0];
        speed.SrcIndex = 16;
        // The full scale the drive's level is counted in: a trigger at 50 of Speed's 100 becomes
        // 500 of 1000.
        speed.MaxCommData = 1000;
        // The sign decides the percent range: -100..100 for Speed, 0..100 for Load. The slider has
        // 100 steps either way, so one step is two percent on Speed and one percent on Load.
        speed.Sign = 1;
        SetText(speed.Name, sizeof speed.Name, "Speed");
        speed.DataFormat = 1;
        speed.MaxValue = 100.0f;
        speed.MinValue = -100.0f;
        speed.Listed = 1;
        STraceSource& load = table.records[1];
        load.SrcIndex = 8;
        load.MaxCommData = 4000;
        load.Sign = 0;
        SetText(load.Name, sizeof load.Name, "Load");
        load.DataFormat = 2;
        load.MaxValue = 200.0f;
        load.MinValue = 0.0f;
        load.Listed = 1;
        // Must match the number of records filled above. A slot whose source position is not below
        // this count is shown with the first source.
        table.count = 2;

        SDigitalTable& table0 = digital[0];
        table0.NumofBlock = 1;
        SDigitalBlock& block = table0.blocks[0];
        block.NumofData = 2;
        SetText(block.BlockName, sizeof block.BlockName, "Status 3");
        SetText(block.entries[0].Name, sizeof block.entries[0].Name, "Ready");
        // The same 3 stands in the fixture's DigitalBlock for slots 3 and 4; that is how these
        // slots come to show Ready and Alarm. Change both together.
        block.entries[0].FileNo = 3;
        block.entries[0].BitPosi = 0;
        SetText(block.entries[1].Name, sizeof block.entries[1].Name, "Alarm");
        block.entries[1].FileNo = 3;
        block.entries[1].BitPosi = 1;
    }
    bool IsSettingsAllowed() const override { return true; }
    bool IsCaptureRunning() const override { return session.state == kTraceRunning; }
    int TriggerSamples() const override { return 500; }
    const SAnalogCatalog& AnalogCatalog() const override { return analog; }
    const SDigitalCatalog& DigitalCatalog() const override { return digital; }
    const TraceDriveTypes& DriveTypes() const override { return driveTypes; }
    SScopeStyles& LineStyles() override { return styles; }
    STraceConfig& WorkingConfig() override { return session.edit; }
    STraceParam& WorkingParam() override { return session.param; }

    STraceSession session;
    SAnalogCatalog analog{};
    SDigitalCatalog digital{};
    TraceDriveTypes driveTypes{};
    SScopeStyles styles{};
};

class TraceTrgSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view.session.Reset();
        m_view.session.param = wavetap::DefaultTraceParam();
        // Slot 1 on Speed with a rising trigger at 20.0, slot 2 on Load,
        // slots 3 and 4 digital on Ready and Alarm; all of drive type 0.
        STraceConfig& edit = m_view.session.edit;
        edit.CaptureMode = kCaptureTriggered;
        edit.AnalogCount = 2;
        edit.DigitalCount = 2;
        // The arrays count slots from 0, so slot 1 is index 0. Analog slots come first, digital
        // ones follow and the rest are unused.
        edit.ChannelKind = {kChannelAnalog, kChannelAnalog, kChannelDigital, kChannelDigital, 0, 0, 0, 0};
        edit.SourceIndex = {0, 1, 0, 1, 0, 0, 0, 0};
        edit.DigitalBlock = {0, 0, 3, 3, 0, 0, 0, 0};
        edit.TriggerOn[0] = 1;
        edit.TriggerEdge[0] = 1;
        // Does not match the level below: 20.0 is 20 percent of Speed's 100, not 10. The
        // difference lets the tests tell that the shown percent comes from the physical level, and
        // whether leaving the page has rewritten this value (it becomes 20) or left it alone (it
        // stays 10).
        edit.TriggerLevel[0] = 10;
        edit.TriggerLevelPhys[0] = 20.0f;
        // A quarter of Load's 200, so slot 2 shows 25 percent once it is chosen.
        edit.TriggerLevelPhys[1] = 50.0f;
    }
    void TearDown() override {
        // The page refers to the view's session, so it goes first, before the session is reset.
        m_page.reset();
        m_view.session.Reset();
    }

    // The page as the sheet shows it the first time in an opening.
    CTraceTrgSet& Open() {
        // The page is built and filled here, so a test that needs other settings must change
        // session.edit or session.param before it calls Open().
        m_page = std::make_unique<CTraceTrgSet>(m_view);
        m_page->OnInitPage();
        m_page->show();
        // An EXPECT and not an ASSERT, because a fatal assertion can only stand in a function that
        // returns void. Control() below has the same limit.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page.get(), testsupport::kHungTestMs));
        return *m_page;
    }
    // The controls carry the object name "c" followed by their number, so Control<QLabel>(2832)
    // looks for a QLabel named "c2832". T must be the control's class or a base of it.
    template <class T> T& Control(int id) {
        T* control = m_page->findChild<T*>(QStringLiteral("c%1").arg(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    QLineEdit& Edit(int id) { return Control<QLineEdit>(id); }
    QRadioButton& Radio(int id) { return Control<QRadioButton>(id); }
    // Clicks the radio's indicator: a radio in a wide cell takes clicks only
    // on its indicator and caption.
    void Click(int radio) {
        // A disabled radio ignores the mouse. Without this check the click would do nothing, and
        // the test would fail later on a value that seems unrelated.
        ASSERT_TRUE(Radio(radio).isEnabled()) << radio;
        QTest::mouseClick(&Radio(radio), Qt::LeftButton, {}, QPoint(6, Radio(radio).height() / 2));
    }
    // Tab takes the focus away and so ends the entry, which is when the level is checked against
    // its range and rounded. Tests that leave the page with an entry still open call TypeInto()
    // alone.
    void TypeAndLeave(int id, const QString& text) {
        testsupport::TypeInto(Edit(id), text);
        QTest::keyClick(&Edit(id), Qt::Key_Tab);
    }
    // The caption's colour while the radio can be chosen.
    QColor CaptionColour(int radio) {
        // Reads the Active group even when the radio is disabled, so the result is the colour
        // given to the slot and not the greyed one on the screen.
        return Radio(radio).palette().color(QPalette::Active, QPalette::WindowText);
    }

    // Members are built in this order and destroyed in reverse: the English texts are there before
    // the page asks for them, and the view is there for as long as the page.
    const testsupport::EnglishPack m_pack;
    FakeSettingsView m_view;
    std::unique_ptr<CTraceTrgSet> m_page;
};

TEST_F(TraceTrgSetTest, OpensOnTheAnalogTriggerWithItsLevelInStep) {
    Open();
    EXPECT_TRUE(Radio(2833).isChecked());
    EXPECT_TRUE(Radio(2842).isChecked());
    EXPECT_EQ(Control<QLabel>(2832).text(), "Speed");
    EXPECT_EQ(Edit(2844).text(), "20.0");
    EXPECT_EQ(Edit(2848).text(), "20");
    // The slider counts down from the high end: (100 - 20) / 2 = 40 for a signed source at 20
    // percent.
    EXPECT_EQ(Control<QSlider>(2845).value(), 40);
    EXPECT_EQ(Control<QLabel>(11476).text(), "-100");
    EXPECT_EQ(Edit(2846).text(), "100");
    EXPECT_EQ(Edit(2847).text(), "-100");
    // The first digital slot is the one edited.
    EXPECT_TRUE(Radio(16019).isChecked());
    EXPECT_EQ(Control<QLabel>(11829).text(), "Ready");
}

// One typed percent for one source: radio 2833 is slot 1 on Speed, 2834 is slot 2 on Load. The
// level is compared as text, so it carries the source's number of decimals.
struct PercentCase {
    const char* name;
    int sourceRadio;
    const char* typed;
    int slider;
    const char* level;
};

class TraceTrgSetPercent : public TraceTrgSetTest, public ::testing::WithParamInterface<PercentCase> {};

// The slider's top is the high end: a signed source spreads -100..100 over
// it in steps of two, an unsigned one 0..100 in steps of one.
TEST_P(TraceTrgSetPercent, ATypedPercentMovesSliderAndLevel) {
    const PercentCase& c = GetParam();
    Open();
    Click(c.sourceRadio);
    TypeAndLeave(2848, QString::fromLatin1(c.typed));
    EXPECT_EQ(Control<QSlider>(2845).value(), c.slider);
    EXPECT_EQ(Edit(2844).text(), QString::fromLatin1(c.level));
    // The slider must not write its position back into the percent. After -99 it stands at 99,
    // which by itself means -98, yet the field still reads -99.
    EXPECT_EQ(Edit(2848).text(), QString::fromLatin1(c.typed));
}

// Signed rows follow (100 - percent) / 2: 50 gives 25, and -99 gives 99.5, cut to 99. Unsigned
// rows follow 100 - percent: 25 gives 75, and 25 percent of Load's 200 is 50.00.
INSTANTIATE_TEST_SUITE_P(Sources, TraceTrgSetPercent,
                         ::testing::Values(PercentCase{"SignedTop", 2833, "100", 0, "100.0"},
                                           PercentCase{"SignedMiddle", 2833, "0", 50, "0.0"},
                                           PercentCase{"SignedBottom", 2833, "-100", 100, "-100.0"},
                                           PercentCase{"SignedOddTowardZero", 2833, "-99", 99, "-99.0"},
                                           PercentCase{"SignedHalf", 2833, "50", 25, "50.0"},
                                           PercentCase{"UnsignedTop", 2834, "100", 0, "200.00"},
                                           PercentCase{"UnsignedBottom", 2834, "0", 100, "0.00"},
                                           PercentCase{"UnsignedQuarter", 2834, "25", 75, "50.00"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TraceTrgSetTest, TheSliderKeysMoveThePercentAndTheLevel) {
    Open();
    QSlider& slider = Control<QSlider>(2845);
    slider.setFocus();
    // Up moves toward the top, the high end: one step is two percent.
    QTest::keyClick(&slider, Qt::Key_Up);
    // From 40 to 39, which is 100 - 2 * 39 = 22 percent, and 22 percent of Speed's 100 is 22.0.
    EXPECT_EQ(slider.value(), 39);
    EXPECT_EQ(Edit(2848).text(), "22");
    EXPECT_EQ(Edit(2844).text(), "22.0");
    ASSERT_TRUE(m_page->OnKillActive());
    EXPECT_EQ(m_view.session.edit.TriggerLevel[0], 22);
    EXPECT_FLOAT_EQ(m_view.session.edit.TriggerLevelPhys[0], 22.0f);
}

TEST_F(TraceTrgSetTest, ATypedPercentIsTheLevelSentToTheDrive) {
    Open();
    TypeAndLeave(2848, "50");
    ASSERT_TRUE(m_page->OnKillActive());
    EXPECT_EQ(m_view.session.edit.TriggerLevel[0], 50);
    EXPECT_FLOAT_EQ(m_view.session.edit.TriggerLevelPhys[0], 50.0f);
    // 50 of 100 in a full scale of 1000.
    EXPECT_EQ(wavetap::AnalogTriggerLevel(m_view.session.param), 500);
    // The source field is 1 for an analog trigger; the digital condition test below expects 2. The
    // channel counts slots from 0, so slot 1 is 0, and the edge repeats TriggerEdge, 1 for rising.
    EXPECT_EQ(wavetap::GetField(m_view.session.param, field::trgsrc), 1u);
    EXPECT_EQ(wavetap::GetField(m_view.session.param, field::atrgch), 0u);
    EXPECT_EQ(wavetap::GetField(m_view.session.param, field::atrgedg), 1u);
}

TEST_F(TraceTrgSetTest, ALevelOutOfRangeIsRefusedWhenTheEntryEndsAndChangesNothing) {
    testsupport::MessageBoxRecorder boxes;
    Open();
    testsupport::TypeInto(Edit(2844), "150");
    // Typing through "1" and "15" asked nothing; what those moved goes back
    // with the refused entry.
    EXPECT_TRUE(boxes.Boxes().empty());
    QTest::keyClick(&Edit(2844), Qt::Key_Tab);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Enter a value from -100 to 100.");
    EXPECT_EQ(Edit(2844).text(), "20.0");
    EXPECT_EQ(Edit(2848).text(), "20");
    EXPECT_EQ(Control<QSlider>(2845).value(), 40);
    ASSERT_TRUE(m_page->OnKillActive());
    EXPECT_FLOAT_EQ(m_view.session.edit.TriggerLevelPhys[0], 20.0f);
    // 20 and not the fixture's 10: the refused entry is gone, but leaving the page still stores
    // the percent that belongs to the level of 20.0.
    EXPECT_EQ(m_view.session.edit.TriggerLevel[0], 20);
}

TEST_F(TraceTrgSetTest, LeavingThePageWithALevelOutOfRangeKeepsThePage) {
    testsupport::MessageBoxRecorder boxes;
    Open();
    // No Tab follows, so the entry is still open when the page is left. OnKillActive() has to
    // check it itself, ask once, and return false so that the sheet stays on the page.
    testsupport::TypeInto(Edit(2844), "-250");
    EXPECT_FALSE(m_page->OnKillActive());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Enter a value from -100 to 100.");
    EXPECT_FLOAT_EQ(m_view.session.edit.TriggerLevelPhys[0], 20.0f);
}

struct LevelCase {
    const char* name;
    const char* typed;
    float kept;
};

class TraceTrgSetLevel : public TraceTrgSetTest, public ::testing::WithParamInterface<LevelCase> {};

// A level closer than 0.001 to the current one is not a new level.
TEST_P(TraceTrgSetLevel, ATypedLevelIsTakenFromATenthOfAPerMilleOn) {
    testsupport::MessageBoxRecorder boxes;
    Open();
    // The field is not left with Tab, which would round to Speed's one decimal and turn 20.002
    // into 20.0. Leaving the page directly keeps the level as typed.
    testsupport::TypeInto(Edit(2844), QString::fromLatin1(GetParam().typed));
    ASSERT_TRUE(m_page->OnKillActive());
    EXPECT_FLOAT_EQ(m_view.session.edit.TriggerLevelPhys[0], GetParam().kept);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// 20.0005 is 0.0005 away from the current 20.0 and is dropped; 20.002 is 0.002 away and is taken.
// EXPECT_FLOAT_EQ allows only a few millionths at this size, so it can tell the two apart.
INSTANTIATE_TEST_SUITE_P(Tolerance, TraceTrgSetLevel,
                         ::testing::Values(LevelCase{"WithinTolerance", "20.0005", 20.0f},
                                           LevelCase{"BeyondTolerance", "20.002", 20.002f},
                                           LevelCase{"InRange", "-37.5", -37.5f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TraceTrgSetTest, LeavingTheLevelRoundsItToTheShownDecimals) {
    Open();
    TypeAndLeave(2844, "33.36");
    // Speed shows one decimal, so 33.36 becomes 33.4. The rounded value is also the one stored,
    // and the percent is the whole number 33.
    EXPECT_EQ(Edit(2844).text(), "33.4");
    EXPECT_EQ(Edit(2848).text(), "33");
    ASSERT_TRUE(m_page->OnKillActive());
    EXPECT_FLOAT_EQ(m_view.session.edit.TriggerLevelPhys[0], 33.4f);
}

TEST_F(TraceTrgSetTest, ChoosingAnAnalogSourceClearsOnlyTheOtherAnalogTriggers) {
    // A digital trigger on slot 3, set next to the analog one on slot 1, to show that the two
    // kinds are switched separately.
    m_view.session.edit.TriggerOn[2] = 1;
    m_view.session.edit.TriggerEdge[2] = 3;
    Open();
    Click(2834);
    EXPECT_EQ(Control<QLabel>(2832).text(), "Load");
    EXPECT_EQ(Control<QLabel>(11476).text(), "0");
    EXPECT_EQ(Edit(2844).text(), "50.00");
    EXPECT_EQ(Edit(2848).text(), "25");
    // The switches change with the click itself, before the page is left. Only one analog slot may
    // trigger, so slot 1 goes off when slot 2 goes on.
    EXPECT_EQ(m_view.session.edit.TriggerOn[0], 0);
    EXPECT_EQ(m_view.session.edit.TriggerOn[1], 1);
    EXPECT_EQ(m_view.session.edit.TriggerOn[2], 1);
}

// firstSource is a position in the catalogue, 0 for Speed and 1 for Load, while newSource is the
// name picked in the combo box. The other fields are what the trigger page must show and store
// afterwards.
struct SourceChangeCase {
    const char* name;
    float storedLevel; // a level of slot 2's first source
    int firstSource;
    const char* newSource;
    const char* level;
    const char* percent;
    int slider;
    float kept;
};

class TraceTrgSetSourceChange : public TraceTrgSetTest,
                                public ::testing::WithParamInterface<SourceChangeCase> {};

// A level stored for the slot's former source is held to the new source's
// range, and the percent follows it.
TEST_P(TraceTrgSetSourceChange, HoldsTheLevelToTheNewSourcesRange) {
    const SourceChangeCase& c = GetParam();
    STraceConfig& edit = m_view.session.edit;
    // Only slot 2 triggers, so the trigger page opens on it without a click.
    edit.TriggerOn = {0, 1, 0, 0, 0, 0, 0, 0};
    edit.SourceIndex[1] = static_cast<std::uint8_t>(c.firstSource);
    edit.TriggerLevelPhys[1] = c.storedLevel;
    {
        // The source page must be left and gone before the trigger page opens, since OnInitPage()
        // of the trigger page works from the settings that this page changes.
        CTraceSourceSel sources(m_view);
        sources.OnInitPage();
        sources.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sources, testsupport::kHungTestMs));
        auto* slot2 = sources.findChild<QComboBox*>(QStringLiteral("c11507"));
        ASSERT_NE(slot2, nullptr);
        // A fatal failure inside the helper ends only the helper. This wrapper ends the test as
        // well, so it does not go on with the old source.
        ASSERT_NO_FATAL_FAILURE(
            testsupport::ChooseInComboBox(slot2, QString::fromLatin1(c.newSource), testsupport::Hand::Mouse));
        sources.OnKillActive();
    }
    Open();
    EXPECT_EQ(Control<QLabel>(2832).text(), QString::fromLatin1(c.newSource));
    EXPECT_EQ(Edit(2844).text(), QString::fromLatin1(c.level));
    EXPECT_EQ(Edit(2848).text(), QString::fromLatin1(c.percent));
    EXPECT_EQ(Control<QSlider>(2845).value(), c.slider);
    ASSERT_TRUE(m_page->OnKillActive());
    EXPECT_FLOAT_EQ(edit.TriggerLevelPhys[1], c.kept);
    EXPECT_EQ(edit.TriggerLevel[1], QString::fromLatin1(c.percent).toInt());
}

// 150 is valid for Load but above Speed's 100, so it becomes 100. -80 is below Load's 0 and
// becomes 0. 40 fits both and stays, but its percent changes: it was 20 percent of Load's 200 and
// is 40 percent of Speed's 100, which puts the slider at (100 - 40) / 2 = 30.
INSTANTIATE_TEST_SUITE_P(
    Sources, TraceTrgSetSourceChange,
    ::testing::Values(SourceChangeCase{"AboveTheNewTop", 150.0f, 1, "Speed", "100.0", "100", 0, 100.0f},
                      SourceChangeCase{"BelowTheNewBottom", -80.0f, 0, "Load", "0.00", "0", 100, 0.0f},
                      SourceChangeCase{"WithinTheNewRange", 40.0f, 1, "Speed", "40.0", "40", 30, 40.0f}),
    [](const auto& row) { return std::string(row.param.name); });

// A drive-type file that now lists fewer sources than the slot's position:
// the page shows, and sets the drive's level by, the first source.
TEST_F(TraceTrgSetTest, ASourcePositionBeyondTheCatalogueShowsTheFirstSource) {
    // The catalogue holds positions 0 and 1 only. The stored level of 20.0 lies within Speed's
    // range, so it is shown unchanged.
    m_view.session.edit.SourceIndex[0] = 7;
    Open();
    EXPECT_EQ(Control<QLabel>(2832).text(), "Speed");
    EXPECT_EQ(Edit(2846).text(), "100");
    EXPECT_EQ(Edit(2847).text(), "-100");
    EXPECT_EQ(Edit(2844).text(), "20.0");
    EXPECT_EQ(Edit(2848).text(), "20");
    EXPECT_EQ(Control<QLabel>(11476).text(), "-100");
    ASSERT_TRUE(m_page->OnKillActive());
    // 20 of 100 in Speed's full scale of 1000.
    EXPECT_EQ(wavetap::AnalogTriggerLevel(m_view.session.param), 200);
}

TEST_F(TraceTrgSetTest, NoTriggerLeavesTheSourceBitsOfTheRecord) {
    // Both values differ from the 1 and 0 that slot 1's analog trigger would write, so a write by
    // the page would show up in the comparison.
    wavetap::SetField(m_view.session.param, field::trgsrc, 2);
    wavetap::SetField(m_view.session.param, field::atrgch, 3);
    // Copied before Open(), so the check at the end covers opening the page as well as the click,
    // and the whole record as well as the two fields set here.
    const STraceParam before = m_view.session.param;
    Open();
    Click(2830);
    EXPECT_FALSE(Control<QGroupBox>(16067).isEnabled());
    EXPECT_EQ(Control<QLabel>(2832).text(), "No Trigger");
    EXPECT_EQ(m_view.session.edit.TriggerOn[0], 0);
    EXPECT_EQ(std::memcmp(before.bytes, m_view.session.param.bytes, sizeof before.bytes), 0);
}

struct EnableCase {
    const char* name;
    int analog;
    int digital;
    std::vector<int> enabled;
};

class TraceTrgSetDigitalRadios : public TraceTrgSetTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(TraceTrgSetDigitalRadios, AreEnabledExactlyForTheDigitalSlots) {
    const EnableCase& c = GetParam();
    STraceConfig& edit = m_view.session.edit;
    edit.AnalogCount = static_cast<std::int16_t>(c.analog);
    edit.DigitalCount = static_cast<std::int16_t>(c.digital);
    // Lays the slots out as the fixture does: with 1 and 3, index 0 is analog, 1 to 3 are digital
    // and 4 to 7 unused.
    for (int i = 0; i < kTraceSlots; ++i)
        edit.ChannelKind[static_cast<std::size_t>(i)] =
            i < c.analog ? kChannelAnalog : (i < c.analog + c.digital ? kChannelDigital : kChannelUnused);
    Open();
    std::vector<int> enabled;
    // Collected in rising order, so the lists in the cases must be in rising order too for the
    // vectors to be equal.
    for (int id = 16017; id <= 16024; ++id)
        if (Radio(id).isEnabled())
            enabled.push_back(id);
    EXPECT_EQ(enabled, c.enabled);
    for (int r = 0; r < kTraceAnalogSlots; ++r)
        EXPECT_EQ(Radio(2833 + r).isEnabled(), r < c.analog) << r;
    // 2837 is the digital "none" choice, which makes sense only when there is a digital slot to
    // apply it to.
    EXPECT_EQ(Radio(2837).isEnabled(), c.digital > 0);
}

// The radio of index i is 16017 + i: with one analog and three digital slots, indexes 1 to 3 give
// 16018 to 16020.
INSTANTIATE_TEST_SUITE_P(
    Counts, TraceTrgSetDigitalRadios,
    ::testing::Values(EnableCase{"FourAnalog", 4, 0, {}},
                      EnableCase{"OneAndThree", 1, 3, {16018, 16019, 16020}},
                      EnableCase{"TwoAndTwo", 2, 2, {16019, 16020}},
                      EnableCase{
                          "EightDigital", 0, 8, {16017, 16018, 16019, 16020, 16021, 16022, 16023, 16024}}),
    [](const auto& row) { return std::string(row.param.name); });

struct ConditionCase {
    const char* name;
    int radio;
    int edge;
    int on;
    // Digital index 1's edge mask, edge pattern, level mask, level pattern.
    unsigned edgeMask, edgePattern, levelMask, levelPattern;
};

class TraceTrgSetCondition : public TraceTrgSetTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(TraceTrgSetCondition, SetsTheSlotsBitsAndItsCaptionColour) {
    const ConditionCase& c = GetParam();
    // Slot 4 starts as a high-level trigger, so every row changes a bit.
    m_view.session.edit.TriggerOn[3] = 1;
    // Edge values run 1 rising, 2 falling, 3 low level, 4 high level, with 0 for none. The level
    // mask and pattern set below are the same high-level trigger as it stands in the record.
    m_view.session.edit.TriggerEdge[3] = 4;
    wavetap::SetField(m_view.session.param, field::dtlmsk(1), 1);
    wavetap::SetField(m_view.session.param, field::dtlptn(1), 1);
    // Digital index 0 (slot 3) holds an edge that no row may touch.
    wavetap::SetField(m_view.session.param, field::dtemsk(0), 1);
    Open();
    Click(16020);
    EXPECT_EQ(Control<QLabel>(11829).text(), "Alarm");
    EXPECT_TRUE(Radio(2839).isChecked());
    Click(c.radio);
    EXPECT_EQ(m_view.session.edit.TriggerEdge[3], c.edge);
    EXPECT_EQ(m_view.session.edit.TriggerOn[3], c.on);
    // The "None" row turns the trigger off, and its zeros for masks and patterns are not compared;
    // the settings, slot 3's bit and the captions are checked for every row.
    if (c.on) {
        EXPECT_EQ(wavetap::GetField(m_view.session.param, field::dtemsk(1)), c.edgeMask);
        EXPECT_EQ(wavetap::GetField(m_view.session.param, field::dteptn(1)), c.edgePattern);
        EXPECT_EQ(wavetap::GetField(m_view.session.param, field::dtlmsk(1)), c.levelMask);
        EXPECT_EQ(wavetap::GetField(m_view.session.param, field::dtlptn(1)), c.levelPattern);
        EXPECT_EQ(wavetap::GetField(m_view.session.param, field::trgsrc), 2u);
    }
    EXPECT_EQ(wavetap::GetField(m_view.session.param, field::dtemsk(0)), 1u);
    // The colour has red in its lowest byte, so 0xFF0000 is blue.
    EXPECT_EQ(CaptionColour(16020), platform::toQColor(c.on ? 0xFF0000 : 0x000000));
    // Slot 3 stays black although its edge bit is set in the record: the caption follows TriggerOn
    // in the settings.
    EXPECT_EQ(CaptionColour(16019), platform::toQColor(0x000000));
    EXPECT_EQ(Radio(16020).text(), "Ch4");
}

// The pattern is 1 for rising and 0 for falling or low. Choosing an edge also has to clear the
// level mask the slot started with, and the low level keeps that mask but clears the pattern.
INSTANTIATE_TEST_SUITE_P(Radios, TraceTrgSetCondition,
                         ::testing::Values(ConditionCase{"None", 2837, 0, 0, 0, 0, 0, 0},
                                           ConditionCase{"RisingEdge", 2840, 1, 1, 1, 1, 0, 0},
                                           ConditionCase{"FallingEdge", 2841, 2, 1, 1, 0, 0, 0},
                                           ConditionCase{"LowLevel", 2838, 3, 1, 0, 0, 1, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TraceTrgSetTest, AnAnalogTriggerSlotHasABlueCaption) {
    Open();
    EXPECT_EQ(CaptionColour(16017), platform::toQColor(0xFF0000));
    Click(2830);
    EXPECT_EQ(CaptionColour(16017), platform::toQColor(0x000000));
}

// The darkest caption pixel right of the radio's indicator.
int DarkestCaptionGrey(QRadioButton& radio) {
    // Looks at drawn pixels, because the palette colour read by CaptionColour() is the same
    // whether the radio is enabled or not. The left third is skipped, since the dark outline of
    // the indicator would otherwise count as caption.
    const QImage image = radio.grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 3; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// Blue or black, a caption of a radio that cannot be chosen is greyed as
// any disabled caption is.
TEST_F(TraceTrgSetTest, DisabledDigitalRadiosHaveGreyedCaptions) {
    // Slot 1 triggers (a blue caption on 16017); slots 1 and 2 are analog,
    // so 16017 and 16018 are disabled and 16019 is not.
    Open();
    ASSERT_FALSE(Radio(16017).isEnabled());
    ASSERT_FALSE(Radio(16018).isEnabled());
    ASSERT_TRUE(Radio(16019).isEnabled());
    const int enabled = DarkestCaptionGrey(Radio(16019));
    EXPECT_LT(enabled, 60) << "an enabled caption is black";
    // The margin also catches a blue caption that is not greyed. qGray() weighs pure blue as 255 *
    // 5 / 32 = 39, so with an enabled caption at 0 it stays below the 40 needed.
    for (const int id : {16017, 16018})
        EXPECT_GT(DarkestCaptionGrey(Radio(id)), enabled + 40) << id;
    // Were it enabled, the trigger's caption would be blue.
    EXPECT_EQ(CaptionColour(16017), platform::toQColor(0xFF0000));
}

class TraceTrgSetRealTime : public TraceTrgSetTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TraceTrgSetRealTime, DisablesEveryTriggerControlAndSaysNoTrigger) {
    const bool chinese = GetParam();
    // Replaces the fixture's English texts and must stand before Open(), so that the page takes
    // its captions from the chosen language.
    const testsupport::LanguagePackScope language(chinese);
    m_view.session.edit.CaptureMode = kCaptureRealTime;
    Open();
    const QString caption = chinese ? QString::fromUtf8("无触发") : QStringLiteral("No Trigger");
    EXPECT_EQ(Control<QLabel>(2832).text(), caption);
    EXPECT_EQ(Control<QLabel>(11829).text(), caption);
    EXPECT_TRUE(Radio(2830).isChecked());
    EXPECT_FALSE(Control<QGroupBox>(16067).isEnabled());
    for (QRadioButton* radio : m_page->findChildren<QRadioButton*>()) {
        // Radio 2830, the "no trigger" choice, is left out: it is the one that must be checked,
        // and its enabled state is not tested here.
        if (radio != &Radio(2830)) {
            EXPECT_FALSE(radio->isEnabled()) << radio->objectName().toStdString();
        }
    }
    for (const int id : {2844, 2848})
        EXPECT_FALSE(Edit(id).isEnabled()) << id;
    EXPECT_FALSE(Control<QSlider>(2845).isEnabled());
    // Leaving keeps the stored trigger of slot 1, which the page did not show.
    ASSERT_TRUE(m_page->OnKillActive());
    // Still the fixture's 10. In triggered mode, leaving the page would have stored 20 here, so
    // this shows that nothing was written.
    EXPECT_EQ(m_view.session.edit.TriggerLevel[0], 10);
    EXPECT_FLOAT_EQ(m_view.session.edit.TriggerLevelPhys[0], 20.0f);
    EXPECT_EQ(m_view.session.edit.TriggerEdge[0], 1);
}

// The parameter says whether the page runs in Chinese. The names are spelled out because test
// names may hold only ASCII letters, digits and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Languages, TraceTrgSetRealTime, ::testing::Values(false, true), [](const auto& row) {
    return row.param ? std::string("Chinese") : std::string("English");
});

} // namespace
