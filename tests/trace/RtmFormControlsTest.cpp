// The trace window's own controls as a person uses them: the mode buttons
// and the mode picture, drags on the plot, the copy and save buttons, and the
// keyboard: Alt letters and the way from the tab control into its page.
#include "Document.h"
#include "FileDialog.h"
#include "PlotCtrl.h"
#include "RtmWindowFixture.h"
#include "ShownTraceQuestion.h"
#include "Wavetap.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <vector>

namespace {

class RtmFormControlsTest : public RtmWindowTest {
protected:
    void TearDown() override {
        setWaveInfForPrintFileName(1, "");
        // The buffers are the test's: the window must not hand them to the library.
        if (opened) {
            Session().area = STraceArea{};
            Session().digitalLow = SDigitalArea{};
            Session().digitalHigh = SDigitalArea{};
        }
        RtmWindowTest::TearDown();
    }
    // A shown trace of `count` samples on every configured channel, as a load
    // leaves one.
    void ShowTrace(CRtmView& view, int count) {
        analog.assign(static_cast<std::size_t>(count), 0);
        bits.assign(static_cast<std::size_t>(count), 0);
        Session().area.Data[0] = analog.data();
        Session().area.Data[1] = analog.data();
        Session().area.Count = count;
        Session().digitalLow.Bits[0] = bits.data();
        Session().digitalHigh.Bits[0] = bits.data();
        Session().digitalLow.Count = count;
        Session().header.SampleCount = count;
        ASSERT_TRUE(testsupport::UpdateShownTraceAllowingSettings(*view.GetDocument()));
    }
    // A move of the pointer over the plot with the left button down.
    static void Drag(CUiePlotCtrl& plot, int x) {
        const QPoint at(x, plot.height() / 2);
        QMouseEvent move(QEvent::MouseMove, at, plot.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&plot, &move);
    }
    static int XOf(const CUiePlotCtrl& plot, int sample) {
        return static_cast<int>(std::lround(plot.TimeAxisMap().PositionOf(sample)));
    }

    std::vector<std::int32_t> analog;
    std::vector<std::uint8_t> bits;
};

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
    EXPECT_EQ(Session().config.CaptureMode, kCaptureTriggered);
    EXPECT_EQ(Session().edit.CaptureMode, kCaptureTriggered);
    EXPECT_EQ(Picture(*view), Bitmap(10389));
    QTest::mouseClick(realTime, Qt::LeftButton);
    EXPECT_EQ(Session().config.CaptureMode, kCaptureRealTime);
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
        Session().config.CaptureMode = c.mode;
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

TEST_F(RtmFormControlsTest, ADragOnThePlotMovesTheTimeCursorAndOneStartedElsewhereMovesNothing) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowTrace(*view, 1000));
    CUiePlotCtrl& plot = view->Plot();
    auto* cursorBar = view->Form()->findChild<QScrollBar*>(QStringLiteral("c11815"));
    ASSERT_NE(cursorBar, nullptr);
    const int period = plot.GetSamplingPeriod();
    ASSERT_GT(plot.TimeAxisMap().length, 60);

    // No press on the plot: the held button came from elsewhere.
    Drag(plot, XOf(plot, 30));
    EXPECT_EQ(plot.GetTimeCursorA(), 0);
    EXPECT_EQ(cursorBar->value(), 0);

    const int y = plot.height() / 2;
    QTest::mousePress(&plot, Qt::LeftButton, {}, QPoint(XOf(plot, 20), y));
    Drag(plot, XOf(plot, 30));
    EXPECT_EQ(plot.GetTimeCursorA(), 30 * period);
    EXPECT_EQ(cursorBar->value(), 30);
    Drag(plot, XOf(plot, 40));
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, QPoint(XOf(plot, 40), y));
    EXPECT_EQ(plot.GetTimeCursorA(), 40 * period);
    EXPECT_EQ(cursorBar->value(), 40);

    // After the release the button is no longer held on the plot.
    Drag(plot, XOf(plot, 50));
    EXPECT_EQ(cursorBar->value(), 40);
}

