// The measurement page run against a stand-in for its view: a real plot, and
// a host that records what the page asks of the view. The page is worked as
// a person works it: clicks on the cursor choices and the go-to buttons, the
// arrow keys, Space, Enter and Escape.
#include "RtmMeasure.h"
#include "ColorStatic.h"
#include "EnglishPack.h"
#include "PlotCtrl.h"
#include "RtmMeasureHost.h"
#include "TraceSession.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <array>
#include <string>
#include <vector>

namespace {

using testsupport::kHungTestMs;

// 10 ms a sample.
constexpr int kTenMsIndex = 3;

class RecordingHost : public CRtmMeasureHost {
public:
    virtual ~RecordingHost() = default;
    CUiePlotCtrl& MeasurePlot() override { return plot; }
    void SetCursorBarPosition(int position) override {
        calls.push_back("cursor bar " + std::to_string(position));
    }
    void SetLevelBarPosition(int position) override {
        calls.push_back("level bar " + std::to_string(position));
    }
    int UpdateMeasureValues(int position, int show) override {
        calls.push_back("read-out " + std::to_string(position) + " " + std::to_string(show));
        return 1;
    }
    TraceLineStyle TraceStyle(int trace) const override {
        return {static_cast<platform::COLORREF>(0x010203 * trace), trace % 5, trace};
    }
    const STraceConfig& MeasureConfig() const override { return session.config; }

    STraceSession session;
    CUiePlotCtrl plot;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// One cursor choice: the radio a person picks and what the page shows and
// asks of the view then. Time cursors 100 and 350 ms at 10 ms a sample;
// level cursors 7.9 and -3.5.
struct Choice {
    int radio;
    int axis;
    int selection;
    std::array<bool, 3> goToChecked;
    std::array<bool, 3> goToEnabled;
    std::array<bool, 4> shown; // time A, time B, level A, level B
    Calls calls;
};

const Choice kChoices[] = {
    {2790, 0, 0, {1, 0, 0}, {1, 0, 0}, {1, 0, 0, 0}, {"cursor bar 10", "read-out 10 1"}},
    {2791, 0, 1, {0, 1, 0}, {0, 1, 0}, {0, 1, 0, 0}, {"cursor bar 35", "read-out 35 1"}},
    {2792, 0, 2, {0, 0, 1}, {1, 1, 1}, {1, 1, 0, 0}, {"cursor bar 10", "read-out 10 1"}},
    // Levels are truncated toward zero; "both" goes to the lower one.
    {2793, 1, 0, {1, 0, 0}, {1, 0, 0}, {0, 0, 1, 0}, {"level bar 7", "read-out 7 1"}},
    {2794, 1, 1, {0, 1, 0}, {0, 1, 0}, {0, 0, 0, 1}, {"level bar -3", "read-out -3 1"}},
    {2795, 1, 2, {0, 0, 1}, {1, 1, 1}, {0, 0, 1, 1}, {"level bar -3", "read-out -3 1"}},
};

class MeasurePage : public ::testing::Test {
protected:
    void SetUp() override {
        host.session.Reset();
        host.session.config.SamplingIndex = kTenMsIndex;
        host.plot.SetTimeCursorA(100);
        host.plot.SetTimeCursorB(350);
        host.plot.SetLevelCursorA(7.9f);
        host.plot.SetLevelCursorB(-3.5f);
    }
    void TearDown() override { host.session.Reset(); }

