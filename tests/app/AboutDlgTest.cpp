#include "AboutDlg.h"
#include "LanguagePack.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QUrl>

namespace {

// Receives the addresses that the About box asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

struct AboutDlgTest : ::testing::Test {
    void SetUp() override {
        pack = platform::loadLanguagePack("resENG.qm");
        platform::setResourcePack(pack.get());
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");
        QDesktopServices::setUrlHandler("https", &catcher, "open");
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("mailto");
        QDesktopServices::unsetUrlHandler("https");
        platform::setResourcePack(nullptr);
    }
    std::unique_ptr<QTranslator> pack;
    UrlCatcher catcher;
};

} // namespace

TEST_F(AboutDlgTest, ShowsVersionAndCaptionFromThePack) {
    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "About Quillmark");
    EXPECT_EQ(dialog.findChild<QLabel*>("c11086")->text(), "V1.1.13.0605");
    EXPECT_TRUE(dialog.findChild<QLabel*>("c2880")->text().contains("https://www.quillmark.example/"));
}

TEST_F(AboutDlgTest, LinksOpenTheWebSiteAndANewMail) {
    CAboutDlg dialog;
    dialog.show();
    auto* web = dialog.findChild<QLabel*>("c2880");
    auto* mail = dialog.findChild<QLabel*>("c2881");
    // Activate the links each line itself carries, as a click on them does.
    for (QLabel* label : {web, mail}) {
        const auto match = QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).match(label->text());
        ASSERT_TRUE(match.hasMatch()) << label->text().toStdString();
        emit label->linkActivated(match.captured(1));
    }
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0].toString(), "https://www.quillmark.example/");
    EXPECT_EQ(catcher.opened[1].scheme(), "mailto");
    EXPECT_EQ(catcher.opened[1].path(), "support@quillmark.example");
}

TEST_F(AboutDlgTest, ChinesePackGivesChineseTexts) {
    testsupport::UseChinesePack();
    auto chinese = platform::loadLanguagePack("resENG.qm");
    testsupport::UseEnglishPack();
    platform::setResourcePack(chinese.get());
    CAboutDlg dialog;
    EXPECT_TRUE(dialog.findChild<QLabel*>("c2881")->text().startsWith(QString::fromUtf8("电子邮件")));
    platform::setResourcePack(pack.get());
}

#include "AboutDlgTest.moc"
