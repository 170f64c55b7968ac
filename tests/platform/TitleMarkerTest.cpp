/*
 * Checks that a title counts as marked only when its last character is an asterisk, and that
 * removing the marker takes off just that one: "x**" becomes "x*", while "a*b.SSC" stays whole.
 * Adding and then removing it restores the title.
 */
#include "TitleMarker.h"

#include <gtest/gtest.h>

TEST(TitleMarker, OnlyATrailingMarkerIsTheMarker) {
    const struct {
        QString title;
        bool marked;
        QString without;
    } cases[] = {
        {"Script1*", true, "Script1"},
        {"Script1", false, "Script1"},
        {"a*b.SSC", false, "a*b.SSC"},
        {"a*b.SSC*", true, "a*b.SSC"},
        {"x**", true, "x*"},
        {"", false, ""},
        {"*", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(platform::HasTitleMarker(c.title), c.marked);
        EXPECT_EQ(platform::WithoutTitleMarker(c.title), c.without);
    }
    EXPECT_EQ(platform::WithTitleMarker("a*b.SSC"), QStringLiteral("a*b.SSC*"));
    EXPECT_EQ(platform::WithoutTitleMarker(platform::WithTitleMarker("a*b.SSC")), QStringLiteral("a*b.SSC"));
}
