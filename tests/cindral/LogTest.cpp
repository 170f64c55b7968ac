// The library's log file.
#include "Log.h"
#include "ResultCodes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <set>
#include <thread>
#include <vector>

using namespace cindral;

// Drives the log through writeLog and reads the resulting file back from a temporary program
// folder. The first test writes from four threads at once, then adds a message with a line break
// and one in Chinese, and matches the file line by line against one pattern. The second passes a
// null text and expects a refusal that leaves no text in the log. FlushLog has to run before the
// read, or lines not yet written out could be missing.
TEST(Log, LinesFromManyThreadsArriveWholeWithTimeAndLevel) {
    testsupport::TempProgramFolder folder;
    constexpr int kThreads = 4, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                const std::string text = "TRGACS:Real_Trace" + std::to_string(t) + "/" + std::to_string(i);
                EXPECT_EQ(writeLog(text.c_str(), -12), kOk);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(writeLog("two\nlines", 3), kOk);
    EXPECT_EQ(writeLog("TrgAcs::TrgHistoricalTrace 触发检出后停止", 0), kOk);
    FlushLog();

    const QString log = QString::fromStdString(testsupport::ReadFile(folder.FilePath(kLogFileName)));
    // A line break left inside a message would give one part too many; 4 × 200 + 2 = 802 are
    // expected.
    const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kThreads * kLines + 2);
    const QRegularExpression shape(
        QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(-?\d+)\] (.*)$)"));
    std::set<QString> texts;
    for (const QString& line : lines) {
        const auto match = shape.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        texts.insert(match.captured(2));
    }
    // Counting distinct texts catches a line written twice in place of a lost one, which the plain
    // line count would miss.
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(kThreads * kLines + 2));
    EXPECT_TRUE(texts.count(QStringLiteral("TRGACS:Real_Trace3/199")));
    EXPECT_TRUE(texts.count(QStringLiteral("two lines")));
    EXPECT_TRUE(texts.count(QString::fromUtf8("TrgAcs::TrgHistoricalTrace 触发检出后停止")));
    EXPECT_TRUE(log.contains(QStringLiteral("[3] two lines")));
}

TEST(Log, RefusesWhatCannotBeLogged) {
    testsupport::TempProgramFolder folder;
    EXPECT_EQ(writeLog(nullptr, 0), kInvalidRequest);
    FlushLog();
    EXPECT_EQ(testsupport::ReadFile(folder.FilePath(kLogFileName)), "");
}