TEST_F(RtmFormControlsTest, DraggingAgainstTheRightEdgeMovesTheWindowOn) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowTrace(*view, 1000));
    CUiePlotCtrl& plot = view->Plot();
    auto* timeBar = view->Form()->findChild<QScrollBar*>(QStringLiteral("c11446"));
    ASSERT_NE(timeBar, nullptr);
    const int length = plot.TimeAxisMap().length;
    const int y = plot.height() / 2;
    QTest::mousePress(&plot, Qt::LeftButton, {}, QPoint(XOf(plot, 10), y));
    // Each push against the edge takes the window two samples on and the
    // cursor past the sample under the pointer.
    int cursor = 0;
    for (const int start : {2, 4}) {
        Drag(plot, plot.width() - 1);
        EXPECT_EQ(plot.TimeAxisMap().start, start);
        EXPECT_EQ(timeBar->value(), start);
        const int moved = plot.GetTimeCursorA() / plot.GetSamplingPeriod();
        EXPECT_GE(moved, start - 2 + length) << "the cursor passes the window it was in";
        EXPECT_GT(moved, cursor);
        cursor = moved;
    }
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, QPoint(plot.width() - 1, y));
}

TEST_F(RtmFormControlsTest, CopyPutsThePlotsPictureOnTheClipboard) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    CUiePlotCtrl& plot = view->Plot();
    plot.SetBackColor(0x00FF00); // a blue background (COLORREF order), not white
    QGuiApplication::clipboard()->clear();
    testsupport::MessageBoxRecorder boxes;
    QTest::mouseClick(Control<QPushButton>(view->Form(), "c2344"), Qt::LeftButton);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(65050u));
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), plot.size());
    // The picture sits on white: its edge is white all round, and inside it
    // is what the plot shows.
    const QImage shown = plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage copy = copied.convertToFormat(QImage::Format_RGB32);
    const QRect inside = copy.rect().adjusted(1, 1, -1, -1);
    for (int x = 0; x < copy.width(); ++x) {
        for (int y = 0; y < copy.height(); ++y) {
            if (!inside.contains(x, y)) {
                ASSERT_EQ(copy.pixelColor(x, y), QColor(Qt::white)) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(copy.copy(inside), shown.copy(inside)) << "the copy is the picture the plot shows";
}

TEST_F(RtmFormControlsTest, SaveIsRefusedWhileACaptureRuns) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowTrace(*view, 100));
    Session().state = kTraceRunning;
    testsupport::MessageBoxRecorder boxes;
    QTest::mouseClick(Control<QPushButton>(view->Form(), "c11908"), Qt::LeftButton);
    QCoreApplication::processEvents(); // a posted Save As would run now
    Session().state = kTraceIdle;
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(14139u));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no file dialog";
}

TEST_F(RtmFormControlsTest, SaveOutsideACaptureAsksForTheTraceFilesName) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowTrace(*view, 100));
    int asked = 0;
    const platform::FileDialogAnswerer previous =
        platform::setFileDialogAnswerer([&asked](const platform::FileDialogRequest&) {
            ++asked;
            return QString(); // cancelled
        });
    testsupport::MessageBoxRecorder boxes;
    QTest::mouseClick(Control<QPushButton>(view->Form(), "c11908"), Qt::LeftButton);
    // A box in place of the file dialog ends the wait too.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return asked > 0 || !boxes.Boxes().empty(); }, testsupport::kHungTestMs));
    platform::setFileDialogAnswerer(previous);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The letter after '&' in a caption, lower case; none without one.
QChar Mnemonic(const QString& text) {
    for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('&'), i + 2)) {
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
    }
    return {};
}

