// The CSV file holder's path rules and Open, on real files, and its manager
// dialog with the browse answered through the file dialog helper.
#include "ControlsPack.h"
#include "CsvFileManager.h"
#include "CsvFileSave.h"
#include "FileDialog.h"
#include "OnModal.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UnprivilegedUser.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <optional>

using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;
using testsupport::TypeInto;

namespace {

// The tests cover the path rules as plain tables, then CCsvFileSave on real files in a temporary
// folder, then the CCsvFileManager dialog. Message boxes are captured by a MessageBoxRecorder,
// which also supplies queued answers, so a test can count the boxes and check their text.
// CsvManager builds on the CsvFile fixture and replaces the file dialog with a queue of paths.
// RunDialog drives the modal dialog from inside its own DoModal call. Tests that expect a refusal
// also check that no file was created.
constexpr unsigned kInvalidNameId = 15442;

// The files below a folder, recursively, as relative paths.
QStringList Contents(const QString& folder) {
    QStringList names;
    const QDir dir(folder);
    // Hidden entries are included so that a leftover dot file counts too. Without NoDotAndDotDot
    // the recursion would enter "." and never end.
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        names << info.fileName();
        if (info.isDir())
            for (const QString& inner : Contents(info.filePath()))
                names << info.fileName() + QLatin1Char('/') + inner;
    }
    return names;
}

// An ASSERT only leaves the function it stands in, and that function must return void. A failed
// open is therefore recorded as a failure here, but the calling test runs on.
void WriteText(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray ReadText(const QString& path) {
    QFile file(path);
    // The marker text keeps a file that cannot be opened apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

using testsupport::AsUnprivilegedUser;

// Members are destroyed in reverse order: the temporary folder is removed first, then the pack
// scope clears the resource pack, and the program folder goes last.
struct CsvFile : ::testing::Test {
    testsupport::TempProgramFolder program{false};
    controlstest::PackScope pack;
    QTemporaryDir dir;
    // The trailing slash matches the form in which the holder stores folders, so results can be
    // compared directly and file names simply appended.
    QString Dir() const { return dir.path() + QLatin1Char('/'); }
};

} // namespace

TEST(CsvPathRules, FoldersAndNamesLoseRefusedCharactersAndFoldersEndInASlash) {
    // The refused characters go first and the slash is added afterwards, but only to a text that
    // is not empty. "|" therefore ends as "" and does not turn into the root folder "/".
    const struct {
        const char* folder;
        const char* storedFolder;
    } folders[] = {
        {"/data/csv", "/data/csv/"},        {"/data/csv/", "/data/csv/"}, {"", ""},
        {"/da*ta/c?s\"v<>|", "/data/csv/"}, {"relative", "relative/"},    {"|", ""},
    };
    for (const auto& c : folders)
        EXPECT_EQ(CsvFolderText(QString::fromUtf8(c.folder)).toStdString(), c.storedFolder) << c.folder;

    // A slash is not a refused character, so "sub/name.csv" keeps its folder part.
    const struct {
        const char* name;
        const char* storedName;
    } names[] = {
        {"log|2024?.csv", "log2024.csv"}, {"a<b>.csv", "ab.csv"},   {"\"q\".csv", "q.csv"}, {"*", ""},
        {"sub/name.csv", "sub/name.csv"}, {"数据.csv", "数据.csv"},
    };
    for (const auto& c : names)
        EXPECT_EQ(RemoveRefusedPathChars(QString::fromUtf8(c.name)).toStdString(), c.storedName) << c.name;
}

TEST(CsvPathRules, APathSplitsAtItsLastSlash) {
    // The slash stays with the folder, so folder and name joined give the path back: "/log.csv"
    // splits into "/" and "log.csv". A path without a slash has an empty folder, and one ending in
    // a slash has an empty name.
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"/data/csv/log.csv", "/data/csv/", "log.csv"},
        {"/log.csv", "/", "log.csv"},
        {"log.csv", "", "log.csv"},
        {"/data/", "/data/", ""},
        {"a.b/c.d.csv", "a.b/", "c.d.csv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOfPath(QString::fromUtf8(c.path)).toStdString(), c.folder) << c.path;
        EXPECT_EQ(NameOfPath(QString::fromUtf8(c.path)).toStdString(), c.name) << c.path;
    }
    CCsvFileSave holder;
    holder.SetPath(QStringLiteral("/data/csv/log.csv"));
    EXPECT_EQ(holder.GetFolder(), "/data/csv/");
    EXPECT_EQ(holder.GetFileName(), "log.csv");
    EXPECT_EQ(holder.GetFullPath(), "/data/csv/log.csv");
    // The setters clean their input as they store it: "/other" becomes "/other/" and "x?.csv"
    // becomes "x.csv". The full path from SetPath stays in force until BuildFullPath joins the
    // two.
    holder.SetFolder(QStringLiteral("/other"));
    holder.SetFileName(QStringLiteral("x?.csv"));
    EXPECT_EQ(holder.GetFullPath(), "/data/csv/log.csv") << "the full path is built only on request";
    holder.BuildFullPath();
    EXPECT_EQ(holder.GetFullPath(), "/other/x.csv");
}

