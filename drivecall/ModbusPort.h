// One serial port with its libmodbus RTU context: the register transactions
// of the link (read 0x03, write 0x10, write-and-read 0x17) with every failure
// turned into a link result. Reads (0x03, 0x17) to addresses 1..247 go
// through libmodbus's own calls; 248..255, which libmodbus refuses as slave
// ids, the broadcast address 0, and every write (0x10, whose echo libmodbus
// checks only in part) are sent as raw frames and their replies checked here
// in full.
//
// Not thread-safe: the caller holds the port's turn (PortQueue).
#pragma once

#include "Drivecall.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _modbus modbus_t;

namespace drivecall {

struct PortConfig {
    std::string device;
    int baud = 115200;
    char parity = 'N';
    int stopBits = 1;
    bool operator==(const PortConfig&) const = default;
};

// Bytes and transactions on the wire, shared by every port of the process.
struct WireCounters {
    std::atomic<std::uint64_t> transactions{0};
    std::atomic<std::uint64_t> bytesSent{0};
    std::atomic<std::uint64_t> bytesReceived{0};
};

// The outcome of one transaction.
struct Transfer {
    short result = kDcOk; // kDcOk, kDcCorrupted, kDcNoReply, kDcException, kDcPortGone or kDcInvalid
    int exception = 0;    // the Modbus exception code, with kDcException
};

class ModbusPort {
public:
    ModbusPort(PortConfig config, WireCounters& counters);
    ~ModbusPort();
    ModbusPort(const ModbusPort&) = delete;
    ModbusPort& operator=(const ModbusPort&) = delete;

    const PortConfig& Config() const { return m_config; }
    bool IsOpen() const { return m_ctx != nullptr; }
    // kDcOk, or kDcPortGone when the device cannot be opened and set up.
    [[nodiscard]] short Open();
    void Close();
    void SetResponseTimeout(int milliseconds);

    // `address` 1..255, or 0 for a broadcast write, which returns as soon as
    // the frame is sent. Counts are register counts within the Modbus limits.
    [[nodiscard]] Transfer ReadRegisters(int address, int start, int count, std::uint16_t* out);
    [[nodiscard]] Transfer WriteRegisters(int address, int start, int count, const std::uint16_t* values);
    [[nodiscard]] Transfer WriteAndRead(int address, int writeStart, int writeCount,
                                        const std::uint16_t* values, int readStart, int readCount,
                                        std::uint16_t* out);

private:
    // What a raw reply must look like besides address and check sum.
    struct Expect {
        int function = 0;
        int start = 0; // write echo (0x10)
        int count = 0; // registers read, or written (0x10)
        std::uint16_t* out = nullptr;
    };
    Transfer Raw(int address, std::vector<std::uint8_t> pdu, const Expect& expect);
    Transfer CheckRawReply(int address, const std::uint8_t* reply, int length, const Expect& expect);
    Transfer FromErrno(int error, int expectedReplyBytes);
    void BeforeSend();
    void AfterReceive();
    void DrainLine();
    // Whether the device reports a hang-up or an error: it has gone.
    bool DeviceHungUp() const;
    void DropInput();
    std::chrono::microseconds CharacterTime() const;
    Transfer Done(Transfer transfer, int sent, int received);

    PortConfig m_config;
    WireCounters& m_counters;
    modbus_t* m_ctx = nullptr;
    int m_timeoutMs = 1000;
    std::chrono::steady_clock::time_point m_quietUntil{};
    std::chrono::steady_clock::time_point m_sentAt{}; // the current request went out
};

} // namespace drivecall
