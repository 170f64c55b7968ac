#include "AtomicSave.h"
#include "IniFile.h"
#include "TestEnvironment.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testsupport::ReadFile;

namespace {

struct AtomicSaveTest : ::testing::Test {
    QTemporaryDir dir;
    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // The folder's files, sorted, in one text.
    std::string entries() const { return names().join(' ').toStdString(); }
    void removeAll() const {
        for (const QString& name : names())
            QFile::remove(dir.filePath(name));
    }
};

// The two roads that save a file whole: the library's files, and ini keys.
struct SaveRoad {
    const char* name;
    std::function<bool(const std::string& path, const std::string& content)> save;
    std::function<std::string(const std::string& path)> read;
};

const SaveRoad kRoads[] = {
    {"SaveAtomically",
     [](const std::string& p, const std::string& c) { return platform::SaveAtomically(p, c); },
     [](const std::string& p) { return ReadFile(p); }},
    {"iniWrite",
     [](const std::string& p, const std::string& c) { return platform::iniWrite(p, "A", "v", c); },
     [](const std::string& p) { return platform::iniRead(p, "A", "v").value_or("(none)"); }},
};

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// A process of its own that saves `content` to `path` again and again until
// it is killed.
pid_t StartSavingForever(const SaveRoad& road, const std::string& path, const std::string& content) {
    const pid_t child = ::fork();
    if (child == 0) {
        for (;;)
            road.save(path, content);
    }
    return child;
}

// Waits until a file other than `target` lies in the folder, that is, until
// the saving process is between creating its temporary and renaming it.
bool WaitForTemporary(const QDir& folder, const std::string& target) {
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHungTest;
    while (std::chrono::steady_clock::now() < deadline) {
        const QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
        if (names.size() > 1 || (names.size() == 1 && names.front().toStdString() != target))
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return false;
}

} // namespace

// A process stopped in the middle of a save keeps its temporary while it
// lives; once it is killed, the next save beside it removes what it left.
TEST_F(AtomicSaveTest, TemporaryOfAKilledSaveIsRemovedAndALiveOneKept) {
    const std::string big(2 << 20, 'b');
    for (const SaveRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        const std::string name = "Tandel.CST";
        const std::string target = path(name);
        ASSERT_TRUE(road.save(target, "first"));
        // Stop the other process while its temporary exists.
        pid_t child = -1;
        QStringList live;
        for (int attempt = 0; attempt < 100 && live.isEmpty(); ++attempt) {
            child = StartSavingForever(road, target, big);
            ASSERT_GT(child, 0);
            ASSERT_TRUE(WaitForTemporary(QDir(dir.path()), name));
            ::kill(child, SIGSTOP);
            ::waitpid(child, nullptr, WUNTRACED);
            live = names();
            live.removeAll(QString::fromStdString(name));
            if (live.isEmpty()) { // it renamed just before it stopped
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
        }
        ASSERT_FALSE(live.isEmpty());

        ASSERT_TRUE(road.save(target, "second"));
        EXPECT_EQ(road.read(target), "second");
        for (const QString& temporary : live)
            EXPECT_TRUE(names().contains(temporary))
                << "a live process's temporary was removed: " << temporary.toStdString();

        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ASSERT_TRUE(road.save(target, "third"));
        EXPECT_EQ(road.read(target), "third");
        EXPECT_EQ(entries(), name);
        removeAll();
    }
}

// Files named as temporaries of this very process, left by an earlier one
// that had the same process id, neither make a save fail nor stay; nor does a
// dead process's. Files of other names, and another file's temporaries, are
// left alone.
TEST_F(AtomicSaveTest, LeftoversOfEarlierProcessesNeitherBlockNorStay) {
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string name = "Tandel.CST";
    const std::vector<std::string> others = {
        name + ".bak",
        name + ".tmp",
        name + ".tmpnotes",
        name + ".tmp-1",
        "a.FPD.tmp" + std::to_string(dead) + "-1",
    };
    for (const SaveRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        for (const std::string& other : others)
            WriteTextFile(path(other), "keep");
        for (int serial = 1; serial <= 2000; ++serial)
            WriteTextFile(path(name + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial)),
                          "stale");
        WriteTextFile(path(name + ".tmp" + std::to_string(dead) + "-7"), "stale");

        ASSERT_TRUE(road.save(path(name), "saved"));
        EXPECT_EQ(road.read(path(name)), "saved");
        QStringList expected{QString::fromStdString(name)};
        for (const std::string& other : others)
            expected << QString::fromStdString(other);
        expected.sort();
        EXPECT_EQ(entries(), expected.join(' ').toStdString());
        removeAll();
    }
}

// The new file keeps the permissions the user gave the old one.
TEST_F(AtomicSaveTest, SaveKeepsTheOldFilesPermissions) {
    for (const SaveRoad& road : kRoads) {
        for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
            SCOPED_TRACE(std::string(road.name) + " " + std::to_string(mode));
            const std::string target = path("kept.ini");
            ASSERT_TRUE(road.save(target, "first"));
            ASSERT_EQ(::chmod(target.c_str(), mode), 0);
            ASSERT_TRUE(road.save(target, "second"));
            struct stat st {};
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, mode);
            EXPECT_EQ(road.read(target), "second");
            removeAll();
        }
    }
}

// A file the user keeps elsewhere and links into the folder stays linked:
// the save replaces the file the link points to.
TEST_F(AtomicSaveTest, SaveThroughALinkReplacesTheLinkedFile) {
    for (const SaveRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real")));
        const std::string real = path("real/kept.ini");
        const std::string link = path("kept.ini");
        ASSERT_TRUE(road.save(real, "first"));
        ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
        ASSERT_TRUE(road.save(link, "second"));
        struct stat st {};
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(road.read(real), "second");
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
        removeAll();
        ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("real"))).removeRecursively());
    }
}
