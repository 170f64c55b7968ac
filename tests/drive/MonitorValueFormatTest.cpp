// Monitor value texts over every data type, the alarm family the model code
// picks, and numbers printed with a point whatever the program's locale.
#include "MonitorValueFormat.h"

#include "LanguagePack.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Case {
    int type;
    int value;
    int modelCode;
    const char* text;
};

// Worked by hand from the scale table; ties round to even as printf does.
const Case kScaledCases[] = {
    {0, 4096, 0, "1000"},    {0, -2048, 0, "-500"},
    {0, 1, 0, "0"},          {1, 8192, 0, "300.00"},
    {1, 1, 0, "0.04"},       {1, -8192, 0, "-300.00"},
    {2, 256, 0, "1.0"},      {2, 2560, 0, "10.0"},
    {2, -128, 0, "-0.5"},    {3, 1024, 0, "550"},
    {3, 2, 0, "1"},          {4, 51200, 0, "19.00"},
    {4, -25600, 0, "-9.50"}, {5, 204800, 0, "267.00"},
    {5, 1000, 0, "1.30"},    {6, 4096, 0, "100"},
    {6, 20480, 0, "500"},    {7, 6, 0, "2"},
    {7, 10, 0, "2"},         {7, 14, 0, "4"},
    {8, 256, 0, "100"},      {8, 128, 0, "50"},
    {9, 7, 0, "70"},         {9, -3, 0, "-30"},
    {10, -5, 0, "-5"},       {10, 2147483647, 0, "2147483647"},
    {11, 15, 0, "2"},        {11, 25, 0, "2"},
    {11, 35, 0, "4"},
};

// Types outside 0..11 and 20..23 show the raw value.
const Case kRawCases[] = {
    {12, -123, 0, "-123"}, {19, 7, 0, "7"}, {24, 4096, 0, "4096"}, {-1, 1000, 0, "1000"}, {99, 0, 0, "0"},
};

// Type 21: the library's text of the code in the family of the model code
// (last two digits 70..79 family 1, 80..89 family 2, else 0).
const Case kAlarmCases[] = {
    {21, 50, 4970, "AL50 Network link lost"},                        // family 1
    {21, 50, 1010, "AL50 Reserved (not used by this drive family)"}, // family 0
    {21, 50, 4980, "AL50 Reserved (not used by this drive family)"}, // family 2
    {21, 30, 1010, "AL30 Deviation between motor and load encoder too large"},
    {21, 30, 1075, "AL30 Reserved (not used by this drive family)"}, // family 1
    {21, 31, 1075, "AL31 External alarm input is active"},
    {21, 31, 1089, "AL31 Reserved (not used by this drive family)"},          // family 2
    {21, 30, -30, "AL30 Deviation between motor and load encoder too large"}, // negative: family 0
    {21, 3, 4970, "AL03 Motor speed above the permitted maximum"},
    {21, 64, 4970, "Unknown alarm code 64"},
    {21, -1, 1010, "Unknown alarm code -1"},
};

void ExpectCases(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(FormatMonitorValue(c->type, c->value, c->modelCode).toStdString(), c->text)
            << "type " << c->type << " value " << c->value << " model " << c->modelCode;
}

} // namespace

TEST(MonitorValueFormat, ScaledTypesByTheTable) {
    ExpectCases(std::begin(kScaledCases), std::end(kScaledCases));
}

TEST(MonitorValueFormat, OtherTypesShowTheRawValue) {
    ExpectCases(std::begin(kRawCases), std::end(kRawCases));
}

TEST(MonitorValueFormat, AlarmTextInTheFamilyOfTheModelCode) {
    ExpectCases(std::begin(kAlarmCases), std::end(kAlarmCases));
}

TEST(MonitorValueFormat, ModelNameOfTheModelNumber) {
    testsupport::TempProgramFolder folder;
    EXPECT_EQ(FormatMonitorValue(20, 100, 1010), QStringLiteral("QA100 ROM A112"));
    EXPECT_EQ(FormatMonitorValue(20, 120600, 4970), QStringLiteral("QE600 ROM E603"));
    // A P3.99 code or a number without its series term names no model.
    EXPECT_EQ(FormatMonitorValue(20, 1010, 1010), QString());
    EXPECT_EQ(FormatMonitorValue(20, 20600, 4970), QString());
}

TEST(MonitorValueFormat, StateAndModeTextsByTheirIds) {
    const QTemporaryDir dir;
    const QString qm = dir.filePath(QStringLiteral("texts.qm"));
    ASSERT_EQ(QProcess::execute(QStringLiteral(QM_LRELEASE),
                                {QStringLiteral("-idbased"), QStringLiteral("-silent"),
                                 QStringLiteral(QUILLMARK_SOURCE_DIR "/tests/drive/MonitorTexts.ts"),
                                 QStringLiteral("-qm"), qm}),
              0);
    QTranslator pack;
    ASSERT_TRUE(pack.load(qm));
    platform::setResourcePack(&pack);
    const Case cases[] = {
        {22, 0, 0, "id 15000"}, {22, 2, 0, "id 15002"}, {22, 3, 0, "id 15003"},
        {23, 0, 0, "id 15003"}, {23, 2, 0, "id 15005"}, {23, 3, 0, ""},
    };
    ExpectCases(std::begin(cases), std::end(cases));
    platform::setResourcePack(nullptr);
}

// A German locale writes "3,50" through printf and QLocale; the monitor texts
// keep the point.
TEST(MonitorValueFormat, PointInEveryLocale) {
    const QTemporaryDir dir;
    ASSERT_EQ(QProcess::execute(QStringLiteral("localedef"),
                                {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                 QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("de_DE.UTF-8"))}),
              0);
    const std::string locpath = dir.path().toStdString();
    ::setenv("LOCPATH", locpath.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.2f", 3.5);
    EXPECT_STREQ(printed, "3,50") << "the German locale is not in effect";

    ExpectCases(std::begin(kScaledCases), std::end(kScaledCases));

    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    QLocale::setDefault(QLocale::c());
}