    void Show() {
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, kHungTestMs));
        ASSERT_TRUE(testsupport::BringToFront(page));
    }
    QAbstractButton& Button(int id) {
        auto* button = page.findChild<QAbstractButton*>("c" + QString::number(id));
        EXPECT_NE(button, nullptr) << id;
        return *button;
    }
    QLabel& Cell(int id) {
        auto* cell = page.findChild<QLabel*>("c" + QString::number(id));
        EXPECT_NE(cell, nullptr) << id;
        return *cell;
    }
    // Clicks as a person does: a radio on its round mark, which lies at its
    // left end however wide the layout makes the button.
    void Click(int id) {
        QAbstractButton& button = Button(id);
        ASSERT_TRUE(button.isVisible() && button.isEnabled()) << id;
        const int half = button.height() / 2;
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(half, half));
    }
    std::array<bool, 4> CursorsShown() {
        return {host.plot.GetCursorShow(1), host.plot.GetCursorShow(2), host.plot.GetCursorShow(3),
                host.plot.GetCursorShow(4)};
    }
    std::array<bool, 6> Radios() {
        std::array<bool, 6> checked{};
        for (int i = 0; i < 6; ++i)
            checked[i] = Button(2790 + i).isChecked();
        return checked;
    }
    std::array<bool, 3> GoToChecked() {
        return {Button(2796).isChecked(), Button(2797).isChecked(), Button(2798).isChecked()};
    }
    std::array<bool, 3> GoToEnabled() {
        return {Button(2796).isEnabled(), Button(2797).isEnabled(), Button(2798).isEnabled()};
    }
    // Fills every value and time cell, so a clearing shows.
    void FillCells() {
        for (int slot = 0; slot < CRtmMeasure::kRows; ++slot) {
            page.ShowCursor1Value(slot, "1", 0);
            page.ShowCursor2Value(slot, "2", 0);
            page.ShowDifference(slot, "3", 0);
        }
        for (int cell = 0; cell < 3; ++cell)
            page.ShowTimeText(static_cast<CRtmMeasure::TimeCell>(cell), "9");
    }
    bool ValueCellsEmpty() {
        for (int k = 0; k < CRtmMeasure::kRows; ++k)
            if (!Cell(13121 + k).text().isEmpty() || !Cell(2774 + k).text().isEmpty() ||
                !Cell(2782 + k).text().isEmpty())
                return false;
        return Cell(2799).text().isEmpty() && Cell(2800).text().isEmpty() && Cell(2801).text().isEmpty();
    }

    // The page shows `choice` throughout: radio, members, go-to buttons and
    // the plot's cursors.
    void ExpectChoice(const Choice& choice) {
        SCOPED_TRACE(choice.radio);
        std::array<bool, 6> radios{};
        radios[static_cast<std::size_t>(choice.radio - 2790)] = true;
        EXPECT_EQ(Radios(), radios);
        EXPECT_EQ(page.m_nCursorAxis, choice.axis);
        EXPECT_EQ(page.m_nCursorSel, choice.selection);
        EXPECT_EQ(page.m_nJumpTarget, choice.selection);
        EXPECT_EQ(GoToChecked(), choice.goToChecked);
        EXPECT_EQ(GoToEnabled(), choice.goToEnabled);
        EXPECT_EQ(CursorsShown(), choice.shown);
    }

    RecordingHost host;
    CRtmMeasure page{host};
};

TEST_F(MeasurePage, EachCursorChoiceShowsItsCursorsAndTakesTheViewThere) {
    ASSERT_NO_FATAL_FAILURE(Show());
    // From the last choice first, so every click changes the choice.
    for (auto it = std::rbegin(kChoices); it != std::rend(kChoices); ++it) {
        const Choice& choice = *it;
        FillCells();
        host.calls.clear();
        Click(choice.radio);
        ExpectChoice(choice);
        EXPECT_EQ(host.calls, choice.calls);
        EXPECT_TRUE(ValueCellsEmpty());
    }
}

TEST_F(MeasurePage, ArrowKeysStepThroughTheCursorChoices) {
    ASSERT_NO_FATAL_FAILURE(Show());
    Button(2790).setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Button(2790).hasFocus(); }, kHungTestMs));
    Click(2790);
    for (std::size_t i = 1; i < std::size(kChoices); ++i) {
        host.calls.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ExpectChoice(kChoices[i]);
        EXPECT_EQ(host.calls, kChoices[i].calls);
    }
    for (std::size_t i = std::size(kChoices) - 1; i-- > 0;) {
        host.calls.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        ExpectChoice(kChoices[i]);
        EXPECT_EQ(host.calls, kChoices[i].calls);
    }
}

// A go-to takes the view to a cursor and leaves the choice as it was.
struct GoTo {
    const char* what;
    int radio;
    int samplingIndex;
    int button;
    int jumpTarget;
    Calls calls;
};

