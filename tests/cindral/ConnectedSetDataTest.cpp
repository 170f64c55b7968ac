// The connection table: the list file shared by every window, its current
// entry and change detection.
#include "ConnectedSetData.h"
#include "Cindral.h"
#include "DriveStates.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>

using namespace cindral;

namespace {

// Exercises the 32-entry connection table through CConnectedSetData objects that share one list
// file. readData brings the file's entries and current entry into an object, setConntectionInf and
// setConnectionNo change that object alone, and writeData publishes the change, which other
// objects detect with IsChange. getCurrentStation, getTargetStation and resolveStation work from
// the saved list and not from a caller's object. Drive states and types are kept per station for
// the whole process, outside the file, so the fixture clears them after each test.
stConnectedSet Record(int station, const std::string& name, int inUse = 1) {
    stConnectedSet r;
    // Clears the state and the unused tail of the name too, so that whole records can be compared
    // byte by byte.
    std::memset(&r, 0, sizeof r);
    r.inUse = inUse;
    r.station = station;
    name.copy(r.name, sizeof r.name - 1); // the record is zeroed, so the name stays terminated
    return r;
}

// Prefills the record with values no table holds, so a getInformation that reports success without
// filling it shows up in the caller's checks.
stConnectedSet Info(const CConnectedSetData& table, int entry) {
    stConnectedSet r = Record(-99, "unset", -99);
    EXPECT_EQ(table.getInformation(entry, &r), kOk) << entry;
    return r;
}

struct ConnectionTable : ::testing::Test {
    testsupport::TempProgramFolder folder;
    std::string ListPath() const { return folder.FilePath(kConnectionListFileName); }
    void TearDown() override { DriveStates::Clear(); }

    // A table of three drives, entry 5 current, saved to the list file.
    CConnectedSetData SavedTable() {
        // Reading first supplies the default entry 1, so entries 1, 2, 5 and 32 end up in use. The
        // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
        CConnectedSetData table;
        EXPECT_EQ(table.readData(), kOk);
        const stConnectedSet a = Record(3, "Feed axis"), b = Record(256, "All drives"),
                             c = Record(12, "进给轴");
        EXPECT_EQ(table.setConntectionInf(2, &a, 0), kOk);
        EXPECT_EQ(table.setConntectionInf(5, &b, 0), kOk);
        EXPECT_EQ(table.setConntectionInf(32, &c, 0), kOk);
        // Entry and station differ on purpose: with entry 5 current, getConnectionNo gives 5 and
        // getConnectionKNo gives 256, so a mix-up of the two is noticed.
        EXPECT_EQ(table.setConnectionNo(5), kOk);
        EXPECT_EQ(table.writeData(), kOk);
        return table;
    }
};

} // namespace

TEST_F(ConnectionTable, WithoutAListFileEntryOneIsStationOne) {
    CConnectedSetData table;
    // An object that has not read the list has no current entry, which is reported as 0.
    EXPECT_EQ(table.getConnectionNo(), 0);
    ASSERT_EQ(table.readData(), kOk);
    EXPECT_EQ(table.getPath(), folder.Path());
    EXPECT_EQ(table.getConnectionNo(), 1);
    EXPECT_EQ(table.getConnectionKNo(), 1);
    const stConnectedSet first = Info(table, 1);
    EXPECT_EQ(first.inUse, 1);
    EXPECT_EQ(first.station, 1);
    EXPECT_STREQ(first.name, "Drive 1");
    for (int entry = 2; entry <= 32; ++entry) {
        const stConnectedSet r = Info(table, entry);
        EXPECT_EQ(r.inUse, 0);
        // An empty entry promises only a station of 0 or less, not one fixed value.
        EXPECT_LE(r.station, 0);
        EXPECT_STREQ(r.name, "");
    }
    stConnectedSet r;
    EXPECT_EQ(table.getInformation(0, &r), kInvalidRequest);
    EXPECT_EQ(table.getInformation(33, &r), kInvalidRequest);
    EXPECT_EQ(table.getInformation(1, nullptr), kInvalidRequest);
    // Reading creates nothing.
    EXPECT_FALSE(platform::StampOf(ListPath()).exists);
}

