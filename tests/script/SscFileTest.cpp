#include "SscFile.h"

#include <gtest/gtest.h>

TEST(SscFile, NewDocumentImageHasTheCurrentLength) {
    EXPECT_EQ(BuildSscImage(NewScriptRecord(false)).size(), 22666);
}
