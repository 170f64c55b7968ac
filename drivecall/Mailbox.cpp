#include "Mailbox.h"

#include "ByteOrder.h"

#include <algorithm>

namespace drivecall {
namespace {

constexpr int kMaxReadRegisters = 125;
// The reply head and the status word.
constexpr int kHeadRegisters = 3;

std::vector<std::uint16_t> RequestRegisters(std::uint8_t sequence, std::uint8_t command,
                                            const std::vector<std::uint8_t>& args) {
    std::vector<std::uint8_t> bytes{command, sequence};
    AppendU16BE(bytes, static_cast<std::uint16_t>(args.size()));
    bytes.insert(bytes.end(), args.begin(), args.end());
    if (bytes.size() % 2)
        bytes.push_back(0);
    std::vector<std::uint16_t> registers(bytes.size() / 2);
    for (std::size_t i = 0; i < registers.size(); ++i)
        registers[i] = GetU16BE(bytes, 2 * i);
    return registers;
}

void AppendBytes(std::vector<std::uint8_t>& bytes, const std::vector<std::uint16_t>& registers, int count) {
    for (int i = 0; i < count; ++i)
        AppendU16BE(bytes, registers[static_cast<std::size_t>(i)]);
}

// The 0x17 part: the reply head and the first registers of the reply buffer.
// A head of another command or sequence (out of step), or with a length
// beyond the reply buffer, is a corrupted reply; a length without room for
// the status word is a short one.
Transfer ExchangeHead(ModbusPort& port, int address, std::uint8_t sequence, std::uint8_t command,
                      const std::vector<std::uint16_t>& request, int readCount,
                      std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint16_t> registers(static_cast<std::size_t>(readCount));
    Transfer transfer = port.WriteAndRead(address, kRequestBuffer, static_cast<int>(request.size()),
                                          request.data(), kReplyBuffer, readCount, registers.data());
    if (transfer.result != kDcOk)
        return transfer;
    bytes.clear();
    AppendBytes(bytes, registers, readCount);
    const int length = GetU16BE(bytes, 2);
    if (bytes[0] != command || bytes[1] != sequence || length > kMaxReplyLength)
        return {kDcCorrupted, 0};
    if (length < 2)
        return {kDcShortReply, 0};
    return transfer;
}

} // namespace

int FirstReadRegisters(int expectedLength) {
    const int total = std::max((4 + expectedLength + 1) / 2, 2);
    if (total <= kMaxReadRegisters)
        return total;
    // The fewest transactions, and the first as short as that allows: a
    // reply that stops early (a drive with nothing to send) then costs one.
    const int following = (total - 1) / kMaxReadRegisters;
    return std::max(total - following * kMaxReadRegisters, kHeadRegisters);
}

short MailboxExchange(ModbusPort& port, int address, bool& answered, std::uint8_t sequence,
                      std::uint8_t command, const std::vector<std::uint8_t>& args, int expectedLength,
                      std::vector<std::uint8_t>& reply) {
    reply.clear();
    if (args.size() > kMaxArgumentLength || expectedLength < 0 || expectedLength > kMaxReplyLength)
        return kDcInvalid;
    const std::vector<std::uint16_t> request = RequestRegisters(sequence, command, args);
    const int headCount = FirstReadRegisters(expectedLength);

    std::vector<std::uint8_t> bytes;
    const Transfer head = WithRepetition(
        answered, [&] { return ExchangeHead(port, address, sequence, command, request, headCount, bytes); });
    if (head.result != kDcOk)
        return head.result;

    const int length = GetU16BE(bytes, 2);
    const int wanted = 4 + std::min(length, expectedLength);
    // The rest of a long reply, from the reply buffer where the head ended.
    int nextRegister = headCount;
    while (static_cast<int>(bytes.size()) < wanted) {
        const int count = std::min(kMaxReadRegisters, (wanted + 1) / 2 - nextRegister);
        std::vector<std::uint16_t> registers(static_cast<std::size_t>(count));
        const Transfer rest = WithRepetition(answered, [&] {
            return port.ReadRegisters(address, kReplyBuffer + nextRegister, count, registers.data());
        });
        if (rest.result != kDcOk)
            return rest.result;
        AppendBytes(bytes, registers, count);
        nextRegister += count;
    }
    reply.assign(bytes.begin() + 4, bytes.begin() + wanted);
    return kDcOk;
}

short MailboxBroadcast(ModbusPort& port, std::uint8_t sequence, std::uint8_t command,
                       const std::vector<std::uint8_t>& args) {
    if (args.size() > kMaxArgumentLength)
        return kDcInvalid;
    const std::vector<std::uint16_t> request = RequestRegisters(sequence, command, args);
    return port.WriteRegisters(0, kRequestBuffer, static_cast<int>(request.size()), request.data()).result;
}

} // namespace drivecall
