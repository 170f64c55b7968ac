// COLORREF numbers in Qt, and the colour dialog that takes and gives them.
#include "ColorDialog.h"
#include "OnModal.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QColorDialog>

namespace {

struct ColorCase {
    platform::COLORREF number;
    QColor color;
};

class ColorRefByteOrder : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorRefByteOrder, RedIsTheLowByteBothWays) {
    EXPECT_EQ(platform::toQColor(GetParam().number), GetParam().color);
    EXPECT_EQ(platform::toColorRef(GetParam().color), GetParam().number & 0x00FFFFFF);
}

INSTANTIATE_TEST_SUITE_P(Colours, ColorRefByteOrder,
                         ::testing::Values(ColorCase{0x0000FF, QColor(0xFF, 0, 0)},
                                           ColorCase{0x00FF00, QColor(0, 0xFF, 0)},
                                           ColorCase{0xFF0000, QColor(0, 0, 0xFF)},
                                           ColorCase{0x0080FF, QColor(0xFF, 0x80, 0)},
                                           // The high byte is no part of the colour.
                                           ColorCase{0x7F123456, QColor(0x56, 0x34, 0x12)}));

TEST(ColorRef, AColourWithAlphaGivesItsOpaqueNumber) {
    EXPECT_EQ(platform::toColorRef(QColor(0x10, 0x20, 0x30, 0x40)), 0x302010u);
    EXPECT_EQ(platform::toColorRef(QColor::fromHsv(0, 255, 255)), 0x0000FFu);
}

// The real dialog, answered as a person would: it opens on the colour given
// and returns the colour chosen, or nothing for Cancel.
class RealColorDialog : public ::testing::Test {
protected:
    void SetUp() override { m_testAnswerer = platform::setColorDialogAnswerer({}); }
    void TearDown() override { platform::setColorDialogAnswerer(m_testAnswerer); }

private:
    platform::ColorDialogAnswerer m_testAnswerer;
};

TEST_F(RealColorDialog, OkReturnsTheChosenColourAsANumber) {
    QColor opened;
    testsupport::OnModal<QColorDialog> person([&opened](QColorDialog& dialog) {
        opened = dialog.currentColor();
        dialog.setCurrentColor(QColor(0x11, 0x22, 0x33));
        dialog.accept();
    });
    EXPECT_EQ(platform::showColorDialog(nullptr, 0x0080FF), std::optional<platform::COLORREF>(0x332211));
    EXPECT_TRUE(person.Done());
    EXPECT_EQ(opened, QColor(0xFF, 0x80, 0));
}

TEST_F(RealColorDialog, CancelReturnsNothing) {
    testsupport::OnModal<QColorDialog> person([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(0x11, 0x22, 0x33));
        dialog.reject();
    });
    EXPECT_EQ(platform::showColorDialog(nullptr, 0x0080FF), std::nullopt);
    EXPECT_TRUE(person.Done());
}

} // namespace
