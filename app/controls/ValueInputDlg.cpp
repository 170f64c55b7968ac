/*
 * Keeps m_dValue and the text field in step: the arrows change the value and rewrite the text, and
 * typing a number changes the value. DoModal first copies the stored texts and value into the
 * widgets, so the setters must be called before it. OK reads the field again and checks it against
 * the bounds.
 */
#include "ValueInputDlg.h"
#include "ui_D10224.h"

#include "CheckedFormat.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "NumberText.h"
#include "UpDownControl.h"

#include <QPushButton>

#include <algorithm>

namespace {
constexpr unsigned kOutOfRangeId = 15380;
constexpr unsigned kLabelId = 15434;
constexpr unsigned kCaptionId = 15435;
// The spin only reports steps; its position never reaches these in use.
constexpr int kSpinBound = 32767;
// The bounds are told by their own message, not by a beep.
constexpr NumberField kAnyNumber{.decimals = NumberField::kAnyDecimals};
} // namespace

CUieValueInputDlg::CUieValueInputDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D10224>()), m_strCaption(platform::resString(kCaptionId)),
      m_strLabel(platform::resString(kLabelId)) {
    m_ui->setupUi(this);
    m_ui->c11027->setBuddy(m_ui->c11024);
    // The slot gets a pointer, so it must run inside the emission, while the sender's delta still
    // exists.
    connect(m_ui->c11027, &platform::UpDownControl::deltaPos, this, &CUieValueInputDlg::OnDeltaPos,
            Qt::DirectConnection);
    connect(m_ui->c11024, &QLineEdit::textChanged, this, &CUieValueInputDlg::OnTextChanged);
    connect(m_ui->c1, &QPushButton::clicked, this, &CUieValueInputDlg::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &CUieValueInputDlg::reject);
}

// Defined here, where Ui::D10224 is complete, as unique_ptr needs for deleting it.
CUieValueInputDlg::~CUieValueInputDlg() = default;

void CUieValueInputDlg::OnInitDialog() {
    ShowValue();
    m_ui->c11027->setRange(-kSpinBound, kSpinBound);
    m_ui->c11027->setPosition(0);
    if (!m_strLabel.isEmpty())
        m_ui->c11010->setText(m_strLabel);
    if (!m_strUnit.isEmpty())
        m_ui->c11369->setText(m_strUnit);
    if (!m_strCaption.isEmpty())
        setWindowTitle(m_strCaption);
    m_ui->c11024->setFocus();
    m_ui->c11024->selectAll();
}

// Typing changes m_dValue even if the dialog is then cancelled, so the returned code tells whether
// GetValue was accepted.
int CUieValueInputDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CUieValueInputDlg::ShowValue() {
    m_ui->c11024->setText(platform::checkedFormat(m_strFormat, {platform::FormatArg::floating(m_dValue)}));
}

void CUieValueInputDlg::OnDeltaPos(platform::UpDownDelta* change) {
    // With the default step and bounds, a delta of -1 from 0.01 gives 0.00, which is raised back
    // to 0.01.
    m_dValue = std::max(std::min(m_dValue + change->delta * m_dStep, m_dMax), m_dMin);
    // The changed text comes back through OnTextChanged, so if it reads as a number, m_dValue
    // takes the rounded form: 1.234 shown as 1.23 goes on from 1.23.
    ShowValue();
}

void CUieValueInputDlg::OnTextChanged(const QString& text) {
    // A text that is no number leaves the last value, from which the arrows
    // go on; OK refuses the text itself.
    if (const auto value = ReadTypedNumber(text, kAnyNumber))
        m_dValue = *value;
}

void CUieValueInputDlg::accept() {
    const auto value = ReadTypedNumber(m_ui->c11024->text(), kAnyNumber);
    if (value)
        m_dValue = *value;
    // The test for no value comes first because the comparisons dereference it.
    if (!value || *value < m_dMin || *value > m_dMax) {
        ShowInfoMessage(kOutOfRangeId);
        m_ui->c11024->setFocus();
        return;
    }
    QDialog::accept();
}
