// `cmake --install` of the built tree with a prefix given at install time and
// a staging folder (DESTDIR), as a package build runs it; and the user's
// folders the installed program keeps its files in.
#include "ProcessRun.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Not the configured prefix, so an installation that still used that one
// shows in the staging folder.
const QString kPrefix = QStringLiteral("/opt/quillmark-staged");

using testsupport::FinishedProcess;
using testsupport::ReadFile;
using testsupport::RunProcess;

// Every file below `folder`, by its path relative to it.
QStringList FilesBelow(const QString& folder) {
    // Folders themselves are not listed, so an empty folder goes unseen, and links to folders are
    // not followed. Hidden files count. The list is sorted because the iterator promises no order,
    // which lets tests compare it directly.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Rebuilds the tree file by file, making the parent folder of each file first. QFile::copy does
// not overwrite, so a file already at the target ends the copy with false; a source without files
// gives true with nothing made.
bool CopyFolder(const QString& from, const QString& to) {
    for (const QString& file : FilesBelow(from)) {
        if (!QDir().mkpath(QFileInfo(to + '/' + file).path()) ||
            !QFile::copy(from + '/' + file, to + '/' + file))
            return false;
    }
    return true;
}

// A failed ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
// to stop as well. The file is closed on return, so the text can be read back at once.
void Append(const QString& path, const char* text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append)) << path.toStdString();
    file.write(text);
}

// One user's folders, all temporary: a home, the base directories named by
// the XDG variables, and a working folder to start programs in.
struct UserFolders {
    QTemporaryDir root;

    QString Path(const QString& name) const { return root.filePath(name); }
    UserFolders() {
        // EXPECT, since ASSERT returns from its function and cannot be used in a constructor. The
        // folder "xdg" is not made here: a program pointed at it has to create it.
        EXPECT_TRUE(root.isValid());
        for (const char* folder : {"home", "work", "files"})
            EXPECT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
    }
    // `base` nullptr: the XDG variables are unset.
    QProcessEnvironment Environment(const char* base = "xdg") const {
        // Starts from the machine's own environment and replaces what would lead to the real
        // user's files. The three XDG variables are removed before `base` is looked at, so nullptr
        // leaves them unset rather than inherited.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", Path("home"));
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            environment.remove(variable);
        if (base) {
            // A leading slash stands for the temporary root: "/xdg" gives xdg/config below that
            // root as an absolute path, while "xdg" gives the bare xdg/config. A program that
            // obeyed the relative one would write below its working folder.
            const QString folder = base[0] == '/' ? Path(QString::fromLatin1(base + 1))
                                                  : QString::fromLatin1(base); // relative: to be ignored
            environment.insert("XDG_CONFIG_HOME", folder + "/config");
            environment.insert("XDG_STATE_HOME", folder + "/state");
            environment.insert("XDG_CACHE_HOME", folder + "/cache");
        }
        return environment;
    }
};

