// The serial ports the communication settings offer: the built-in drive
// simulator first, then the machine's ports by friendly names that end with
// the port name in parentheses ("FTDI USB-RS485 Cable (ttyUSB0)"), so that
// the user recognises the adaptor the drives hang on.
#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

// One port.
struct SSerInfo {
    QString devicePath;   // what the link opens: /dev/ttyUSB0, or "builtin"
    QString portName;     // ttyUSB0
    QString friendlyName; // the name shown: "<maker> <product> (ttyUSB0)"
    bool usbDevice = false;
    QString description; // the friendly name without its port name
};

// A port enumeration that failed; what() is the text to show.
class CSerialEnumError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the system tells about one port.
struct SSerialPortFacts {
    QString portName;       // ttyUSB0
    QString systemLocation; // /dev/ttyUSB0
    QString description;    // the product, or the driver's description
    QString manufacturer;
    bool hasVendorIdentifier = false; // a USB device
};

// Where the ports come from: the machine, or a table in tests.
class CSerialPortSource {
public:
    virtual ~CSerialPortSource() = default;
    // The ports present now; may throw CSerialEnumError.
    virtual std::vector<SSerialPortFacts> Ports() const = 0;
    // True when the port can be opened for exclusive use now.
    virtual bool CanOpen(const QString& devicePath) const = 0;
};

// The machine's ports (QSerialPortInfo). A port counts as free when
// QSerialPort opens it: that honours lock files and exclusive use by others.
const CSerialPortSource& SystemSerialPorts();

// The built-in simulator's entry, which heads every list.
SSerInfo BuiltInSimulatorEntry();

// Fills `list`: the built-in simulator, then the source's ports in its order,
// without those that cannot be opened when `skipBusy` is set. On a
// CSerialEnumError the list is left empty and the error passes on.
void ListSerialPorts(std::vector<SSerInfo>& list, bool skipBusy,
                     const CSerialPortSource& source = SystemSerialPorts());
