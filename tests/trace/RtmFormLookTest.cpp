// The trace window's form as a person sees it: the channel names above the
// plot readable and inside the form, and the capture mode buttons choosing
// one mode between them without touching the radios of the tab's pages.
#include "RtmWindowFixture.h"

#include "RtmMeasure.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace {

class RtmFormLookTest : public RtmWindowTest {};

TEST_F(RtmFormLookTest, EachModeButtonClearsTheOtherAndNoRadioOfThePages) {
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
    EXPECT_EQ(Session().config.CaptureMode, kCaptureRealTime);
}

TEST_F(RtmFormLookTest, TheChannelNamesAboveThePlotHoldATypicalNameWholeAndStayInsideTheForm) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    QWidget* form = view->Form();
    for (const char* name :
         {"c13090", "c13052", "c13053", "c11618", "c13059", "c13060", "c13061", "c13062"}) {
        SCOPED_TRACE(name);
        auto* label = Control<QLabel>(form, name);
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QStringLiteral("Speed feedback")));
        // Within the width the plot and the column take, clear of the tab
        // control and the plot's anchor below.
        const QRect tab = Control<QWidget>(form, "c13087")->geometry();
        EXPECT_LE(label->geometry().right(), tab.right());
        EXPECT_FALSE(label->geometry().intersects(tab));
        EXPECT_FALSE(label->geometry().intersects(Control<QWidget>(form, "c11814")->geometry()));
    }
}

} // namespace
