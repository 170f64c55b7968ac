/*
 * Maps register reads and writes onto a drive's parameters, a two-register refusal detail and a
 * mailbox of two byte buffers. Read and Write choose the area by address, and a range must lie
 * wholly inside one area. Parameter access goes straight to the drive, while a write that starts
 * at the first request register runs the command and fills the reply buffer for a later Read. A
 * refused parameter write leaves its register and status in m_detail, to be read afterwards.
 */
#include "StationRegisters.h"

#include <algorithm>

namespace sim {
namespace {

constexpr int kDetail = 0x3F00;
constexpr int kParameters = 0x4000;
constexpr int kParametersEnd = 0x4500;
constexpr int kRequest = 0x8000;
constexpr int kRequestEnd = 0x8080;
constexpr int kReply = 0x8800;
constexpr int kReplyEnd = 0x8A00;
// Registers of one row of parameters: 99 parameters of two registers from each multiple of 256.
constexpr int kRowRegisters = 198;
// The drive reads and writes at most this many parameters at once.
constexpr int kMaxParameterRun = 62;
constexpr int kMaxParameterIndex = 4 * 99;

// The parameter index of a register in the parameter area, or -1 between rows.
int IndexOf(int address) {
    // Address 0x4102 is row 1, offset 2, so index 100. Index 0 at 0x4000 is no parameter, and in
    // the last row only index 396 at 0x4400 is valid.
    const int row = (address - kParameters) / 256;
    const int offset = (address - kParameters) % 256;
    if (offset >= kRowRegisters)
        return -1;
    const int index = 99 * row + offset / 2;
    return index >= 1 && index <= kMaxParameterIndex ? index : -1;
}

int GroupOf(int index) {
    // Group and number both count from 1: index 99 is group 1, number 99, and index 100 is group
    // 2, number 1.
    return (index - 1) / 99 + 1;
}
int NumberOf(int index) {
    return (index - 1) % 99 + 1;
}
int RegisterOf(int index) {
    // The first of the parameter's two registers, the reverse of IndexOf: index 99 gives 0x4100.
    return kParameters + 256 * (index / 99) + 2 * (index % 99);
}

bool Within(int start, int count, int begin, int end) {
    // `end` is the first address past the area.
    return start >= begin && start + count <= end;
}

} // namespace

int StationRegisters::Read(Clock::time_point now, int start, int count, std::vector<std::uint16_t>& out) {
    out.clear();
    if (Within(start, count, kDetail, kDetail + 2)) {
        out.assign(m_detail + (start - kDetail), m_detail + (start - kDetail) + count);
        return kNoException;
    }
    if (Within(start, count, kParameters, kParametersEnd))
        return ReadParameters(now, start, count, out);
    // Registers go out high byte first. The Within tests before each call keep the index inside
    // the buffer: 0x80 registers for the 256 request bytes, 0x200 for the 1024 reply bytes.
    const auto bufferRegisters = [&](const std::uint8_t* bytes) {
        for (int i = 0; i < count; ++i)
            out.push_back(static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]));
        return kNoException;
    };
    if (Within(start, count, kRequest, kRequestEnd))
        return bufferRegisters(m_request.data() + 2 * (start - kRequest));
    if (Within(start, count, kReply, kReplyEnd))
        return bufferRegisters(m_reply.data() + 2 * (start - kReply));
    return kIllegalAddress;
}

int StationRegisters::ReadParameters(Clock::time_point now, int start, int count,
                                     std::vector<std::uint16_t>& out) {
    // Every register must belong to a parameter of one row; a read may
    // begin or end in the middle of a parameter.
    const int firstIndex = IndexOf(start);
    // The two indexes must be as far apart as the registers are, or the range crosses the gap
    // between rows. From 0x40C4 to 0x4101 the index goes from 98 to 99, a step of 1, but the
    // registers are 30 pairs apart, so it is refused.
    const int lastIndex = IndexOf(start + count - 1);
    if (firstIndex < 0 || lastIndex < 0 || lastIndex - firstIndex != (start + count - 1) / 2 - start / 2)
        return kIllegalAddress;
    std::vector<std::int32_t> values;
    // A read of 125 registers that starts in mid-parameter touches 63 parameters and takes two
    // runs, 62 and 1. `out` is filled only after all runs have succeeded.
    for (int index = firstIndex; index <= lastIndex; index += kMaxParameterRun) {
        std::vector<std::int32_t> part;
        const int run = std::min(kMaxParameterRun, lastIndex - index + 1);
        const int result = m_drive.ReadParams(now, GroupOf(index), NumberOf(index), run, part);
        if (result != kAccessOk)
            return result;
        // A run of the wrong length would shift the values after it and break the indexing below.
        if (static_cast<int>(part.size()) != run)
            return kDeviceRefused;
        values.insert(values.end(), part.begin(), part.end());
    }
    // Counting from the parameter's own first register handles a start in its middle: for start
    // 0x4003 this is 0x4002, so the first word sent is the low one.
    const int firstRegister = RegisterOf(firstIndex);
    for (int address = start; address < start + count; ++address) {
        const auto value =
            static_cast<std::uint32_t>(values[static_cast<std::size_t>((address - firstRegister) / 2)]);
        out.push_back(
            static_cast<std::uint16_t>((address - firstRegister) % 2 == 0 ? value >> 16 : value & 0xFFFF));
    }
    return kNoException;
}

