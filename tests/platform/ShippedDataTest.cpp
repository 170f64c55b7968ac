// The user's copies of the installed program data across first use and
// upgrades: what the user left alone follows the installation, what the user
// (or the program's own settings) changed stays.
#include "ShippedData.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

using testsupport::ReadFile;

namespace {

void Write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

struct ShippedDataTest : ::testing::Test {
    QTemporaryDir dir;
    std::string Installed(const std::string& name) const {
        return dir.filePath("share/" + QString::fromStdString(name)).toStdString();
    }
    std::string Copy(const std::string& name) const {
        return dir.filePath("user/" + QString::fromStdString(name)).toStdString();
    }
    void Refresh() const { platform::refreshShippedData(Copy(""), Installed("")); }
};

} // namespace

TEST_F(ShippedDataTest, FirstUseCopiesTheDataWithItsFoldersButNotTheLanguagePacks) {
    Write(Installed("BrenloSRV.ini"), "[Main]\n");
    Write(Installed("models/QA100.model"), "model a\n");
    Write(Installed("resENG.qm"), "pack");
    Refresh();
    EXPECT_EQ(ReadFile(Copy("BrenloSRV.ini")), "[Main]\n");
    EXPECT_EQ(ReadFile(Copy("models/QA100.model")), "model a\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Copy("resENG.qm"))));
}

TEST_F(ShippedDataTest, UpgradesRefreshTheCopiesTheUserLeftAloneAndKeepTheChangedOnes) {
    const char* const kUsers = "[Main]\nby the user\n";
    const struct {
        const char* file;
        bool copiedBeforeRecords; // by a version that kept no record of its copies
        const char* userChange;   // nullptr: left alone; "" : deleted
        bool keepsUsers;
    } cases[] = {
        {"untouched.ini", false, nullptr, false},
        {"edited.ini", false, kUsers, true},
        {"deleted.ini", false, "", false},
        {"models/untouched.model", false, nullptr, false},
        {"models/edited.model", false, kUsers, true},
        {"old-untouched.ini", true, nullptr, false},
        {"old-edited.ini", true, kUsers, true},
    };
    for (const auto& c : cases) {
        Write(Installed(c.file), "version 1\n");
        if (c.copiedBeforeRecords)
            Write(Copy(c.file), "version 1\n");
    }
    Refresh(); // the first start of a version that records its copies
    for (const auto& c : cases) {
        if (!c.userChange)
            continue;
        if (*c.userChange)
            Write(Copy(c.file), c.userChange);
        else
            std::filesystem::remove(Copy(c.file));
    }

    // Two upgrades: a refreshed copy is known as unchanged for the next one.
    for (const char* version : {"version 2\n", "version 3\n"}) {
        for (const auto& c : cases)
            Write(Installed(c.file), version);
        Write(Installed("models/new.model"), version);
        Refresh();
        for (const auto& c : cases)
            EXPECT_EQ(ReadFile(Copy(c.file)), c.keepsUsers ? kUsers : version) << c.file << " at " << version;
        EXPECT_EQ(ReadFile(Copy("models/new.model")), version);
    }
}

TEST_F(ShippedDataTest, ACopyStartedWithoutRecordsThatDiffersFromTheInstallationIsTheUsers) {
    // A copy of an older installation: nothing tells whether the user changed
    // it, so it is never replaced.
    Write(Copy("Servo0.ini"), "older version\n");
    Write(Installed("Servo0.ini"), "version 1\n");
    Refresh();
    Write(Installed("Servo0.ini"), "version 2\n");
    Refresh();
    EXPECT_EQ(ReadFile(Copy("Servo0.ini")), "older version\n");
}