TEST(CsvPathRules, OnlyAbsoluteCleanPathsWithoutRefusedCharactersMayBeOpened) {
    // An absolute path is still refused if it has a doubled slash, a "." or ".." part, or a slash
    // at the end. Spaces and Chinese characters are allowed.
    const struct {
        const char* path;
        bool valid;
    } cases[] = {
        {"/tmp/a.csv", true},
        {"/tmp/数据 1.csv", true},
        {"a.csv", false},
        {"./a.csv", false},
        {"", false},
        {"/tmp//a.csv", false},
        {"/tmp/../a.csv", false},
        {"/tmp/./a.csv", false},
        {"/tmp/a/", false},
        {"/tmp/a*.csv", false},
        {"/tmp/a?.csv", false},
        {"/tmp/a|b.csv", false},
        {"/tmp/<a>.csv", false},
        {"/tmp/\"a\".csv", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidCsvPath(QString::fromUtf8(c.path)), c.valid) << c.path;
}

TEST_F(CsvFile, OpenCreatesAMissingFileAndKeepsAnExistingOnesContent) {
    MessageBoxRecorder boxes;
    CCsvFileSave holder;
    ASSERT_TRUE(holder.Open(Dir() + "new.csv"));
    EXPECT_TRUE(QFileInfo::exists(Dir() + "new.csv"));
    WriteText(Dir() + "old.csv", "a,b\n1,2\n");
    // The same holder is opened again without a Close in between, so Open has to cope with a file
    // that is already open.
    ASSERT_TRUE(holder.Open(Dir() + "old.csv"));
    // Reading everything does two jobs: it shows that the position starts at the beginning and the
    // file was not truncated, and it moves the position to the end, so the next write appends.
    EXPECT_EQ(holder.GetFile()->readAll(), "a,b\n1,2\n");
    holder.GetFile()->write("3,4\n");
    // Writes are buffered, so the file must be closed before ReadText opens it separately, or the
    // new row could be absent.
    holder.Close();
    EXPECT_EQ(ReadText(Dir() + "old.csv"), "a,b\n1,2\n3,4\n");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(CsvFile, ARefusedOrFailedOpenShowsOneBoxWithPathAndReasonAndLeavesNothingBehind) {
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    WriteText(Dir() + "readonly.csv", "keep\n");
    QFile::setPermissions(Dir() + "readonly.csv", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The unprivileged check below must be able to reach the file.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                          QFile::ExeGroup);
    // The snapshot is taken once the folder and the read-only file exist, so each case can be
    // compared with the same starting state.
    const QStringList before = Contents(dir.path());
    const QString previousCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path())) << "a relative path would land here";

    // The reason is looked up in the loaded pack rather than spelled out. The check that it is not
    // empty matters because a missing string would make the later text comparison say very little.
    const QString invalidName = platform::resString(kInvalidNameId);
    ASSERT_FALSE(invalidName.isEmpty());
    // The first four paths are turned down by the path rules and give the pack's text. The last
    // three pass those rules and fail in the system call, so they carry the system's own wording.
    const struct {
        QString path;
        QString reason;
        bool unprivileged;
    } cases[] = {
        {QStringLiteral("relative.csv"), invalidName, false},
        {QStringLiteral("folder/relative.csv"), invalidName, false},
        {Dir() + "bad|name.csv", invalidName, false},
        {Dir() + "what?.csv", invalidName, false},
        {Dir() + "missing/x.csv", QStringLiteral("No such file or directory"), false},
        {Dir() + "readonly.csv", QStringLiteral("Permission denied"), true},
        {Dir() + "folder", QStringLiteral("Is a directory"), false},
    };
    for (const auto& c : cases) {
        MessageBoxRecorder boxes;
        CCsvFileSave holder;
        bool opened = false;
        {
            // Root ignores permission bits, so the read-only case has to run as another user. The
            // inner block ends that user's scope right after Open, and the checks below run with
            // the original rights again.
            std::optional<AsUnprivilegedUser> user;
            if (c.unprivileged)
                user.emplace();
            opened = holder.Open(c.path);
        }
        EXPECT_FALSE(opened) << c.path.toStdString();
        EXPECT_FALSE(holder.IsOpen());
        // This has to be an ASSERT, because the lines below read the first box and there would be
        // none to read if Open had stayed silent.
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.path.toStdString();
        EXPECT_EQ(boxes.Boxes()[0].text, CCsvFileSave::OpenFailureText(c.path, c.reason));
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(c.path + QLatin1Char('\n')));
        EXPECT_EQ(boxes.Boxes()[0].buttons, QMessageBox::Ok);
        EXPECT_EQ(Contents(dir.path()), before) << "after " << c.path.toStdString();
    }
    EXPECT_EQ(ReadText(Dir() + "readonly.csv"), "keep\n");
    // The working directory is process-wide, so it is put back before the fixture deletes the
    // folder it points to.
    QDir::setCurrent(previousCurrent);
}

