/*
 * Checks how controls follow a window that changes size: first the rectangle arithmetic alone,
 * then the lookup of a control by its name, then whole windows, both dialog and page. One table of
 * controls builds the form, drives the repositioning and holds the expected results, so a row
 * added there is created, moved and checked together. The window tests show the window, wait until
 * it is exposed, and let events run after a resize before they read geometries.
 */
#include "LanguagePack.h"
#include "ScalableDlg.h"
#include "ScalablePage.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <ostream>
#include <utility>

using namespace scalable;

// GoogleTest finds PrintTo by argument-dependent lookup, so this one has to stand in the namespace
// of QRect; inside the anonymous namespace below it would not be found.
void PrintTo(const QRect& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ")";
}

namespace {

// The anchoring rules on their own: a 400 x 300 window grown to 500 x 340,
// and shrunk by 3 pixels in width.
struct AnchorCase {
    unsigned anchor;
    int dx;
    int dy;
    QRect expected; // from QRect(100, 100, 60, 20)
};

// The base set by std::hex stays on the stream, so it goes back to decimal before dx and dy.
void PrintTo(const AnchorCase& c, std::ostream* out) {
    *out << "anchor 0x" << std::hex << c.anchor << std::dec << ", dx " << c.dx << ", dy " << c.dy;
}

class AnchorTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTest, MovesTheEdgesTheCodeNames) {
    const AnchorCase& c = GetParam();
    EXPECT_EQ(AnchoredRect(QRect(100, 100, 60, 20), c.anchor, c.dx, c.dy), c.expected)
        << "anchor 0x" << std::hex << c.anchor;
}

// When a code moves the left edge by half, the width takes the rest. With dx = -3 the stretch from
// the middle moves x by -1 to 99 and the width by -2 to 58, so the right edge still moves by the
// full -3, from 160 to 157.
INSTANTIATE_TEST_SUITE_P(
    Codes, AnchorTest,
    ::testing::Values(AnchorCase{kFixed, 100, 40, QRect(100, 100, 60, 20)},
                      AnchorCase{kStretchRight | kStretchBottom, 100, 40, QRect(100, 100, 160, 60)},
                      AnchorCase{kFollowBottom, 100, 40, QRect(100, 140, 60, 20)},
                      AnchorCase{kFollowMid, 100, 40, QRect(150, 100, 60, 20)},
                      AnchorCase{kStretchFromMid, 100, 40, QRect(150, 100, 110, 20)},
                      AnchorCase{kStretchHalf, 100, 40, QRect(100, 100, 110, 20)},
                      AnchorCase{kFollowRight | kFollowBottom, 100, 40, QRect(200, 140, 60, 20)},
                      // dx/2 truncates toward zero: -3 gives -1.
                      AnchorCase{kFollowMid, -3, 0, QRect(99, 100, 60, 20)},
                      AnchorCase{kFollowRight, -3, 0, QRect(97, 100, 60, 20)},
                      AnchorCase{kStretchFromMid, -3, 0, QRect(99, 100, 58, 20)},
                      // Codes outside the tables leave the control alone.
                      AnchorCase{0x13, 100, 40, QRect(100, 100, 60, 20)},
                      AnchorCase{0x77, 100, 40, QRect(100, 100, 60, 20)}),
    [](const auto& testInfo) {
        // Test names may hold letters, digits and underscores, hence "Minus3" for -3. The name is
        // made of anchor, dx and dy, so no two rows may share all three, and dy must not be
        // negative.
        const AnchorCase& c = testInfo.param;
        return QStringLiteral("Anchor%1Dx%2Dy%3")
            .arg(c.anchor, 2, 16, QChar(u'0'))
            .arg(c.dx < 0 ? QStringLiteral("Minus%1").arg(-c.dx) : QString::number(c.dx))
            .arg(c.dy)
            .toStdString();
    });

// A control's id is read back from the name it was found by.
TEST(ScalableControls, ControlIdReadsTheNumberOfItsName) {
    const std::pair<const char*, int> cases[] = {
        {"c11086", 11086}, {"c1", 1}, {"c0", 0}, {"cancel", 0}, {"c12x", 0}, {"x12", 0}, {"c", 0}, {"", 0},
    };
    QWidget parent;
    for (const auto& [name, id] : cases) {
        QWidget control(&parent);
        control.setObjectName(QString::fromLatin1(name));
        EXPECT_EQ(ControlId(&control), id) << name;
        // Zero is the result for a name without a usable number, so there is no control to find
        // again by it.
        if (id != 0) {
            EXPECT_EQ(FindControl(&parent, ControlId(&control)), &control) << name;
        }
    }
}