TEST_F(ConnectionTable, WhatOneObjectWritesAnotherReadsBack) {
    const CConnectedSetData written = SavedTable();
    CConnectedSetData other;
    // Gives the path in full, which must lead to the same file that writeData used without an
    // argument.
    ASSERT_EQ(other.readData((other.getPath() + "Tandel.CST").c_str()), kOk);
    EXPECT_EQ(other.getConnectionNo(), 5);
    EXPECT_EQ(other.getConnectionKNo(), 256);
    for (int entry = 1; entry <= 32; ++entry) {
        const stConnectedSet a = Info(written, entry), b = Info(other, entry);
        // Compares the records as bytes, so the tail of the name behind its NUL has to match as
        // well.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << entry;
    }
    EXPECT_STREQ(Info(other, 32).name, "进给轴");
    EXPECT_EQ(Info(other, 2).station, 3);
    // The default entry 1 was kept.
    EXPECT_EQ(Info(other, 1).station, 1);

    // Copies are independent tables.
    CConnectedSetData copy = other;
    copy.setConnectionNo(2);
    EXPECT_EQ(other.getConnectionNo(), 5);
    // Entry 2 holds station 3, so the copy moved to it while the original stayed on entry 5.
    EXPECT_EQ(copy.getConnectionKNo(), 3);
}

TEST_F(ConnectionTable, ReadingTakesTheFilesCurrentEntryEvenNone) {
    CConnectedSetData table = SavedTable();
    table.setConnectionNo(0);
    ASSERT_EQ(table.writeData(), kOk);
    CConnectedSetData other;
    // Asks for entry 2 before reading; whatever that leaves in the object, the read must end with
    // the file's 0.
    other.setConnectionNo(2);
    ASSERT_EQ(other.readData(), kOk);
    EXPECT_EQ(other.getConnectionNo(), 0);
    EXPECT_EQ(other.getConnectionKNo(), 0);
    // A number outside the table is refused and leaves the current entry as it was.
    EXPECT_EQ(other.setConnectionNo(33), kInvalidRequest);
    EXPECT_EQ(other.getConnectionNo(), 0);
}

TEST_F(ConnectionTable, StoreAndDeleteEntries) {
    CConnectedSetData table = SavedTable();
    // 0 and 257 lie just outside the valid stations; SavedTable has already stored 256.
    const stConnectedSet bad[] = {Record(0, "x"), Record(257, "x"), Record(-1, "x"), Record(-5, "x")};
    for (const auto& r : bad)
        EXPECT_EQ(table.setConntectionInf(3, &r, 0), kInvalidRequest) << r.station;
    // Station 9 is valid, so the refusals below come from the entry number, the null pointer or
    // the last argument, where 0 stores and 1 deletes.
    const stConnectedSet good = Record(9, "x");
    EXPECT_EQ(table.setConntectionInf(0, &good, 0), kInvalidRequest);
    EXPECT_EQ(table.setConntectionInf(33, &good, 0), kInvalidRequest);
    EXPECT_EQ(table.setConntectionInf(3, nullptr, 0), kInvalidRequest);
    EXPECT_EQ(table.setConntectionInf(3, &good, 2), kInvalidRequest);
    EXPECT_EQ(table.setConntectionInf(3, &good, 1), kInvalidRequest); // deleting takes station -1
    // After all the refused calls entry 3 is still empty.
    EXPECT_EQ(Info(table, 3).station, 0);

    // A deletion needs both signs: station -1 in the record and 1 as the last argument.
    const stConnectedSet deleted = Record(-1, "");
    ASSERT_EQ(table.setConntectionInf(5, &deleted, 1), kOk);
    EXPECT_EQ(Info(table, 5).inUse, 0);
    EXPECT_LE(Info(table, 5).station, 0);
    EXPECT_EQ(table.getConnectionNo(), 0); // the current entry went with it
    ASSERT_EQ(table.writeData(), kOk);
    CConnectedSetData other;
    ASSERT_EQ(other.readData(), kOk);
    EXPECT_EQ(Info(other, 5).inUse, 0);
    EXPECT_EQ(Info(other, 2).station, 3);
}

