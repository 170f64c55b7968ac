// The capture mode buttons of the trace window choose one mode between them
// and leave the radios of the tab's pages alone, as a person sees them.
#include "RtmWindowFixture.h"

#include "RtmMeasure.h"

#include <QRadioButton>
#include <QTest>

namespace {

class RtmModeButtonsTest : public RtmWindowTest {};

TEST_F(RtmModeButtonsTest, EachModeButtonClearsTheOtherAndNoRadioOfThePages) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    QWidget* form = view->Form();
    // The form's own buttons, not the graph page's channel radios of the
    // same names.
    auto* realTime = Control<QRadioButton>(form, "c2631");
    auto* triggered = Control<QRadioButton>(form, "c2632");
    ASSERT_EQ(realTime->parentWidget(), form);
    ASSERT_EQ(triggered->parentWidget(), form);
    QWidget* measure = view->MeasurePage();
    auto* timeCursor1 = Control<QRadioButton>(measure, "c2790");
    ASSERT_TRUE(timeCursor1->isChecked());
    ASSERT_TRUE(realTime->isChecked());

    QTest::mouseClick(triggered, Qt::LeftButton);
    EXPECT_TRUE(triggered->isChecked());
    EXPECT_FALSE(realTime->isChecked());
    EXPECT_TRUE(timeCursor1->isChecked());

    QTest::mouseClick(realTime, Qt::LeftButton);
    EXPECT_TRUE(realTime->isChecked());
    EXPECT_FALSE(triggered->isChecked());
    EXPECT_TRUE(timeCursor1->isChecked());
    // A click on the checked one keeps it.
    QTest::mouseClick(realTime, Qt::LeftButton);
    EXPECT_TRUE(realTime->isChecked());
    EXPECT_EQ(g_TraceConfig.CaptureMode, kCaptureRealTime);
}

} // namespace
