#include "ModbusPort.h"

#include "ByteOrder.h"
#include "Crc16.h"

#include <modbus/modbus.h>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace drivecall {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReadHolding = 0x03;
constexpr int kWriteMultiple = 0x10;
constexpr int kWriteAndRead = 0x17;
// Broadcasts get no reply: the line stays quiet this long after one, so the
// drives have carried it out before the next frame comes.
constexpr auto kBroadcastTurnaround = std::chrono::milliseconds(1);
// The longest pause allowed between two characters of a reply is ten
// character times, but never less than this: USB adaptors deliver what they
// received in packets, some milliseconds apart, and on a busy machine the
// kernel may hand a frame over in two parts as long apart.
constexpr auto kMinByteGap = std::chrono::milliseconds(100);
// How much of the silence before a request is waited out on the clock
// rather than slept: all of it at 1 Mbaud and above (3.5 characters), the
// end of a longer one.
constexpr auto kLongestSpin = std::chrono::microseconds(100);

void PutRegisters(std::vector<std::uint8_t>& pdu, const std::uint16_t* values, int count) {
    pdu.push_back(static_cast<std::uint8_t>(2 * count));
    for (int i = 0; i < count; ++i)
        AppendU16BE(pdu, values[i]);
}

// The length of a reply frame as libmodbus reads it when it skips the frame
// for carrying a slave id other than its own (the frame's own fields decide).
int SkippedFrameLength(const std::uint8_t* frame) {
    const int function = frame[1];
    int meta = 1;
    if (function == 0x05 || function == 0x06 || function == 0x0F || function == 0x10)
        meta = 4;
    else if (function == 0x16)
        meta = 6;
    const bool counted = function <= 0x04 || function == 0x11 || function == 0x17;
    return 2 + meta + (counted ? frame[2] : 0) + 2;
}

} // namespace

ModbusPort::ModbusPort(PortConfig config, WireCounters& counters)
    : m_config(std::move(config)), m_counters(counters) {}

ModbusPort::~ModbusPort() {
    Close();
}

short ModbusPort::Open() {
    if (m_ctx)
        return kDcOk;
    if (m_config.device.empty())
        return kDcPortGone;
    modbus_t* ctx =
        modbus_new_rtu(m_config.device.c_str(), m_config.baud, m_config.parity, 8, m_config.stopBits);
    if (!ctx)
        return kDcPortGone;
    if (modbus_connect(ctx) == -1) {
        modbus_free(ctx);
        return kDcPortGone;
    }
    m_ctx = ctx;
    SetResponseTimeout(m_timeoutMs);
    m_quietUntil = Clock::now();
    return kDcOk;
}

void ModbusPort::Close() {
    if (!m_ctx)
        return;
    modbus_close(m_ctx);
    modbus_free(m_ctx);
    m_ctx = nullptr;
}

std::chrono::microseconds ModbusPort::CharacterTime() const {
    const int bits = 1 + 8 + (m_config.parity == 'N' ? 0 : 1) + m_config.stopBits;
    return std::chrono::microseconds(1000000LL * bits / std::max(1, m_config.baud));
}

void ModbusPort::SetResponseTimeout(int milliseconds) {
    m_timeoutMs = std::max(1, milliseconds);
    if (!m_ctx)
        return;
    modbus_set_response_timeout(m_ctx, static_cast<std::uint32_t>(m_timeoutMs / 1000),
                                static_cast<std::uint32_t>(m_timeoutMs % 1000) * 1000);
    // Between two characters of a reply: ten character times, at least 50 ms.
    const auto gap = std::max<std::chrono::microseconds>(10 * CharacterTime(), kMinByteGap);
    modbus_set_byte_timeout(m_ctx, static_cast<std::uint32_t>(gap.count() / 1000000),
                            static_cast<std::uint32_t>(gap.count() % 1000000));
}

void ModbusPort::BeforeSend() {
    // Frames are separated by at least 3.5 character times of silence. A
    // sleep wakes some tens of microseconds late (the timer slack, the
    // scheduler), longer than the whole silence at 1 Mbaud: its last
    // stretch is waited out on the clock.
    if (m_quietUntil - Clock::now() > kLongestSpin)
        std::this_thread::sleep_until(m_quietUntil - kLongestSpin);
    while (Clock::now() < m_quietUntil) {
    }
    // Whatever arrived since the last transaction (a reply that came too
    // late) belongs to no request of ours. Only input: a frame we sent may
    // still wait in the output queue (a pseudo-terminal holds a broadcast
    // until the simulator reads it), and modbus_flush would drop it too.
    DropInput();
    m_sentAt = Clock::now();
}

void ModbusPort::AfterReceive() {
    m_quietUntil = Clock::now() + 7 * CharacterTime() / 2;
}