int StationRegisters::Write(Clock::time_point now, int start, const std::vector<std::uint16_t>& values,
                            bool broadcast) {
    const int count = static_cast<int>(values.size());
    if (Within(start, count, kParameters, kParametersEnd))
        return WriteParameters(now, start, values);
    if (Within(start, count, kRequest, kRequestEnd)) {
        // Registers past the first are only stored. A request too long for one write therefore
        // sends its tail first and the part at kRequest last, since that part starts the command.
        for (int i = 0; i < count; ++i) {
            m_request[static_cast<std::size_t>(2 * (start - kRequest + i))] =
                static_cast<std::uint8_t>(values[i] >> 8);
            m_request[static_cast<std::size_t>(2 * (start - kRequest + i) + 1)] =
                static_cast<std::uint8_t>(values[i]);
        }
        // A write that covers the first register hands the request over.
        return start == kRequest ? RunMailbox(now, broadcast) : kNoException;
    }
    return kIllegalAddress;
}

int StationRegisters::WriteParameters(Clock::time_point now, int start,
                                      const std::vector<std::uint16_t>& values) {
    const int count = static_cast<int>(values.size());
    const int firstIndex = IndexOf(start);
    const int lastIndex = IndexOf(start + count - 1);
    if (firstIndex < 0 || lastIndex < 0 || lastIndex - firstIndex != (start + count - 1) / 2 - start / 2)
        return kIllegalAddress;
    // Only whole parameters may be written.
    if (start != RegisterOf(firstIndex) || count % 2 != 0)
        return kIllegalValue;
    std::vector<std::int32_t> parameters;
    for (int i = 0; i < count; i += 2)
        parameters.push_back(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(values[i]) << 16 | values[i + 1]));
    std::uint16_t status = 0;
    // Stays -1 if the drive names no parameter; the clamp below then picks the first one written.
    int refused = -1;
    const int result =
        m_drive.WriteParams(now, GroupOf(firstIndex), NumberOf(firstIndex), parameters, status, refused);
    if (result != kAccessOk) {
        // `refused` is used as a position in this write: with firstIndex 100 and refused 2, the
        // index is 102 and the detail register 0x4106.
        const int index = firstIndex + std::clamp(refused, 0, static_cast<int>(parameters.size()) - 1);
        // The detail is replaced only by another refusal; a successful write leaves it as it was.
        m_detail[0] = static_cast<std::uint16_t>(RegisterOf(index));
        m_detail[1] = status;
    }
    return result;
}

int StationRegisters::RunMailbox(Clock::time_point now, bool broadcast) {
    const std::uint8_t command = m_request[0];
    const std::size_t argumentLength = static_cast<std::size_t>(m_request[2] << 8 | m_request[3]);
    // At most 252 argument bytes fit behind the four header bytes. The test must precede the copy
    // below, which would otherwise run past the buffer.
    if (4 + argumentLength > m_request.size())
        return kIllegalValue;
    // Only the stated length is copied, so bytes left over from an earlier, longer request do not
    // affect the comparison.
    const std::vector<std::uint8_t> request(m_request.begin(), m_request.begin() + 4 + argumentLength);
    // The same request again (same command, sequence number and arguments)
    // is one whose reply was lost: answer with the kept reply.
    if (!broadcast && request == m_kept) {
        // m_reply is left alone and still holds the answer to this request.
        ++m_repeats;
        return kNoException;
    }
    const Bytes args(request.begin() + 4, request.end());
    Bytes answer = m_drive.Execute(now, command, args);
    ++m_carriedOut;
    // An answer longer than 1020 bytes is cut to fit behind the reply header.
    const std::size_t length = std::min(answer.size(), m_reply.size() - 4);
    // Clears what a longer earlier reply left behind the new one.
    m_reply.fill(0);
    m_reply[0] = command;
    // The sequence number is echoed, so a reader can tell which request the reply belongs to.
    m_reply[1] = m_request[1];
    m_reply[2] = static_cast<std::uint8_t>(length >> 8);
    m_reply[3] = static_cast<std::uint8_t>(length);
    std::copy_n(answer.begin(), length, m_reply.begin() + 4);
    // A broadcast is never a repetition, and the request after it is carried out whatever its number.
    if (broadcast)
        m_kept.clear();
    else
        m_kept = request;
    return kNoException;
}

} // namespace sim
