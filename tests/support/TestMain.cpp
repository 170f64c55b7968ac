// Entry point of every test program: a QApplication on the offscreen
// platform, the build's language pack, and no message box, file dialog or
// colour dialog left unanswered.
#include "ColorDialog.h"
#include "FileDialog.h"
#include "LanguagePack.h"
#include "MessageBox.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // The offscreen platform with options (a screen size for pictures, say)
    // is kept as given.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen:")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const testsupport::TestProcessFolder processFolder;
    testsupport::IsolateApplicationSettings(processFolder.Dir());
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
    platform::setColorDialogAnswerer([](platform::COLORREF initial) -> std::optional<platform::COLORREF> {
        ADD_FAILURE() << "unexpected colour dialog opened on " << initial;
        return std::nullopt;
    });
    return RUN_ALL_TESTS();
}