Transfer ModbusPort::Done(Transfer transfer, int sent, int received) {
    m_counters.transactions += 1;
    m_counters.bytesSent += static_cast<std::uint64_t>(sent);
    m_counters.bytesReceived += static_cast<std::uint64_t>(received);
    return transfer;
}

void ModbusPort::DrainLine() {
    // The rest of a corrupted reply (noise can be longer than a frame) must
    // not be taken for the next reply: read until the line is quiet.
    const int fd = modbus_get_socket(m_ctx);
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    const int quietMs = static_cast<int>(
        std::max<std::chrono::microseconds>(10 * CharacterTime(), kMinByteGap).count() / 1000);
    std::uint8_t buffer[256];
    while (Clock::now() < deadline) {
        pollfd item{fd, POLLIN, 0};
        if (poll(&item, 1, quietMs) <= 0)
            break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        m_counters.bytesReceived += static_cast<std::uint64_t>(n);
    }
    DropInput();
    AfterReceive();
}

bool ModbusPort::DeviceHungUp() const {
    pollfd item{modbus_get_socket(m_ctx), POLLIN, 0};
    return poll(&item, 1, 0) < 0 || (item.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void ModbusPort::DropInput() {
    tcflush(modbus_get_socket(m_ctx), TCIFLUSH);
}

Transfer ModbusPort::FromErrno(int error, int expectedReplyBytes) {
    if (error == ETIMEDOUT) {
        // Before the response time-out, only the pause between two parts of
        // a reply can have ended the wait: the reply was cut short, and its
        // rest, should it still come, must not be taken for the next reply.
        if (Clock::now() - m_sentAt < std::chrono::milliseconds(m_timeoutMs)) {
            DrainLine();
            return {kDcCorrupted, 0};
        }
        AfterReceive();
        return {kDcNoReply, 0};
    }
    if (error > MODBUS_ENOBASE && error < MODBUS_ENOBASE + MODBUS_EXCEPTION_MAX) {
        m_counters.bytesReceived += 5;
        AfterReceive();
        return {kDcException, error - MODBUS_ENOBASE};
    }
    switch (error) {
    case EMBBADCRC:
    case EMBBADDATA:
    case EMBBADEXC:
    case EMBUNKEXC:
    case EMBBADSLAVE:
        m_counters.bytesReceived += static_cast<std::uint64_t>(expectedReplyBytes);
        DrainLine();
        return {kDcCorrupted, 0};
    case EMBMDATA:
    case EINVAL:
        return {kDcInvalid, 0};
    case EAGAIN:
    case ECONNRESET:
        // libmodbus reads the line without blocking once its select has
        // woken: a wake-up that finds nothing to read ends the receive with
        // EAGAIN, or with ECONNRESET when the read returns 0, as a hung-up
        // device's read does too. Only a device that reports the hang-up
        // has gone; otherwise the reply was lost or cut short, as in noise.
        if (!DeviceHungUp()) {
            DrainLine();
            return {kDcCorrupted, 0};
        }
        break;
    default:
        break;
    }
    // The device went away (EIO, ENXIO, EBADF, ENODEV, ECONNRESET: a USB
    // adaptor pulled, the simulator ended) or failed in a way we cannot
    // place: close it; the next request opens it again.
    Close();
    return {kDcPortGone, 0};
}

Transfer ModbusPort::ReadRegisters(int address, int start, int count, std::uint16_t* out) {
    if (address < 1 || address > 255 || count < 1 || count > MODBUS_MAX_READ_REGISTERS || !out)
        return {kDcInvalid, 0};
    if (!m_ctx)
        return {kDcPortGone, 0};
    const int replyBytes = 5 + 2 * count;
    if (address > 247) {
        std::vector<std::uint8_t> pdu{static_cast<std::uint8_t>(address), kReadHolding};
        AppendU16BE(pdu, static_cast<std::uint16_t>(start));
        AppendU16BE(pdu, static_cast<std::uint16_t>(count));
        return Raw(address, std::move(pdu), Expect{kReadHolding, start, count, out});
    }
    BeforeSend();
    modbus_set_slave(m_ctx, address);
    const int rc = modbus_read_registers(m_ctx, start, count, out);
    const int error = errno;
    if (rc == count) {
        AfterReceive();
        return Done({}, 8, replyBytes);
    }
    return Done(FromErrno(rc < 0 ? error : EMBBADDATA, replyBytes), 8, 0);
}

Transfer ModbusPort::WriteRegisters(int address, int start, int count, const std::uint16_t* values) {
    if (address < 0 || address > 255 || count < 1 || count > MODBUS_MAX_WRITE_REGISTERS || !values)
        return {kDcInvalid, 0};
    if (!m_ctx)
        return {kDcPortGone, 0};
    // Sent raw for every address: libmodbus compares only the quantity of a
    // 0x10 echo, and an echo that names another start address is no reply
    // to this write (CheckRawReply checks all of it).
    std::vector<std::uint8_t> pdu{static_cast<std::uint8_t>(address), kWriteMultiple};
    AppendU16BE(pdu, static_cast<std::uint16_t>(start));
    AppendU16BE(pdu, static_cast<std::uint16_t>(count));
    PutRegisters(pdu, values, count);
    if (address >= 1 && address <= 247)
        modbus_set_slave(m_ctx, address);
    return Raw(address, std::move(pdu), Expect{kWriteMultiple, start, count, nullptr});
}

Transfer ModbusPort::WriteAndRead(int address, int writeStart, int writeCount, const std::uint16_t* values,
                                  int readStart, int readCount, std::uint16_t* out) {
    if (address < 1 || address > 255 || writeCount < 1 || writeCount > MODBUS_MAX_WR_WRITE_REGISTERS ||
        readCount < 1 || readCount > MODBUS_MAX_WR_READ_REGISTERS || !values || !out)
        return {kDcInvalid, 0};
    if (!m_ctx)
        return {kDcPortGone, 0};
    const int sent = 13 + 2 * writeCount;
    const int replyBytes = 5 + 2 * readCount;
    if (address > 247) {
        std::vector<std::uint8_t> pdu{static_cast<std::uint8_t>(address), kWriteAndRead};
        AppendU16BE(pdu, static_cast<std::uint16_t>(readStart));
        AppendU16BE(pdu, static_cast<std::uint16_t>(readCount));
        AppendU16BE(pdu, static_cast<std::uint16_t>(writeStart));
        AppendU16BE(pdu, static_cast<std::uint16_t>(writeCount));
        PutRegisters(pdu, values, writeCount);
        return Raw(address, std::move(pdu), Expect{kWriteAndRead, readStart, readCount, out});
    }
    BeforeSend();
    modbus_set_slave(m_ctx, address);
    const int rc =
        modbus_write_and_read_registers(m_ctx, writeStart, writeCount, values, readStart, readCount, out);
    const int error = errno;
    if (rc == readCount) {
        AfterReceive();
        return Done({}, sent, replyBytes);
    }
    return Done(FromErrno(rc < 0 ? error : EMBBADDATA, replyBytes), sent, 0);
}

Transfer ModbusPort::Raw(int address, std::vector<std::uint8_t> pdu, const Expect& expect) {
    BeforeSend();
    const int sent = static_cast<int>(pdu.size()) + 2;
    if (modbus_send_raw_request(m_ctx, pdu.data(), static_cast<int>(pdu.size())) != sent) {
        const int error = errno;
        return Done(FromErrno(error, 0), 0, 0);
    }
    if (address == 0) {
        // Nobody answers a broadcast: wait only until the frame is out.
        tcdrain(modbus_get_socket(m_ctx));
        m_quietUntil = Clock::now() + 7 * CharacterTime() / 2 + kBroadcastTurnaround;
        return Done({}, sent, 0);
    }
    std::uint8_t reply[MODBUS_MAX_ADU_LENGTH] = {};
    const int rc = modbus_receive_confirmation(m_ctx, reply);
    const int error = errno;
    if (rc < 0) {
        const int expectedBytes = expect.function == kWriteMultiple ? 8 : 5 + 2 * expect.count;
        return Done(FromErrno(error, expectedBytes), sent, 0);
    }
    // libmodbus checks the check sum only of frames for its own slave id (a
    // station 1..247 set before the request); any other frame it hands over
    // unchecked. Either way everything is checked here.
    const int length = rc > 0 ? rc : SkippedFrameLength(reply);
    return Done(CheckRawReply(address, reply, length, expect), sent, length);
}

Transfer ModbusPort::CheckRawReply(int address, const std::uint8_t* reply, int length, const Expect& expect) {
    const auto corrupted = [this] {
        DrainLine();
        return Transfer{kDcCorrupted, 0};
    };
    if (length < 5 || length > MODBUS_MAX_ADU_LENGTH)
        return corrupted();
    const std::uint16_t crc = Crc16Modbus(reply, static_cast<std::size_t>(length - 2));
    const std::span frame(reply, static_cast<std::size_t>(length));
    if (GetU16LE(frame, frame.size() - 2) != crc || reply[0] != address)
        return corrupted();
    if (reply[1] == (expect.function | 0x80) && length == 5) {
        AfterReceive();
        return {kDcException, reply[2]};
    }
    if (reply[1] != expect.function)
        return corrupted();
    if (expect.function == kWriteMultiple) {
        if (length != 8 || GetU16BE(frame, 2) != expect.start || GetU16BE(frame, 4) != expect.count)
            return corrupted();
    } else {
        if (reply[2] != 2 * expect.count || length != 5 + 2 * expect.count)
            return corrupted();
        for (int i = 0; i < expect.count; ++i)
            expect.out[i] = GetU16BE(frame, static_cast<std::size_t>(3 + 2 * i));
    }
    AfterReceive();
    return {};
}

} // namespace drivecall
