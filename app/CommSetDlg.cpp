#include "CommSetDlg.h"
#include "ui_D10111.h"

#include "AppHost.h"
#include "ComboDropWidth.h"
#include "ConfigFiles.h"
#include "ConnectSetDlg.h"
#include "ConnectionCheck.h"
#include "DriveCommand.h"
#include "LanguagePack.h"
#include "Link.h"
#include "MessageHelpers.h"
#include "ProtocolChgDlg.h"
#include "ResultCodes.h"

#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

constexpr unsigned kNotADevicePathId = 10435;
constexpr int kFallbackTimeoutMs = 200;

// The stored settings; the defaults when they cannot be read, so that no
// undefined record is ever stored back.
SCommSetting StoredSettings() {
    SCommSetting setting;
    if (getCommSetting(&setting) != 0)
        setting = SCommSetting{};
    return setting;
}

// True when the friendly name ends with " (<port name>)": the name the user
// recognises the port by.
bool EndsWithPortName(const SSerInfo& info) {
    const QString& name = info.friendlyName;
    const qsizetype open = name.indexOf(QLatin1String(" ("));
    const qsizetype close = name.indexOf(QLatin1Char(')'));
    if (open <= 0 || close != name.size() - 1 || info.portName.isEmpty())
        return false;
    return name.mid(open + 2, close - open - 2) == info.portName;
}

bool IsUsablePort(const QString& port) {
    return port == QLatin1String(drivecall::kBuiltInPort) || port.startsWith(QLatin1Char('/'));
}

// The port check switch lives in the main window; without one (a dialog
// opened on its own) the stored switch is read and written directly.
bool CheckEnabled(CConnectionCheck* check) {
    if (check)
        return check->Settings().IsEnabled() != 0;
    return COncConnectionCheckManager().IsEnabled() != 0;
}

// Through the main window the switch goes as its menu command does: turning
// the check off also waits for a check under way.
void SetCheckEnabled(CConnectionCheck* check, bool enabled) {
    if (!check) {
        COncConnectionCheckManager().SetEnabled(enabled ? 1 : 0, true);
        return;
    }
    if ((check->Settings().IsEnabled() != 0) != enabled)
        check->Toggle();
}

// Stores the settings and puts the link on them. A changed port closes the
// old one, which waits for the line's turn: a drive command.
short StoreSettings(const SCommSetting& record) {
    return RunDriveCommand([record] { return setCommSetting(&record); });
}

} // namespace

CUieCommSetDlg::CUieCommSetDlg(QWidget* parent, const CSerialPortSource& ports)
    : QDialog(parent), m_ui(std::make_unique<Ui::D10111>()) {
    m_ui->setupUi(this);
    if (const short rc = getCommSetting(&m_setting); rc != 0) {
        m_setting = SCommSetting{};
        ShowErrorCodeMessage(rc);
    }

    FillPortList(ports);
    FillTimeoutList();
    m_ui->c11003->setCurrentIndex(m_setting.baudRateIndex < m_ui->c11003->count() ? m_setting.baudRateIndex
                                                                                  : -1);
    m_ui->c11004->setCurrentIndex(m_setting.parityIndex < m_ui->c11004->count() ? m_setting.parityIndex : -1);
    m_ui->c11006->setCurrentIndex(m_setting.stopBitsIndex < m_ui->c11006->count() ? m_setting.stopBitsIndex
                                                                                  : -1);
    m_ui->c11011->setCurrentIndex(m_setting.protocolIndex < m_ui->c11011->count() ? m_setting.protocolIndex
                                                                                  : -1);
    m_ui->c11922->setChecked(CheckEnabled(MainCheck()));
    FillConnectTargets();

    connect(m_ui->c1, &QPushButton::clicked, this, &CUieCommSetDlg::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &CUieCommSetDlg::reject);
    connect(m_ui->c2763, &QPushButton::clicked, this, [this] {
        RunWithEditedSettings([this] {
            CConnectSetDlg dialog(this);
            dialog.exec();
        });
    });
    connect(m_ui->c3005, &QPushButton::clicked, this, [this] {
        RunWithEditedSettings([this] {
            CProtocolChgDlg dialog(this);
            dialog.exec();
        });
    });
}

CUieCommSetDlg::~CUieCommSetDlg() = default;

CConnectionCheck* CUieCommSetDlg::MainCheck() const {
    return AppHost().MainConnectionCheck();
}

