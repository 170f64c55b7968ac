/*
 * Loads translator packs by file name, installs one for the whole process and looks texts up by
 * number, by "M" name and through qtTrId. The installed pack is shared state held by raw pointer,
 * so each test that sets one resets it to null before its own pack is destroyed.
 */
#include "LanguagePack.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QTranslator>

using namespace platform;

TEST(LanguagePack, ResourcePackGivesTextsByIdAndEmptyForMissingIds) {
    auto pack = loadLanguagePack("resENG.qm");
    ASSERT_TRUE(pack);
    setResourcePack(pack.get());
    EXPECT_EQ(resString(57344u), "Quillmark");
    EXPECT_EQ(resString(QStringLiteral("M57665")), "E&xit");
    EXPECT_TRUE(resString(4242u).isEmpty());
    EXPECT_FALSE(isChineseLanguage());
    // Designer forms find their texts through the application.
    EXPECT_EQ(qtTrId("57344"), "Quillmark");
    setResourcePack(nullptr);
    EXPECT_TRUE(resString(57344u).isEmpty());
}

TEST(LanguagePack, ChinesePackSwitchesTheLanguageTest) {
    testsupport::UseChinesePack();
    auto pack = loadLanguagePack("resENG.qm");
    // English returns before the assertion, which can leave the test early; the pack already
    // loaded stays Chinese.
    testsupport::UseEnglishPack();
    ASSERT_TRUE(pack);
    setResourcePack(pack.get());
    EXPECT_TRUE(isChineseLanguage());
    EXPECT_EQ(langText("Ready", "就绪"), QString::fromUtf8("就绪"));
    setResourcePack(nullptr);
    EXPECT_EQ(langText("Ready", "就绪"), "Ready");
}

TEST(LanguagePack, MissingOrInvalidPackLoadsNothing) {
    EXPECT_FALSE(loadLanguagePack("resXYZ.qm"));
    EXPECT_FALSE(loadLanguagePack("../bin/resENG.qm")); // a bare name only
    EXPECT_FALSE(loadLanguagePack("BrenloSRV.ini"));    // not a pack
}
