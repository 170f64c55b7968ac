// The serial port list: the built-in simulator first, then the machine's
// ports by the names a user recognises them by.
#include "ConnectionsFixture.h"
#include "LanguagePack.h"
#include "SerialPortTable.h"

#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

namespace {

using SerialPortsTest = ConnectionsFixture;

TEST(SerialPortList, PortsAreNamedByMakerAndProductAndEndWithTheirPortName) {
    SerialPortTable table;
    table.ports = {
        {"ttyUSB0", "/dev/ttyUSB0", "USB-RS485 Cable", "FTDI", true},
        {"ttyUSB1", "/dev/ttyUSB1", "FTDI FT232R", "FTDI", true}, // the product already names the maker
        {"ttyS0", "/dev/ttyS0", "", "", false},
        {"ttyACM0", "/dev/ttyACM0", "", "", false},
        {"ttyS1", "/dev/ttyS1", "16550A", "", false},
        {"ghost", "", "no device", "", false}, // nothing to open: left out
    };
    std::vector<SSerInfo> list;
    ListSerialPorts(list, false, table);
    struct Expected {
        const char* device;
        QString friendly;
        bool usb;
    };
    const std::vector<Expected> expected = {
        {"builtin", platform::resString(10432u) + " (builtin)", false},
        {"/dev/ttyUSB0", "FTDI USB-RS485 Cable (ttyUSB0)", true},
        {"/dev/ttyUSB1", "FTDI FT232R (ttyUSB1)", true},
        {"/dev/ttyS0", platform::resString(10433u) + " (ttyS0)", false},
        {"/dev/ttyACM0", platform::resString(10434u) + " (ttyACM0)", true},
        {"/dev/ttyS1", "16550A (ttyS1)", false},
    };
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(expected[i].device);
        EXPECT_EQ(list[i].devicePath, expected[i].device);
        EXPECT_EQ(list[i].friendlyName, expected[i].friendly);
        EXPECT_EQ(list[i].usbDevice, expected[i].usb);
        EXPECT_TRUE(list[i].friendlyName.startsWith(list[i].description + " ("));
    }
}

TEST(SerialPortList, PortsThatDoNotOpenAreLeftOutOnlyWhenAsked) {
    SerialPortTable table;
    table.ports = {{"ttyS0", "/dev/ttyS0", "", "", false}, {"ttyUSB0", "/dev/ttyUSB0", "", "", true}};
    table.unopenable = {"/dev/ttyS0"};
    std::vector<SSerInfo> list;
    ListSerialPorts(list, true, table);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].devicePath, "/dev/ttyUSB0");
    ListSerialPorts(list, false, table);
    EXPECT_EQ(list.size(), 3u);
}

TEST(SerialPortList, AFailedEnumerationPassesOnWithAnEmptyList) {
    SerialPortTable table;
    table.error = "no ports today";
    std::vector<SSerInfo> list{BuiltInSimulatorEntry()};
    EXPECT_THROW(ListSerialPorts(list, true, table), CSerialEnumError);
    EXPECT_TRUE(list.empty());
}

TEST_F(SerialPortsTest, ASimulatorsPseudoTerminalIsListedUntilItVanishes) {
    const QString pty = QString::fromStdString(simulator->PortPath());
    SerialPortTable table;
    table.ports = {{pty.mid(5), pty, "", "", false}};
    table.openForReal = true;
    std::vector<SSerInfo> list;
    ListSerialPorts(list, true, table);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].devicePath, pty);

    // Holding the terminal's other side keeps its number from going to a
    // terminal another process opens meanwhile, so the path stays gone.
    const int held = ::open(pty.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    const auto release = qScopeGuard([held] { ::close(held); });
    simulator->Stop(); // the port is gone, though the enumeration still names it
    ListSerialPorts(list, true, table);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].devicePath, "builtin");
}

} // namespace
