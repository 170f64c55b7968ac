// The program quillmark-drivesim, run as a process: its first line names the
// pseudo-terminal, the link talks to the stations it serves, and its test
// commands and "quit" act on it.
#include "Drivecall.h"
#include "Link.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Each test runs the built simulator as a child process and drives it through its standard
// streams, with bounded waits so that a hang becomes a failure. The first test takes the
// terminal's path from the first output line, gives it to the link, then alternates commands on
// standard input with exchanges over the line. Link settings are global to the test process, so
// each change of timeout holds until the next SetLinkSettings, and the port is closed at the end.
// The other two tests need no link: they watch only how the process ends.
const QString kProgram = QStringLiteral(QUILLMARK_BIN_DIR "/quillmark-drivesim");

// The condition is tried before the clock is read, so one that already holds passes without a
// sleep. A condition that blocks, such as a 10 ms read, adds its own time to each round.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHungTest;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(DrivesimProgram, ServesItsStationsUntilQuit) {
    QProcess program;
    program.start(kProgram, {"--stations", "1,250:QE600", "--baud", "115200"});
    ASSERT_TRUE(program.waitForStarted(testsupport::kHungTestMs));
    ASSERT_TRUE(WaitFor([&] {
        program.waitForReadyRead(10);
        return program.canReadLine();
    })) << program.readAllStandardError().toStdString();
    const std::string path = program.readLine().trimmed().toStdString();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;

    drivecall::LinkSettings settings;
    settings.device = path;
    settings.timeoutMs = 3000;
    drivecall::SetLinkSettings(settings);
    drivecall::DriveIdentity identity;
    // The two model codes differ because station 250 was started with a model name and station 1
    // without one.
    ASSERT_EQ(drivecall::ReadIdentity(250, identity), kDcOk);
    EXPECT_EQ(identity.modelCode, 4970);
    ASSERT_EQ(drivecall::ReadIdentity(1, identity), kDcOk);
    EXPECT_EQ(identity.modelCode, 49);
    // "log" prints the requests heard, one a line, times in ms with three decimals.
    program.write("log\n");
    ASSERT_TRUE(program.waitForBytesWritten(testsupport::kHungTestMs));
    const QRegularExpression identityRead(
        QStringLiteral("^\\d+ \\d+\\.\\d{3} \\d+\\.\\d{3} station 250 function 0x17 .*command 0x0D"),
        QRegularExpression::MultilineOption);
    // Output is gathered across rounds because one read may end in the middle of a log line.
    QString printed;
    EXPECT_TRUE(WaitFor([&] {
        program.waitForReadyRead(10);
        printed += QString::fromUtf8(program.readAllStandardOutput());
        return identityRead.match(printed).hasMatch();
    })) << printed.toStdString();
    program.write("alarm 250 21\noffline 1 on\n");
    // This shows only that the bytes have left for the pipe, not that the program has carried out
    // the commands.
    ASSERT_TRUE(program.waitForBytesWritten(testsupport::kHungTestMs));
    u8 state = 0;
    // A silent station costs the whole timeout, so it is short while no reply is expected.
    settings.timeoutMs = 300;
    drivecall::SetLinkSettings(settings);
    EXPECT_EQ(drivecall::CheckStation(2, &state), kDcNoReply); // not served
    // Polling covers the delay before the command acts. "alarm" was sent ahead of "offline", so
    // station 250 can then be checked once.
    EXPECT_TRUE(WaitFor([&] { return drivecall::CheckStation(1, &state) == kDcNoReply; }));
    settings.timeoutMs = 3000;
    drivecall::SetLinkSettings(settings);
    ASSERT_EQ(drivecall::CheckStation(250, &state), kDcOk);
    EXPECT_EQ(state & 0x01, 0x01);
    program.write("bogus\n");
    ASSERT_TRUE(program.waitForBytesWritten(testsupport::kHungTestMs));
    EXPECT_TRUE(WaitFor([&] {
        program.waitForReadyRead(10);
        return program.readAllStandardError().contains("unknown command");
    }));

    program.write("quit\n");
    ASSERT_TRUE(program.waitForBytesWritten(testsupport::kHungTestMs));
    ASSERT_TRUE(program.waitForFinished(testsupport::kHungTestMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // With the process gone its end of the terminal is closed, which the link reports differently
    // from a silent station.
    EXPECT_EQ(drivecall::CheckStation(250, &state), kDcPortGone);
    drivecall::ClosePort();
}

TEST(DrivesimProgram, EndsOnATerminationSignalAfterItsInputCloses) {
    QProcess program;
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted(testsupport::kHungTestMs));
    program.closeWriteChannel();
    ASSERT_TRUE(WaitFor([&] {
        program.waitForReadyRead(10);
        return program.canReadLine();
    }));
    EXPECT_FALSE(program.waitForFinished(100)); // still serving
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(testsupport::kHungTestMs));
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(DrivesimProgram, BadCommandLinesAreRefused) {
    for (const QStringList& arguments :
         {QStringList{"--stations", "0"}, QStringList{"--baud", "fast"}, QStringList{"--stations"},
          QStringList{"--colour", "red"}, QStringList{"--stations", "1:NOPE"}}) {
        QProcess program;
        program.start(kProgram, arguments);
        ASSERT_TRUE(program.waitForFinished(testsupport::kHungTestMs));
        EXPECT_NE(program.exitCode(), 0) << arguments.join(' ').toStdString();
        // No terminal path may appear, or a caller could take the refused start for a running
        // simulator.
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(program.readAllStandardError().isEmpty());
    }
}

} // namespace