TEST(CsvFileText, TheReasonIsCutTo255Characters) {
    // Only the reason is shortened: of 400 letters 255 remain, while the path and the line break
    // are not counted.
    const QString text = CCsvFileSave::OpenFailureText(QStringLiteral("/p"), QString(400, QLatin1Char('r')));
    EXPECT_EQ(text, QStringLiteral("/p\n") + QString(255, QLatin1Char('r')));
}

TEST_F(CsvFile, ConstructorsOpenOnlyAnExistingFileAndReportWhyNot) {
    MessageBoxRecorder boxes;
    WriteText(Dir() + "here.csv", "x\n");
    // The folder comes without a slash and the name with a refused character. Both are cleaned
    // before the file is looked up, so "he|re.csv" finds here.csv.
    CCsvFileSave fromParts(dir.path(), QStringLiteral("he|re.csv"));
    EXPECT_TRUE(fromParts.IsOpen());
    EXPECT_EQ(fromParts.GetFullPath(), Dir() + "here.csv");
    EXPECT_TRUE(fromParts.GetOpenError().isEmpty());

    // Unlike Open, this constructor does not create a missing file. Folder and name are still
    // filled in, so the caller can show or reuse them, and GetOpenError tells why the file is not
    // open.
    CCsvFileSave fromPath(Dir() + "absent.csv");
    EXPECT_FALSE(fromPath.IsOpen());
    EXPECT_EQ(fromPath.GetFolder(), Dir());
    EXPECT_EQ(fromPath.GetFileName(), "absent.csv");
    EXPECT_FALSE(fromPath.GetOpenError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Dir() + "absent.csv"));
    EXPECT_TRUE(boxes.Boxes().empty()) << "the caller reads the status; the holder shows nothing";
}

namespace {

// Each request for a file dialog is recorded and answered with the next path from answers. When
// the queue is empty the answer is an empty string. Tests fill answers before the dialog runs and
// read requests afterwards.
struct CsvManager : CsvFile {
    std::vector<platform::FileDialogRequest> requests;
    std::deque<QString> answers;
    platform::FileDialogAnswerer previous;