// Waits for `condition` while `process` runs.
bool WaitWhileRunning(QProcess& process, const std::function<bool()>& condition) {
    // The condition is tested before the process and the clock, so one that already holds gives
    // true at once. The steady clock keeps the limit right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHungTest;
    while (!condition()) {
        if (process.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Tests share the staged installation through static members and should leave it as it is; one
// that has to alter installed data works on the copy that MakeWriterPrefix makes.
struct InstallTest : ::testing::Test {
    // One installation serves every test: it copies the whole program.
    static void SetUpTestSuite() {
        stage = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(stage->isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // CMake puts DESTDIR in front of the prefix, so bin/quillmark lands in
        // opt/quillmark-staged/bin below the staging folder and nothing is written to the real
        // /opt.
        environment.insert("DESTDIR", stage->path());
        const FinishedProcess install =
            RunProcess(QStringLiteral(QUILLMARK_CMAKE_COMMAND),
                       {"--install", QStringLiteral(QUILLMARK_BUILD_DIR), "--prefix", kPrefix}, environment);
        // The outcome is stored rather than asserted, so that SetUp can fail each test with the
        // installer's output as the reason.
        installed = install.ended && install.status == 0;
        installOutput = install.out + install.err;
    }
    // Deletes the staged tree as soon as the last test is done instead of at the end of the
    // process.
    static void TearDownTestSuite() { stage.reset(); }

    void SetUp() override { ASSERT_TRUE(installed) << installOutput.toStdString(); }

    // A path inside the installed prefix, in the staging folder.
    static QString Installed(const QString& path) { return stage->path() + kPrefix + '/' + path; }

    // For programs that are run without a display. HOME and the XDG variables stay the machine's
    // own here, unlike in UserFolders::Environment.
    static QProcessEnvironment Environment() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        return environment;
    }

    // An installed layout of the log writer: the program beside the installed
    // libraries, with its own copy of the installed data to upgrade.
    static bool MakeWriterPrefix(const QString& prefix) {
        // The data is copied because a test changes it to play an upgrade, while the libraries are
        // only linked to the staged ones. Just the parent of the library folder is made, since
        // QFile::link fails if the link's own name exists. The chain stops at the first step that
        // fails.
        const QString writer = prefix + "/bin/write_log_line";
        const QString libraries = prefix + "/" + QStringLiteral(QUILLMARK_INSTALL_LIBDIR);
        return QDir().mkpath(prefix + "/bin") && QDir().mkpath(QFileInfo(libraries).path()) &&
               QFile::copy(QStringLiteral(QUILLMARK_WRITE_LOG_LINE), writer) &&
               QFile::setPermissions(writer, QFile::ReadOwner | QFile::ExeOwner) &&
               QFile::link(Installed(QStringLiteral(QUILLMARK_INSTALL_LIBDIR)), libraries) &&
               CopyFolder(Installed("share/quillmark"), prefix + "/share/quillmark");
    }

    // `installed` starts as false, so a set-up that stops early also fails the tests in SetUp.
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
    // The models are checked as a group: at least one must be there, whatever its name.
    EXPECT_FALSE(QDir(Installed("share/quillmark/models")).isEmpty());
    for (const QString& program : {QStringLiteral("bin/quillmark"), QStringLiteral("bin/quillmark-drivesim")})
        EXPECT_TRUE(QFileInfo(Installed(program)).isExecutable()) << program.toStdString();

    // Nothing beside the prefix, the configured one included.
    const QStringList top = kPrefix.split('/', Qt::SkipEmptyParts);
    // The prefix splits into "opt" and "quillmark-staged": the staging folder may hold only the
    // first, and that folder only the second. A file installed to another absolute path would show
    // up as a further entry.
    EXPECT_EQ(QDir(stage->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{top[0]});
    EXPECT_EQ(QDir(stage->filePath(top[0])).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{top[1]});
}

TEST_F(InstallTest, TheMimeDatabaseIsUpdatedUnderTheInstalledPrefix) {
    // Without the tool the install has no way to build the database, so there is nothing to check.
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "no update-mime-database on this machine";
    // Both files are produced by update-mime-database from the installed package file, so their
    // presence under the prefix shows that the tool ran on the staged folder and not on the
    // system's.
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
    // The line may have been buffered before this wait began, in which case no new data need
    // arrive; canReadLine covers that.
    const bool answered = simulator.waitForReadyRead(testsupport::kHungTestMs) || simulator.canReadLine();
    const QString terminal = QString::fromLocal8Bit(simulator.readLine()).trimmed();
    // The simulator is told to quit and is waited for before anything is asserted, so that a
    // failure message can include its error output.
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
    // Type lookup is confined to the staged folder, and the user's data folder is pointed at a
    // name inside the scratch folder that this test does not create. Types already installed on
    // the machine could otherwise answer for the staged ones.
    environment.insert("XDG_DATA_DIRS", Installed("share"));
    environment.insert("XDG_DATA_HOME", scratch.filePath("data-home"));

    // The copy's name decides what is tested: an ending, in either case of letters, or no ending
    // at all. The trace sample appears both ways, since it is known by its ending but not by its
    // content.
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
        // QFile::copy refuses to overwrite, so a copy left under the same name has to go first.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMARK_SOURCE_DIR "/tests/data/") + c.sample, copy))
            << c.sample;
        const FinishedProcess probe = RunProcess(QStringLiteral(QUILLMARK_MIME_TYPE_OF), {copy}, environment);
        ASSERT_TRUE(probe.ended && probe.status == 0) << probe.err.toStdString();
        const QString type = probe.out.trimmed();
        // With no type expected, any answer outside the program's own types will do, as the
        // generic type given to unknown content is not this test's concern.
        if (c.type)
            EXPECT_EQ(type.toStdString(), c.type) << c.copyName;
        else
            EXPECT_FALSE(type.startsWith("application/x-quillmark"))
                << c.copyName << ": " << type.toStdString();
    }
}

TEST_F(InstallTest, TheInstalledProgramKeepsItsSettingsInTheConfigFolderAlone) {
    const UserFolders user;
    // The document lies outside home and the working folder, so that both can be required to stay
    // empty.
    const QString document = user.Path("files/Conveyor.FPD");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMARK_SOURCE_DIR "/tests/data/Conveyor.FPD"), document));
    const QString folder = user.Path("xdg/config/quillmark/");

    // Opening a file writes the recent-file list beside the copied data.
    QProcess program;
    program.setProcessEnvironment(user.Environment("/xdg"));
    program.setWorkingDirectory(user.Path("work"));
    program.start(Installed("bin/quillmark"), {document});
    ASSERT_TRUE(program.waitForStarted());
    // The program would stay open with its document, so the test watches the settings file until
    // the document's name appears in it.
    const bool listed = WaitWhileRunning(program, [&] {
        return ReadFile((folder + "Quillmark.conf").toStdString()).find("Conveyor.FPD") != std::string::npos;
    });
    // Killed and waited for before the assertion, so the process has ended and its error output
    // can be read on either outcome.
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(listed) << QString::fromLocal8Bit(program.readAllStandardError()).toStdString();

    EXPECT_EQ(FilesBelow(user.Path("home")), QStringList());
    EXPECT_EQ(FilesBelow(user.Path("work")), QStringList());
    // Hidden entries are listed too, so a second settings folder or a stray dot file beside the
    // program's own would show.
    EXPECT_EQ(QDir(user.Path("xdg/config")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"quillmark"});
    const QStringList kept = FilesBelow(folder);
    for (const char* file : {"BrenloSRV.ini", "Servo0_ENG.ini", "TRIG1.INI", "models/QS700.model"})
        EXPECT_TRUE(kept.contains(QString::fromLatin1(file))) << file;
    EXPECT_FALSE(kept.contains("resENG.qm")) << "the language pack is read where it is installed";
    // The copy must match the source tree's file byte for byte, so the first start may not rewrite
    // it.
    EXPECT_EQ(ReadFile((folder + "BrenloSRV.ini").toStdString()),
              ReadFile(QUILLMARK_SOURCE_DIR "/data/BrenloSRV.ini"));
}

