/*
 * Shows the two settings as radio groups and copies the checked radios into the members only on
 * OK, so after a cancel the getters still return the values passed in.
 */
#include "PosEditSetting.h"

#include "ui_D518.h"

#include <array>

namespace {

std::array<QRadioButton*, 6> DecimalsRadios(Ui::D518& ui) {
    return {ui.c2975, ui.c2976, ui.c2977, ui.c2978, ui.c2979, ui.c2980};
}

} // namespace

CPosEditSetting::CPosEditSetting(int value5Milli, int decimals, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D518>()), m_value5Milli(value5Milli), m_decimals(decimals) {
    m_ui->setupUi(this);
    (value5Milli ? m_ui->c2632 : m_ui->c2631)->setChecked(true);
    const auto radios = DecimalsRadios(*m_ui);
    if (decimals >= 0 && decimals < static_cast<int>(radios.size()))
        radios[static_cast<size_t>(decimals)]->setChecked(true);
    connect(m_ui->c1, &QPushButton::clicked, this, &CPosEditSetting::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &QDialog::reject);
}

CPosEditSetting::~CPosEditSetting() = default;

void CPosEditSetting::accept() {
    m_value5Milli = m_ui->c2632->isChecked() ? 1 : 0;
    const auto radios = DecimalsRadios(*m_ui);
    // With no radio checked m_decimals keeps its value: opened with 7, which the constructor's
    // range check skips, OK still leaves 7.
    for (size_t i = 0; i < radios.size(); ++i)
        if (radios[i]->isChecked())
            m_decimals = static_cast<int>(i);
    QDialog::accept();
}
