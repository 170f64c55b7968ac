// The trace window's bars worked from the keyboard, as a person does once a
// capture has ended: the time bar moves the shown window and its time texts,
// the cursor bar moves time cursor 1 and takes the window along when the
// cursor leaves it, and nothing moves while a capture runs.
#include "ColorDialogRecorder.h"
#include "ColorRef.h"
#include "ComboBoxChoice.h"
#include "CommandIds.h"
#include "EnglishPack.h"
#include "PlotCtrl.h"
#include "ProgramFixture.h"
#include "RtmDoc.h"
#include "RtmDocTemplate.h"
#include "RtmGraph.h"
#include "RtmMeasure.h"
#include "RtmView.h"
#include "ShownTraceQuestion.h"
#include "SimulatedLine.h"
#include "TestEnvironment.h"
#include "TraceConfig.h"
#include "TraceConfigFile.h"
#include "TraceSession.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// 400 samples of one analog channel at 10 ms; the window shows 500 ms, 50
// samples. Sample i holds 10 x i, shown with one decimal by the formula.
constexpr int kSamples = 400;
constexpr int kWindow = 50;
constexpr int kGap = 120;

class RtmScrollTest : public ProgramFixture {
protected:
    void SetUp() override {
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n"
                                          "[ServoType]\nNumOfServo=1\n[INIFILE]\nIniFile0_ENG=T0.ini\n"
                                          "[Oscilloscope]\nScopeEnableNum=1\n");
        folder.WriteFile("T0.ini", "[Scope_Source_Type]\nAnalog_NumofData=1\n"
                                   "Analog_SrcIndex1=7\nAnalog_Name1=Speed\nAnalog_UnitNo1=3\n"
                                   "Analog_MaxValue1=3000\nAnalog_MinValue1=-3000\n"
                                   "Analog_ConversionFormula1=1/10:1\nAnalog_Sign1=1\n");
        STraceConfig config;
        config.AnalogCount = 1;
        config.ChannelKind = {kChannelAnalog, 0, 0, 0, 0, 0, 0, 0};
        config.TimeDivIndex = 2; // 500 ms
        config.ConnectionNo.fill(1);
        const TraceConfigBytes bytes = EncodeTraceConfig(config);
        folder.WriteFile(kTraceConfigFileName, std::string(bytes.begin(), bytes.end()));
        ASSERT_NO_FATAL_FAILURE(testsupport::UseBuiltInDriveLine());
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeRtmDocTemplate()));
        frame->show();
        ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::RealTimeTrace));
        view = qobject_cast<CRtmView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(testsupport::BringToFront(*frame));

        for (int i = 0; i < kSamples; ++i)
            samples[static_cast<std::size_t>(i)] = 10 * i;
        bank[kGap] = 1;
        samples[kGap] = -1;
    }
    void TearDown() override {
        if (view != nullptr) {
            Session().state = kTraceIdle;
            // The buffers are the test's: the window must not hand them to
            // the library when it closes.
            Session().area = STraceArea{};
            Session().bankBuffCache = nullptr;
        }
        testsupport::MessageBoxRecorder boxes;
        ProgramFixture::TearDown();
        EXPECT_TRUE(boxes.Boxes().empty());
    }

    // The samples as a capture leaves them, then the end of the capture.
    void EndCapture() {
        Session().area.Data[0] = samples.data();
        Session().area.Count = kSamples;
        Session().bankBuffCache = bank.data();
        ASSERT_TRUE(testsupport::UpdateShownTraceAllowingSettings(*view->GetDocument()));
        view->ShowWholeCapture();
        ASSERT_EQ(view->Plot().GetSamplingPeriod(), 10);
        ASSERT_EQ(view->Plot().GetTimeSpan(), 500);
    }

    QScrollBar* Bar(const char* name) const { return Control<QScrollBar>(view->Form(), name); }
    std::string Text(QWidget* parent, const char* name) const {
        auto* label = Control<QLabel>(parent, name);
        return label != nullptr ? label->text().toStdString() : "<none>";
    }
    std::string TimeRange() const { return Text(view->Form(), "c2648"); }
    std::string CursorText() const { return Text(view->Form(), "c11814"); }
    std::string Cursor1Value() const { return Text(view->MeasurePage(), "c13121"); }
    int WindowStart() const { return view->Plot().GetScrollTime() / 10; }

    // The measurement page's tab clicked.
    void ShowMeasurePage() const {
        auto* tabs = Control<QTabWidget>(view->Form(), "c13087");
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(CRtmView::kMeasureTab).center());
        ASSERT_EQ(tabs->currentIndex(), CRtmView::kMeasureTab);
    }
    // Keys on a bar that has the keyboard focus, as a person presses them.
    static void Press(QScrollBar* bar, std::initializer_list<Qt::Key> keys) {
        bar->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->hasFocus(); }, testsupport::kHungTestMs));
        for (Qt::Key key : keys)
            QTest::keyClick(bar, key);
    }

    testsupport::EnglishPack pack;
    STraceSession& Session() const { return view->Document().Session(); }

    CRtmView* view = nullptr;
    std::vector<std::int32_t> samples = std::vector<std::int32_t>(kSamples);
    std::vector<std::int16_t> bank = std::vector<std::int16_t>(kSamples);
};