TEST_F(InstallTest, TheLibraryLogGoesToTheStateFolderAndNothingElseLeavesTheConfigFolder) {
    const struct {
        const char* name;
        const char* base; // of the XDG variables, see UserFolders::Environment
        const char* config;
        const char* state;
    } cases[] = {
        {"named", "/xdg", "xdg/config/quillmark", "xdg/state/quillmark"},
        {"unset", nullptr, "home/.config/quillmark", "home/.local/state/quillmark"},
        {"relative", "xdg", "home/.config/quillmark", "home/.local/state/quillmark"},
    };
    for (const auto& c : cases) {
        // A fresh set of folders for each case, so files written by one case cannot satisfy or
        // spoil the next.
        const UserFolders user;
        const QString prefix = user.Path("prefix");
        ASSERT_TRUE(MakeWriterPrefix(prefix)) << c.name;
        QProcess writer;
        writer.setProcessEnvironment(user.Environment(c.base));
        // If the relative variables were obeyed, their files would appear below this folder, and
        // the sweep over all files would report them.
        writer.setWorkingDirectory(user.Path("work"));
        writer.start(prefix + "/bin/write_log_line", {"a line of the trace library"});
        const FinishedProcess run = testsupport::WaitForProcess(writer);
        ASSERT_TRUE(run.ended && run.status == 0) << c.name << ": " << run.err.toStdString();
        const QString config = user.Path(QString::fromLatin1(c.config));
        const QString state = user.Path(QString::fromLatin1(c.state));
        // The writer prints the folder it used, with a slash at the end, so the choice is checked
        // directly as well as through the files.
        EXPECT_EQ(run.out.trimmed(), config + '/') << c.name;

        const std::string log = ReadFile((state + "/Cindral.log").toStdString());
        EXPECT_NE(log.find("a line of the trace library"), std::string::npos) << c.name << ": " << log;
        // Everything written is the log or the copied data.
        for (const QString& file : FilesBelow(user.root.path())) {
            // The test put these files there itself when it made the prefix.
            if (file.startsWith("prefix/"))
                continue;
            const QString path = user.Path(file);
            EXPECT_TRUE(path == state + "/Cindral.log" || path.startsWith(config + '/'))
                << c.name << ": " << file.toStdString();
        }
        // Needed on its own, because the sweep above accepts any file in the configuration folder,
        // a log included.
        EXPECT_FALSE(QFile::exists(config + "/Cindral.log")) << c.name;
    }
}

