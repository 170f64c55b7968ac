// A serial port enumeration from a table, for tests without hardware: ports
// that cannot be opened, an enumeration that fails, or the machine's own
// check of whether a device opens.
#pragma once

#include "SerialPorts.h"

#include <QStringList>

class SerialPortTable : public CSerialPortSource {
public:
    std::vector<SSerialPortFacts> ports;
    QStringList unopenable;      // device paths that do not open
    bool openForReal = false;    // ask the machine instead of `unopenable`
    const char* error = nullptr; // the enumeration fails with this text

    std::vector<SSerialPortFacts> Ports() const override {
        if (error)
            throw CSerialEnumError(error);
        return ports;
    }
    bool CanOpen(const QString& devicePath) const override {
        if (openForReal)
            return SystemSerialPorts().CanOpen(devicePath);
        return !unopenable.contains(devicePath);
    }
};
