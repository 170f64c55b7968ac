#include "PrmAuthority.h"
#include "ui_D550.h"

#include "ConfigFiles.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ParaAuthority.h"
#include "PasswordDlg.h"

#include <QPushButton>

namespace {
constexpr unsigned kWrongPasswordId = 15436;
constexpr unsigned kLevelNotStoredId = 15441; // "%1": the main configuration file
} // namespace

CPrmAuthority::CPrmAuthority(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D550>()) {
    m_ui->setupUi(this);
    // A click on a radio, and an arrow key that moves the check to another
    // one, apply the level at once.
    const QAbstractButton* const choices[] = {m_ui->c3038, m_ui->c3039, m_ui->c3040, m_ui->c3041};
    for (const QAbstractButton* button : choices)
        connect(button, &QAbstractButton::clicked, this, &CPrmAuthority::OnChoice);
}

CPrmAuthority::~CPrmAuthority() = default;

int CPrmAuthority::DoModal() {
    OnInitDialog();
    return exec();
}

void CPrmAuthority::OnInitDialog() {
    m_nResult = g_bParaAuthority2 ? 1 : 0;
    ShowLevelInEffect();
}

void CPrmAuthority::OnChoice() {
    m_nResult = ApplyChoice();
}

void CPrmAuthority::ShowLevelInEffect() {
    QRadioButton* shown = g_bParaAuthority2 ? m_ui->c3040 : g_bParaAuthority1 ? m_ui->c3039 : m_ui->c3038;
    shown->setChecked(true);
}

void CPrmAuthority::SetLevel(bool level1, bool level2, int stored) {
    g_bParaAuthority1 = level1;
    g_bParaAuthority2 = level2;
    if (!WriteMainIniInt("Authority", "ParaAuthority", stored)) {
        const QString text = platform::resString(kLevelNotStoredId);
        const QString file = QString::fromStdString(GetMainIniPath());
        ShowInfoMessageText(text.contains(QLatin1String("%1")) ? text.arg(file) : text);
    }
}

int CPrmAuthority::ApplyChoice() {
    const bool level0 = m_ui->c3038->isChecked();
    const bool level1 = m_ui->c3039->isChecked();
    const bool level2 = m_ui->c3040->isChecked();
    if (level0) {
        SetLevel(false, false, 0);
        return 0;
    }
    if (level1 && (g_bParaAuthority1 || g_bParaAuthority2)) {
        SetLevel(true, false, 1); // going down from level 2 needs no password
        return 0;
    }
    if (!level1 && !level2)
        return 0;
    if (level2 && g_bParaAuthority2)
        return 0;

    const int answer = RunPasswordCheck(kLevel1Password, kLevel2Password);
    if (answer == CUiePasswordDlg::kLevel2Password && level2) {
        SetLevel(g_bParaAuthority1, true, 2);
        return 1;
    }
    if (answer == CUiePasswordDlg::kLevel1Password && level1) {
        SetLevel(true, false, 1);
        return 0;
    }
    // Refused: the other level's password, a wrong one (already reported)
    // or Cancel. The radios show the level that still holds.
    if (answer == CUiePasswordDlg::kLevel1Password)
        ShowInfoMessage(kWrongPasswordId);
    ShowLevelInEffect();
    return 0;
}
