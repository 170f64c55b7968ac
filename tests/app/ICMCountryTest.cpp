/*
 * Checks how a CICMCountry names and loads its language pack, reads single strings from it and
 * words the message for a pack that is not found. Each test has an empty folder of its own. A test
 * that wants its own wording writes a country.ini there before it calls LoadErrorText, which
 * points a fresh country object at that folder. The sizes passed in count the terminator, so a
 * text of n characters needs n + 1.
 */
#include "ICMCountry.h"
#include "LanguagePack.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTranslator>

namespace {

struct ICMCountryTest : ::testing::Test {
    QTemporaryDir countryDir;
    void WriteCountryIni(const std::string& content) {
        QFile file(countryDir.filePath("country.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), static_cast<qint64>(content.size()));
    }
    std::string LoadErrorText(int max, int* fitted = nullptr) {
        CICMCountry country(1);
        country.SetFolder(countryDir.path().toStdString());
        std::string text;
        const int result = country.GetLoadErrorText(text, max);
        if (fitted)
            *fitted = result;
        return text;
    }
};

} // namespace

TEST_F(ICMCountryTest, StartsInEnglishWithTheEnglishPackName) {
    CICMCountry country(1);
    EXPECT_EQ(country.CurrentCode(), CICMCountry::kEnglish);
    std::string name;
    EXPECT_EQ(country.GetResourceDllName(name, 260), 1);
    EXPECT_EQ(name, "resENG.qm");
    EXPECT_EQ(country.GetResourceDllName(name, 9), 0); // 9 characters and the terminator
    EXPECT_EQ(country.GetResourceDllName(name, 10), 1);
}

TEST_F(ICMCountryTest, LoadsThePackAndSingleStrings) {
    CICMCountry country;
    EXPECT_TRUE(country.LoadResourceDll());
    std::string text;
    EXPECT_EQ(country.LoadString(57344, text, 512), 9);
    EXPECT_EQ(text, "Quillmark");
    // A size of 6 leaves room for 5 characters, and the result is the length stored, not the full
    // 9.
    EXPECT_EQ(country.LoadString(57344, text, 6), 5);
    EXPECT_EQ(text, "Quill");
    EXPECT_EQ(country.LoadString(4242, text, 512), 0);
    EXPECT_EQ(text, "");
}

TEST_F(ICMCountryTest, MissingPackLoadsNothing) {
    QTemporaryDir empty;
    platform::setLanguagePackFolder(empty.path().toStdString());
    CICMCountry country;
    EXPECT_FALSE(country.LoadResourceDll());
    std::string text;
    EXPECT_EQ(country.LoadString(57344, text, 512), 0);
    // The folder set above is not tied to this test's objects, so the English pack is put back for
    // the tests that follow.
    testsupport::UseEnglishPack();
}

TEST_F(ICMCountryTest, LoadErrorTextDefaultsWithoutCountryIni) {
    EXPECT_EQ(LoadErrorText(256), "The Resource DLL(resENG.qm) is not found");
}

TEST_F(ICMCountryTest, LoadErrorTextFromCountryIniForTheCurrentLanguage) {
    WriteCountryIni("[COUNTRY]\nLoadErr1=Language pack %s is missing; reinstall Quillmark.\n"
                    "LoadErr81=缺少语言包 %s\n");
    EXPECT_EQ(LoadErrorText(256), "Language pack resENG.qm is missing; reinstall Quillmark.");
}

TEST_F(ICMCountryTest, LoadErrorTextTakesTheFormatAsPlainText) {
    // Only the first "%s" is replaced; anything else is shown as it stands.
    ASSERT_NO_FATAL_FAILURE(WriteCountryIni("[COUNTRY]\nLoadErr1=%n%x %s and %s %d\n"));
    EXPECT_EQ(LoadErrorText(256), "%n%x resENG.qm and %s %d");
}

TEST_F(ICMCountryTest, LoadErrorTextIsCutToTheCallersSize) {
    int fitted = -1;
    EXPECT_EQ(LoadErrorText(11, &fitted), "The Resour");
    EXPECT_EQ(fitted, 0);
    // The whole text has 40 characters: 41 just fits and gives 1, while 11 above keeps 10 and
    // gives 0.
    EXPECT_EQ(LoadErrorText(41, &fitted), "The Resource DLL(resENG.qm) is not found");
    EXPECT_EQ(fitted, 1);
    ASSERT_NO_FATAL_FAILURE(WriteCountryIni("[COUNTRY]\nLoadErr1=" + std::string(500, 'z') + "\n"));
    // The 500 characters are cut although the caller allows 1000, so a second limit applies
    // besides the caller's.
    EXPECT_EQ(LoadErrorText(1000, &fitted).size(), 387u);
}