struct KeyStep {
    Qt::Key key;
    int start;
    const char* range;
};

TEST_F(RtmScrollTest, TheTimeBarsKeysMoveTheWindowAndItsTimeTexts) {
    ASSERT_NO_FATAL_FAILURE(EndCapture());
    QScrollBar* bar = Bar("c11446");
    ASSERT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->maximum(), kSamples - 1);
    const KeyStep steps[] = {
        {Qt::Key_Home, 0, "0 ms - 500 ms"},
        {Qt::Key_Left, 0, "0 ms - 500 ms"}, // nothing before the start
        {Qt::Key_Right, 1, "10 ms - 510 ms"},
        {Qt::Key_PageDown, 11, "110 ms - 610 ms"},
        {Qt::Key_PageUp, 1, "10 ms - 510 ms"},
        {Qt::Key_PageUp, 0, "0 ms - 500 ms"}, // a page back from 1 stops at 0
        // The last window ends on the last sample.
        {Qt::Key_End, kSamples - kWindow, "3500 ms - 4000 ms"},
        {Qt::Key_Right, kSamples - kWindow + 1, "3510 ms - 4010 ms"},
        {Qt::Key_End, kSamples - kWindow, "3500 ms - 4000 ms"},
        {Qt::Key_PageDown, kSamples - kWindow + 10, "3600 ms - 4100 ms"},
        {Qt::Key_PageDown, kSamples - kWindow + 20, "3700 ms - 4200 ms"},
        {Qt::Key_PageDown, kSamples - kWindow + 30, "3800 ms - 4300 ms"},
        {Qt::Key_PageDown, kSamples - kWindow + 40, "3900 ms - 4400 ms"},
        {Qt::Key_PageDown, kSamples - 1, "3990 ms - 4490 ms"},
        {Qt::Key_Right, kSamples - 1, "3990 ms - 4490 ms"},
        {Qt::Key_PageDown, kSamples - 1, "3990 ms - 4490 ms"},
        {Qt::Key_Left, kSamples - 2, "3980 ms - 4480 ms"},
        {Qt::Key_PageDown, kSamples - 1, "3990 ms - 4490 ms"}, // a page forward from 398 stops at the end
    };
    for (const KeyStep& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        Press(bar, {step.key});
        EXPECT_EQ(WindowStart(), step.start);
        EXPECT_EQ(bar->value(), step.start);
        EXPECT_EQ(TimeRange(), step.range);
        EXPECT_EQ(Text(view->Form(), "c11912"), std::to_string(step.start * 10));
        EXPECT_EQ(Session().header.WindowStartMs, step.start * 10);
    }
}

TEST_F(RtmScrollTest, TheCursorBarMovesTimeCursorOneAndTheWindowFollowsIt) {
    ASSERT_NO_FATAL_FAILURE(EndCapture());
    // After the capture the cursor stands at the last sample.
    EXPECT_EQ(view->Plot().GetTimeCursorA(), (kSamples - 1) * 10);
    Press(Bar("c11446"), {Qt::Key_Home});
    QScrollBar* cursor = Bar("c11815");
    Press(cursor, {Qt::Key_Home});
    EXPECT_EQ(view->Plot().GetTimeCursorA(), 0);
    EXPECT_EQ(WindowStart(), 0);

    // Up to the window's last sample the window stays.
    Press(cursor, {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown});
    for (int i = 0; i < 9; ++i)
        Press(cursor, {Qt::Key_Right});
    EXPECT_EQ(cursor->value(), kWindow - 1);
    EXPECT_EQ(WindowStart(), 0);
    EXPECT_EQ(CursorText(), "490");
    EXPECT_EQ(Cursor1Value(), "49.0");

    // One more and the window moves so the cursor is its last sample.
    Press(cursor, {Qt::Key_Right});
    EXPECT_EQ(view->Plot().GetTimeCursorA(), kWindow * 10);
    EXPECT_EQ(WindowStart(), 1);
    EXPECT_EQ(Bar("c11446")->value(), 1);
    EXPECT_EQ(TimeRange(), "10 ms - 510 ms");
    EXPECT_EQ(CursorText(), "500");
    EXPECT_EQ(Cursor1Value(), "50.0");

    // Back before the window's start: the window starts one before it.
    Press(cursor, {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp});
    EXPECT_EQ(cursor->value(), 0);
    EXPECT_EQ(WindowStart(), 0);
    EXPECT_EQ(TimeRange(), "0 ms - 500 ms");

    // To the end: the window shows the last sample at its right edge.
    Press(cursor, {Qt::Key_End});
    EXPECT_EQ(view->Plot().GetTimeCursorA(), (kSamples - 1) * 10);
    EXPECT_EQ(WindowStart(), kSamples - kWindow);
    EXPECT_EQ(Cursor1Value(), "399.0");

    // A gap has no value.
    Press(Bar("c11446"), {Qt::Key_Home});
    Press(cursor, {Qt::Key_Home});
    for (int i = 0; i < kGap / 10; ++i)
        Press(cursor, {Qt::Key_PageDown});
    EXPECT_EQ(CursorText(), "1200");
    EXPECT_EQ(Cursor1Value(), "");
    EXPECT_EQ(WindowStart(), kGap - kWindow + 1);
}

