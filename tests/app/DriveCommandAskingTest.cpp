// A drive command that asks the user between its requests: the requests run
// off the GUI thread as one wait each, every question runs on the GUI thread
// with the user's input back, and the result is that of a direct call.
#include "DriveCommandAsking.h"
#include "Cindral.h"
#include "ConnectionsFixture.h"
#include "DriveCommand.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kSilentStation = 2; // ConnectionsFixture: station 2 does not answer

struct DriveCommandAskingTest : ConnectionsFixture {};

TEST_F(DriveCommandAskingTest, RequestsRunOffTheGuiThreadAndQuestionsOnItWithInputBack) {
    struct Case {
        const char* what;
        int station;
    };
    for (const Case& c : {Case{"answering drive", 1}, Case{"silent drive", kSilentStation}}) {
        SCOPED_TRACE(c.what);
        u8 state = 0;
        const short direct = checkStation(c.station, &state);
        std::vector<std::string> steps;
        const short result = RunDriveCommandAsking([&](const DriveCommandAsk& ask) -> short {
            steps.push_back(QThread::currentThread() == qApp->thread() ? "request on GUI" : "request");
            u8 first = 0;
            const short asked = checkStation(c.station, &first);
            int answer = 0;
            ask([&] {
                steps.push_back(QThread::currentThread() == qApp->thread() ? "question" : "question off GUI");
                // The user can answer: no wait cursor, no refused input, and
                // the question may run a command of its own.
                EXPECT_EQ(QApplication::overrideCursor(), nullptr);
                EXPECT_FALSE(IsDriveCommandRunning());
                answer = RunDriveCommand([] { return 7; });
            });
            steps.push_back(answer == 7 ? "answer" : "no answer");
            u8 second = 0;
            return asked != 0 ? asked : checkStation(c.station, &second);
        });
        EXPECT_EQ(result, direct);
        EXPECT_EQ(steps, (std::vector<std::string>{"request", "question", "answer"}));
        EXPECT_FALSE(IsDriveCommandRunning());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(DriveCommandAskingTest, AFailureOfTheCallOrOfAQuestionReachesTheCaller) {
    EXPECT_THROW(
        RunDriveCommandAsking([](const DriveCommandAsk&) -> short { throw std::runtime_error("call"); }),
        std::runtime_error);
    bool wentOn = false;
    EXPECT_THROW(RunDriveCommandAsking([&](const DriveCommandAsk& ask) -> short {
                     ask([] { throw std::runtime_error("question"); });
                     wentOn = true;
                     return 0;
                 }),
                 std::runtime_error);
    EXPECT_TRUE(wentOn) << "the worker is never left waiting for an answer";
    EXPECT_FALSE(IsDriveCommandRunning());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
