/*
 * Converts captures to and from the trace file image and explains refusals to the user. Saving
 * builds the whole image in memory and hands it to the atomic writer. Both readers follow one
 * path: the header is decoded and checked against the real length, the body is unpacked into a
 * staging capture, and only then is the caller's object replaced. The body reader does no length
 * checks of its own, so it must run after the header check has succeeded. Copying into the live
 * buffers is a separate last step.
 */
#include "SodFile.h"

#include "ByteOrder.h"
#include "LanguagePack.h"
#include "SodDisplayFields.h"
#include "TraceConfigDefaults.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

using drivecall::GetI16LE;
using drivecall::GetI32LE;
using drivecall::GetU16LE;
using drivecall::PutU16LE;
using drivecall::PutU32LE;

constexpr std::size_t kBankWordBytes = 2;

// What the header promises about the rest of the file.
struct SodBody {
    // Filled by CheckSodHeader and consumed by ReadSodBody, so the record layout is derived once
    // and both agree on it.
    SodRecordLayout layout;
    std::uint64_t samples = 0;
    bool bankStored = false;
};

SodLoadResult Refused(SodLoadError error) {
    return SodLoadResult{error, 0, 0};
}

// Checks the header (the file's first bytes, all of them when it is shorter)
// against the file's length and the buffers' capacity.
SodLoadResult CheckSodHeader(std::span<const std::uint8_t> head, std::uint64_t fileBytes,
                             std::int64_t capacity, SSodHeader& header, SodBody& body) {
    // This size test must precede the fixed-size first<kSodHeaderBytes>() below, which requires
    // that many bytes.
    if (head.size() < kSodHeaderBytes) {
        // A cut-off trace file still shows its first words.
        const bool looksLikeOne = head.size() >= 4 &&
                                  GetU16LE(head, sod_header_at::FormatWord) == kSodFormatWord &&
                                  GetU16LE(head, sod_header_at::CaptureKind) <= kSodRealTime;
        return Refused(looksLikeOne ? SodLoadError::kCutShort : SodLoadError::kNotTraceFile);
    }
    // The header is written even when a later check refuses it, which is why callers pass a
    // staging header.
    header = DecodeSodHeader(head.first<kSodHeaderBytes>());
    if (header.FormatWord != kSodFormatWord || header.CaptureKind > kSodRealTime)
        return Refused(SodLoadError::kNotTraceFile);
    // The channel counts and SampleCount feed the length arithmetic below, so they are vetted
    // first. An empty capture, SampleCount 0, is refused as damaged.
    if (!TraceConfigInRange(header.TraceConfig) || !TraceConfigTextsTerminated(header.TraceConfig) ||
        header.SampleCount < 1)
        return Refused(SodLoadError::kDamaged);

    body.layout = SodRecordLayoutOf(header.TraceConfig.AnalogCount, header.TraceConfig.DigitalCount);
    body.samples = static_cast<std::uint64_t>(header.SampleCount);
    // The arithmetic is 64-bit because SampleCount can reach 2^31 - 1 with up to 18 bytes per
    // sample. For example, 1000 samples of two analog channels take 1550 + 8000 = 9550 bytes
    // without bank words and 11550 with them.
    const std::uint64_t withoutBank =
        kSodHeaderBytes + body.samples * static_cast<std::uint64_t>(body.layout.bytes);
    const std::uint64_t withBank = withoutBank + body.samples * kBankWordBytes;
    // Just two lengths are accepted, and the match tells whether bank words are present. In the
    // example above, 10000 bytes is reported as cut short and 12000 as damaged.
    if (fileBytes != withBank && fileBytes != withoutBank)
        return Refused(fileBytes < withBank ? SodLoadError::kCutShort : SodLoadError::kDamaged);
    body.bankStored = fileBytes == withBank;
    // Capacity is tested after the length, so the message about raising the buffer size appears
    // only for a file that is otherwise consistent.
    if (header.SampleCount > capacity)
        return SodLoadResult{SodLoadError::kTooManySamples, header.SampleCount, capacity};
    // Runs last because it changes the header; a refused file is judged on the values it really
    // contained.
    HoldSodDisplayFields(header);
    return {};
}

