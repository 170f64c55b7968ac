/*
 * Answers the script sub-commands of the link and runs the loaded script in slices over simulated
 * time. Download frames gather in m_incoming, EndDownload turns them into m_image once length and
 * CRC agree, and Start loads that image into a fresh engine which AdvanceTo then drives. Run state
 * 0 is stopped, 1 running and 2 paused; image changes are accepted only in state 0. Number globals
 * live in the engine while there is one and in m_globals otherwise, and DropEngine carries them
 * over.
 */
#include "DriveScript.h"

#include "Crc16.h"
#include "DriveProtocol.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>

namespace sim {
namespace {

// A presented password holds this long after the last script request.
constexpr auto kUnlockIdle = std::chrono::seconds(60);
constexpr std::size_t kMaxPrintRecords = 64;
// State codes above 10 stand for failures; EndDownload clears those and leaves the lower ones.
constexpr int kStateNoScript = 11;
constexpr int kStateRuntimeError = 12;

// A new value needs its place in KnownSub and a case in Request, and also in IsWrite and
// NeedsPassword where they apply.
enum Sub : std::uint8_t {
    kStart = 1,
    kRun2 = 2,
    kRun3 = 3,
    kStop = 4,
    kStatus = 5,
    kErrorRecord = 6,
    kPrinted = 7,
    kErase = 20,
    kDownload = 21,
    kUpload = 22,
    kEndDownload = 23,
    kTransferStatus = 24,
    kFlash = 25,
    kSetPassword = 26,
    kPresentPassword = 27,
    kClear = 29,
    kScanCycle = 32,
    kReadM = 48,
    kWriteM = 49,
    kReadD = 50,
    kWriteD = 51,
    kWriteMBit = 52,
    kReadGlobal = 53,
    kWriteGlobal = 54,
};

// Which sub-commands write (access 0x51); the others read.
bool IsWrite(std::uint8_t sub) {
    switch (sub) {
    case kStart:
    case kRun2:
    case kRun3:
    case kStop:
    case kErase:
    case kDownload:
    case kEndDownload:
    case kFlash:
    case kSetPassword:
    case kPresentPassword:
    case kClear:
    case kWriteM:
    case kWriteD:
    case kWriteMBit:
    case kWriteGlobal:
        return true;
    default:
        return false;
    }
}

// Sub-commands that need the password when one is set.
bool NeedsPassword(std::uint8_t sub) {
    // Presenting the password is not listed, since it is the way to unlock; setting a new one is,
    // so a password in force must be presented before it can be replaced.
    return sub == kErase || sub == kDownload || sub == kUpload || sub == kEndDownload || sub == kFlash ||
           sub == kSetPassword || sub == kClear;
}

// Tests by range, which works because the enum has no gaps between the ends named here; 28, 30 and
// 31 lie outside and stay unknown.
bool KnownSub(std::uint8_t sub) {
    return (sub >= kStart && sub <= kPrinted) || (sub >= kErase && sub <= kPresentPassword) ||
           sub == kClear || sub == kScanCycle || (sub >= kReadM && sub <= kWriteGlobal);
}

// The casts matter: the character tests are undefined for negative char values.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 30 || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The 32 bits hold either an integer or a float, told apart by the flag. Integer 3 read as float
// becomes the bits of 3.0f, and 2.9f read as integer becomes 2, since the fraction is cut off.
std::uint32_t ConvertGlobal(bool storedFloat, std::uint32_t bits, bool wantFloat) {
    if (storedFloat == wantFloat)
        return bits;
    if (wantFloat)
        return std::bit_cast<std::uint32_t>(static_cast<float>(static_cast<std::int32_t>(bits)));
    const float f = std::bit_cast<float>(bits);
    if (!std::isfinite(f))
        return 0;
    // The upper bound is the largest float below 2^31; converting 2^31 itself to a 32-bit integer
    // would be undefined.
    return static_cast<std::uint32_t>(
        static_cast<std::int32_t>(std::clamp(f, -2147483648.0f, 2147483520.0f)));
}

} // namespace

std::uint16_t DriveScript::Crc16(const std::uint8_t* data, std::size_t size) {
    return drivecall::Crc16Modbus(data, size);
}

// Bit 0 passes through and bit 1 is inverted: 0x01 becomes 0x03 and 0x03 becomes 0x01. Other bits
// are dropped.
std::uint8_t DriveScript::StoredFlags(std::uint8_t endFrameFlags) {
    // Bit 1 of the end frame marks bytecode; what the drive keeps is whether
    // source text is held, the one thing an upload may return.
    return static_cast<std::uint8_t>((endFrameFlags & 0x01) | ((endFrameFlags & 0x02) ? 0 : 0x02));
}

// With 4096-byte blocks, an image of 100 bytes takes 1 block, 5000 bytes take 2, and exactly 4096
// bytes also take 2.
int DriveScript::FlashBlocks(std::size_t imageSize) {
    // Blocks 0 .. n/4096: a pass of an image that fills its last block whole
    // still writes the (empty) block after it.
    return static_cast<int>(imageSize / kFlashBlock) + 1;
}

// Makes Request answer `sub` with `status` before doing any work; status 0 lifts the refusal.
void DriveScript::RefuseSub(std::uint8_t sub, std::uint16_t status) {
    if (status == 0)
        m_refusedSubs.erase(sub);
    else
        m_refusedSubs[sub] = status;
}

bool DriveScript::Unlocked(Clock::time_point now) const {
    if (std::all_of(m_password.begin(), m_password.end(), [](std::uint8_t b) { return b == 0; }))
        return true;
    // Idle time counts from the last request, not from the unlocking, so steady traffic keeps the
    // password valid.
    return m_unlockedAt && now - m_lastRequest <= kUnlockIdle;
}

// Checks run from the outside in: known sub-command, matching direction, forced refusal, then
// password. The first three return before m_lastRequest is touched, so such requests do not
// prolong an unlocking. In the data, offsets, lengths and CRCs are big-endian, while 32-bit values
// are little-endian.
Bytes DriveScript::Request(Clock::time_point now, bool write, std::uint8_t sub, const Bytes& data,
                           std::int32_t scanCycleMs) {
    if (!KnownSub(sub))
        return StatusReply(kStatusUnknownCommand);
    if (write != IsWrite(sub))
        return StatusReply(kStatusUnknownCommand);
    if (const auto refused = m_refusedSubs.find(sub); refused != m_refusedSubs.end())
        return StatusReply(refused->second);
    // Must be taken before m_lastRequest moves to now, or the idle time would always come out as
    // zero.
    const bool unlocked = Unlocked(now);
    // A lapsed unlocking is forgotten for good; otherwise the refreshed m_lastRequest would bring
    // it back to life on the next request. The second test covers the time when no password is set
    // and Unlocked is true regardless of age.
    if (!unlocked || now - m_lastRequest > kUnlockIdle)
        m_unlockedAt.reset();
    m_lastRequest = now;
    if (NeedsPassword(sub) && !unlocked)
        return StatusReply(kStatusPassword);

    switch (sub) {
    case kStart:
        // Going on keeps the same engine and so the script's state. Start on a running script
        // changes nothing and still answers done.
        if (m_runState == 2) { // a paused script goes on
            m_runState = 1;
            m_stateCode = 2;
        } else if (m_runState == 0) {
            Start(now);
        }
        return StatusReply(kStatusOk);
    case kRun2: // run command 2: start again from the top
        Start(now);
        return StatusReply(kStatusOk);
    case kRun3: // run command 3: pause
        if (m_runState != 1)
            return StatusReply(kStatusWrongState);
        m_runState = 2;
        m_stateCode = 3;
        return StatusReply(kStatusOk);
    case kStop:
        // The number globals survive a stop in m_globals, so ReadGlobal can still answer for them.
        DropEngine();
        m_runState = 0;
        m_stateCode = 0;
        return StatusReply(kStatusOk);
    case kStatus:
        return Status();
    case kErrorRecord:
        return ErrorRecord();
    case kPrinted:
        return PrintRecord();
    case kErase:
        // A paused script blocks the erase too; it must be stopped first.
        if (m_runState != 0)
            return StatusReply(kStatusWrongState);
        m_image.clear();
        m_imageFlags = 0; // no source text held
        // Keeps the CRC in TransferStatus in step with the now empty image.
        m_imageCrc = Crc16(nullptr, 0);
        m_incoming.clear();
        m_incomingEnd = 0;
        m_globals.clear();
        return StatusReply(kStatusOk);
    case kDownload:
        return StatusReply(Download(data));
    case kUpload: {
        if (m_uploadLocked)
            return StatusReply(kStatusWrongState, 34);
        if (data.size() < 2)
            return StatusReply(kStatusOutOfRange, 34);
        const std::size_t offset = GetU16BE(data, 0);
        Bytes reply = StatusReply(kStatusOk, 2 + kFrame);
        // Bytes past the end of the image stay zero, so the last frame is padded and an offset
        // beyond the image returns zeros.
        for (std::size_t i = 0; i < kFrame && offset + i < m_image.size(); ++i)
            reply[2 + i] = m_image[offset + i];
        return reply;
    }
    case kEndDownload:
        return StatusReply(EndDownload(data));
    case kTransferStatus:
        return TransferStatus(now);
    case kFlash:
        return StatusReply(Flash(data));
    case kSetPassword:
        if (data.size() != 8)
            return StatusReply(kStatusOutOfRange);
        std::copy(data.begin(), data.end(), m_password.begin());
        m_unlockedAt = now; // the one who set it may go on
        return StatusReply(kStatusOk);
    case kPresentPassword:
        // A failed attempt also ends an unlocking that was still in force. The length test comes
        // first because the comparison runs over all of `data`.
        if (data.size() != 8 || !std::equal(data.begin(), data.end(), m_password.begin())) {
            m_unlockedAt.reset();
            return StatusReply(kStatusPassword);
        }
        m_unlockedAt = now;
        return StatusReply(kStatusOk);
    case kClear:
        if (data.size() != 1)
            return StatusReply(kStatusOutOfRange);
        return StatusReply(Clear(data[0]));
    case kScanCycle: {
        Bytes reply = StatusReply(kStatusOk, 6);
        // A cycle of 10 ms is reported as 10000.
        PutU32LE(reply, 2, static_cast<std::uint32_t>(scanCycleMs) * 1000u); // µs
        return reply;
    }
    case kReadM: {
        Bytes reply = StatusReply(kStatusOk, 18);
        for (std::size_t w = 0; w < m_mBits.size(); ++w)
            PutU32LE(reply, 2 + 4 * w, m_mBits[w]);
        return reply;
    }
    case kWriteM: {
        // The data are first word, word count, then the words: two words from word 2 on take 2 + 4
        // * 2 = 10 bytes and just fit, as 2 + 2 = 4.
        if (data.size() < 2 || data.size() != 2 + 4 * std::size_t{data[1]} || data[0] + data[1] > 4)
            return StatusReply(kStatusOutOfRange);
        for (std::size_t k = 0; k < data[1]; ++k)
            m_mBits[data[0] + k] = GetU32LE(data, 2 + 4 * k);
        return StatusReply(kStatusOk);
    }
    case kReadD: {
        // Reads one register per request, so the count byte must be 1.
        if (data.size() != 2 || data[0] >= m_dRegisters.size() || data[1] != 1)
            return StatusReply(kStatusOutOfRange, 6);
        Bytes reply = StatusReply(kStatusOk, 6);
        PutS32LE(reply, 2, m_dRegisters[data[0]]);
        return reply;
    }
    case kWriteD: {
        if (data.size() < 2 || data.size() != 2 + 4 * std::size_t{data[1]} ||
            data[0] + data[1] > static_cast<int>(m_dRegisters.size()))
            return StatusReply(kStatusOutOfRange);
        for (std::size_t k = 0; k < data[1]; ++k)
            m_dRegisters[data[0] + k] = static_cast<std::int32_t>(GetU32LE(data, 2 + 4 * k));
        return StatusReply(kStatusOk);
    }
    case kWriteMBit: {
        if (data.size() != 2 || data[0] >= 128 || data[1] > 1)
            return StatusReply(kStatusOutOfRange);
        // M70 is bit 6 of word 2, from 70 % 32 and 70 / 32.
        const std::uint32_t mask = 1u << (data[0] % 32);
        auto& word = m_mBits[data[0] / 32];
        word = data[1] ? (word | mask) : (word & ~mask);
        return StatusReply(kStatusOk);
    }
    case kReadGlobal:
        return ReadGlobal(data);
    case kWriteGlobal:
        return StatusReply(WriteGlobal(data));
    default:
        return StatusReply(kStatusUnknownCommand);
    }
}

DriveScript::DriveScript() = default;
DriveScript::~DriveScript() = default;

// Dropping the old engine first saves its number globals, which Load then receives, so a restart
// begins with the values the last run left. m_host must be set before a start with an image.
void DriveScript::Start(Clock::time_point now) {
    DropEngine();
    if (m_image.empty()) {
        Fail(kStateNoScript, 1, "[string \"SrvLua\"]:1: no script");
        return;
    }
    // The print callback captures this, so the object must stay where it is while the engine
    // lives.
    m_engine = std::make_unique<DriveScriptEngine>(*m_host, ScriptVariables{m_mBits, m_dRegisters},
                                                   [this](const std::string& text) { EnqueuePrint(text); });
    DriveScriptEngine::Failure failure;
    if (!m_engine->Load(m_image, m_globals, now, failure)) {
        // Not DropEngine: that would copy globals out of an engine that failed to load.
        m_engine.reset();
        Fail(kStateNoScript, failure.line, failure.message);
        return;
    }
    m_runState = 1;
    m_stateCode = 2;
    // The first slice is due at once, not one cycle later.
    m_nextSlice = now;
}

// Only names that pass ValidName are kept, the same test the link's global access applies. Run
// state and state code are left to the caller.
void DriveScript::DropEngine() {
    if (!m_engine)
        return;
    for (const auto& [name, value] : m_engine->NumberGlobals())
        if (ValidName(name))
            m_globals[name] = value;
    m_engine.reset();
    m_nextSlice.reset();
}

// Runs each slice at its own due time rather than at `t`: with a 10 ms cycle and a slice due at 0,
// advancing to 25 runs the slices of 0, 10 and 20 and leaves 30 as the next.
void DriveScript::AdvanceTo(Clock::time_point t, std::int32_t scanCycleMs) {
    // At least 1 ms, since a zero cycle would never move the due time past `t`.
    const auto cycle = std::chrono::milliseconds(std::max(1, scanCycleMs));
    for (int slices = 0; m_engine && m_nextSlice && *m_nextSlice <= t; ++slices) {
        if (m_runState != 1) {
            // Moving the due time past `t` also keeps the pause from turning into a backlog when
            // the script goes on.
            m_nextSlice = t + cycle; // paused: the script's time stands
            return;
        }
        // Bounds the work of one long jump in time; the slices still owed are skipped, not
        // postponed.
        if (slices == kMaxCatchUpSlices) {
            m_nextSlice = t + cycle;
            return;
        }
        DriveScriptEngine::Failure failure;
        // While this is set, Reset only notes its request, because destroying the engine inside
        // its own Slice call would pull it away from under the running script.
        m_inSlice = true;
        const auto outcome = m_engine->Slice(*m_nextSlice, failure);
        m_inSlice = false;
        *m_nextSlice += cycle;
        // Comes before the outcome is looked at, since the reset discards the engine and its
        // result alike.
        if (m_resetPending) {
            m_resetPending = false;
            Reset();
            return;
        }
        if (outcome == DriveScriptEngine::Outcome::Ended) {
            DropEngine();
            m_runState = 0;
            m_stateCode = 0;
        } else if (outcome == DriveScriptEngine::Outcome::Failed) {
            // The globals are saved before the failure is recorded, so their last values can be
            // read afterwards. With the engine gone, the loop ends.
            DropEngine();
            Fail(kStateRuntimeError, failure.line, failure.message);
        }
    }
}

// The record keeps only the latest error, while the count goes on rising; Reset clears neither.
void DriveScript::Fail(int stateCode, int line, const std::string& message) {
    m_runState = 0;
    m_stateCode = stateCode;
    m_errorLine = static_cast<std::uint32_t>(line);
    ++m_errorCount;
    m_errorText = message;
}

// Leaves the same traces as a slice that failed at `line`: engine dropped, globals kept, error
// recorded and counted.
void DriveScript::RaiseError(int line) {
    DropEngine();
    Fail(kStateRuntimeError, line,
         "[string \"SrvLua\"]:" + std::to_string(line) + ": attempt to perform arithmetic on a nil value");
}

void DriveScript::EnqueuePrint(const std::string& text) {
    // A line longer than a record continues in the next one.
    std::size_t at = 0;
    // The test stands at the end so that an empty text still yields one empty record, and a text
    // of exactly kPrintChars yields one and not two.
    do {
        m_print.push_back(text.substr(at, kPrintChars));
        at += kPrintChars;
    } while (at < text.size());
    // When nobody fetches the records, the oldest go first.
    while (m_print.size() > kMaxPrintRecords)
        m_print.pop_front();
}

void DriveScript::Reset() {
    if (m_inSlice) { // the script itself reset the drive: its state goes when its slice has ended
        m_resetPending = true;
        return;
    }
    // Destroys the engine directly, as its globals are to be lost anyway. The image, the password
    // and the error record outlast a reset.
    m_engine.reset();
    m_nextSlice.reset();
    m_runState = 0;
    m_stateCode = 0;
    m_print.clear();
    m_mBits.fill(0);
    m_dRegisters.fill(0);
    m_globals.clear();
    m_unlockedAt.reset();
    m_incoming.clear();
    m_incomingEnd = 0;
}

// The tens digit selects the D range and the ones digit the M range, 0 leaving that kind alone: 12
// clears all D registers and M0..95, and 30 clears D100..127 only.
std::uint16_t DriveScript::Clear(int code) {
    const int d = code / 10, m = code % 10;
    if (d > 3 || m > 3)
        return kStatusOutOfRange;
    if (m_refuseClear)
        return kStatusWrongState;
    // 1 all, 2 the low range (D0..99, M0..95), 3 the high range (D100..127, M96..127).
    const auto range = [](int which, int low, int total) {
        // The second bound is exclusive, so the low D range is the pair 0 and 100.
        return which == 1 ? std::pair{0, total} : which == 2 ? std::pair{0, low} : std::pair{low, total};
    };
    if (d != 0) {
        const auto [from, to] = range(d, 100, 128);
        std::fill(m_dRegisters.begin() + from, m_dRegisters.begin() + to, 0);
    }
    if (m != 0) {
        const auto [from, to] = range(m, 96, 128);
        for (int bit = from; bit < to; ++bit)
            m_mBits[static_cast<std::size_t>(bit / 32)] &= ~(1u << (bit % 32));
    }
    return kStatusOk;
}

// Each frame carries its offset and a full kFrame of bytes, so the last one is padded by the
// sender. Sending a frame again simply overwrites the same bytes, except that offset 0 discards
// what came before.
std::uint16_t DriveScript::Download(const Bytes& data) {
    if (m_runState != 0)
        return kStatusWrongState;
    if (data.size() != 2 + kFrame)
        return kStatusOutOfRange;
    const std::size_t offset = GetU16BE(data, 0);
    if (offset == 0) {
        m_incoming.clear(); // a new download begins
        m_incomingEnd = 0;
    }
    if (offset > kMaxImage)
        return kStatusOutOfRange;
    // A skipped frame leaves zeros here; m_incomingEnd marks only the furthest byte, and the CRC
    // test in EndDownload judges the content.
    if (m_incoming.size() < offset + kFrame)
        m_incoming.resize(offset + kFrame, 0);
    std::copy(data.begin() + 2, data.end(), m_incoming.begin() + static_cast<std::ptrdiff_t>(offset));
    m_incomingEnd = std::max(m_incomingEnd, offset + kFrame);
    return kStatusOk;
}

// The end frame holds the length, the CRC and one byte of flags. Frames beyond `length` bytes,
// such as padding, are cut off.
std::uint16_t DriveScript::EndDownload(const Bytes& data) {
    if (m_runState != 0)
        return kStatusWrongState;
    if (data.size() != 5)
        return kStatusOutOfRange;
    const std::size_t length = GetU16BE(data, 0);
    const std::uint16_t crc = GetU16BE(data, 2);
    // The length tests come before the CRC, which would otherwise read past the received bytes.
    if (length > kMaxImage || length > m_incomingEnd || Crc16(m_incoming.data(), length) != crc)
        return kStatusOutOfRange; // frames missing or damaged: the old script stays
    m_image.assign(m_incoming.begin(), m_incoming.begin() + static_cast<std::ptrdiff_t>(length));
    m_imageCrc = crc;
    m_imageFlags = StoredFlags(data[4]);
    m_incoming.clear();
    m_incomingEnd = 0;
    // Flash progress belongs to one image, so a new one starts again at block 0; the old script's
    // globals go as well.
    m_nextFlashBlock = 0;
    m_flashPasses = 0;
    m_globals.clear();
    m_errorText.clear();
    if (m_stateCode > 10)
        m_stateCode = 0;
    return kStatusOk;
}

// A pass writes the blocks strictly in order and closes with offset 0xFFFF. With 4096-byte blocks,
// an image of 5000 bytes takes offsets 0 and 4096 and then the closing call. A refused call leaves
// the progress as it was.
std::uint16_t DriveScript::Flash(const Bytes& data) {
    if (data.size() != 4 || GetU16BE(data, 2) != kFlashBlock)
        return kStatusOutOfRange;
    if (m_image.empty())
        return kStatusWrongState;
    const int blocks = FlashBlocks(m_image.size());
    const std::uint16_t offset = GetU16BE(data, 0);
    if (offset == 0xFFFF) {
        // The end of a pass: every block of the image must have been written.
        if (m_nextFlashBlock != blocks)
            return kStatusOutOfRange;
        ++m_flashPasses;
        m_nextFlashBlock = 0;
        return kStatusOk;
    }
    // Repeated and skipped blocks are both refused; once all blocks are written, only the closing
    // call is accepted.
    if (offset != m_nextFlashBlock * kFlashBlock || m_nextFlashBlock >= blocks)
        return kStatusOutOfRange;
    ++m_nextFlashBlock;
    return kStatusOk;
}

Bytes DriveScript::Status() const {
    Bytes reply = StatusReply(kStatusOk, 8);
    reply[2] = static_cast<std::uint8_t>(m_runState);
    reply[4] = static_cast<std::uint8_t>(m_stateCode);
    // Byte 5 tells the reader that a print record waits to be fetched.
    reply[5] = m_print.empty() ? 0 : 1;
    return reply;
}

Bytes DriveScript::ErrorRecord() const {
    Bytes reply = StatusReply(kStatusOk, 210);
    PutU32LE(reply, 2, m_errorLine);
    PutU32LE(reply, 6, m_errorCount);
    // Stopping at 199 characters leaves the last byte of the reply zero, so the text is always
    // terminated.
    for (std::size_t i = 0; i < m_errorText.size() && i < 199; ++i)
        reply[10 + i] = static_cast<std::uint8_t>(m_errorText[i]);
    return reply;
}

// Reading consumes the record. An empty queue gives a reply of zeros with status done.
Bytes DriveScript::PrintRecord() {
    Bytes reply = StatusReply(kStatusOk, 106);
    if (m_print.empty())
        return reply;
    const std::string text = m_print.front();
    m_print.pop_front();
    reply[2] = 100;
    // Filled after the pop, so it tells whether another record follows this one.
    reply[3] = m_print.empty() ? 0 : 1;
    std::copy(text.begin(), text.end(), reply.begin() + 6);
    return reply;
}

Bytes DriveScript::TransferStatus(Clock::time_point now) {
    (void)now;
    m_unlockedAt.reset(); // every transfer sequence presents the password anew
    const bool hasPassword =
        std::any_of(m_password.begin(), m_password.end(), [](std::uint8_t b) { return b; });
    Bytes reply = StatusReply(kStatusOk, 8);
    // 0x40 says that a password is set, 0x80 that uploads are locked.
    reply[2] = static_cast<std::uint8_t>((hasPassword ? 0x40 : 0) | (m_uploadLocked ? 0x80 : 0));
    reply[3] = m_imageFlags;
    PutU16BE(reply, 4, static_cast<std::uint16_t>(m_image.size()));
    PutU16BE(reply, 6, m_imageCrc);
    return reply;
}

Bytes DriveScript::ReadGlobal(const Bytes& data) const {
    // The data are name length, wanted type (1 for float) and the name. The length byte is checked
    // against the data size before the name is cut out.
    if (data.size() < 2 || data[0] < 1 || data[0] > 30 || data.size() < 2u + data[0] || data[1] > 1)
        return StatusReply(kStatusOutOfRange, 6);
    const std::string name(data.begin() + 2, data.begin() + 2 + data[0]);
    if (!ValidName(name))
        return StatusReply(kStatusNoSuchParam, 6);
    std::optional<ScriptGlobal> value;
    // While an engine exists only its value counts; the copy in m_globals may be left over from
    // before the start.
    if (m_engine) {
        value = m_engine->Global(name); // missing, or not a number: refused
    } else if (const auto it = m_globals.find(name); it != m_globals.end()) {
        value = it->second;
    }
    if (!value)
        return StatusReply(kStatusNoSuchParam, 6);
    Bytes reply = StatusReply(kStatusOk, 6);
    PutU32LE(reply, 2, ConvertGlobal(value->isFloat, value->bits, data[1] == 1));
    return reply;
}

std::uint16_t DriveScript::WriteGlobal(const Bytes& data) {
    // The value takes bytes 0 to 3, the name length byte 4, the type byte 5, and the name follows:
    // a name of 5 characters needs 11 bytes.
    if (data.size() < 6 || data[4] < 1 || data[4] > 30 || data.size() < 6u + data[4] || data[5] > 1)
        return kStatusOutOfRange;
    const std::string name(data.begin() + 6, data.begin() + 6 + data[4]);
    if (!ValidName(name))
        return kStatusOutOfRange;
    const ScriptGlobal value{data[5] == 1, GetU32LE(data, 0)};
    // Without an engine the value waits in m_globals and reaches the script through Load at the
    // next start. It is stored in the type it came in; ReadGlobal converts when asked for the
    // other.
    if (m_engine)
        m_engine->SetGlobal(name, value);
    else
        m_globals[name] = value;
    return kStatusOk;
}

} // namespace sim
