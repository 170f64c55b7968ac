// Entry point of every test program: a QApplication on the offscreen
// platform, the build's language pack, and no message box left unanswered.
#include "FileDialog.h"
#include "LanguagePack.h"
#include "MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QuillmarkTests"));
    QApplication::setApplicationName(QStringLiteral("QuillmarkTests"));
    // User settings (the recent-file list) go to a folder of this test
    // process alone: not the user's, and not another test's running beside it.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    ::testing::InitGoogleTest(&argc, argv);

    platform::setLanguagePackFolder(QUILLMARK_BIN_DIR);
    platform::setMessageBoxAnswerer([](const platform::MessageBoxRequest& request) {
        ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
        return QMessageBox::Cancel;
    });
    platform::setFileDialogAnswerer([](const platform::FileDialogRequest& request) {
        ADD_FAILURE() << "unexpected file dialog: " << request.filter.toStdString();
        return QString();
    });
    return RUN_ALL_TESTS();
}
