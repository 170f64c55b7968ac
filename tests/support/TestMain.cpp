// Entry point of every test program: a QApplication on the offscreen
// platform, the build's language pack, and no message box left unanswered.
#include "LanguagePack.h"
#include "MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    platform::setLanguagePackFolder(QUILLMARK_BIN_DIR);
    platform::setMessageBoxAnswerer([](const platform::MessageBoxRequest& request) {
        ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
        return QMessageBox::Cancel;
    });
    return RUN_ALL_TESTS();
}
