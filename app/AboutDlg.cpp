#include "AboutDlg.h"
#include "ui_D10100.h"

#include "LanguagePack.h"

#include <QDesktopServices>
#include <QFont>
#include <QUrl>

const char* const CAboutDlg::kVersion = "V1.1.13.0605";
const char* const CAboutDlg::kWebAddress = "https://www.quillmark.example/";
const char* const CAboutDlg::kMailAddress = "support@quillmark.example";

namespace {
QString link(const QString& href, const QString& text) {
    return QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%2</a>")
        .arg(href.toHtmlEscaped(), text.toHtmlEscaped());
}
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D10100>()) {
    m_ui->setupUi(this);

    QFont versionFont(QStringLiteral("Arial"));
    versionFont.setPixelSize(15);
    versionFont.setWeight(QFont::Black);
    m_ui->c11086->setFont(versionFont);
    m_ui->c11086->setText(QString::fromLatin1(kVersion));

    const QString web = QString::fromLatin1(kWebAddress);
    const QString mail = QString::fromLatin1(kMailAddress);
    m_ui->c11817->setText(platform::langText(
        "This program is free software, licensed under the GNU General Public License, version 3 or later.",
        "本程序是自由软件，依据 GNU 通用公共许可证第 3 版或更高版本授权。"));
    // Each line is its link as a whole, blue from its caption on; the label is
    // only as wide as its text, so the hand cursor shows where a click opens.
    m_ui->c2880->setText(link(web, platform::langText("Web site: ", "网址：") + web));
    m_ui->c2881->setText(
        link(QStringLiteral("mailto:") + mail, platform::langText("E-mail: ", "电子邮件：") + mail));
    m_ui->c3099->setText(platform::langText("Telephone: +00 000 000 0000", "电话：+00 000 000 0000"));

    // The e-mail line opens a new message to the address, not the bare address.
    for (QLabel* label : {m_ui->c2880, m_ui->c2881}) {
        label->setTextFormat(Qt::RichText);
        connect(label, &QLabel::linkActivated, this,
                [](const QString& href) { QDesktopServices::openUrl(QUrl(href)); });
    }
}

CAboutDlg::~CAboutDlg() = default;
