/*
 * Runs four modal option dialogs that hand their choices to the caller through getters. Three of
 * them load their controls from members in DoModal, and each accept copies the controls back, so
 * Cancel keeps the former choice. The write dialog differs in two boxes that act at the click: the
 * P2.97 permission goes straight to the main ini file, and the mode 1 confirmation goes to a
 * global that all its instances share.
 */
#include "PrmOptionDlgs.h"
#include "ui_D322.h"
#include "ui_D327.h"
#include "ui_D330.h"
#include "ui_D363.h"

#include "CheckedFormat.h"
#include "ConfigFiles.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"

#include <QRadioButton>

bool g_bWriteMode1Enabled = false;

namespace {
constexpr unsigned kConfirmMode1Id = 33033;
constexpr unsigned kDriveWordId = 14956;
} // namespace

// ---- CfncWrtSel ----

CfncWrtSel::CfncWrtSel(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D330>()) {
    m_ui->setupUi(this);
    // Read here as well as at opening, so that GetOptionB answers from the file before the dialog
    // has been shown. A stored value other than 1 counts as off.
    m_nOptionB = ReadMainIniInt("Authority", "AllowP297", 1) == 1 ? 1 : 0;
    connect(m_ui->c2629, &QCheckBox::clicked, this, &CfncWrtSel::OnAllowP297Clicked);
    connect(m_ui->c2630, &QCheckBox::clicked, this, &CfncWrtSel::OnMode1EnableClicked);
}

CfncWrtSel::~CfncWrtSel() = default;

QRadioButton* CfncWrtSel::Radio(int id) const {
    switch (id) {
    case kRadioMode0:
        return m_ui->c2597;
    case kRadioMode2:
        return m_ui->c2598;
    case kRadioMode1:
        return m_ui->c2599;
    case kRadioMode3:
        return m_ui->c2600;
    default:
        return nullptr;
    }
}

// The modes do not follow the order of the ids: 2598 is mode 2 and 2599 is mode 1.
int CfncWrtSel::WriteModeOfRadio(int radio) {
    switch (radio) {
    case kRadioMode0:
        return 0;
    case kRadioMode2:
        return 2;
    case kRadioMode1:
        return 1;
    case kRadioMode3:
        return 3;
    default:
        return -1;
    }
}

int CfncWrtSel::DoModal() {
    OnInitDialog();
    return exec();
}

void CfncWrtSel::OnInitDialog() {
    m_ui->c2603->setChecked(m_nOptionA != 0);
    // The remembered radio is 0 after an OK with none checked; Radio then returns null and no
    // radio is set.
    if (QRadioButton* radio = Radio(m_nSelectedRadio))
        radio->setChecked(true);
    m_nOptionB = ReadMainIniInt("Authority", "AllowP297", 1) == 1 ? 1 : 0;
    m_ui->c2629->setChecked(m_nOptionB != 0);
    // Must follow the choice of the radio: if mode 1 was remembered but is not enabled now,
    // ApplyMode1Enable moves the choice to mode 2.
    m_nMode1Enable = g_bWriteMode1Enabled ? 1 : 0;
    ApplyMode1Enable();
}

void CfncWrtSel::ApplyMode1Enable() {
    // setChecked does not emit clicked, so this cannot bring up the confirmation again.
    m_ui->c2630->setChecked(m_nMode1Enable != 0);
    m_ui->c2599->setEnabled(m_nMode1Enable != 0);
    if (m_nMode1Enable == 0 && m_ui->c2599->isChecked())
        m_ui->c2598->setChecked(true);
}

void CfncWrtSel::OnAllowP297Clicked(bool checked) {
    m_nOptionB = checked ? 1 : 0;
    // Written at once, so Cancel does not take it back.
    WriteMainIniInt("Authority", "AllowP297", m_nOptionB);
}

void CfncWrtSel::OnMode1EnableClicked(bool checked) {
    // Only ticking asks; unticking skips the message. If the user declines, ApplyMode1Enable
    // clears the tick that the click has just set.
    const bool confirmed = checked && ShowMessageText(platform::resString(kConfirmMode1Id),
                                                      QMessageBox::Ok | QMessageBox::Cancel,
                                                      QMessageBox::Information) == QMessageBox::Ok;
    m_nMode1Enable = confirmed ? 1 : 0;
    g_bWriteMode1Enabled = confirmed;
    ApplyMode1Enable();
}

void CfncWrtSel::accept() {
    // Stays 0 when no radio is checked.
    m_nChosenRadio = 0;
    for (int id : {kRadioMode0, kRadioMode2, kRadioMode1, kRadioMode3})
        if (Radio(id)->isChecked())
            m_nChosenRadio = id;
    m_nSelectedRadio = m_nChosenRadio;
    m_nOptionA = m_ui->c2603->isChecked() ? 1 : 0;
    m_nOptionB = m_ui->c2629->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- CFuncReadSel ----

CFuncReadSel::CFuncReadSel(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D363>()) {
    m_ui->setupUi(this);
    // The label's own text is the format, so this is done once, in the constructor; after it the
    // placeholder is gone.
    m_ui->c2785->setText(platform::checkedFormat(
        m_ui->c2785->text(), {platform::FormatArg::text(platform::resString(kDriveWordId).toLower())}));
}

CFuncReadSel::~CFuncReadSel() = default;

int CFuncReadSel::DoModal() {
    // The member starts at 1, so the box is ticked at the first opening.
    m_ui->c2629->setChecked(m_nReadMode != 0);
    return exec();
}

void CFuncReadSel::accept() {
    m_nReadMode = m_ui->c2629->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- CFuncSetPrintDlg ----

CFuncSetPrintDlg::CFuncSetPrintDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D322>()) {
    m_ui->setupUi(this);
}

CFuncSetPrintDlg::~CFuncSetPrintDlg() = default;

int CFuncSetPrintDlg::DoModal() {
    m_ui->c2378->setChecked(m_nPrintOption != 0);
    return exec();
}

void CFuncSetPrintDlg::accept() {
    m_nPrintOption = m_ui->c2378->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- CInitInvSelectMode ----

CInitInvSelectMode::CInitInvSelectMode(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D327>()) {
    m_ui->setupUi(this);
}

CInitInvSelectMode::~CInitInvSelectMode() = default;

void CInitInvSelectMode::accept() {
    // The answer changes on OK only; after Cancel the getter still returns the previous one.
    m_nApplyDefaults = m_ui->c2629->isChecked() ? 1 : 0;
    QDialog::accept();
}
