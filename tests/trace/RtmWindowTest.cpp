// The trace window in the program: opened by its command as a person opens
// it, with its plot bound to the trace area and showing the channels that
// SPLOTER.SIT configures, one window at a time.
#include "CommandIds.h"
#include "EnglishPack.h"
#include "PlotCtrl.h"
#include "RtmDoc.h"
#include "RtmDocTemplate.h"
#include "RtmGraph.h"
#include "RtmMeasure.h"
#include "RtmView.h"
#include "RtmWindowFixture.h"
#include "ShownTraceQuestion.h"
#include "TestEnvironment.h"
#include "TraceConfig.h"
#include "TraceConfigFile.h"
#include "TraceSession.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <string>

namespace {

TEST_F(RtmWindowTest, TheCommandOpensTheWindowWithItsPlotBoundToTheConfiguredChannels) {
    testsupport::MessageBoxRecorder boxes;
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    STraceSession& session = SessionOf(*view);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(view->Frame()->windowTitle(), "Real-time trace");

    const CUiePlotCtrl& plot = view->Plot();
    // Bound to the shared trace area: the digital count, as a digital
    // channel is configured, and the area's analog buffers.
    EXPECT_EQ(plot.GetDataCount(), &session.digitalLow.Count);
    EXPECT_EQ(plot.GetAnalogData(1), session.area.Data[0]);
    EXPECT_EQ(plot.GetTraceCount(), 3);
    EXPECT_EQ(plot.GetAnalogTraceCount(), 2);
    EXPECT_EQ(plot.GetDigitalTraceNo(1), 3);
    EXPECT_EQ(plot.GetTraceName(1), "Torque");
    EXPECT_EQ(plot.GetTraceName(2), "Speed");
    EXPECT_EQ(plot.GetTraceUnit(1), 5);
    EXPECT_FLOAT_EQ(plot.GetScaleMax(2), 1500.0f);
    EXPECT_EQ(plot.GetTimeSpan(), 2000);
    EXPECT_GE(plot.width(), kMinPlotWidth);
    EXPECT_GE(plot.height(), kMinPlotHeight);

    EXPECT_EQ(Label(*view, "c13090"), "Torque");
    EXPECT_EQ(Label(*view, "c13052"), "Speed");
    EXPECT_EQ(Label(*view, "c13053"), "Ready");
    EXPECT_EQ(Label(*view, "c11618"), "");
    EXPECT_EQ(TraceConfigText(session.config.ChannelName[2]), "Ready");

    auto* tabs = view->Form()->findChild<QTabWidget*>(QStringLiteral("c13087"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Graph");
    EXPECT_EQ(tabs->tabText(1), "Measure");
    EXPECT_EQ(tabs->widget(0), static_cast<QWidget*>(view->GraphPage()));
    EXPECT_EQ(tabs->widget(1), static_cast<QWidget*>(view->MeasurePage()));
}

TEST_F(RtmWindowTest, TheCommandAgainBringsTheOneTraceWindowForward) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(OpenTraceWindow(), view);
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 1);
}

TEST_F(RtmWindowTest, ClosingTheWindowKeepsTheSettingsInTheFile) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    SessionOf(*view).config.Offset[1] = 321;
    view->Frame()->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return opened.isNull(); }, testsupport::kHungTestMs));
    STraceConfig live;
    STraceConfig edit;
    STraceParam param{};
    ASSERT_EQ(LoadTraceConfigFile(folder.Path(), live, edit, param, {}), 1);
    EXPECT_EQ(live.Offset[1], 321);
    EXPECT_EQ(TraceConfigText(live.ChannelName[0]), "Torque");
}