TEST_F(ConnectionTable, NamesAreCutTo64BytesOnACharacterBoundary) {
    CConnectedSetData table;
    ASSERT_EQ(table.readData(), kOk);
    stConnectedSet full = Record(4, "");
    // The field holds 64 bytes and a NUL. With no NUL in it, the table has to stop at the field's
    // end by itself.
    std::memset(full.name, 'n', sizeof full.name); // 65 bytes, no NUL
    ASSERT_EQ(table.setConntectionInf(4, &full, 0), kOk);
    EXPECT_EQ(std::string(Info(table, 4).name), std::string(64, 'n'));

    std::string chinese;
    for (int i = 0; i < 22; ++i)
        chinese += "轴"; // 66 bytes
    stConnectedSet wide = Record(6, "");
    // 22 characters of 3 bytes make 66, and the field takes 65 of them. A plain cut at 64 would
    // leave one byte of the last character, so the name goes back to 21 whole characters, 63
    // bytes.
    std::memcpy(wide.name, chinese.data(), sizeof wide.name); // cut inside the 22nd character
    ASSERT_EQ(table.setConntectionInf(6, &wide, 0), kOk);
    EXPECT_EQ(std::string(Info(table, 6).name), chinese.substr(0, 63));
    ASSERT_EQ(table.writeData(), kOk);
    CConnectedSetData other;
    ASSERT_EQ(other.readData(), kOk);
    // The shortened name also has to come through the file unchanged.
    EXPECT_EQ(std::string(Info(other, 6).name), chinese.substr(0, 63));
}

TEST_F(ConnectionTable, StationTexts) {
    CConnectedSetData table;
    // Room for three characters and a NUL, the longest results being "BRD" and "255". The old
    // contents show that a refused station empties the text.
    char text[4] = "xxx";
    EXPECT_EQ(table.getStringOfIDNumber(256, text), kOk);
    EXPECT_STREQ(text, "BRD");
    EXPECT_EQ(table.getStringOfIDNumber(255, text), kOk);
    EXPECT_STREQ(text, "255");
    EXPECT_EQ(table.getStringOfIDNumber(7, text), kOk);
    EXPECT_STREQ(text, "7");
    EXPECT_EQ(table.getStringOfIDNumber(0, text), kStationOutOfRange);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(table.getStringOfIDNumber(257, text), kStationOutOfRange);
}

TEST_F(ConnectionTable, ChangeIsSeenByOtherObjectsOnly) {
    CConnectedSetData a, b;
    EXPECT_NE(a.IsChange(), 0); // never read
    ASSERT_EQ(a.readData(), kOk);
    ASSERT_EQ(b.readData(), kOk);
    EXPECT_EQ(a.IsChange(), 0);
    EXPECT_EQ(b.IsChange(), 0);

    const stConnectedSet r = Record(9, "New");
    ASSERT_EQ(a.setConntectionInf(3, &r, 0), kOk);
    // b compares itself with the file, so a change held only in a's memory is invisible to it.
    EXPECT_EQ(b.IsChange(), 0); // not saved yet
    ASSERT_EQ(a.writeData(), kOk);
    EXPECT_EQ(a.IsChange(), 0); // its own save
    EXPECT_NE(b.IsChange(), 0);
    // Asking does not use up the answer; only readData or writeData brings the object level with
    // the file again.
    EXPECT_NE(b.IsChange(), 0); // until it reads
    ASSERT_EQ(b.readData(), kOk);
    EXPECT_EQ(b.IsChange(), 0);
    EXPECT_EQ(Info(b, 3).station, 9);

    // A save with the same content is still a change; a touch is not.
    ASSERT_EQ(b.writeData(), kOk);
    EXPECT_NE(a.IsChange(), 0);
    ASSERT_EQ(a.readData(), kOk);
    const std::string text = testsupport::ReadFile(ListPath());
    // IsChange must judge by what the file says and not by its time stamp, or this rewrite would
    // count as a save.
    folder.WriteFile(kConnectionListFileName, text); // same bytes, new time
    EXPECT_EQ(a.IsChange(), 0);

    // Another process's save looks the same: a new file with a new token.
    std::string edited = text;
    // Skips the six characters of "write=" and replaces the 16-digit token behind it. The entries
    // stay the same, so the token alone has to reveal the save.
    edited.replace(edited.find("write=") + 6, 16, "00000000deadbeef");
    folder.WriteFile(kConnectionListFileName, edited);
    EXPECT_NE(a.IsChange(), 0);
    std::remove(ListPath().c_str());
    // A list file that has disappeared counts as a change too.
    EXPECT_NE(b.IsChange(), 0);
}

