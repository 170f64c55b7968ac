// The report after a write: the refused parameters, cut after eleven lines,
// and the outcome texts, in the language of the pack.
#include "PrmWriteReport.h"
#include "EnglishPack.h"
#include "ResultCodes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Twenty entries in two groups of ten, written as "P<group>.<number>" in the report: entry 4
// appears as P1.04 and entry 11 as P2.01.
struct WriteReport : ::testing::Test {
    std::unique_ptr<SPrdPara_Data> set = std::make_unique<SPrdPara_Data>();

    void SetUp() override {
        set->entriesInUse = 20;
        for (int i = 0; i < 20; ++i) {
            // Integer division picks the group and the remainder picks the number. For i = 10 that
            // is group 2, number 1.
            set->entries[i].group = 1 + i / 10;
            set->entries[i].number = 1 + i % 10;
        }
    }
    // The language test ends on a Chinese case, so the English pack is chosen again for whatever
    // test runs next.
    void TearDown() override { testsupport::UseEnglishPack(); }
    // Entries count from 1 here, as in the report's texts, so 0 would index before the array.
    void Refuse(int entry, int status) { set->entries[entry - 1].writeStatus = status; }
};

} // namespace

TEST_F(WriteReport, ACompleteWriteWithoutRefusalsTellsNothing) {
    prmtest::EnglishPack pack;
    EXPECT_TRUE(prmwrite::WriteReport(cindral::kOk, *set, true).isEmpty());
    Refuse(3, cindral::kOutOfRange);
    // Entry 3 is still marked as refused, but with false as the last argument the stored statuses
    // are not reported.
    EXPECT_TRUE(prmwrite::WriteReport(cindral::kOk, *set, false).isEmpty()) << "nothing was sent";
}

TEST_F(WriteReport, FifteenRefusalsListElevenAndCutTheRest) {
    prmtest::EnglishPack pack;
    for (int i = 1; i <= 15; ++i)
        Refuse(i, i == 2 ? cindral::kReadOnly : cindral::kOutOfRange);
    const QString text = prmwrite::WriteReport(cindral::kOk, *set, true);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Head, blank, list head, 11 lines, "...", and the empty rest.
    ASSERT_EQ(lines.size(), 16) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Parameter write done!"));
    EXPECT_EQ(lines[2], QStringLiteral("The following parameters write failed:"));
    EXPECT_EQ(lines[3], QStringLiteral("Parameter P1.01 write error!"));
    EXPECT_EQ(lines[4], QStringLiteral("Parameter P1.02 has no write permission!"));
    // The list starts at lines[3], so lines[13] is its eleventh entry, the last one before the
    // cut.
    EXPECT_EQ(lines[13], QStringLiteral("Parameter P2.01 write error!"));
    EXPECT_EQ(lines[14], QStringLiteral("..."));
}

TEST_F(WriteReport, OutcomesInEnglishAndChinese) {
    // The refusal stays in the set for all the cases, but only the cancelled and the completed
    // writes list it. The other results give their single line. The count of 7 shows up only in
    // the cancelled texts.
    Refuse(4, cindral::kOutOfRange);
    set->writtenCount = 7;
    const struct {
        bool chinese;
        int result;
        const char* text;
    } cases[] = {
        {false, cindral::kCancelled,
         "Parameter writing has been canceled! A total of 7 parameters are written\n"
         "\nThe following parameters write failed:\nParameter P1.04 write error!\n"},
        {false, cindral::kWriteProtected,
         "Parameter writing is disabled, please check the parameters P2.74 or EI function allocation!\n"},
        {false, cindral::kEditPermitOff,
         "Parameter writing is disabled, please check the parameters P2.74 or EI function allocation!\n"},
        {false, cindral::kNoReply, "Parameter write error!\n"},
        {true, cindral::kCancelled,
         "参数写入已取消！共写入7个参数！\n\n以下参数写入失败：\n参数 P1.04 写入错误！\n"},
        {true, cindral::kOk, "参数写入完成！\n\n以下参数写入失败：\n参数 P1.04 写入错误！\n"},
        {true, cindral::kNoReply, "参数写入错误！ \n"},
    };
    for (const auto& c : cases) {
        if (c.chinese)
            testsupport::UseChinesePack();
        else
            testsupport::UseEnglishPack();
        prmtest::EnglishPack pack; // the pack of the folder chosen above
        EXPECT_EQ(prmwrite::WriteReport(c.result, *set, true), QString::fromUtf8(c.text)) << c.result;
    }
}
