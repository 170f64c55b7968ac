// The graph page of the trace view, driven as a person drives it: typing into
// the three edits and leaving them, the spin arrows and the edits' Up and
// Down keys, the sliders' keys, the time span list, the channel radios, and
// the three buttons with their dialogs answered. A fake view records what the
// page asks of it.
#include "RtmGraph.h"
#include "ColorButton.h"
#include "ColorDialogRecorder.h"
#include "ComboBoxChoice.h"
#include "EnglishPack.h"
#include "OnModal.h"
#include "RtmGraphHost.h"
#include "TraceLineColorDlg.h"
#include "TraceSession.h"
#include "TraceSourceFiles.h"
#include "UpDownControl.h"
#include "UserActions.h"
#include "Wavetap.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

using testsupport::ClickButton;

// Hands the page references into a real session, so tests read the stored records directly.
// Whatever the page asks of the view is logged in `calls` as text, which lets a test compare both
// the set of requests and their order.
class FakeGraphView final : public CRtmGraphHost {
public:
    STraceConfig& GraphLiveConfig() override { return session.config; }
    STraceConfig& GraphHeaderConfig() override { return session.header.TraceConfig; }
    SScopeStyles& LineStyles() override { return styles; }
    platform::COLORREF BackColor() const override { return back; }
    // The colour is logged in decimal, so 0x123456 appears as "SetBackColor 1193046"; expected
    // strings must be built with std::to_string too.
    void SetBackColor(platform::COLORREF color) override {
        back = color;
        calls.push_back("SetBackColor " + std::to_string(color));
    }
    // The channel number arrives counted from one: with the second radio selected, the log reads
    // "Arrange 2".
    int ArrangeTrace(int channel) override {
        calls.push_back("Arrange " + std::to_string(channel));
        return arrangedOffset;
    }
    // As the view does: it reads the page's flag and clears it.
    void ReapplyDisplay() override {
        // The text tells whether the page had raised its changed flag before asking. A plain
        // "Reapply" in an expectation therefore also checks that order, which must hold because
        // the flag is cleared right below.
        calls.push_back(page && page->GetChangedFlag() ? "Reapply" : "Reapply unflagged");
        if (page)
            page->ClearChangedFlag();
    }
    void RefreshPrintInfo() override { calls.push_back("PrintInfo"); }

    STraceSession session;
    SScopeStyles styles = DefaultScopeStyles();
    platform::COLORREF back = 0x000000;
    int arrangedOffset = 0;
    // Null until Open() has built the page, and throughout a test that builds its own page; a
    // reapply request then logs as "Reapply unflagged".
    CRtmGraph* page = nullptr;
    std::vector<std::string> calls;
};

// Reads back print slot 1, the same slot SetUp() writes. The text is fetched through a free
// function rather than the session, so it shows what printing would get.
std::string GraphCaption() {
    SWaveInfForPrint info{};
    getWaveInfForPrint(1, &info);
    return info.GraphText1;
}

