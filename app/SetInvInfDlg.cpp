/*
 * Edits the name and station of one connection entry. The station lives only as text in its box:
 * SetEntry writes it, the arrow buttons and the Up and Down keys step it through StepStation, and
 * GetEntry converts it back. StationText and StationOfText translate between the number and the
 * text, with "BRD" standing for the broadcast station. accept checks the range before the dialog
 * may close, and GetEntry relies on that check.
 */
#include "SetInvInfDlg.h"
#include "ui_D325.h"

#include "ConfigFiles.h"
#include "ConnectionList.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "NumberText.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace {

constexpr unsigned kStationOutOfRangeId = 14128;
const QString kBroadcastText = QStringLiteral("BRD");

// Names are kept in UTF-8 with a limit in bytes: a name that would not fit
// is refused as it is typed, so nothing is cut later.
class CNameBytesValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override {
        // The limit counts encoded bytes, not characters: a letter such as "ü" takes two.
        return static_cast<std::size_t>(input.toUtf8().size()) <= cindral::kMaxEntryNameBytes ? Acceptable
                                                                                              : Invalid;
    }
};

} // namespace

int CSetInvInfDlg::StationOfText(const QString& text) {
    return text == kBroadcastText ? kBroadcastStation : ParseLeadingInt(text.toStdString());
}

QString CSetInvInfDlg::StationText(int station) {
    // Every value outside 1..255 is shown as "BRD", not just 256.
    return station >= kMinStation && station < kBroadcastStation ? QString::number(station) : kBroadcastText;
}

CSetInvInfDlg::CSetInvInfDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D325>()) {
    m_ui->setupUi(this);
    m_ui->c2393->setValidator(new CNameBytesValidator(m_ui->c2393));
    // The box receives its own key presses, so the dialog has to filter them to catch Up and Down.
    m_ui->c2394->installEventFilter(this);
    connect(m_ui->c2396up, &QToolButton::clicked, this, [this] { StepStation(1); });
    connect(m_ui->c2396down, &QToolButton::clicked, this, [this] { StepStation(-1); });
    connect(m_ui->c1, &QPushButton::clicked, this, &CSetInvInfDlg::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &CSetInvInfDlg::reject);
}

CSetInvInfDlg::~CSetInvInfDlg() = default;

void CSetInvInfDlg::SetEntry(int entry, const QString& name, int station) {
    m_ui->c2392->setText(QStringLiteral("No.%1").arg(entry));
    m_ui->c2393->setText(name);
    m_ui->c2394->setText(StationText(station));
}

QString CSetInvInfDlg::GetEntry(int& station) const {
    station = StationOfText(m_ui->c2394->text());
    return m_ui->c2393->text();
}

void CSetInvInfDlg::StepStation(int delta) {
    // Broadcast is simply the step after 255: one up from 255 gives 256, shown as "BRD", and one
    // down from "BRD" gives 255. At either end the value stays put.
    const int value = std::clamp(StationOfText(m_ui->c2394->text()) + delta, kMinStation, kBroadcastStation);
    m_ui->c2394->setText(StationText(value));
}

void CSetInvInfDlg::accept() {
    const QString text = m_ui->c2394->text();
    // "BRD" is let through before the number check, which reads digits.
    if (text != kBroadcastText &&
        !ReadTypedNumber(text, {.minimum = kMinStation, .maximum = kBroadcastStation})) {
        ShowMessageText(platform::resString(kStationOutOfRangeId), QMessageBox::Ok, QMessageBox::Warning);
        m_ui->c2394->setEnabled(true);
        m_ui->c2394->setFocus();
        m_ui->c2394->selectAll();
        return;
    }
    // Reached only with a valid station; the return above keeps the dialog open.
    QDialog::accept();
}

bool CSetInvInfDlg::eventFilter(QObject* watched, QEvent* event) {
    // Up and Down in the station box step it, as the arrows beside it do.
    if (watched == m_ui->c2394 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepStation(key == Qt::Key_Up ? 1 : -1);
            // The key is used up here, so the box does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