TEST_F(InstallTest, AnUpgradeRefreshesTheDataTheUserLeftAloneAndKeepsWhatTheUserChanged) {
    const UserFolders user;
    const QString prefix = user.Path("prefix");
    ASSERT_TRUE(MakeWriterPrefix(prefix));
    // One start of the installed program, which copies or refreshes the user's data as it looks
    // for its configuration folder. The process has ended on return, so the files can be compared.
    const auto start = [&] {
        QProcess writer;
        writer.setProcessEnvironment(user.Environment("/xdg"));
        writer.start(prefix + "/bin/write_log_line", {"started"});
        const FinishedProcess run = testsupport::WaitForProcess(writer);
        return run.ended && run.status == 0;
    };
    const QString shipped = prefix + "/share/quillmark/";
    const QString copies = user.Path("xdg/config/quillmark/");
    ASSERT_TRUE(start()) << "the first start";
    // Only the user's copy is changed here, after the first start has made it; the shipped file
    // still has its old content.
    ASSERT_NO_FATAL_FAILURE(Append(copies + "Servo0_ENG.ini", "; the user's own line\n"));
    const std::string usersFile = ReadFile((copies + "Servo0_ENG.ini").toStdString());

    // The upgrade changes three shipped files. The first was also edited by the user and must keep
    // that edit; the other two were left alone and must take the new content.
    for (const char* file : {"Servo0_ENG.ini", "Servo1_ENG.ini", "models/QA100.model"})
        ASSERT_NO_FATAL_FAILURE(Append(shipped + file, "; changed by the upgrade\n"));
    ASSERT_TRUE(start()) << "the start after the upgrade";

    EXPECT_EQ(ReadFile((copies + "Servo0_ENG.ini").toStdString()), usersFile);
    for (const char* file : {"Servo1_ENG.ini", "models/QA100.model"})
        EXPECT_EQ(ReadFile((copies + file).toStdString()), ReadFile((shipped + file).toStdString())) << file;
}