// A template built as uic builds one: a 400 x 300 window with controls at
// absolute positions.
struct Control {
    int id;
    QRect rect;
    unsigned anchor;
    QRect at500x340;
    // Holds for a window that reaches 497 by way of 500, because halves are truncated at each
    // step: c1004 goes from 100 to 150 and then to 149, while one step of 97 would end at 148.
    QRect at497x340;
};

const Control kControls[] = {
    {1001, {10, 10, 380, 200}, kStretchRight | kStretchBottom, {10, 10, 480, 240}, {10, 10, 477, 240}},
    {1002, {300, 260, 90, 30}, kFollowRight | kFollowBottom, {400, 300, 90, 30}, {397, 300, 90, 30}},
    {1003, {10, 220, 200, 24}, kStretchRight, {10, 220, 300, 24}, {10, 220, 297, 24}},
    {1004, {100, 250, 60, 20}, kFollowMid, {150, 250, 60, 20}, {149, 250, 60, 20}},
    {1005, {50, 270, 100, 20}, kStretchFromMid, {100, 270, 150, 20}, {99, 270, 148, 20}},
    {1006, {10, 270, 30, 20}, 0x13, {10, 270, 30, 20}, {10, 270, 30, 20}},
    {1007, {200, 10, 100, 20}, kStretchHalf, {200, 10, 150, 20}, {200, 10, 149, 20}},
    {1008, {10, 280, 50, 15}, kFollowBottom, {10, 320, 50, 15}, {10, 320, 50, 15}},
};
constexpr int kMissingId = 4242;

// Offers setupUi as a uic class does. The labels are children of the window, which deletes them,
// and their names, "c" and the id, are what FindControl goes by.
template <class Top> struct TestForm {
    void setupUi(Top* top) {
        top->resize(400, 300);
        top->setWindowTitle(QStringLiteral("Template title"));
        for (const Control& control : kControls) {
            auto* label = new QLabel(top);
            label->setObjectName(QStringLiteral("c%1").arg(control.id));
            label->setGeometry(control.rect);
        }
    }
};

template <class Base> class Scalable : public Base {
public:
    // Runs in the constructor's body, when form and repositions are initialised and a virtual call
    // already reaches the override below.
    template <class... Args> explicit Scalable(Args... args) : Base(args...) { this->SetupTemplate(form); }
    int repositions = 0;

protected:
    void RepositionControls() override {
        ++repositions;
        for (const Control& control : kControls)
            this->MoveControl(control.id, control.anchor);
        // No control has this id, so a reposition also takes MoveControl through a control that is
        // not found.
        this->MoveControl(kMissingId, kStretchRight);
    }

private:
    TestForm<Base> form;
};

struct TestDlg : Scalable<CUieScalableDlg> {
    TestDlg() : Scalable<CUieScalableDlg>(9001, nullptr) {}
};
struct TestPage : Scalable<CUieScalablePage> {
    explicit TestPage(int captionId = 0) : Scalable<CUieScalablePage>(9002, captionId, nullptr) {}
};

// Returns after the deadline even if the size was never reached; the caller's geometry checks then
// fail instead of the test hanging. The last processEvents lets work queued by the resize finish.
template <class W> void ResizeAndWait(W& window, QSize size) {
    window.resize(size);
    const QDeadlineTimer deadline(testsupport::kHungTestMs);
    while (window.size() != size && !deadline.hasExpired())
        QTest::qWait(5);
    QApplication::processEvents();
}

template <class W> QRect ControlRect(const W& window, int id) {
    const QWidget* control = FindControl(&window, id);
    return control != nullptr ? control->geometry() : QRect();
}

template <class W> class ScalableWindowTest : public ::testing::Test {};
using WindowTypes = ::testing::Types<TestDlg, TestPage>;
TYPED_TEST_SUITE(ScalableWindowTest, WindowTypes);

