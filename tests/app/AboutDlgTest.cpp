#include "AboutDlg.h"
#include "LanguagePack.h"
#include "TestEnvironment.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>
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

// Each address line is its link from its caption on: blue throughout, opened
// by a click on the caption as on the address, and the hand cursor shows
// over its text and not past it.
TEST_F(AboutDlgTest, EachAddressLineIsALinkOverItsWholeTextAndNoFurther) {
    CAboutDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kHungTestMs));
    const struct {
        const char* name;
        QString url;
    } lines[] = {{"c2880", QStringLiteral("https://www.quillmark.example/")},
                 {"c2881", QStringLiteral("mailto:support@quillmark.example")}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.name);
        auto* label = dialog.findChild<QLabel*>(line.name);
        ASSERT_NE(label, nullptr);
        // No black or grey letter: every drawn pixel is blue or the background
        // (looked at before the click gives the line a focus frame).
        const QImage image = label->grab().toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                dark += c.blue() < 128 && c.red() < 200;
            }
        EXPECT_EQ(dark, 0);

        catcher.opened.clear();
        // On the caption's first letter.
        const QPoint caption(label->contentsRect().left() + 3, label->height() / 2);
        QTest::mouseClick(label, Qt::LeftButton, {}, caption);
        ASSERT_EQ(catcher.opened.size(), 1);
        EXPECT_EQ(catcher.opened[0].toString(), line.url);

        // Past the end of the text the dialog shows its own cursor.
        const int textEnd =
            label->contentsRect().left() + label->fontMetrics().horizontalAdvance(
                                               QTextDocumentFragment::fromHtml(label->text()).toPlainText());
        const QPoint past = label->mapTo(&dialog, QPoint(textEnd + 12, label->height() / 2));
        ASSERT_LT(past.x(), dialog.width());
        const QWidget* under = dialog.childAt(past);
        EXPECT_TRUE(!under || under->cursor().shape() != Qt::PointingHandCursor)
            << (under ? under->objectName().toStdString() : std::string());
    }
}

TEST_F(AboutDlgTest, ChinesePackGivesChineseTexts) {
    testsupport::UseChinesePack();
    auto chinese = platform::loadLanguagePack("resENG.qm");
    testsupport::UseEnglishPack();
    platform::setResourcePack(chinese.get());
    CAboutDlg dialog;
    const QString mail =
        QTextDocumentFragment::fromHtml(dialog.findChild<QLabel*>("c2881")->text()).toPlainText();
    EXPECT_TRUE(mail.startsWith(QString::fromUtf8("电子邮件"))) << mail.toStdString();
    platform::setResourcePack(pack.get());
}

#include "AboutDlgTest.moc"
