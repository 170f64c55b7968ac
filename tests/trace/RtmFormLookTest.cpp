// The trace window's form as a person sees it: the channel names above the
// plot readable and inside the form, the capture mode buttons choosing
// one mode between them without touching the radios of the tab's pages, and
// the whole form in view on a laptop's screen.
#include "RtmWindowFixture.h"

#include "PlotCtrl.h"
#include "RtmMeasure.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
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

// Each control of the form lies wholly in the part of the form shown.
void ExpectAllInView(CRtmView& view, const QStringList& names) {
    auto* area = view.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const QRect shown = area->viewport()->rect();
    for (const QString& name : names) {
        auto* control = view.Form()->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        const QRect at(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(shown.contains(at))
            << name.toStdString() << " at " << at.x() << "," << at.y() << " " << at.width() << "x"
            << at.height() << " outside " << shown.width() << "x" << shown.height();
    }
}

// A main window maximised on a laptop's 1366 x 768 screen, less the desktop's
// panel and the window's title, and on a 1920 x 1080 one.
TEST_F(RtmFormLookTest, TheMaximisedWindowShowsEveryControlWithoutScrolling) {
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        constexpr int kPanelAndTitle = 68;
        frame->resize(screen.width(), screen.height() - kPanelAndTitle);
        CRtmView* view = OpenTraceWindow();
        ASSERT_NE(view, nullptr);
        // The first opening already shows the capture's buttons.
        ExpectAllInView(*view, {QStringLiteral("c13088"), QStringLiteral("c13092")});

        auto* child = qobject_cast<QMdiSubWindow*>(view->Frame());
        ASSERT_NE(child, nullptr);
        child->showMaximized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return child->size() == child->mdiArea()->viewport()->size(); },
                                    testsupport::kHungTestMs));
        // The layout follows the resize as its events arrive.
        auto* area = view->findChild<QScrollArea*>();
        EXPECT_TRUE(QTest::qWaitFor(
            [area] {
                return !area->verticalScrollBar()->isVisible() && !area->horizontalScrollBar()->isVisible();
            },
            testsupport::kHungTestMs));
        QStringList names;
        for (const QWidget* control :
             view->Form()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (control->isVisibleTo(view->Form()))
                names << control->objectName();
        ExpectAllInView(*view, names);
        // The plot takes the width the column leaves.
        EXPECT_GT(view->Plot().width(), view->Form()->width() / 2);
        child->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return opened.isNull(); }, testsupport::kHungTestMs));
    }
}

} // namespace