// The records and bank words after the header, whose length was checked.
void ReadSodBody(std::span<const std::uint8_t> bytes, const SodBody& body, SSodCapture& staging) {
    const auto samples = static_cast<std::size_t>(body.samples);
    // A buffer the record does not carry stays empty, and CopySodSamples relies on that to skip
    // it.
    for (std::size_t b = 0; b < 4; ++b)
        if (body.layout.buffer[b])
            staging.channel[b].resize(samples);
    // The offset runs through the interleaved records: with buffers 1 and 4 in use, sample 0 takes
    // bytes 0-7 and sample 1 starts at byte 8. After the loop it stands at the first bank word.
    std::size_t at = 0;
    for (std::size_t i = 0; i < samples; ++i)
        for (std::size_t b = 0; b < 4; ++b)
            if (body.layout.buffer[b]) {
                staging.channel[b][i] = GetI32LE(bytes, at);
                at += 4;
            }
    // Zeros go in first, so a file without bank words still yields one word per sample.
    staging.bank.assign(samples, 0);
    if (body.bankStored)
        for (std::size_t i = 0; i < samples; ++i, at += kBankWordBytes)
            staging.bank[i] = GetI16LE(bytes, at);
}

} // namespace

std::string SodFileBytes(const SSodHeader& header, const SodSampleBuffers& buffers, std::int32_t start) {
    const SodRecordLayout layout =
        SodRecordLayoutOf(header.TraceConfig.AnalogCount, header.TraceConfig.DigitalCount);
    // Negative values for the count or the start are taken as 0 before the conversion to an
    // unsigned size, where they would become huge.
    const std::size_t count = header.SampleCount > 0 ? static_cast<std::size_t>(header.SampleCount) : 0;
    const std::size_t first = start > 0 ? static_cast<std::size_t>(start) : 0;

    const auto recordBytes = static_cast<std::size_t>(layout.bytes);
    // The full size is allocated up front and zero-filled, so the writes below never grow the
    // string and the bank area is already zero.
    std::string bytes(kSodHeaderBytes + count * (recordBytes + kBankWordBytes), '\0');
    const auto image = drivecall::AsWritableBytes(bytes);
    // The header is encoded as given; the caller must have set SampleCount and the trigger index
    // to match the stored range.
    EncodeSodHeader(header, image.first<kSodHeaderBytes>());
    std::size_t at = kSodHeaderBytes;
    for (std::size_t i = first; i < first + count; ++i)
        for (std::size_t b = 0; b < 4; ++b)
            if (layout.buffer[b]) {
                // A buffer the layout calls for but the caller left null is written as zeros,
                // since dropping it would shift all later samples.
                PutU32LE(image, at,
                         static_cast<std::uint32_t>(buffers.channel[b] ? buffers.channel[b][i] : 0));
                at += 4;
            }
    // Every file carries its bank words: zeros when the capture has no bank
    // buffer, so the program's own reader always finds them.
    if (buffers.bank)
        for (std::size_t i = first; i < first + count; ++i, at += kBankWordBytes)
            PutU16LE(image, at, static_cast<std::uint16_t>(buffers.bank[i]));
    return bytes;
}

bool SaveSodFile(const std::string& path, const SSodHeader& header, const SodSampleBuffers& buffers,
                 std::int32_t start, std::string* error, platform::SaveFailure* failure) {
    return platform::SaveAtomically(path, SodFileBytes(header, buffers, start), nullptr, error, failure);
}

// Serves images already in memory, with the same checks and error codes as ReadSodFile.
SodLoadResult ReadSodImage(std::span<const std::uint8_t> image, std::int64_t capacity, SSodCapture& out) {
    SSodCapture staging;
    SodBody body;
    // The header check gets at most the first 1550 bytes but the full image size, just as when
    // reading from disk.
    const SodLoadResult checked = CheckSodHeader(image.first(std::min(image.size(), kSodHeaderBytes)),
                                                 image.size(), capacity, staging.header, body);
    if (!checked.ok())
        return checked;
    ReadSodBody(image.subspan(kSodHeaderBytes), body, staging);
    // The only write to the caller's capture, reached after everything has succeeded.
    out = std::move(staging);
    return {};
}