// The captions whose Alt letter a shown widget answers: a button's, a
// labelled control's (through its label), a group box's and the tabs'.
QStringList AltCaptions(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return {button->text()};
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->buddy() != nullptr)
        return {label->text()};
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return {box->title()};
    QStringList tabs;
    if (auto* bar = qobject_cast<QTabBar*>(widget))
        for (int tab = 0; tab < bar->count(); ++tab)
            tabs << bar->tabText(tab);
    return tabs;
}

TEST_F(RtmFormControlsTest, EveryAltLetterShownReachesOneControlAndNoMenu) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    // Save is also File > Save As, and the letters run out before it.
    for (const char* name : {"c13088", "c13092", "c2344", "c2810", "c2631", "c2632"}) {
        auto* button = Control<QAbstractButton>(view->Form(), name);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(Mnemonic(button->text()).isNull()) << name;
    }
    // A page that is not shown answers no Alt letter, so each page is
    // checked with the form while it is the one shown.
    auto* tabs = Control<QTabWidget>(view->Form(), "c13087");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tab);
        tabs->setCurrentIndex(tab);
        QMap<QChar, QString> owners;
        auto claim = [&owners](const QString& text) {
            const QChar letter = Mnemonic(text);
            if (letter.isNull())
                return;
            EXPECT_FALSE(owners.contains(letter))
                << "'" << QString(letter).toStdString() << "' of " << text.toStdString() << " and of "
                << owners.value(letter).toStdString();
            owners.insert(letter, text);
        };
        for (QAction* menu : frame->menuBar()->actions())
            if (menu->isVisible())
                claim(menu->text());
        for (QWidget* widget : view->findChildren<QWidget*>())
            if (widget->isVisibleTo(view))
                for (const QString& caption : AltCaptions(widget))
                    claim(caption);
    }
}

TEST_F(RtmFormControlsTest, EachBarShowsAMarkWhileItHasTheFocus) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    // The bars take the focus while there is a trace to move over.
    ASSERT_NO_FATAL_FAILURE(ShowTrace(*view, 10));
    ASSERT_TRUE(testsupport::BringToFront(*view->window()));
    auto* start = Control<QPushButton>(view->Form(), "c13088");
    auto focusOn = [](QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([widget] { return widget->hasFocus(); }, testsupport::kHungTestMs);
    };
    for (const char* name : {"c11815", "c11446", "c2774"}) {
        SCOPED_TRACE(name);
        auto* bar = Control<QScrollBar>(view->Form(), name);
        ASSERT_TRUE(bar->isEnabled());
        ASSERT_TRUE(focusOn(start));
        const QImage plain = bar->grab().toImage();
        ASSERT_TRUE(focusOn(bar));
        EXPECT_NE(bar->grab().toImage(), plain);
        ASSERT_TRUE(focusOn(start));
        EXPECT_EQ(bar->grab().toImage(), plain);
    }
}

TEST_F(RtmFormControlsTest, TheDownKeyOnTheTabsGoesIntoThePageShown) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testsupport::BringToFront(*view->window()));
    auto* tabs = Control<QTabWidget>(view->Form(), "c13087");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tab);
        tabs->setCurrentIndex(tab);
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([tabs] { return tabs->tabBar()->hasFocus(); }, testsupport::kHungTestMs));
        QTest::keyClick(tabs->tabBar(), Qt::Key_Down);
        EXPECT_TRUE(tabs->currentWidget()->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(tabs->currentIndex(), tab);
    }
}

TEST_F(RtmFormControlsTest, AShownTraceFileSaysSoInTheStatus) {
    CRtmView* view = OpenTraceWindow();
    ASSERT_NE(view, nullptr);
    auto* status = Control<QLabel>(view->Form(), "c13089");
    ASSERT_EQ(status->text(), platform::resString(15458u));
    ASSERT_EQ(setWaveInfForPrintFileName(1, "Run 3.SOD"), 1);
    ASSERT_NO_FATAL_FAILURE(ShowTrace(*view, 10));
    EXPECT_EQ(status->text(), platform::resString(15459u));
}

} // namespace
