/*
 * Decodes a request by its function code, checks its counts, carries it out on the station's
 * registers and builds the reply. Register errors and failed checks both pass through one helper,
 * which turns them into exception replies or, for a broadcast, into silence. Register values
 * travel high byte first.
 */
#include "RequestHandler.h"

namespace sim {
namespace {

constexpr std::uint8_t kReadHolding = 0x03;
constexpr std::uint8_t kWriteMultiple = 0x10;
constexpr std::uint8_t kWriteAndRead = 0x17;

int U16At(const Frame& frame, std::size_t at) {
    return frame[at] << 8 | frame[at + 1];
}

std::vector<std::uint16_t> RegistersAt(const Frame& frame, std::size_t at, int count) {
    std::vector<std::uint16_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(static_cast<std::uint16_t>(U16At(frame, at + 2 * static_cast<std::size_t>(i))));
    return values;
}

} // namespace

// Fields are indexed without a look at the frame's size, so the caller must pass a complete frame
// for its function.
std::optional<Frame> ServeRequest(StationRegisters& registers, Clock::time_point now, const Frame& request,
                                  bool broadcast) {
    const std::uint8_t address = request[0];
    const std::uint8_t function = request[1];
    // The reply is passed as a callable so that it is built only on success.
    const auto answer = [&](int exception, auto&& reply) -> std::optional<Frame> {
        if (broadcast)
            return std::nullopt;
        if (exception != kNoException)
            return ExceptionReply(address, function, exception);
        return reply();
    };

    switch (function) {
    case kReadHolding: {
        const int start = U16At(request, 2);
        const int count = U16At(request, 4);
        // A broadcast read returns before the registers are touched.
        if (broadcast)
            return std::nullopt;
        std::vector<std::uint16_t> values;
        const int exception =
            count < 1 || count > 125 ? kIllegalValue : registers.Read(now, start, count, values);
        return answer(exception, [&] { return RegistersReply(address, function, values); });
    }
    case kWriteMultiple: {
        const int start = U16At(request, 2);
        const int count = U16At(request, 4);
        // The byte count must agree with the register count: 3 registers need 6.
        if (count < 1 || count > 123 || request[6] != 2 * count)
            return answer(kIllegalValue, [] { return Frame{}; });
        // A broadcast write is carried out like any other; only its reply is dropped.
        const int exception = registers.Write(now, start, RegistersAt(request, 7, count), broadcast);
        return answer(exception, [&] { return WriteEchoReply(address, start, count); });
    }
    case kWriteAndRead: {
        const int readStart = U16At(request, 2);
        const int readCount = U16At(request, 4);
        const int writeStart = U16At(request, 6);
        const int writeCount = U16At(request, 8);
        if (broadcast)
            return std::nullopt;
        // The write limit is 121 here, below the 123 of 0x10, because this request also carries
        // the read's start and count.
        if (readCount < 1 || readCount > 125 || writeCount < 1 || writeCount > 121 ||
            request[10] != 2 * writeCount)
            return answer(kIllegalValue, [] { return Frame{}; });
        // The write comes before the read.
        int exception = registers.Write(now, writeStart, RegistersAt(request, 11, writeCount), false);
        std::vector<std::uint16_t> values;
        // A failed write skips the read, and its exception is the answer. A failed read does not
        // undo the write that came before it.
        if (exception == kNoException)
            exception = registers.Read(now, readStart, readCount, values);
        return answer(exception, [&] { return RegistersReply(address, function, values); });
    }
    default:
        return answer(kIllegalFunction, [] { return Frame{}; });
    }
}

} // namespace sim