const GoTo kGoTos[] = {
    // Both time cursors at 100 and 350 ms, 10 ms a sample: "both" goes to
    // sample 10, the lower cursor.
    {"both at 10 ms", 2792, kTenMsIndex, 2798, 2, {"cursor bar 10", "read-out 10 1"}},
    {"cursor 2 at 10 ms", 2792, kTenMsIndex, 2797, 1, {"cursor bar 35", "read-out 35 1"}},
    {"cursor 1 at 10 ms", 2792, kTenMsIndex, 2796, 0, {"cursor bar 10", "read-out 10 1"}},
    // 50 ms a sample: whole samples only.
    {"cursor 2 at 50 ms", 2792, 5, 2797, 1, {"cursor bar 7", "read-out 7 1"}},
    // An index outside the table counts as 10 ms.
    {"cursor 2 at an unknown period", 2792, 42, 2797, 1, {"cursor bar 35", "read-out 35 1"}},
    {"level cursor 1", 2795, kTenMsIndex, 2796, 0, {"level bar 7", "read-out 7 1"}},
    {"both levels", 2795, kTenMsIndex, 2798, 2, {"level bar -3", "read-out -3 1"}},
};

TEST_F(MeasurePage, GoToButtonsMoveTheViewToTheirCursor) {
    ASSERT_NO_FATAL_FAILURE(Show());
    for (const GoTo& go : kGoTos) {
        SCOPED_TRACE(go.what);
        host.session.config.SamplingIndex = static_cast<std::int16_t>(go.samplingIndex);
        Click(go.radio);
        host.calls.clear();
        Click(go.button);
        EXPECT_EQ(host.calls, go.calls);
        EXPECT_EQ(page.m_nJumpTarget, go.jumpTarget);
        // The buttons still show the choice, "both", whichever was pressed.
        EXPECT_EQ(GoToChecked(), (std::array<bool, 3>{false, false, true}));
        EXPECT_EQ(page.m_nCursorSel, 2);
    }
}

TEST_F(MeasurePage, SpaceWorksTheFocusedGoToButton) {
    ASSERT_NO_FATAL_FAILURE(Show());
    Click(2792);
    Button(2797).setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Button(2797).hasFocus(); }, kHungTestMs));
    host.calls.clear();
    QTest::keyClick(&Button(2797), Qt::Key_Space);
    EXPECT_EQ(host.calls, (Calls{"cursor bar 35", "read-out 35 1"}));
    EXPECT_EQ(page.m_nJumpTarget, 1);
}

TEST_F(MeasurePage, ResetCursorsReturnsToTimeCursorOneAtZero) {
    ASSERT_NO_FATAL_FAILURE(Show());
    Click(2795);
    Click(2797);
    FillCells();
    host.calls.clear();

    page.ResetCursors();

    EXPECT_EQ(host.plot.GetTimeCursorA(), 0);
    EXPECT_EQ(host.plot.GetTimeCursorB(), 0);
    EXPECT_EQ(host.plot.GetLevelCursorA(), 0.0f);
    EXPECT_EQ(host.plot.GetLevelCursorB(), 0.0f);
    EXPECT_EQ(host.calls, (Calls{"cursor bar 0", "level bar 0", "cursor bar 0", "read-out 0 1"}));
    ExpectChoice(kChoices[0]);
    EXPECT_TRUE(ValueCellsEmpty());
}

TEST_F(MeasurePage, EnterAndEscapeChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(Show());
    Click(2792);
    FillCells();
    for (int focus : {2792, 2797}) {
        Button(focus).setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Button(focus).hasFocus(); }, kHungTestMs));
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE(testing::Message() << focus << " " << key);
            host.calls.clear();
            QTest::keyClick(&Button(focus), key);
            EXPECT_TRUE(page.isVisible());
            EXPECT_TRUE(host.calls.empty());
            EXPECT_EQ(page.m_nJumpTarget, 2);
            EXPECT_EQ(page.m_nCursorSel, 2);
            EXPECT_EQ(Cell(2799).text(), "9");
            EXPECT_EQ(Cell(13121).text(), "1");
        }
    }
}

TEST_F(MeasurePage, TabReachesBothButtonGroups) {
    ASSERT_NO_FATAL_FAILURE(Show());
    page.ResetCursors();
    Button(2790).setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Button(2790).hasFocus(); }, kHungTestMs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Only cursor 1's go-to button is usable with cursor 1 chosen.
    EXPECT_EQ(QApplication::focusWidget(), &Button(2796));
}