TEST_F(RtmScrollTest, BothCursorsKeepTheirDistanceAtTheEnds) {
    ASSERT_NO_FATAL_FAILURE(EndCapture());
    QScrollBar* cursor = Bar("c11815");
    // On the measurement page: cursor 1 at 100 ms, cursor 2 at 300 ms, then
    // both chosen.
    auto* tabs = Control<QTabWidget>(view->Form(), "c13087");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                      tabs->tabBar()->tabRect(CRtmView::kMeasureTab).center());
    ASSERT_EQ(tabs->currentIndex(), CRtmView::kMeasureTab);
    QWidget& page = *view->MeasurePage();
    ASSERT_TRUE(testsupport::ClickButton(page, "c2790"));
    Press(cursor, {Qt::Key_Home, Qt::Key_PageDown});
    ASSERT_TRUE(testsupport::ClickButton(page, "c2791"));
    Press(cursor, {Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown});
    ASSERT_TRUE(testsupport::ClickButton(page, "c2792"));
    EXPECT_EQ(cursor->value(), 10);
    EXPECT_EQ(Text(view->MeasurePage(), "c2801"), "200");

    Press(cursor, {Qt::Key_Left, Qt::Key_PageUp, Qt::Key_Home});
    EXPECT_EQ(view->Plot().GetTimeCursorA(), 0);
    EXPECT_EQ(view->Plot().GetTimeCursorB(), 200);
    Press(cursor, {Qt::Key_End});
    EXPECT_EQ(view->Plot().GetTimeCursorA(), (kSamples - 1) * 10 - 200);
    EXPECT_EQ(view->Plot().GetTimeCursorB(), (kSamples - 1) * 10);
    EXPECT_EQ(Text(view->MeasurePage(), "c2801"), "200");
}

// Go to cursor 1 brings the cursor into the shown window, wherever the
// window was.
TEST_F(RtmScrollTest, GoToCursorBringsTheCursorIntoView) {
    ASSERT_NO_FATAL_FAILURE(EndCapture());
    const int cursorAt = (kSamples - 1) * 10;
    ASSERT_EQ(view->Plot().GetTimeCursorA(), cursorAt);
    Press(Bar("c11446"), {Qt::Key_Home});
    ASSERT_EQ(WindowStart(), 0);
    ASSERT_NO_FATAL_FAILURE(ShowMeasurePage());
    ASSERT_TRUE(testsupport::ClickButton(*view->MeasurePage(), "c2796"));
    EXPECT_LE(WindowStart() * 10, cursorAt);
    EXPECT_LT(cursorAt, (WindowStart() + kWindow) * 10);
    EXPECT_EQ(Bar("c11446")->value(), WindowStart());
    EXPECT_EQ(view->Plot().GetTimeCursorA(), cursorAt);
}