// Tests change m_view first and then call Open(), because the page loads its controls from the
// record when it is built. Control() and the helpers resting on it need Open() to have run.
class RtmGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view.session.Reset();
        // Two analog channels and one digital one, each with its own values.
        STraceConfig& live = m_view.session.config;
        // Three of the eight slots are in use, so radios 0 to 2 are enabled and the rest are not.
        // Each slot has different values, so a mix-up between channels shows.
        live.AnalogCount = 2;
        live.DigitalCount = 1;
        live.ChannelKind = {kChannelAnalog, kChannelAnalog, kChannelDigital, 0, 0, 0, 0, 0};
        live.Offset = {100, 200, 300, 0, 0, 0, 0, 0};
        live.GainIndex = {4, 0, 2, 0, 0, 0, 0, 0};
        // Position is stored reversed: the edit shows 1000 minus this, so channel 1 shows 500 and
        // channel 2 shows 750. GainIndex counts from zero while its edit counts from one, so index
        // 4 shows as 5.
        live.Position = {500, 250, 0, 0, 0, 0, 0, 0};
        live.TimeDivIndex = 3;
        // The header's copy is what the last capture stored: unlike the live one.
        m_view.session.header.TraceConfig = STraceConfig{};
        // The print slot is not part of the session, so Reset() does not cover it. Writing it here
        // starts each test from the same text instead of a caption left by the test before.
        setWaveInfForPrintGraph(1, "", nullptr, nullptr, nullptr);
    }
    void TearDown() override { m_view.session.Reset(); }

    // The page shown in a window of its own, as the view's tab shows it.
    CRtmGraph& Open() {
        m_page = std::make_unique<CRtmGraph>(m_view);
        // Set only after the constructor returns, so a reapply request made while the page is
        // being built would be logged as unflagged.
        m_view.page = m_page.get();
        m_page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page.get(), testsupport::kHungTestMs));
        return *m_page;
    }
    // Controls are found by object name, the letter c followed by the id: 11024 finds "c11024". T
    // must match the widget's class, or findChild returns null.
    template <class T> T& Control(int id) {
        T* control = m_page->findChild<T*>(QStringLiteral("c%1").arg(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    QLineEdit& Edit(int id) { return Control<QLineEdit>(id); }
    // Types `text` and leaves the field with Tab, as a person ends an entry.
    void TypeAndLeave(int id, const QString& text) {
        testsupport::TypeInto(Edit(id), text);
        QTest::keyClick(&Edit(id), Qt::Key_Tab);
    }
    void ClickArrow(int spinId, Qt::ArrowType arrow) {
        // The arrows are tool buttons inside the spin control and are told apart by their arrow
        // direction.
        for (QToolButton* button : Control<platform::UpDownControl>(spinId).findChildren<QToolButton*>())
            if (button->arrowType() == arrow)
                QTest::mouseClick(button, Qt::LeftButton);
    }
    // Channels count from zero here and their radios have consecutive ids, so channel 0 is c2631
    // and channel 7 is c2638. A disabled radio ignores clicks, hence the check that it is enabled
    // before clicking.
    void ClickChannel(int channel) {
        QRadioButton& radio = Control<QRadioButton>(2631 + channel);
        ASSERT_TRUE(radio.isEnabled()) << channel;
        QTest::mouseClick(&radio, Qt::LeftButton);
    }

    const TraceSourceFiles m_files{""};
    const testsupport::EnglishPack m_pack;
    FakeGraphView m_view;
    // Declared after m_view so that it is destroyed first: the page was built on a reference to
    // m_view and must not outlive it.
    std::unique_ptr<CRtmGraph> m_page;
};

TEST_F(RtmGraphTest, OpensOnChannelOneWithTheUsedChannelsEnabled) {
    // Past the end of the span list, whose last entry has index 13. The page has to correct the
    // live record while opening.
    m_view.session.config.TimeDivIndex = 20;
    CRtmGraph& page = Open();
    EXPECT_EQ(page.SelectedChannel(), 0);
    EXPECT_TRUE(Control<QRadioButton>(2631).isChecked());
    for (int i = 0; i < kTraceSlots; ++i)
        EXPECT_EQ(Control<QRadioButton>(2631 + i).isEnabled(), i < 3) << i;
    EXPECT_EQ(Edit(11024).text(), "100");
    EXPECT_EQ(Edit(11848).text(), "5");
    EXPECT_EQ(Edit(2624).text(), "500");
    // The offset slider has one step per 8 units: 100 / 8 gives 12, with the remainder dropped.
    // The position slider has one step per 10 shown units: (1000 - 500) / 10 gives 50.
    EXPECT_EQ(Control<QSlider>(3046).value(), 12);
    EXPECT_EQ(Control<QSlider>(2846).value(), 50);
    // A span beyond the list is the longest one, in the record too.
    EXPECT_EQ(Control<QComboBox>(11845).currentText(), "10min");
    EXPECT_EQ(m_view.session.config.TimeDivIndex, 13);
    // Correcting the span during opening does not count as a change by the user: no flag stays set
    // and the view is asked for nothing.
    EXPECT_FALSE(page.GetChangedFlag());
    EXPECT_TRUE(m_view.calls.empty());
    // The captions come from the language pack.
    EXPECT_EQ(Control<QPushButton>(11854).text(), "Arrange");
    EXPECT_EQ(Control<QRadioButton>(2638).text(), "CH&8");
}

// Each row carries all three stored values, not just the one typed, so an entry that disturbs a
// neighbouring field fails too. Channel 2 starts with offset 200, gain index 0 and position 250.
struct TypedCase {
    const char* name;
    int edit;
    const char* typed;
    const char* shown;
    // Channel 2's stored values after the entry.
    int offset, gainIndex, position;
};

class RtmGraphTyping : public RtmGraphTest, public ::testing::WithParamInterface<TypedCase> {};

// Clamping happens on the shown scale before conversion. Gain 25 is cut to 20 and stored as index
// 19; position 4000 is cut to 1000 and stored as 0. Position 0 would be stored as 1000, is held at
// 999, and so shows as 1.
TEST_P(RtmGraphTyping, StoresTheClampedValueInBothRecords) {
    const TypedCase& c = GetParam();
    Open();
    ClickChannel(1);
    // Drops anything logged by opening and by the channel switch, so that front() and back() below
    // speak of the entry alone.
    m_view.calls.clear();
    TypeAndLeave(c.edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(Edit(c.edit).text(), QString::fromLatin1(c.shown));
    for (const STraceConfig* record : {&m_view.session.config, &m_view.session.header.TraceConfig}) {
        EXPECT_EQ(record->Offset[1], c.offset);
        EXPECT_EQ(record->GainIndex[1], c.gainIndex);
        EXPECT_EQ(record->Position[1], c.position);
    }
    // Channel 1 keeps its own values.
    EXPECT_EQ(m_view.session.config.Offset[0], 100);
    EXPECT_EQ(m_view.session.config.GainIndex[0], 4);
    EXPECT_EQ(m_view.session.config.Position[0], 500);
    ASSERT_FALSE(m_view.calls.empty());
    // Only the first and last requests are fixed: the view redraws before the print information is
    // refreshed, and the number of requests in between is left open.
    EXPECT_EQ(m_view.calls.front(), "Reapply");
    EXPECT_EQ(m_view.calls.back(), "PrintInfo");
    // Span index 3 from SetUp() is 1000 ms. The caption must carry it whichever of the three
    // fields was typed into.
    EXPECT_EQ(GraphCaption(), "1000[ms]");
}

INSTANTIATE_TEST_SUITE_P(Entries, RtmGraphTyping,
                         ::testing::Values(TypedCase{"OffsetAboveRange", 11024, "900", "800", 800, 0, 250},
                                           TypedCase{"OffsetInRange", 11024, "42", "42", 42, 0, 250},
                                           TypedCase{"GainAboveRange", 11848, "25", "20", 200, 19, 250},
                                           TypedCase{"GainInRange", 11848, "7", "7", 200, 6, 250},
                                           TypedCase{"PositionZeroIsTheNarrowest", 2624, "0", "1", 200, 0,
                                                     999},
                                           TypedCase{"PositionFull", 2624, "1000", "1000", 200, 0, 0},
                                           TypedCase{"PositionAboveFull", 2624, "4000", "1000", 200, 0, 0},
                                           TypedCase{"PositionInRange", 2624, "300", "300", 200, 0, 700}),
                         [](const auto& row) { return std::string(row.param.name); });

// An empty field is not read as zero. For the position edit a zero would be clamped to 1 and
// stored as 999, whereas here the old text returns, the record stays as it was and the view hears
// nothing.
TEST_F(RtmGraphTest, AnEmptyEntryGivesWayToTheLastValidValueOnLeaving) {
    Open();
    for (const int edit : {11024, 11848, 2624}) {
        const QString before = Edit(edit).text();
        TypeAndLeave(edit, QString());
        EXPECT_EQ(Edit(edit).text(), before) << edit;
    }
    EXPECT_EQ(m_view.session.config.Offset[0], 100);
    EXPECT_EQ(m_view.session.config.GainIndex[0], 4);
    EXPECT_EQ(m_view.session.config.Position[0], 500);
    EXPECT_TRUE(m_view.calls.empty());
}

// The start values are put in the record before the page opens. Offset and position are both
// listed so that a step on one is seen to leave the other alone.
struct StepCase {
    const char* name;
    int spin;
    Qt::ArrowType arrow;
    bool byKey; // the edit's Up/Down key instead of the arrow button
    int startOffset, startPosition;
    int offset, position; // stored after the step
};

class RtmGraphSteps : public RtmGraphTest, public ::testing::WithParamInterface<StepCase> {};

// Stored offset runs from 0 to 800 and stored position from 0 to 999. A step past either end is
// dropped whole: at 999, Down leaves 999, since 1000 would show as 0.
TEST_P(RtmGraphSteps, StepWithinTheRangeAndDropAtItsEnds) {
    const StepCase& c = GetParam();
    m_view.session.config.Offset[0] = static_cast<std::int16_t>(c.startOffset);
    m_view.session.config.Position[0] = static_cast<std::int16_t>(c.startPosition);
    Open();
    if (c.byKey) {
        // The key goes to the edit, not the spin, because the edit passes Up and Down on to the
        // spin it belongs to: 11024 belongs to 11851 and 2624 to 2740.
        QLineEdit& buddy = Edit(c.spin == 11851 ? 11024 : 2624);
        buddy.setFocus();
        QTest::keyClick(&buddy, c.arrow == Qt::UpArrow ? Qt::Key_Up : Qt::Key_Down);
    } else {
        ClickArrow(c.spin, c.arrow);
    }
    EXPECT_EQ(m_view.session.config.Offset[0], c.offset);
    EXPECT_EQ(m_view.session.config.Position[0], c.position);
    // The spin holds the stored number while the position edit shows its reverse. After PositionUp
    // the spin stands at 499 and the edit reads 501.
    EXPECT_EQ(Control<platform::UpDownControl>(c.spin).position(), c.spin == 11851 ? c.offset : c.position);
    EXPECT_EQ(Edit(11024).text(), QString::number(c.offset));
    EXPECT_EQ(Edit(2624).text(), QString::number(1000 - c.position));
    // A dropped step must cause no request to the view at all. The header is compared only after a
    // real move, as nothing is expected to be copied there otherwise.
    const bool moved = c.offset != c.startOffset || c.position != c.startPosition;
    EXPECT_EQ(!m_view.calls.empty(), moved);
    if (moved) {
        EXPECT_EQ(m_view.session.header.TraceConfig.Offset[0], c.offset);
        EXPECT_EQ(m_view.session.header.TraceConfig.Position[0], c.position);
    }
}

// The offset and position spins run backwards: up lowers the stored number.
INSTANTIATE_TEST_SUITE_P(
    Arrows, RtmGraphSteps,
    ::testing::Values(StepCase{"OffsetUp", 11851, Qt::UpArrow, false, 10, 500, 9, 500},
                      StepCase{"OffsetDownByKey", 11851, Qt::DownArrow, true, 10, 500, 11, 500},
                      StepCase{"OffsetUpAtZeroDropped", 11851, Qt::UpArrow, false, 0, 500, 0, 500},
                      StepCase{"OffsetDownAtTopDropped", 11851, Qt::DownArrow, true, 800, 500, 800, 500},
                      StepCase{"PositionUp", 2740, Qt::UpArrow, false, 100, 500, 100, 499},
                      StepCase{"PositionDownByKey", 2740, Qt::DownArrow, true, 100, 500, 100, 501},
                      StepCase{"PositionUpAtZeroDropped", 2740, Qt::UpArrow, true, 100, 0, 100, 0},
                      StepCase{"PositionDownAtEndDropped", 2740, Qt::DownArrow, false, 100, 999, 100, 999}),
    [](const auto& row) { return std::string(row.param.name); });

// Unlike the offset and position spins, this one runs forwards: Up takes the shown gain from 5 to
// 6 and the stored index from 4 to 5.
TEST_F(RtmGraphTest, GainArrowsStepTheGain) {
    Open();
    ClickArrow(11849, Qt::UpArrow);
    EXPECT_EQ(Edit(11848).text(), "6");
    EXPECT_EQ(m_view.session.config.GainIndex[0], 5);
    EXPECT_EQ(m_view.session.header.TraceConfig.GainIndex[0], 5);
}

struct SliderCase {
    const char* name;
    int slider;
    Qt::Key key;
    int offset, position;
    const char* offsetShown;
    const char* positionShown;
};

class RtmGraphSliders : public RtmGraphTest, public ::testing::WithParamInterface<SliderCase> {};

// A slider value v from 0 to 100 gives offset 8 * v and position 1000 - 10 * v. Offset 100 sits at
// slider step 12, so Down goes to 13 and stores 104, not 108. Position Home gives 1000, which is
// cut to 999 and shows as 1.
TEST_P(RtmGraphSliders, MapTheirPositionOntoTheRecord) {
    const SliderCase& c = GetParam();
    Open();
    QSlider& slider = Control<QSlider>(c.slider);
    slider.setFocus();
    QTest::keyClick(&slider, c.key);
    EXPECT_EQ(m_view.session.config.Offset[0], c.offset);
    EXPECT_EQ(m_view.session.config.Position[0], c.position);
    EXPECT_EQ(m_view.session.header.TraceConfig.Offset[0], c.offset);
    EXPECT_EQ(m_view.session.header.TraceConfig.Position[0], c.position);
    EXPECT_EQ(Edit(11024).text(), c.offsetShown);
    EXPECT_EQ(Edit(2624).text(), c.positionShown);
}

// The sliders run top-down: Down and End move to larger numbers.
INSTANTIATE_TEST_SUITE_P(
    Keys, RtmGraphSliders,
    ::testing::Values(SliderCase{"OffsetEnd", 3046, Qt::Key_End, 800, 500, "800", "500"},
                      SliderCase{"OffsetHome", 3046, Qt::Key_Home, 0, 500, "0", "500"},
                      SliderCase{"OffsetDown", 3046, Qt::Key_Down, 104, 500, "104", "500"},
                      SliderCase{"PositionEnd", 2846, Qt::Key_End, 100, 0, "100", "1000"},
                      SliderCase{"PositionHomeIsCut", 2846, Qt::Key_Home, 100, 999, "100", "1"},
                      SliderCase{"PositionDown", 2846, Qt::Key_Down, 100, 490, "100", "510"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RtmGraphTest, ATimeSpanChoiceReachesBothRecordsAndThePrintCaption) {
    Open();
    testsupport::ChooseInComboBox(&Control<QComboBox>(11845), QStringLiteral("1min"),
                                  testsupport::Hand::Mouse);
    // "1min" is index 11 in the list, and the caption gives the same span in milliseconds, 60000.
    // The whole log is compared, so one choice may cause just one redraw and one print refresh.
    EXPECT_EQ(m_view.session.config.TimeDivIndex, 11);
    EXPECT_EQ(m_view.session.header.TraceConfig.TimeDivIndex, 11);
    EXPECT_EQ(GraphCaption(), "60000[ms]");
    EXPECT_EQ(m_view.calls, (std::vector<std::string>{"Reapply", "PrintInfo"}));
    // The flag was set for the view, which cleared it.
    EXPECT_FALSE(m_page->GetChangedFlag());
}

TEST_F(RtmGraphTest, SwitchingChannelsChangesNoValue) {
    Open();
    // A copy, not a reference, because the live record is what the page writes to during the
    // switches.
    const STraceConfig before = m_view.session.config;
    ClickChannel(1);
    EXPECT_EQ(m_page->SelectedChannel(), 1);
    EXPECT_EQ(Edit(11848).text(), "1");
    EXPECT_EQ(Edit(11024).text(), "200");
    EXPECT_EQ(Edit(2624).text(), "750");
    // Entering and leaving the gain of the new channel, then another change,
    // leaves its gain 1: nothing of channel 1's gain 5 comes back.
    Edit(11848).setFocus();
    // Leaving an edit stores its value even when nothing was typed, so text left over from the
    // previous channel would be written into the new one here.
    QTest::keyClick(&Edit(11848), Qt::Key_Tab);
    EXPECT_EQ(Edit(11848).text(), "1");
    ClickChannel(0);
    ClickChannel(1);
    // Comparing the encoded form covers the record in one check, including channels and fields
    // this test never touches.
    EXPECT_EQ(EncodeTraceConfig(m_view.session.config), EncodeTraceConfig(before));
    // The header copy took the values of the channels left.
    EXPECT_EQ(m_view.session.header.TraceConfig.GainIndex[0], 4);
    EXPECT_EQ(m_view.session.header.TraceConfig.Offset[1], 200);
}

// Channel index 2 is the digital one. Its position spin and slider are disabled, while the edit is
// only read-only and can still take the focus.
TEST_F(RtmGraphTest, PositionControlsServeOnlyAnAnalogChannel) {
    Open();
    ClickChannel(2);
    EXPECT_FALSE(Control<platform::UpDownControl>(2740).isEnabled());
    EXPECT_FALSE(Control<QSlider>(2846).isEnabled());
    EXPECT_TRUE(Edit(2624).isReadOnly());
    // Had the entry been accepted, 10 would have been stored as 990, so the unchanged 0 shows that
    // the typing was ignored.
    TypeAndLeave(2624, QStringLiteral("10"));
    EXPECT_EQ(m_view.session.config.Position[2], 0);
    ClickChannel(0);
    EXPECT_TRUE(Control<platform::UpDownControl>(2740).isEnabled());
    EXPECT_FALSE(Edit(2624).isReadOnly());
}

TEST_F(RtmGraphTest, ArrangeTakesThePlotsOffsetAndResetsGainAndPosition) {
    // The fake view's answer to the arrange request. The page must store this number as it comes,
    // without working out an offset of its own.
    m_view.arrangedOffset = 345;
    Open();
    ClickChannel(1);
    m_view.calls.clear();
    ASSERT_TRUE(ClickButton(*m_page, QStringLiteral("c11854")));
    // The offset is asked for before the redraw. Unlike a typed entry, arranging does not ask for
    // a print refresh.
    EXPECT_EQ(m_view.calls, (std::vector<std::string>{"Arrange 2", "Reapply"}));
    for (const STraceConfig* record : {&m_view.session.config, &m_view.session.header.TraceConfig}) {
        EXPECT_EQ(record->Offset[1], 345);
        EXPECT_EQ(record->GainIndex[1], 0);
        // Stored position 0 is the full display: the edit shows 1000 and the slider stands at its
        // far end, 100.
        EXPECT_EQ(record->Position[1], 0);
    }
    EXPECT_EQ(Edit(11024).text(), "345");
    EXPECT_EQ(Edit(2624).text(), "1000");
    EXPECT_EQ(Control<QSlider>(2846).value(), 100);
}

class RtmGraphLineStyle : public RtmGraphTest, public ::testing::WithParamInterface<bool> {};

// The parameter is true for OK and false for Cancel. The colour is picked in both runs, so the
// Cancel run shows that a picked colour is discarded while the styles are still written to the
// file.
TEST_P(RtmGraphLineStyle, EditsTheChannelsStyleAndSavesTheWholeSetEitherWay) {
    const bool ok = GetParam();
    testsupport::ColorDialogRecorder colours;
    colours.QueueChoice(0x3366CC);
    Open();
    ClickChannel(1);
    m_view.calls.clear();
    // Set up before c2702 is clicked, because that click brings up the modal dialog and the answer
    // has to be waiting for it.
    testsupport::OnModal<CTraceLineColorDlg> person([ok](CTraceLineColorDlg& dialog) {
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("c2665")));
        EXPECT_TRUE(ClickButton(dialog, ok ? QStringLiteral("c1") : QStringLiteral("c2")));
    });
    ASSERT_TRUE(ClickButton(*m_page, QStringLiteral("c2702")));
    ASSERT_TRUE(QTest::qWaitFor([&person] { return person.Done(); }, testsupport::kHungTestMs));

    SScopeStyles expected = DefaultScopeStyles();
    if (ok)
        expected[1].color = 0x3366CC;
    EXPECT_EQ(m_view.styles, expected);
    // The main file held no style keys: all thirty are written, the
    // unchanged ones too.
    EXPECT_EQ(ReadScopeStyles(), expected);
    // The file's text is searched as well, since equal styles alone would not show that unchanged
    // entries were written. 65280 is 0x00FF00 in decimal, an entry that stays the same under both
    // endings.
    const std::string file = testsupport::ReadFile(m_files.Folder().FilePath("BrenloSRV.ini"));
    EXPECT_NE(file.find("Scope_Vert_Grid_Thickness=1"), std::string::npos);
    EXPECT_NE(file.find("Scope_Color1=65280"), std::string::npos);
    // The same three requests in the same order are expected after Cancel as after OK.
    EXPECT_EQ(m_view.calls, (std::vector<std::string>{"PrintInfo", "Reapply", "PrintInfo"}));
}

INSTANTIATE_TEST_SUITE_P(Endings, RtmGraphLineStyle, ::testing::Bool(),
                         [](const auto& row) { return std::string(row.param ? "Ok" : "Cancel"); });

// Two answers are queued, a colour and then a cancel, one for each click on c2741.
TEST_F(RtmGraphTest, BackgroundReachesTheViewAndTheMainFile) {
    testsupport::ColorDialogRecorder colours;
    colours.QueueChoice(0x123456);
    colours.QueueCancel();
    m_view.back = 0x202020;
    Open();
    ASSERT_TRUE(ClickButton(*m_page, QStringLiteral("c2741")));
    EXPECT_EQ(m_view.calls, std::vector<std::string>{"SetBackColor " + std::to_string(0x123456)});
    EXPECT_EQ(ReadScopeBackColor(), 0x123456u);
    // Cancel keeps the colour.
    ASSERT_TRUE(ClickButton(*m_page, QStringLiteral("c2741")));
    // The dialog opens on the view's current colour each time: first the 0x202020 set above, then
    // the colour just chosen. This shows that the page asks the view again instead of keeping its
    // own copy.
    EXPECT_EQ(colours.Opened(), (std::vector<platform::COLORREF>{0x202020, 0x123456}));
    EXPECT_EQ(m_view.calls.size(), 1u);
    EXPECT_EQ(ReadScopeBackColor(), 0x123456u);
    EXPECT_EQ(m_view.session.config.Offset[0], 100);
}

// The record is moved to 7 behind the page's back while its list still shows index 3. On the
// notification the list wins: 3 is written over the 7 and into the header too.
TEST_F(RtmGraphTest, TheViewsSpanChangeTakesTheShownSpan) {
    Open();
    m_view.session.config.TimeDivIndex = 7;
    m_page->OnTimeSpanChangedByView();
    EXPECT_EQ(m_view.session.config.TimeDivIndex, 3);
    EXPECT_EQ(m_view.session.header.TraceConfig.TimeDivIndex, 3);
    EXPECT_EQ(m_view.calls, std::vector<std::string>{"Reapply"});
}

TEST_F(RtmGraphTest, EnterAndEscapeNeverCloseTheWindowHoldingThePage) {
    QDialog holder;
    // The dialog is the page's parent and deletes it at the end of the test, so m_page stays empty
    // and the fixture's Control() helpers cannot be used here.
    auto* page = new CRtmGraph(m_view, &holder);
    auto* layout = new QVBoxLayout(&holder);
    layout->addWidget(page);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder, testsupport::kHungTestMs));
    QLineEdit* offset = page->findChild<QLineEdit*>(QStringLiteral("c11024"));
    ASSERT_TRUE(testsupport::BringToFront(holder));
    offset->setFocus();
    // A QDialog closes on Escape and presses its default button on Enter when a child leaves those
    // keys unhandled, so the page has to keep them from reaching the holder.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(offset, key);
    EXPECT_TRUE(holder.isVisible());
    // Zero is also the result of a rejected dialog, so this line rules out only an accept; the
    // visibility check above is what rules out a close by Escape.
    EXPECT_EQ(holder.result(), 0);
}

} // namespace