    void SetUp() override {
        theApp.SetDataFolder(dir.path().toStdString());
        previous = platform::setFileDialogAnswerer([this](const platform::FileDialogRequest& request) {
            requests.push_back(request);
            if (answers.empty())
                return QString();
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    // The installed answerer captures this fixture, so it must be replaced before the fixture is
    // destroyed.
    void TearDown() override { platform::setFileDialogAnswerer(previous); }
};

// DoModal blocks until the dialog closes, so the steps are handed to an OnModal object beforehand
// and run while the dialog is shown. If they leave it open it is rejected, since DoModal would
// otherwise not return. The Done check catches a run in which the steps never happened.
template <class Dialog> int RunDialog(Dialog& dialog, const std::function<void()>& steps) {
    testsupport::OnModal<Dialog> act([&](Dialog& shown) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(
            &shown, testsupport::kHungTestMs)); // a person starts once it has the focus
        steps();
        if (shown.isVisible())
            shown.reject();
    });
    const int result = dialog.DoModal();
    EXPECT_TRUE(act.Done());
    return result;
}

} // namespace

TEST_F(CsvManager, BrowseAsksTheHelperAndOkCreatesAndKeepsTheChosenFile) {
    MessageBoxRecorder boxes;
    // The answer must be queued before the dialog runs, because the question appears in the middle
    // of the browse click.
    boxes.QueueAnswer(QMessageBox::Yes); // create the file?
    CCsvFileManager manager;
    EXPECT_EQ(manager.GetFolder(), Dir()) << "it starts in the data folder";
    manager.SetFileName(QStringLiteral("trace.csv"));
    const QString chosen = Dir() + "chosen.csv";
    answers.push_back(chosen);
    auto* path = manager.findChild<QLineEdit*>(QStringLiteral("c2663"));
    ASSERT_TRUE(path);
    const int result = RunDialog(manager, [&] {
        EXPECT_TRUE(ClickButton(manager, QStringLiteral("c2664")));
        EXPECT_EQ(path->text(), chosen);
        // Return is sent to the path box, not to a button, so this also checks that Enter in the
        // text field accepts the dialog.
        path->setFocus();
        QTest::keyClick(path, Qt::Key_Return); // OK is the default button
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(requests.size(), 1u);
    // The request shows what the manager passes on: its current name and folder, the filter from
    // the pack and the wish to be asked before a file is created.
    const platform::FileDialogRequest& request = requests[0];
    EXPECT_EQ(request.kind, platform::FileDialogRequest::Open);
    EXPECT_EQ(request.defaultSuffix, "CSV");
    EXPECT_EQ(request.fileName, "trace.csv");
    EXPECT_EQ(request.folder, Dir());
    EXPECT_EQ(request.filter, platform::resString(10818u));
    EXPECT_TRUE(request.createPrompt);
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the create question, nothing else";
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(chosen));
    EXPECT_TRUE(boxes.Boxes()[0].buttons.testFlag(QMessageBox::No));
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_EQ(manager.GetFullPath(), chosen);
    EXPECT_FALSE(manager.IsOpen()) << "the manager closes the file it checked";
}

TEST_F(CsvManager, DecliningToCreateReturnsToTheDialog) {
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::No);
    CCsvFileManager manager;
    // The browse loops on No: the first path is declined, the dialog is requested again and
    // returns the second path, and the queued Yes accepts that one. A single click therefore
    // produces two requests.
    answers = {Dir() + "declined.csv", Dir() + "second.csv"};
    boxes.QueueAnswer(QMessageBox::Yes);
    RunDialog(manager, [&] { EXPECT_TRUE(ClickButton(manager, QStringLiteral("c2664"))); });
    ASSERT_EQ(requests.size(), 2u) << "No asks again";
    EXPECT_EQ(manager.findChild<QLineEdit*>(QStringLiteral("c2663"))->text(), Dir() + "second.csv");
    EXPECT_FALSE(QFileInfo::exists(Dir() + "declined.csv"));
}

TEST_F(CsvManager, OkWithABadPathShowsWhyAndStaysOpen) {
    MessageBoxRecorder boxes;
    CCsvFileManager manager;
    const QString previousCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    bool stayed = false;
    const int result = RunDialog(manager, [&] {
        auto* path = manager.findChild<QLineEdit*>(QStringLiteral("c2663"));
        // The two paths fail at different stages. The relative one breaks the path rules, while
        // the second is well formed but lies in a folder that does not exist.
        TypeInto(*path, QStringLiteral("relative.csv"));
        EXPECT_TRUE(ClickButton(manager, QStringLiteral("c1")));
        stayed = manager.isVisible();
        TypeInto(*path, Dir() + "no/such/folder.csv");
        EXPECT_TRUE(ClickButton(manager, QStringLiteral("c1")));
        // Both results are combined, so closing after either attempt fails the test. The click on
        // OK is handled before ClickButton returns, which is why visibility can be read at once.
        stayed = stayed && manager.isVisible();
        QTest::keyClick(path, Qt::Key_Escape);
    });
    QDir::setCurrent(previousCurrent);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(platform::resString(kInvalidNameId)));
    EXPECT_TRUE(boxes.Boxes()[1].text.startsWith(Dir() + "no/such/folder.csv\n"));
    // The working directory was the temporary folder during the run, so a file created from the
    // relative path would turn up here.
    EXPECT_TRUE(Contents(dir.path()).isEmpty());
}
