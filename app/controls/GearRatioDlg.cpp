/*
 * Runs a modal dialog with two number fields, each stepped by its own arrows. DoModal fills the
 * fields from the stored values before it opens the dialog, so a caller sets them first and reads
 * them after it returns. On accept both fields are checked and then stored together; a refused or
 * cancelled dialog leaves the stored values as they were.
 */
#include "GearRatioDlg.h"
#include "ui_D10223.h"

#include "CheckedFormat.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "NumberText.h"
#include "UpDownControl.h"

#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {
constexpr unsigned kFirstRatioId = 14701;
constexpr unsigned kSecondRatioId = 14702;
constexpr unsigned kOutOfRangeId = 15380;
constexpr int kMinimum = 1;
constexpr int kMaximum = 9999;

std::optional<int> valueInRange(const QLineEdit& field) {
    const auto value = ReadTypedNumber(field.text(), {.minimum = kMinimum, .maximum = kMaximum});
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}
} // namespace

CUieGearRatioDlg::CUieGearRatioDlg(int kind, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D10223>()), m_nKind(kind) {
    m_ui->setupUi(this);
    Couple(m_ui->c11028, m_ui->c11024);
    Couple(m_ui->c11027, m_ui->c11907);
    connect(m_ui->c1, &QPushButton::clicked, this, &CUieGearRatioDlg::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &CUieGearRatioDlg::reject);
}

// Defined here, where Ui::D10223 is a complete type, because the unique_ptr needs that to delete
// it.
CUieGearRatioDlg::~CUieGearRatioDlg() = default;

// The arrows step the number in the field: a step starts from what the field
// holds, and the new position is written back into it.
void CUieGearRatioDlg::Couple(platform::UpDownControl* spin, QLineEdit* field) {
    spin->setBuddy(field);
    spin->setRange(kMinimum, kMaximum);
    connect(
        spin, &platform::UpDownControl::deltaPos, this,
        [spin, field](platform::UpDownDelta*) {
            // The typed value is clamped while it is still a double, so a huge one cannot overflow
            // the cast: 50000 becomes position 9999. A text that gives no number leaves the
            // position alone.
            if (const auto typed = ReadTypedNumber(field->text(), {}))
                spin->setPosition(static_cast<int>(std::clamp<double>(*typed, kMinimum, kMaximum)));
        },
        Qt::DirectConnection);
    connect(spin, &platform::UpDownControl::positionChanged, field,
            [field](int position) { field->setText(QString::number(position)); });
}

// The caption and the prompt serve as their own format strings and are overwritten with the
// result, so their "%s" is there for the first call only.
void CUieGearRatioDlg::OnInitDialog() {
    m_ui->c11024->setText(QString::number(m_nFirst));
    m_ui->c11907->setText(QString::number(m_nSecond));
    // The template's caption and prompt name the ratio where their "%s" stands.
    const platform::FormatArg name =
        platform::FormatArg::text(platform::resString(m_nKind == 2 ? kSecondRatioId : kFirstRatioId));
    setWindowTitle(platform::checkedFormat(windowTitle(), {name}));
    m_ui->c11010->setText(platform::checkedFormat(m_ui->c11010->text(), {name}));
    m_ui->c11024->setFocus();
    m_ui->c11024->selectAll();
}

int CUieGearRatioDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CUieGearRatioDlg::accept() {
    const auto first = valueInRange(*m_ui->c11024);
    const auto second = valueInRange(*m_ui->c11907);
    if (!first || !second) {
        // The focus goes to the field to correct: with 12 and 0 that is the second, and with both
        // out of range the first.
        ShowInfoMessage(kOutOfRangeId);
        (first ? m_ui->c11907 : m_ui->c11024)->setFocus();
        return;
    }
    m_nFirst = *first;
    m_nSecond = *second;
    QDialog::accept();
}