TEST_F(MeasurePage, ValueCellsTakeTheReadOutsTextsAndUnits) {
    testsupport::EnglishPack english;
    // Unit 5 is string 14004, "V".
    page.ShowCursor1Value(2, "12.3", 5);
    page.ShowCursor2Value(2, "-4.0", 5);
    page.ShowDifference(2, "-16.3", 5);
    EXPECT_EQ(Cell(13123).text(), "12.3");
    EXPECT_EQ(Cell(2776).text(), "-4.0");
    EXPECT_EQ(Cell(2784).text(), "-16.3");
    EXPECT_EQ(Cell(13171).text(), "V");

    // A bit's row has no unit: its text empties the unit cell.
    page.ShowCursor1Value(7, "ON", 5);
    page.ShowCursor1Value(7, "OFF", 0);
    EXPECT_EQ(Cell(13128).text(), "OFF");
    EXPECT_EQ(Cell(13181).text(), "");

    // Slots outside the eight rows are ignored.
    page.ShowCursor1Value(8, "x", 5);
    page.ShowCursor2Value(-1, "x", 5);
    page.ShowDifference(8, "x", 5);
    for (int k = 0; k < CRtmMeasure::kRows; ++k)
        EXPECT_NE(Cell(13121 + k).text(), "x");

    page.ShowTimeText(CRtmMeasure::kTimeDifference, "250");
    EXPECT_EQ(Cell(2801).text(), "250");

    page.ClearReadouts();
    EXPECT_TRUE(ValueCellsEmpty());
    // Names and units stay.
    EXPECT_EQ(Cell(13171).text(), "V");
}

TEST_F(MeasurePage, ChannelLabelsNameTheRowsAndTheAnalogUnits) {
    testsupport::EnglishPack english;
    const QString motor = "Motor speed";
    const QString input = "Input 1";
    page.ShowChannelLabel(0, &motor, 1);
    page.ShowChannelLabel(3, &motor, 5);
    // A digital slot gets its name but never a unit.
    page.ShowChannelLabel(4, &input, 5);
    EXPECT_EQ(Cell(13166).text(), motor);
    EXPECT_EQ(Cell(13169).text(), "rpm");
    EXPECT_EQ(Cell(13172).text(), motor);
    EXPECT_EQ(Cell(13173).text(), "V");
    EXPECT_EQ(Cell(13174).text(), input);
    EXPECT_EQ(Cell(13175).text(), "");

    // Unit 0 keeps the unit shown; no name changes nothing.
    page.ShowChannelLabel(0, &input, 0);
    EXPECT_EQ(Cell(13166).text(), input);
    EXPECT_EQ(Cell(13169).text(), "rpm");
    page.ShowChannelLabel(0, nullptr, 5);
    EXPECT_EQ(Cell(13166).text(), input);
    EXPECT_EQ(Cell(13169).text(), "rpm");
    page.ShowChannelLabel(8, &motor, 1);
    page.ShowChannelLabel(-1, &motor, 1);
    EXPECT_EQ(Cell(13180).text(), "");
}

TEST(MeasurePageLanguage, UnitsAndCaptionsComeFromTheChosenPack) {
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        testsupport::LanguagePackScope pack(chinese);
        RecordingHost host;
        CRtmMeasure page(host);
        page.ShowCursor1Value(0, "1500", 1);
        auto* unit = page.findChild<QLabel*>("c13169");
        auto* choice = page.findChild<QAbstractButton*>("c2790");
        ASSERT_TRUE(unit && choice);
        EXPECT_EQ(unit->text(), chinese ? QString::fromUtf8("转/分") : QString("rpm"));
        EXPECT_EQ(choice->text(), chinese ? QString::fromUtf8("时间光标1(&1)") : QString("Time cursor &1"));
    }
}

TEST_F(MeasurePage, LineSamplesShowEachTracesStyle) {
    page.ShowLineSamples();
    for (int k = 0; k < CRtmMeasure::kRows; ++k) {
        SCOPED_TRACE(k);
        auto* sample = page.findChild<CColorStatic*>("c" + QString::number(2802 + k));
        ASSERT_NE(sample, nullptr);
        const TraceLineStyle style = host.TraceStyle(k + 1);
        EXPECT_TRUE(sample->IsLineSample());
        EXPECT_EQ(sample->LineColor(), style.color);
        EXPECT_EQ(sample->LineStyle(), style.penStyle);
        EXPECT_EQ(sample->LineWidth(), style.width);
    }
}

} // namespace