TEST_F(ConnectionTable, AFailedSaveKeepsTheOldFile) {
    CConnectedSetData table = SavedTable();
    const std::string before = testsupport::ReadFile(ListPath());
    // 26 names of 60 characters are 1560 bytes before anything else, well over the limit set
    // below.
    for (int entry = 6; entry <= 31; ++entry) {
        const stConnectedSet r = Record(entry, std::string(60, 'w'));
        ASSERT_EQ(table.setConntectionInf(entry, &r, 0), kOk);
    }
    // The file system takes no file larger than 256 bytes: the save fails
    // while writing the new content.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which would end the process by default. When it is
    // ignored, the write fails with an error that writeData can report.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const short result = table.writeData();
    // The limit covers every file the process writes, so it is lifted before any check can print
    // or touch a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, kListFileNotWritten);
    EXPECT_EQ(testsupport::ReadFile(ListPath()), before);
    EXPECT_EQ(table.IsChange(), 0); // its last read or write is still the file
    CConnectedSetData other;
    ASSERT_EQ(other.readData(), kOk);
    // table still has entry 6 in memory, but the file does not, so a new reader finds it empty.
    EXPECT_EQ(Info(other, 6).inUse, 0);
    // No temporary file is left behind.
    int files = 0;
    // Counts names that begin with the list file's name, which also catches a temporary file made
    // by adding a suffix. A count of 1 is the list file alone.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.path().filename().string().rfind("Tandel.CST", 0) == 0;
    EXPECT_EQ(files, 1);
    // Nowhere to save.
    EXPECT_EQ(table.writeData((folder.Path() + "missing/Tandel.CST").c_str()), kListFileNotWritten);
}

TEST_F(ConnectionTable, ADamagedListFileIsReportedAndLosesNothing) {
    CConnectedSetData table = SavedTable();
    // The file is read for the last case while this array is built, before the loop overwrites it.
    // That case is a real list cut off after 100 bytes, so an incomplete file must be noticed, not
    // only foreign content.
    const struct {
        std::string content;
        short result;
    } cases[] = {
        {"garbage\n", kListFileDamaged},
        {std::string("\0\0\0\x85\x01", 5), kListFileDamaged},
        {std::string(100000, 'A'), kListFileDamaged},
        {testsupport::ReadFile(ListPath()).substr(0, 100), kListFileDamaged},
    };
    for (const auto& c : cases) {
        folder.WriteFile(kConnectionListFileName, c.content);
        // A fresh copy for each case, so each one starts from the table with entry 5 current.
        CConnectedSetData copy = table;
        EXPECT_EQ(copy.readData(), c.result);
        // The object keeps what it had, and the file is left for the user.
        EXPECT_EQ(copy.getConnectionNo(), 5);
        EXPECT_EQ(Info(copy, 2).station, 3);
        EXPECT_EQ(testsupport::ReadFile(ListPath()), c.content);
        int station = 0;
        // A damaged list is reported here as well; the default station 1 is used only when there
        // is no file.
        EXPECT_EQ(getCurrentStation(&station), kListFileDamaged);
    }
    // A folder in the file's place cannot be read at all.
    std::remove(ListPath().c_str());
    std::filesystem::create_directory(ListPath());
    EXPECT_EQ(table.readData(), kListFileUnreadable);
    // Saving cannot replace the folder either, and it fails with the writing code instead of the
    // reading one.
    EXPECT_EQ(table.writeData(), kListFileNotWritten);
}

TEST_F(ConnectionTable, CurrentAndTargetFollowTheLatestSave) {
    int station = -1;
    short entry = -1;
    // No list file yet: the default list.
    EXPECT_EQ(getCurrentStation(&station), kOk);
    EXPECT_EQ(station, 1);
    CConnectedSetData table = SavedTable();
    EXPECT_EQ(getCurrentStation(&station), kOk);
    EXPECT_EQ(station, 256);
    EXPECT_EQ(getTargetStation(&entry), kOk);
    EXPECT_EQ(entry, 5);
    table.setConnectionNo(2);
    ASSERT_EQ(table.writeData(), kOk);
    EXPECT_EQ(getCurrentStation(&station), kOk);
    EXPECT_EQ(station, 3);
    int target = 1;
    // The first argument is an entry number, not a station: entry 32 holds station 12, which
    // replaces the 1 in target.
    EXPECT_EQ(resolveStation(32, 0, 0, &target, 0, 0), kOk);
    EXPECT_EQ(target, 12);
    target = 1;
    EXPECT_EQ(resolveStation(7, 0, 0, &target, 0, 0), kInvalidRequest); // empty entry
    EXPECT_EQ(resolveStation(0, 0, 0, &target, 0, 0), kInvalidRequest);
    // Neither refused call wrote to target.
    EXPECT_EQ(target, 1);
    table.setConnectionNo(0);
    ASSERT_EQ(table.writeData(), kOk);
    // Reset to -1 so the next call can show that it leaves the output alone when no entry is
    // current.
    station = -1;
    EXPECT_EQ(getCurrentStation(&station), kNoCurrentConnection);
    EXPECT_EQ(station, -1);
    EXPECT_EQ(getTargetStation(&entry), kNoCurrentConnection);
}

