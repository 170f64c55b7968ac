// The program's command line, through the built program itself: help,
// version and a mistyped option answer on the terminal and end at once,
// before any window or message box.
#include "ProcessRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using testsupport::FinishedProcess;

FinishedProcess RunProgram(const QStringList& arguments) {
    // A folder of its own for anything it might write, so a run that did
    // start the program leaves the build tree's settings alone.
    const QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    return testsupport::RunProcess(QDir(QStringLiteral(QUILLMARK_BIN_DIR)).filePath("quillmark"), arguments,
                                   environment);
}

} // namespace

TEST(CommandLineTest, HelpVersionAndAMistypedOptionAnswerOnTheTerminal) {
    const struct {
        QStringList arguments;
        bool succeeds;
        const char* onOut; // text that standard output holds
        const char* onErr; // text that standard error holds
    } cases[] = {
        {{"--help"}, true, "--version", ""},
        {{"-h"}, true, "[file]", ""},
        {{"--version"}, true, "Quillmark V" QUILLMARK_VERSION, ""},
        {{"--no-such-option"}, false, "", "no-such-option"},
        {{"-x", "drive.FPD"}, false, "", "'x'"},
    };
    for (const auto& c : cases) {
        const std::string name = c.arguments.join(' ').toStdString();
        const FinishedProcess run = RunProgram(c.arguments);
        ASSERT_TRUE(run.ended) << name << ": the program did not end by itself";
        if (c.succeeds)
            EXPECT_EQ(run.status, 0) << name;
        else
            EXPECT_NE(run.status, 0) << name;
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.onOut))) << name << ": " << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.onErr))) << name << ": " << run.err.toStdString();
        // What fails says nothing on standard output; help and version print
        // nothing else.
        EXPECT_EQ(run.out.isEmpty(), !c.succeeds) << name;
    }
}