TEST_F(RtmWindowTest, TheGraphPagesEntriesReachThePlot) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    QWidget* page = view->GraphPage();
    auto* channel2 = page->findChild<QRadioButton*>(QStringLiteral("c2632"));
    ASSERT_NE(channel2, nullptr);
    QTest::mouseClick(channel2, Qt::LeftButton);
    ASSERT_TRUE(channel2->isChecked());
    // Channel 2 is Speed (-3000..3000): a quarter of its range, moved up.
    for (const auto& [id, text] : {std::pair{"c2624", "250"}, std::pair{"c11024", "42"}}) {
        auto* edit = page->findChild<QLineEdit*>(QString::fromLatin1(id));
        ASSERT_NE(edit, nullptr) << id;
        testsupport::TypeInto(*edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    const CUiePlotCtrl& plot = view->Plot();
    EXPECT_FLOAT_EQ(plot.GetScaleMax(2), 750.0f);
    EXPECT_FLOAT_EQ(plot.GetScaleMin(2), -750.0f);
    EXPECT_EQ(plot.GetTraceOffset(2), 42);
    EXPECT_FALSE(view->GraphPage()->GetChangedFlag());
}

TEST_F(RtmWindowTest, TheFitButtonFitsTheShownTraceAndKeepsItsPosition) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    STraceSession& session = SessionOf(*view);
    auto* fit = view->Form()->findChild<QPushButton*>(QStringLiteral("c2810"));
    ASSERT_NE(fit, nullptr);
    // Without samples there is nothing to fit.
    QTest::mouseClick(fit, Qt::LeftButton);
    EXPECT_EQ(session.config.Position[0], 0);
    // A trace as a load leaves it: Torque (-300..300) on slot 1 from -30 to
    // 150, Speed on slot 2, and the bits of "Ready", whose area's count is the
    // plot's.
    std::array<std::int32_t, 4> torque{-30, 150, 20, 0};
    std::array<std::int32_t, 4> speed{};
    std::array<std::uint8_t, 4> low{0, 1, 1, 0};
    std::array<std::uint8_t, 4> high{};
    session.area.Data[0] = torque.data();
    session.area.Data[1] = speed.data();
    session.area.Count = static_cast<std::int32_t>(torque.size());
    session.digitalLow.Bits[0] = low.data();
    session.digitalHigh.Bits[0] = high.data();
    session.digitalLow.Count = session.area.Count;
    ASSERT_TRUE(testsupport::UpdateShownTraceAllowingSettings(*view->GetDocument()));
    QTest::mouseClick(fit, Qt::LeftButton);
    EXPECT_EQ(session.config.Position[0], 500);
    EXPECT_EQ(session.header.TraceConfig.Position[0], 500);
    EXPECT_FLOAT_EQ(view->Plot().GetScaleMax(1), 150.0f);
    // The graph page, on channel 1, shows the fit at once.
    const auto entry = [view](const char* name) {
        auto* edit = view->GraphPage()->findChild<QLineEdit*>(QString::fromLatin1(name));
        return edit != nullptr ? edit->text() : QStringLiteral("<none>");
    };
    EXPECT_EQ(entry("c2624"), "500");
    EXPECT_EQ(entry("c11024"), QString::number(session.config.Offset[0]));
    EXPECT_EQ(entry("c11848"), QString::number(session.config.GainIndex[0] + 1));
    // The buffers are the test's: the window must not hand them to the library.
    session.area = STraceArea{};
    session.digitalLow = SDigitalArea{};
    session.digitalHigh = SDigitalArea{};
}

// Speed's source has a name far wider than its channel label.
class RtmLongNameTest : public RtmWindowTest {
protected:
    void BeforeStart() override { WriteTraceTypeFile(folder, kLongName.toStdString()); }
    const QString kLongName = QStringLiteral("Speed feedback after the second notch filter");
};

TEST_F(RtmLongNameTest, ALongChannelNameIsElidedToItsLabel) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    auto* label = view->Form()->findChild<QLabel*>(QStringLiteral("c13052"));
    ASSERT_NE(label, nullptr);
    const QString shown = label->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(kLongName.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    // The whole name stays the channel's.
    EXPECT_EQ(TraceConfigText(SessionOf(*view).config.ChannelName[1]), kLongName.toStdString());
    EXPECT_EQ(view->Plot().GetTraceName(2), kLongName);
    EXPECT_EQ(Label(*view, "c13090"), "Torque");
}

TEST_F(RtmWindowTest, PrintCommandsAreGreyedWhileTheTraceWindowIsActive) {
    ASSERT_NE(OpenTraceWindow(), nullptr);
    for (int id : {cmd::FilePageSetup, cmd::FilePrintSetup, cmd::FilePrint, cmd::FilePrintPreview})
        EXPECT_FALSE(frame->QueryCommandState(id).IsEnabled()) << id;
    EXPECT_FALSE(testsupport::RunCommand(*frame, cmd::FilePrint));
}

} // namespace