SodLoadResult ReadSodFile(const std::string& path, std::int64_t capacity, SSodCapture& out) {
    const QString name = QString::fromStdString(path);
    // Folders are turned away before the open, so they are reported as unreadable whatever an open
    // would do with them.
    if (QFileInfo(name).isDir())
        return Refused(SodLoadError::kUnreadable);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return Refused(SodLoadError::kUnreadable);
    // QFile reports sizes as signed; a negative one becomes 0 and ends as "not a trace file"
    // instead of a huge unsigned length.
    const auto fileBytes = static_cast<std::uint64_t>(std::max<qint64>(file.size(), 0));

    // The header first: a file whose header does not fit is refused without
    // reading the rest, however long it claims to be.
    std::vector<std::uint8_t> head(
        static_cast<std::size_t>(std::min<std::uint64_t>(fileBytes, kSodHeaderBytes)));
    if (file.read(reinterpret_cast<char*>(head.data()), static_cast<qint64>(head.size())) !=
        static_cast<qint64>(head.size()))
        return Refused(SodLoadError::kUnreadable);
    SSodCapture staging;
    SodBody body;
    const SodLoadResult checked = CheckSodHeader(head, fileBytes, capacity, staging.header, body);
    if (!checked.ok())
        return checked;

    // The subtraction cannot wrap, because the check refuses files shorter than the header. The
    // allocation is also bounded, as the sample count has passed the capacity limit.
    std::vector<std::uint8_t> rest(static_cast<std::size_t>(fileBytes - kSodHeaderBytes));
    const qint64 got = file.read(reinterpret_cast<char*>(rest.data()), static_cast<qint64>(rest.size()));
    if (got < 0)
        return Refused(SodLoadError::kUnreadable);
    // The length was checked against the size taken at opening, so a shorter read here would let
    // ReadSodBody run past the received data.
    if (static_cast<std::uint64_t>(got) != rest.size()) // shortened while being read
        return Refused(SodLoadError::kCutShort);
    ReadSodBody(rest, body, staging);
    out = std::move(staging);
    return {};
}

QString SodLoadMessage(const SodLoadResult& result, const QString& fileName) {
    using platform::langText;
    // There is no default label, so compilers that warn about unhandled enum values can point out
    // a new error code. Success falls out to the empty string at the end.
    switch (result.error) {
    case SodLoadError::kNone:
        break;
    case SodLoadError::kUnreadable:
        return langText("The file \"%1\" cannot be opened or read.", "无法打开或读取文件“%1”。")
            .arg(fileName);
    case SodLoadError::kNotTraceFile:
        return langText("\"%1\" is not a trace file.", "“%1”不是波形文件。").arg(fileName);
    case SodLoadError::kDamaged:
        return langText("The trace file \"%1\" is damaged: its settings, sample count and length do not fit "
                        "together.",
                        "波形文件“%1”已损坏：其设定、采样数与文件长度不符。")
            .arg(fileName);
    case SodLoadError::kCutShort:
        return langText("The trace file \"%1\" is cut short: it ends before all of its samples.",
                        "波形文件“%1”不完整：文件在全部采样数据之前就结束了。")
            .arg(fileName);
    case SodLoadError::kTooManySamples:
        // All three values go into one arg call, which substitutes them in a single pass. With
        // chained calls, a file name containing "%2" would have the sample count inserted into it.
        return langText(
                   "The trace file \"%1\" holds %2 samples, but the trace buffers hold only %3. Raise "
                   "Scope_Max_ByteSize in the [Oscilloscope] section of the configuration file to open it.",
                   "波形文件“%1”含有%2个采样点，但波形缓冲区只能容纳%3个。请增大配置文件[Oscilloscope]节中的"
                   "Scope_Max_ByteSize后再打开。")
            .arg(fileName, QString::number(result.sampleCount), QString::number(result.capacity));
    }
    return {};
}

void CopySodSamples(const SSodCapture& capture, const std::array<std::int32_t*, 4>& channel,
                    std::int16_t* bank) {
    // A null target or an empty source skips that channel, and the live buffer then keeps its old
    // contents.
    for (std::size_t b = 0; b < 4; ++b)
        if (channel[b] && !capture.channel[b].empty())
            std::copy(capture.channel[b].begin(), capture.channel[b].end(), channel[b]);
    // Capture.bank is filled even for files without bank words, so stale status words from an
    // earlier capture are overwritten.
    if (bank)
        std::copy(capture.bank.begin(), capture.bank.end(), bank);
}
