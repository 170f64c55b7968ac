#include "ScriptMonitorDataWriteDlg.h"

#include "Beep.h"
#include "DriveCommandAsking.h"
#include "MessageHelpers.h"
#include "ScriptDialogHost.h"
#include "ScriptQuestionsOnGui.h"
#include "ScriptVarOps.h"
#include "ScriptVarRules.h"
#include "ui_D592.h"

#include <QFocusEvent>
#include <QPointer>

namespace {

bool IsAddressCode(int code) {
    return IsScriptAddressType(code);
}
bool IsNameCode(int code) {
    return IsScriptGlobalType(code);
}

} // namespace

CScriptMonitorDataWriteDlg::CScriptMonitorDataWriteDlg(int code, int address, const QString& name,
                                                       const QString& value, CScriptDialogHost& page)
    : QDialog(page.DialogParent()), m_page(page), m_ui(std::make_unique<Ui::D592>()), m_code(code),
      m_address(address), m_name(name) {
    m_ui->setupUi(this);
    for (int i = 0; i < kScriptVarTypeCount; ++i)
        m_ui->c11030->addItem(ScriptVarAreaName(i));
    m_ui->c11030->setCurrentIndex(IsAddressCode(code) || IsNameCode(code) ? code : -1);
    ShowStored(code);
    m_ui->c11025->setText(value);
    (value == QLatin1String("0") ? m_ui->c2632 : m_ui->c2631)->setChecked(true);
    UpdateWriteButton();

    m_ui->c3096->installEventFilter(this);
    connect(m_ui->c11030, &QComboBox::currentIndexChanged, this, &CScriptMonitorDataWriteDlg::OnTypeChanged);
    connect(m_ui->c2631, &QRadioButton::clicked, this, [this] { OnRadio("1"); });
    connect(m_ui->c2632, &QRadioButton::clicked, this, [this] { OnRadio("0"); });
    connect(m_ui->c3005, &QPushButton::clicked, this, &CScriptMonitorDataWriteDlg::OnWrite);
}

CScriptMonitorDataWriteDlg::~CScriptMonitorDataWriteDlg() = default;

int CScriptMonitorDataWriteDlg::ChosenCode() const {
    return m_ui->c11030->currentIndex();
}

bool CScriptMonitorDataWriteDlg::eventFilter(QObject* watched, QEvent* event) {
    // A popup (the field's own menu, opened to paste) takes the focus only for
    // a moment: committing then would reset a half-typed text.
    if (watched == m_ui->c3096 && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        CommitAddressOrName();
    return QDialog::eventFilter(watched, event);
}

bool CScriptMonitorDataWriteDlg::PassesFor(int code, const QString& text) const {
    if (IsAddressCode(code))
        return ParseScriptVarAddress(text) >= 0;
    if (IsNameCode(code))
        return IsValidScriptVarName(text);
    return false;
}

void CScriptMonitorDataWriteDlg::ShowStored(int code) {
    if (IsNameCode(code))
        m_ui->c3096->setText(m_name);
    else
        m_ui->c3096->setText(QString::number(m_address));
}

// Keeps a text that fits the chosen type and puts the stored one back otherwise.
void CScriptMonitorDataWriteDlg::CommitAddressOrName() {
    const int code = ChosenCode();
    const QString text = m_ui->c3096->text();
    if (!IsAddressCode(code) && !IsNameCode(code))
        return;
    if (!PassesFor(code, text))
        ShowStored(code);
    else if (IsAddressCode(code))
        m_address = ParseScriptVarAddress(text);
    else
        m_name = text;
    UpdateWriteButton();
}

void CScriptMonitorDataWriteDlg::OnTypeChanged() {
    const int chosen = ChosenCode();
    if (chosen != m_code) {
        // What the edit shows is what Write sends: a fitting text is kept,
        // any other gives way to the stored address or name.
        if (PassesFor(chosen, m_ui->c3096->text()))
            CommitAddressOrName();
        else
            ShowStored(chosen);
    }
    m_code = chosen;
    UpdateWriteButton();
}

void CScriptMonitorDataWriteDlg::OnRadio(const char* value) {
    m_code = ChosenCode();
    if (m_code == kScriptVarM)
        m_ui->c11025->setText(QString::fromLatin1(value));
}

void CScriptMonitorDataWriteDlg::UpdateWriteButton() {
    const int code = ChosenCode();
    // ON and OFF are values of a bit only.
    m_ui->c2631->setEnabled(code == kScriptVarM);
    m_ui->c2632->setEnabled(code == kScriptVarM);
    const bool valid = (IsAddressCode(code) && m_address >= 0 && m_address < kScriptVarAddressCount) ||
                       (IsNameCode(code) && IsValidScriptVarName(m_name));
    m_ui->c3005->setEnabled(valid);
}

void CScriptMonitorDataWriteDlg::OnWrite() {
    // Enter on the address edit reaches Write before the edit loses the focus.
    CommitAddressOrName();
    m_code = ChosenCode();
    if (!m_ui->c3005->isEnabled())
        return;
    const std::optional<std::int32_t> value = ReadScriptVarValue(m_code, m_ui->c11025->text());
    if (!value) {
        platform::beep();
        m_ui->c11025->setFocus(Qt::OtherFocusReason);
        m_ui->c11025->selectAll();
        return;
    }
    // The box belongs to no window: it may tell the failure even when the
    // dialog went while the drive was asked.
    if (WriteValue(m_code, *value) < 0)
        ShowMessageText(QStringLiteral("写入错误！"), QMessageBox::Ok, QMessageBox::NoIcon);
}

short CScriptMonitorDataWriteDlg::WriteValue(int code, std::int32_t value) {
    const auto station = static_cast<std::uint8_t>(m_page.ScriptStation());
    const QPointer<CScriptMonitorDataWriteDlg> self(this);
    const scriptdrive::ScriptModeGate gate = [self](std::uint8_t open) {
        return self && self->m_page.EnsureScriptMode(open);
    };
    const bool byAddress = IsAddressCode(code);
    const auto address = static_cast<std::uint8_t>(m_address);
    const std::string name = m_name.toLatin1().toStdString();
    return RunDriveCommandAsking([&](const DriveCommandAsk& ask) {
        if (byAddress)
            return scriptdrive::WriteVar(station, code != kScriptVarM, address, value, GateOnGui(ask, gate));
        return scriptdrive::WriteGlobalVar(station, name, code == kScriptVarGF ? 1 : 0, value,
                                           GateOnGui(ask, gate));
    });
}
