// The communication settings: the port the drives are on (the built-in
// simulator, a listed serial port or a device path typed in), the response
// time-out, baud rate, parity, stop bits and protocol, kept by the parameter
// library for every drive access; the switch of the main window's periodic
// connection check; the connect targets of the main configuration file; and
// two buttons that open the connection table and the protocol change with
// the settings being edited in effect.
#pragma once

#include "CommSetting.h"
#include "SerialPorts.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class D10111;
}

class CConnectionCheck;

class CUieCommSetDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxConnectTargets = 32;

    // `ports` supplies the machine's serial ports (tests give a table).
    explicit CUieCommSetDlg(QWidget* parent = nullptr, const CSerialPortSource& ports = SystemSerialPorts());
    ~CUieCommSetDlg() override;

    // The device the port box names now: the chosen item's, or the path typed in.
    QString SelectedPort() const;

    // Stores the settings and the check switch, then closes; a port that is
    // not a device path keeps the dialog open.
    void accept() override;

private:
    void FillPortList(const CSerialPortSource& ports);
    void FillTimeoutList();
    void FillConnectTargets();
    // The record with the dialog's selections taken over; false (with a
    // message) when the port box names no usable device.
    bool TakeSelections(SCommSetting& record, bool forNestedDialog);
    // Runs `dialog` with the edited settings in effect, then restores the
    // settings from before.
    void RunWithEditedSettings(const std::function<void()>& dialog);
    CConnectionCheck* MainCheck() const;

    std::unique_ptr<Ui::D10111> m_ui;
    SCommSetting m_setting; // the dialog's copy of the stored settings
};
