#include "AtomicSave.h"
#include "IniFile.h"
#include "PrintOutputFile.h"
#include "TestEnvironment.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

namespace {

// The two ways a file output replaces its target: a save, and a printed PDF
// moved over its file when the job completed. Each says whether the user is
// told of a failure.
struct OutputRoad {
    const char* name;
    std::function<bool(const std::string& path, const std::string& content)> write;
};

const OutputRoad kOutputRoads[] = {
    {"SaveAtomically",
     [](const std::string& p, const std::string& c) {
         platform::SaveFailure failure = platform::SaveFailure::kNone;
         const bool saved = platform::SaveAtomically(p, c, nullptr, nullptr, &failure);
         // A refused target is never opened, so nothing of it was touched.
         EXPECT_EQ(failure, saved ? platform::SaveFailure::kNone : platform::SaveFailure::kNotOpened);
         return saved;
     }},
    {"PrintOutputFile",
     [](const std::string& p, const std::string& c) {
         QPrinter printer;
         printer.setOutputFormat(QPrinter::PdfFormat);
         printer.setOutputFileName(QString::fromStdString(p));
         platform::PrintOutputFile output;
         if (!output.redirect(printer))
             return false;
         // The job writes its pages where the printer now points.
         std::ofstream(printer.outputFileName().toStdString(), std::ios::binary) << c;
         return output.commit();
     }},
};

enum class Target { kNew, kRegular, kReadOnly, kLink, kDanglingLink, kPipe };

struct TargetCase {
    const char* name;
    Target target;
    bool written; // the new bytes reached the file; false: the user is told it failed
    mode_t mode;  // the permissions of the file that holds the bytes afterwards
};

} // namespace

// A save or a printed file honours what stands at its name: a new file gets
// the umask's permissions, a replaced one keeps its own, a write-protected
// file is refused and left whole (also for root, who could write it), a link
// stays a link to the replaced file, and a pipe is never deleted.
TEST_F(AtomicSaveTest, EachKindOfTargetIsWrittenOrRefusedAsItIs) {
    const mode_t previousUmask = ::umask(022);
    // Every name in a folder, pipes and links among them.
    const auto namesIn = [](const std::string& folder) {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const TargetCase cases[] = {
        {"new", Target::kNew, true, 0644},
        {"regular", Target::kRegular, true, 0640},
        {"read-only", Target::kReadOnly, false, 0444},
        {"link", Target::kLink, true, 0600},
        {"dangling link", Target::kDanglingLink, true, 0644},
        {"pipe", Target::kPipe, false, 0},
    };
    for (const OutputRoad& road : kOutputRoads) {
        for (const TargetCase& c : cases) {
            SCOPED_TRACE(std::string(road.name) + ", " + c.name);
            ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real")));
            const std::string name = path("out.file");
            const std::string real = path("real/out.file");
            const bool linked = c.target == Target::kLink || c.target == Target::kDanglingLink;
            const std::string holder = linked ? real : name;
            switch (c.target) {
            case Target::kNew:
            case Target::kDanglingLink:
                break;
            case Target::kRegular:
            case Target::kReadOnly:
            case Target::kLink:
                WriteTextFile(holder, "old");
                ASSERT_EQ(::chmod(holder.c_str(), c.mode), 0);
                break;
            case Target::kPipe:
                ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
                break;
            }
            if (linked) {
                ASSERT_EQ(::symlink("real/out.file", name.c_str()), 0);
            }

            EXPECT_EQ(road.write(name, "new bytes"), c.written);

            struct stat st {};
            ASSERT_EQ(::lstat(name.c_str(), &st), 0);
            EXPECT_EQ(S_ISLNK(st.st_mode), linked);
            if (c.target == Target::kPipe) {
                EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
            } else {
                EXPECT_EQ(ReadFile(holder), c.written ? "new bytes" : "old");
                ASSERT_EQ(::stat(holder.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 0777, c.mode);
            }
            // Nothing written aside is left beside either name.
            EXPECT_EQ(namesIn(dir.path().toStdString()), (std::vector<std::string>{"out.file", "real"}));
            EXPECT_EQ(namesIn(path("real")), linked && c.written ? std::vector<std::string>{"out.file"}
                                                                 : std::vector<std::string>{});
            std::filesystem::remove(name);
            std::filesystem::remove_all(path("real"));
        }
    }
    ::umask(previousUmask);
}