// The time cursor in the plot's picture: another colour than the grid, and
// one that reads on the background, dark or light.
TEST_F(RtmScrollTest, TheTimeCursorStandsApartFromTheGridOnADarkAndALightBackground) {
    ASSERT_NO_FATAL_FAILURE(EndCapture());
    Press(Bar("c11446"), {Qt::Key_Home});
    // Sample 22 lies between two grid lines of the 50-sample window.
    Press(Bar("c11815"), {Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Right});
    CUiePlotCtrl& plot = view->Plot();
    ASSERT_EQ(plot.GetTimeCursorA(), 220);
    const auto column = [&plot](int sample) {
        return static_cast<int>(std::lround(plot.TimeAxisMap().PositionOf(sample)));
    };
    // Between the first and second horizontal grid rows, far above the
    // curve; the grid row itself, at a sample that is no vertical grid line.
    const int clearRow = plot.height() * 15 / 100;
    const int gridRow = plot.height() * 2 / 10;
    for (const platform::COLORREF back : {0x000000u, 0xFFFFFFu}) {
        SCOPED_TRACE(back);
        testsupport::ColorDialogRecorder colours;
        colours.QueueChoice(back);
        ASSERT_TRUE(testsupport::ClickButton(*view->GraphPage(), "c2741"));
        const QImage picture = plot.grab().toImage();
        const QColor background = platform::toQColor(back);
        const QColor grid = picture.pixelColor(column(12), gridRow);
        const QColor cursor = picture.pixelColor(column(22), clearRow);
        ASSERT_EQ(picture.pixelColor(column(12), clearRow), background);
        EXPECT_NE(cursor, grid);
        EXPECT_GE(std::abs(cursor.red() - background.red()) + std::abs(cursor.green() - background.green()) +
                      std::abs(cursor.blue() - background.blue()),
                  255)
            << cursor.name().toStdString() << " on " << background.name().toStdString();
    }
}

TEST_F(RtmScrollTest, TheLevelBarMovesLevelCursorOneWithinTheBarsRange) {
    ASSERT_NO_FATAL_FAILURE(EndCapture());
    ASSERT_NO_FATAL_FAILURE(ShowMeasurePage());
    ASSERT_TRUE(testsupport::ClickButton(*view->MeasurePage(), "c2793"));
    QScrollBar* level = Bar("c2774");
    const int limit = view->Plot().LevelBarLimit();
    Press(level, {Qt::Key_Up, Qt::Key_Up, Qt::Key_PageUp});
    EXPECT_FLOAT_EQ(view->Plot().GetLevelCursorA(), 12.0f);
    EXPECT_EQ(level->value(), 12);
    EXPECT_EQ(CursorText(), "12");
    Press(level, {Qt::Key_End, Qt::Key_Up});
    EXPECT_FLOAT_EQ(view->Plot().GetLevelCursorA(), static_cast<float>(limit - 1));
    Press(level, {Qt::Key_Down, Qt::Key_Home, Qt::Key_Down});
    EXPECT_FLOAT_EQ(view->Plot().GetLevelCursorA(), 0.0f);
    // The cursor bar moves no level cursor.
    Press(Bar("c11815"), {Qt::Key_End});
    EXPECT_FLOAT_EQ(view->Plot().GetLevelCursorA(), 0.0f);
    EXPECT_EQ(CursorText(), "0");
}

TEST_F(RtmScrollTest, NothingMovesWhileACaptureRuns) {
    ASSERT_NO_FATAL_FAILURE(EndCapture());
    Press(Bar("c11446"), {Qt::Key_Home});
    Press(Bar("c11815"), {Qt::Key_Home, Qt::Key_PageDown});
    Session().state = kTraceRunning;
    Press(Bar("c11446"), {Qt::Key_End, Qt::Key_Right, Qt::Key_PageDown});
    Press(Bar("c11815"), {Qt::Key_End, Qt::Key_Left, Qt::Key_PageUp});
    EXPECT_EQ(Bar("c11446")->value(), 0);
    EXPECT_EQ(WindowStart(), 0);
    EXPECT_EQ(TimeRange(), "0 ms - 500 ms");
    EXPECT_EQ(Bar("c11815")->value(), 10);
    EXPECT_EQ(view->Plot().GetTimeCursorA(), 100);
    EXPECT_EQ(CursorText(), "100");
}

TEST_F(RtmScrollTest, ANewTimeSpanOnTheGraphPageShowsInTheTimeRange) {
    ASSERT_NO_FATAL_FAILURE(EndCapture());
    Press(Bar("c11446"), {Qt::Key_Home, Qt::Key_PageDown});
    ASSERT_EQ(TimeRange(), "100 ms - 600 ms");
    auto* span = Control<QComboBox>(view->GraphPage(), "c11845");
    ASSERT_NE(span, nullptr);
    testsupport::ChooseInComboBox(span, QStringLiteral("1s"), testsupport::Hand::Mouse);
    EXPECT_EQ(view->Plot().GetTimeSpan(), 1000);
    EXPECT_EQ(TimeRange(), "100 ms - 1100 ms");
}

TEST_F(RtmScrollTest, WithoutSamplesTheCursorStaysAtZero) {
    QScrollBar* cursor = Bar("c11815");
    Press(cursor, {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Right});
    EXPECT_EQ(view->Plot().GetTimeCursorA(), 0);
    EXPECT_EQ(CursorText(), "0");
    EXPECT_FALSE(Bar("c11446")->isEnabled());
}

} // namespace
