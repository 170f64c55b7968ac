/*
 * Builds the list of ports to choose from, starting with the built-in simulator. A port source
 * supplies raw facts about each port, and ListSerialPorts filters them and turns them into entries
 * with a display name. The source is an interface, so the listing does not depend on the machine's
 * real ports; SystemSerialPorts is the source backed by Qt.
 */
#include "SerialPorts.h"

#include "LanguagePack.h"
#include "Link.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

constexpr unsigned kBuiltInNameId = 10432;
constexpr unsigned kSerialPortNameId = 10433;
constexpr unsigned kUsbAdaptorNameId = 10434;

class CSystemSerialPorts : public CSerialPortSource {
public:
    std::vector<SSerialPortFacts> Ports() const override {
        std::vector<SSerialPortFacts> ports;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            ports.push_back({info.portName(), info.systemLocation(), info.description(), info.manufacturer(),
                             info.hasVendorIdentifier()});
        return ports;
    }
    bool CanOpen(const QString& devicePath) const override {
        QSerialPort port;
        port.setPortName(devicePath);
        // The port is really opened for a moment, since that is how a port held by someone else
        // shows itself.
        if (!port.open(QIODevice::ReadWrite))
            return false;
        port.close();
        return true;
    }
};

bool IsUsb(const SSerialPortFacts& facts) {
    return facts.hasVendorIdentifier || facts.portName.startsWith(QLatin1String("ttyUSB")) ||
           facts.portName.startsWith(QLatin1String("ttyACM"));
}

// What the user knows the port as: a USB adaptor by its maker and product,
// an on-board port by its driver's description.
QString DeviceName(const SSerialPortFacts& facts, bool usb) {
    const QString maker = facts.manufacturer.trimmed();
    const QString product = facts.description.trimmed();
    QString name = product;
    // The maker is put in front unless the product already begins with it: "FTDI" and "USB-RS485
    // Cable" are joined, while "FTDI USB-RS485 Cable" stays as it is. Only USB devices get the
    // maker.
    if (usb && !maker.isEmpty() && !product.startsWith(maker, Qt::CaseInsensitive))
        name = product.isEmpty() ? maker : maker + QLatin1Char(' ') + product;
    if (name.isEmpty())
        name = platform::resString(usb ? kUsbAdaptorNameId : kSerialPortNameId);
    return name;
}

} // namespace

const CSerialPortSource& SystemSerialPorts() {
    // Created on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const CSystemSerialPorts ports;
    return ports;
}

SSerInfo BuiltInSimulatorEntry() {
    SSerInfo info;
    info.devicePath = QString::fromLatin1(drivecall::kBuiltInPort);
    info.portName = info.devicePath;
    info.description = platform::resString(kBuiltInNameId);
    info.friendlyName = info.description + QStringLiteral(" (") + info.portName + QLatin1Char(')');
    return info;
}

void ListSerialPorts(std::vector<SSerInfo>& list, bool skipBusy, const CSerialPortSource& source) {
    // The list is emptied first and filled only at the end from a local one, so an exception from
    // the source leaves it empty rather than stale or half filled.
    list.clear();
    std::vector<SSerInfo> ports{BuiltInSimulatorEntry()};
    for (const SSerialPortFacts& facts : source.Ports()) {
        if (facts.systemLocation.isEmpty())
            continue;
        // Without skipBusy no port is opened, so listing does not touch the devices.
        if (skipBusy && !source.CanOpen(facts.systemLocation))
            continue;
        SSerInfo info;
        info.devicePath = facts.systemLocation;
        info.portName = facts.portName;
        info.usbDevice = IsUsb(facts);
        info.description = DeviceName(facts, info.usbDevice);
        info.friendlyName = facts.portName.isEmpty()
                                ? info.description
                                : info.description + QStringLiteral(" (") + facts.portName + QLatin1Char(')');
        ports.push_back(std::move(info));
    }
    list = std::move(ports);
}
