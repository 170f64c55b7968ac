#include "TrialEasyTuneParaSetDlg.h"

#include "TuningParameterHost.h"
#include "TypedNumberEdit.h"
#include "ui_D542.h"

#include <cmath>

namespace {
// Below this tuning mode the acceleration times are not used.
constexpr int kModeWithTimes = 2;

// The edit's number as a person types it: the raw range scaled down. More
// decimals are taken, and cut, as the edit takes them.
NumberField TypedField(const TuningParameterField& field) {
    const double scale = std::pow(10.0, field.decimals);
    return {.minimum = static_cast<double>(field.minimum) / scale,
            .maximum = static_cast<double>(field.maximum) / scale,
            .decimals = NumberField::kAnyDecimals};
}
} // namespace

CTrialEasyTuneParaSetDlg::CTrialEasyTuneParaSetDlg(int tuningMode, const CTuningParameterHost& page,
                                                   QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D542>()), m_page(page), m_mode(tuningMode) {
    m_ui->setupUi(this);
    ReadFromDrive();
    if (m_mode < kModeWithTimes) {
        m_ui->c11027->setEnabled(false);
        m_ui->c11028->setEnabled(false);
    }
    for (const TuningParameterField& field : kTuningParameterEdits)
        connect(Edit(field), &QLineEdit::textChanged, this,
                [this, &field](const QString& text) { OnEdit(field, text); });
    connect(m_ui->c11030, &QComboBox::currentIndexChanged, this, &CTrialEasyTuneParaSetDlg::OnCombo);
    connect(m_ui->c3034, &QPushButton::clicked, this, &CTrialEasyTuneParaSetDlg::OnWrite);
    connect(m_ui->c1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &QDialog::reject);
    m_ready = true;
}

CTrialEasyTuneParaSetDlg::~CTrialEasyTuneParaSetDlg() = default;

QLineEdit* CTrialEasyTuneParaSetDlg::Edit(const TuningParameterField& field) const {
    return findChild<QLineEdit*>(QStringLiteral("c%1").arg(field.controlId));
}

void CTrialEasyTuneParaSetDlg::ReadFromDrive() {
    std::array<int, kTuningParameterCount> read{};
    // After a failed read the dialog holds what its default texts show, so a
    // write sends what the person sees.
    m_values = m_page.ReadTuningParameters(m_data, read) == 0 ? read : TuningParameterDefaults();
    for (const TuningParameterField& field : kTuningParameterEdits)
        Edit(field)->setText(TuningFieldText(field, m_values[field.valueIndex]));
    const int selection = m_values[kTuningParameterComboIndex];
    m_ui->c11030->setCurrentIndex(selection >= 0 && selection < m_ui->c11030->count() ? selection : -1);
}

void CTrialEasyTuneParaSetDlg::OnEdit(const TuningParameterField& field, const QString& text) {
    if (!m_ready)
        return;
    // A text that is no number leaves the value as it was; Write refuses it.
    if (!text.isEmpty() && !ReadTypedNumber(text, {.decimals = NumberField::kAnyDecimals}))
        return;
    const TuningFieldEntry entry = EnterTuningField(field, text);
    m_values[field.valueIndex] = entry.value;
    if (!entry.rewrite.isEmpty())
        Edit(field)->setText(entry.rewrite);
}

void CTrialEasyTuneParaSetDlg::OnCombo(int selection) {
    m_values[kTuningParameterComboIndex] = TuningComboValue(selection);
    if (TuningComboValue(selection) != selection)
        m_ui->c11030->setCurrentIndex(0);
}

void CTrialEasyTuneParaSetDlg::OnWrite() {
    // Only what every edit shows as a number of its field is written.
    for (const TuningParameterField& field : kTuningParameterEdits)
        if (!TakeTypedNumber(Edit(field), TypedField(field)))
            return;
    (void)m_page.WriteTuningParameters(m_data, m_values);
}