TYPED_TEST(ScalableWindowTest, ControlsFollowTheWindowAtTwoSizes) {
    TypeParam window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kHungTestMs));
    for (const Control& control : kControls)
        EXPECT_EQ(ControlRect(window, control.id), control.rect)
            << "shown at its template size: c" << control.id;

    ResizeAndWait(window, QSize(500, 340));
    for (const Control& control : kControls)
        EXPECT_EQ(ControlRect(window, control.id), control.at500x340) << "at 500 x 340: c" << control.id;

    ResizeAndWait(window, QSize(497, 340));
    for (const Control& control : kControls)
        EXPECT_EQ(ControlRect(window, control.id), control.at497x340) << "at 497 x 340: c" << control.id;
    EXPECT_EQ(window.PreviousSize(), QSize(500, 340));
    EXPECT_EQ(window.CurrentSize(), QSize(497, 340));
}

TYPED_TEST(ScalableWindowTest, ControlsComeBackToTheirPlaceAfterTheWindowWasShrunkPastThem) {
    TypeParam window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kHungTestMs));
    // At 120 x 100 several controls would be narrower or lower than nothing.
    ResizeAndWait(window, QSize(120, 100));
    // The width of c1003 would come to 200 - 280 = -80 here.
    for (const Control& control : kControls) {
        const QRect rect = ControlRect(window, control.id);
        EXPECT_GE(rect.width(), 0) << "c" << control.id;
        EXPECT_GE(rect.height(), 0) << "c" << control.id;
    }
    // A width cut off at zero must not be the start of the next step: c1003 would grow from 0 to
    // 280 instead of back to 200.
    ResizeAndWait(window, QSize(400, 300));
    for (const Control& control : kControls)
        EXPECT_EQ(ControlRect(window, control.id), control.rect) << "back at 400 x 300: c" << control.id;

    // A control that its window moved itself in between starts from there.
    QWidget* moved = FindControl(&window, 1003);
    moved->setGeometry(20, 200, 50, 24);
    // The 50 pixels are added to the width just set, 50 + 50 = 100, not to the template's 200.
    ResizeAndWait(window, QSize(450, 300));
    EXPECT_EQ(moved->geometry(), QRect(20, 200, 100, 24));
}

TYPED_TEST(ScalableWindowTest, ASizeGivenBeforeShowingMovesTheControlsFromTheTemplate) {
    TypeParam window;
    // Qt holds back the resize event of a hidden widget until it is shown, so the window gets no
    // event for 400 x 300 and must know its template size by other means.
    window.resize(500, 340);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kHungTestMs));
    QApplication::processEvents();
    for (const Control& control : kControls)
        EXPECT_EQ(ControlRect(window, control.id), control.at500x340) << "c" << control.id;
}

// A window whose controls are made in code: the first size only records.
class CodeBuiltPage : public CUieScalablePage {
public:
    CodeBuiltPage() : CUieScalablePage(9003, 0) {
        m_button = new QLabel(this);
        m_button->setObjectName(QStringLiteral("c7"));
        m_button->setGeometry(250, 10, 40, 20);
        // The event for this size arrives on showing and is the first one, so c7 stays at x = 250.
        resize(300, 200);
    }
    int repositions = 0;

protected:
    void RepositionControls() override {
        ++repositions;
        MoveControl(7, kFollowRight);
    }

private:
    QLabel* m_button;
};

TEST(ScalablePage, TheFirstSizeOfAWindowWithoutTemplateOnlyRecords) {
    CodeBuiltPage page;
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, testsupport::kHungTestMs));
    EXPECT_EQ(page.repositions, 0);
    EXPECT_EQ(ControlRect(page, 7), QRect(250, 10, 40, 20));

    ResizeAndWait(page, QSize(350, 200));
    EXPECT_EQ(page.repositions, 1);
    EXPECT_EQ(ControlRect(page, 7), QRect(300, 10, 40, 20));
}

TEST(ScalablePage, TheCaptionComesFromItsStringOrElseTheTemplate) {
    auto pack = platform::loadLanguagePack("resENG.qm");
    ASSERT_TRUE(pack);
    platform::setResourcePack(pack.get());
    TestPage captioned(57344);
    TestPage plain;
    // The pack was handed over as a bare pointer, so it is taken out again before its owner goes
    // out of scope. The titles were set during construction and outlast it.
    platform::setResourcePack(nullptr);
    EXPECT_EQ(captioned.windowTitle(), "Quillmark");
    EXPECT_EQ(plain.windowTitle(), "Template title");
}

TEST(ScalableDlg, EnterAndEscapeDoNotCloseIt) {
    TestDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kHungTestMs));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    // Zero is also the result of a rejected dialog, so the visibility check above is the one that
    // shows Escape had no effect.
    EXPECT_EQ(dialog.result(), 0);
}

} // namespace
