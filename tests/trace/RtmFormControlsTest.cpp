// The trace window's own controls as a person uses them: the mode buttons
// and the mode picture.
#include "RtmWindowFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QRadioButton>

namespace {

using RtmFormControlsTest = RtmWindowTest;

QImage Picture(CRtmView& view) {
    auto* label = view.Form()->findChild<QLabel*>(QStringLiteral("c11844"));
    return label != nullptr ? label->pixmap().toImage() : QImage();
}

QImage Bitmap(int id) {
    return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(id)).toImage();
}

TEST_F(RtmFormControlsTest, TheModeButtonsSwitchTheCaptureModeAndItsPicture) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(Bitmap(10266).isNull());
    EXPECT_EQ(Picture(*view), Bitmap(10266));
    auto* triggered = view->Form()->findChild<QRadioButton*>(QStringLiteral("c2632"));
    auto* realTime = view->Form()->findChild<QRadioButton*>(QStringLiteral("c2631"));
    ASSERT_NE(triggered, nullptr);
    ASSERT_NE(realTime, nullptr);
    QTest::mouseClick(triggered, Qt::LeftButton);
    EXPECT_EQ(g_TraceConfig.CaptureMode, kCaptureTriggered);
    EXPECT_EQ(g_TraceConfigEdit.CaptureMode, kCaptureTriggered);
    EXPECT_EQ(Picture(*view), Bitmap(10389));
    QTest::mouseClick(realTime, Qt::LeftButton);
    EXPECT_EQ(g_TraceConfig.CaptureMode, kCaptureRealTime);
    EXPECT_EQ(Picture(*view), Bitmap(10266));
}

struct BlinkCase {
    int mode;
    int still;
    int blink;
};

TEST_F(RtmFormControlsTest, ThePollSwapsToTheBlinkPictureEveryTenthStepAndShowingTheModeEndsIt) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    for (const BlinkCase& c :
         {BlinkCase{kCaptureRealTime, 10266, 10390}, BlinkCase{kCaptureTriggered, 10389, 10391}}) {
        SCOPED_TRACE(c.mode);
        g_TraceConfig.CaptureMode = c.mode;
        view->ShowModePicture();
        ASSERT_FALSE(Bitmap(c.blink).isNull());
        ASSERT_NE(Bitmap(c.blink), Bitmap(c.still));
        for (int step = 1; step <= 30; ++step) {
            view->StepModePicture();
            const bool blinkShown = (step / 10) % 2 == 1;
            ASSERT_EQ(Picture(*view), Bitmap(blinkShown ? c.blink : c.still)) << "step " << step;
        }
        view->ShowModePicture();
        EXPECT_EQ(Picture(*view), Bitmap(c.still));
    }
}

} // namespace
