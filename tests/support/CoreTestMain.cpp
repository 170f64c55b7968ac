// Entry point of the test programs of the GUI-free libraries: a
// QCoreApplication, the build's language pack, and user settings in a folder
// of this process alone. No widget library is linked, so these programs also
// build in the thread checker's build.
#include "LanguagePack.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const testsupport::TestProcessFolder processFolder;
    testsupport::IsolateApplicationSettings(processFolder.Dir());
    ::testing::InitGoogleTest(&argc, argv);
    platform::setLanguagePackFolder(QUILLMARK_BIN_DIR);
    return RUN_ALL_TESTS();
}