TEST_F(ConnectionTable, StatesAreSharedAndSurviveReadsAndWrites) {
    CConnectedSetData a = SavedTable(), b;
    ASSERT_EQ(b.readData(), kOk);
    // States are set by station but read by entry: station 3 is entry 2, and station 12 is entry
    // 32.
    DriveStates::SetState(3, kStateReady);
    DriveStates::SetState(12, kStateSilent);
    DriveStates::SetType(3, 2);
    EXPECT_EQ(Info(b, 2).state, kStateReady);
    EXPECT_EQ(Info(b, 32).state, kStateSilent);
    // No state was set for station 256, so its entry reads as not checked.
    EXPECT_EQ(Info(b, 5).state, kStateNotChecked);
    // A record's state is not taken: states are the drives' own.
    stConnectedSet claim = Record(3, "Feed axis");
    claim.state = kStateSilent;
    ASSERT_EQ(a.setConntectionInf(2, &claim, 0), kOk);
    ASSERT_EQ(a.writeData(), kOk);
    ASSERT_EQ(b.readData(), kOk);
    EXPECT_EQ(Info(b, 2).state, kStateReady);
    short types[32];
    EXPECT_EQ(b.getInvType(types), kOk);
    // The array is indexed by entry - 1, so types[1] is entry 2, station 3, whose type was set to
    // 2.
    EXPECT_EQ(types[1], 2);
    EXPECT_EQ(types[31], -1); // not told yet
    EXPECT_EQ(types[2], -1);  // empty entry
    // The argument is a station: station 3 has type 2, while entry 3 is empty and gave -1 above.
    EXPECT_EQ(b.getInvInf(3), 2);
    // setnState forgets for every window.
    a.setnState();
    // b did not read again after a's call, so the states it shows are looked up when asked for and
    // not kept in the object.
    EXPECT_EQ(Info(b, 2).state, kStateNotChecked);
    b.getInvType(types);
    EXPECT_EQ(types[1], -1);
}

TEST_F(ConnectionTable, OnlyTheFirstReadOfTheProcessIsTheFirstTime) {
    const auto readTwice = [] {
        CConnectedSetData first;
        CConnectedSetData second;
        const int firstTime = first.readData() == kOk ? first.IsReadingFirstTime() : 9;
        const int secondTime = second.readData() == kOk ? second.IsReadingFirstTime() : 9;
        // A copy takes over the answer of the object it was made from, so it also reports a first
        // time.
        const CConnectedSetData copy = first;
        // Packs the three answers into the exit code, the only thing the parent sees: 1, 0 and 1
        // give 101. _Exit leaves at once, without running destructors or exit handlers in the
        // child.
        std::_Exit(firstTime * 100 + secondTime * 10 + copy.IsReadingFirstTime());
    };
    // In a process of its own, where nothing has read the list yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readTwice(), ::testing::ExitedWithCode(101), "");
}

TEST_F(ConnectionTable, ReadersThatNeverAskLeaveTheFirstTimeToTheOneThatDoes) {
    // A background reader (the connection check, a status pane) reads the
    // list long before the user first opens the table.
    const auto readLater = [] {
        // These objects read the list but never call IsReadingFirstTime, so they must not use up
        // the first time.
        for (int i = 0; i < 3; ++i) {
            CConnectedSetData background;
            if (background.readData() != kOk)
                std::_Exit(9);
        }
        CConnectedSetData table;
        const int firstTime = table.readData() == kOk ? table.IsReadingFirstTime() : 9;
        // The same object keeps its answer when asked again; asking claims the first time for that
        // object.
        const int askedAgain = table.IsReadingFirstTime();
        CConnectedSetData later;
        const int laterTime = later.readData() == kOk ? later.IsReadingFirstTime() : 9;
        // The answers 1, 1 and 0 give 110: the first object to ask has the first time and keeps
        // it, and a later object does not get it.
        std::_Exit(firstTime * 100 + askedAgain * 10 + laterTime);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readLater(), ::testing::ExitedWithCode(110), "");
}