void CUieCommSetDlg::FillPortList(const CSerialPortSource& ports) {
    // The program's own link must not hold its port while the ports are
    // tried: it would count as busy. The next exchange opens it again.
    RunDriveCommand([] { drivecall::ClosePort(); });
    std::vector<SSerInfo> listed;
    try {
        ListSerialPorts(listed, true, ports);
    } catch (const std::exception& error) {
        ShowInfoMessageText(QString::fromUtf8(error.what()));
        listed = {BuiltInSimulatorEntry()};
    }

    QComboBox* box = m_ui->c11002;
    box->clear();
    QStringList devices;
    const auto add = [&](const QString& text, const QString& device) {
        if (devices.contains(device))
            return;
        box->addItem(text, device);
        devices << device;
    };
    // Ports the user recognises by their friendly names first; the others
    // under their device paths; then the stored port when it is not listed
    // (a path typed in, such as a simulator's pseudo-terminal, or a port
    // busy now).
    for (const SSerInfo& info : listed)
        if (EndsWithPortName(info))
            add(info.friendlyName, info.devicePath);
    for (const SSerInfo& info : listed)
        if (!EndsWithPortName(info))
            add(info.devicePath, info.devicePath);
    const QString stored = QString::fromStdString(m_setting.port);
    add(stored, stored);
    FitComboDropWidth(box);
    box->setCurrentIndex(std::max(0, box->findData(stored)));
}

void CUieCommSetDlg::FillTimeoutList() {
    QComboBox* box = m_ui->c11005;
    box->clear();
    int selected = 0;
    for (const int ms : cindral::kResponseTimeouts) {
        if (ms == m_setting.responseTimeoutMs)
            selected = box->count();
        box->addItem(QStringLiteral("%1 [ms]").arg(ms));
    }
    box->setCurrentIndex(selected);
}

void CUieCommSetDlg::FillConnectTargets() {
    // The key of the count is this literal text. A hand-edited count is held
    // to what a list can sensibly show.
    const int count = std::clamp(ReadMainIniInt("CommSetting", "ConnectTarget%d", 1), 0, kMaxConnectTargets);
    QComboBox* box = m_ui->c11030;
    box->clear();
    for (int i = 0; i < count; ++i) {
        std::string target;
        ReadMainIniString(target, "CommSetting", "ConnectTarget" + std::to_string(i));
        box->addItem(QString::fromStdString(target));
    }
    box->setCurrentIndex(AppHost().GetConnectTarget() < count ? AppHost().GetConnectTarget() : -1);
}

QString CUieCommSetDlg::SelectedPort() const {
    const QComboBox* box = m_ui->c11002;
    const QString text = box->currentText();
    if (box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == text)
        return box->currentData().toString();
    if (const int index = box->findText(text, Qt::MatchExactly); index >= 0)
        return box->itemData(index).toString();
    return text.trimmed();
}

bool CUieCommSetDlg::TakeSelections(SCommSetting& record, bool forNestedDialog) {
    const QString port = SelectedPort();
    if (!IsUsablePort(port)) {
        ShowInfoMessage(kNotADevicePathId);
        m_ui->c11002->setFocus();
        m_ui->c11002->lineEdit()->selectAll();
        return false;
    }
    record.port = port.toStdString();
    if (const int i = m_ui->c11003->currentIndex(); i >= 0)
        record.baudRateIndex = i;
    if (const int i = m_ui->c11004->currentIndex(); i >= 0)
        record.parityIndex = i;
    if (const int i = m_ui->c11006->currentIndex(); i >= 0)
        record.stopBitsIndex = i;
    if (const int i = m_ui->c11011->currentIndex(); i >= 0)
        record.protocolIndex = i;
    if (m_ui->c11005->currentIndex() >= 0) {
        const QString text = m_ui->c11005->currentText();
        const int ms = ParseLeadingInt(text.toStdString());
        record.responseTimeoutMs =
            forNestedDialog && !text.contains(QLatin1String("ms")) ? kFallbackTimeoutMs : ms;
    }
    return true;
}

void CUieCommSetDlg::accept() {
    SCommSetting record = StoredSettings();
    if (!TakeSelections(record, false))
        return;
    const QPointer<CUieCommSetDlg> self(this);
    const short rc = StoreSettings(record);
    if (!self)
        return;
    if (rc == cindral::kInvalidRequest) {
        // Nothing was stored: the user corrects the settings.
        ShowErrorCodeMessage(rc);
        return;
    }
    m_setting = record;
    SetCheckEnabled(MainCheck(), m_ui->c11922->isChecked());
    // Not saved to the file: in effect until the program ends, and said so.
    if (rc != 0)
        ShowErrorCodeMessage(rc);
    QDialog::accept();
}

void CUieCommSetDlg::RunWithEditedSettings(const std::function<void()>& dialog) {
    SCommSetting record = StoredSettings();
    const SCommSetting backup = record;
    if (!TakeSelections(record, true))
        return;
    const QPointer<CUieCommSetDlg> self(this);
    if (const short rc = StoreSettings(record); rc == cindral::kInvalidRequest) {
        ShowErrorCodeMessage(rc);
        return;
    }
    if (self)
        dialog();
    // Only OK of this dialog keeps the edited settings. A failed restore
    // leaves the edited settings in the file, so the user hears of it.
    if (const short rc = StoreSettings(backup); rc != 0)
        ShowErrorCodeMessage(rc);
}
