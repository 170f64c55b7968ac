// `cmake --install` of the built tree with a prefix given at install time and
// a staging folder (DESTDIR), as a package build runs it.
#include "ProcessRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

// Not the configured prefix, so an installation that still used that one
// shows in the staging folder.
const QString kPrefix = QStringLiteral("/opt/quillmark-staged");

using testsupport::FinishedProcess;
using testsupport::RunProcess;

struct InstallTest : ::testing::Test {
    // One installation serves every test: it copies the whole program.
    static void SetUpTestSuite() {
        stage = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(stage->isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DESTDIR", stage->path());
        const FinishedProcess install =
            RunProcess(QStringLiteral(QUILLMARK_CMAKE_COMMAND),
                       {"--install", QStringLiteral(QUILLMARK_BUILD_DIR), "--prefix", kPrefix}, environment);
        installed = install.ended && install.status == 0;
        installOutput = install.out + install.err;
    }
    static void TearDownTestSuite() { stage.reset(); }

    void SetUp() override { ASSERT_TRUE(installed) << installOutput.toStdString(); }

    // A path inside the installed prefix, in the staging folder.
    static QString Installed(const QString& path) { return stage->path() + kPrefix + '/' + path; }

    static QProcessEnvironment Environment() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        return environment;
    }

    static inline std::unique_ptr<QTemporaryDir> stage;
    static inline bool installed = false;
    static inline QString installOutput;
};

} // namespace

TEST_F(InstallTest, EverythingLandsUnderThePrefixGivenAtInstallTime) {
    const QString libraries = QStringLiteral(QUILLMARK_INSTALL_LIBDIR "/");
    for (const QString& path :
         {QStringLiteral("bin/quillmark"), QStringLiteral("bin/quillmark-drivesim"),
          libraries + "libwavetap.so", libraries + "libdrivecall.so",
          QStringLiteral("share/quillmark/resENG.qm"), QStringLiteral("share/quillmark/BrenloSRV.ini"),
          QStringLiteral("share/applications/quillmark.desktop"),
          QStringLiteral("share/mime/packages/quillmark.xml"),
          QStringLiteral("share/icons/hicolor/48x48/apps/quillmark.png")})
        EXPECT_TRUE(QFileInfo(Installed(path)).isFile()) << path.toStdString();
    EXPECT_FALSE(QDir(Installed("share/quillmark/models")).isEmpty());
    for (const QString& program : {QStringLiteral("bin/quillmark"), QStringLiteral("bin/quillmark-drivesim")})
        EXPECT_TRUE(QFileInfo(Installed(program)).isExecutable()) << program.toStdString();

    // Nothing beside the prefix, the configured one included.
    const QStringList top = kPrefix.split('/', Qt::SkipEmptyParts);
    EXPECT_EQ(QDir(stage->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{top[0]});
    EXPECT_EQ(QDir(stage->filePath(top[0])).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{top[1]});
}

TEST_F(InstallTest, TheMimeDatabaseIsUpdatedUnderTheInstalledPrefix) {
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "no update-mime-database on this machine";
    EXPECT_TRUE(QFileInfo(Installed("share/mime/mime.cache")).isFile());
    EXPECT_TRUE(QFileInfo(Installed("share/mime/application/x-quillmark-parameters.xml")).isFile());
}

TEST_F(InstallTest, TheInstalledProgramsFindTheirLibraries) {
    const FinishedProcess version = RunProcess(Installed("bin/quillmark"), {"--version"}, Environment());
    ASSERT_TRUE(version.ended);
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith("Quillmark ")) << version.out.toStdString();

    // The simulator prints its terminal first and ends on "quit".
    QProcess simulator;
    simulator.setProcessEnvironment(Environment());
    simulator.start(Installed("bin/quillmark-drivesim"), {}); // finds the installed models itself
    ASSERT_TRUE(simulator.waitForStarted());
    const bool answered = simulator.waitForReadyRead(testsupport::kHungTestMs) || simulator.canReadLine();
    const QString terminal = QString::fromLocal8Bit(simulator.readLine()).trimmed();
    simulator.write("quit\n");
    const FinishedProcess ended = testsupport::WaitForProcess(simulator);
    ASSERT_TRUE(answered) << ended.err.toStdString();
    EXPECT_TRUE(terminal.startsWith("/dev/")) << terminal.toStdString();
    EXPECT_TRUE(ended.ended);
    EXPECT_EQ(ended.status, 0) << ended.err.toStdString();
}

TEST_F(InstallTest, AFileManagerKnowsTheFilesByNameAndTheSignedOnesByContent) {
    // Only the installed types: the user's own and the system's folders are
    // left out.
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QProcessEnvironment environment = Environment();
    environment.insert("XDG_DATA_DIRS", Installed("share"));
    environment.insert("XDG_DATA_HOME", scratch.filePath("data-home"));

    const struct {
        const char* sample; // in tests/data
        const char* copyName;
        const char* type; // nullptr: none of the program's types
    } cases[] = {
        {"Conveyor.FPD", "Conveyor.FPD", "application/x-quillmark-parameters"},
        {"Feeder.PDC", "Feeder.pdc", "application/x-quillmark-positions"},
        {"Trace1D.SOD", "Trace1D.SOD", "application/x-quillmark-trace"},
        {"Palletise.SSC", "Palletise.SSC", "application/x-quillmark-script"},
        // Without a name to go by, only a signature tells.
        {"Conveyor.FPD", "conveyor", "application/x-quillmark-parameters"},
        {"Palletise.SSC", "palletise", "application/x-quillmark-script"},
        {"Trace1D.SOD", "trace", nullptr},
    };
    for (const auto& c : cases) {
        const QString copy = scratch.filePath(QString::fromUtf8(c.copyName));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMARK_SOURCE_DIR "/tests/data/") + c.sample, copy))
            << c.sample;
        const FinishedProcess probe = RunProcess(QStringLiteral(QUILLMARK_MIME_TYPE_OF), {copy}, environment);
        ASSERT_TRUE(probe.ended && probe.status == 0) << probe.err.toStdString();
        const QString type = probe.out.trimmed();
        if (c.type)
            EXPECT_EQ(type.toStdString(), c.type) << c.copyName;
        else
            EXPECT_FALSE(type.startsWith("application/x-quillmark"))
                << c.copyName << ": " << type.toStdString();
    }
}
