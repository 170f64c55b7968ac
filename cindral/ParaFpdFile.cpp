/*
 * Converts a parameter set between its in-memory form and a checksummed little-endian byte format,
 * and reads and writes that format as a file. EncodeFpd and DecodeFpd mirror each other field by
 * field: a fixed header, length-prefixed texts, option flags, fixed-size entries and then option
 * records, so a change in one needs the same change in the other. The encoder cuts what is too
 * long, while the decoder refuses it. ReadFpdFile and WriteFpdFile add just the file access around
 * these two.
 */
#include "ParaFpdFile.h"

#include "AtomicSave.h"
#include "ByteOrder.h"
#include "ParaSetRecord.h"
#include "ResultCodes.h"
#include "TextUtil.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace cindral {
namespace {

using drivecall::AppendI32LE;
using drivecall::AppendU16LE;
using drivecall::AppendU32LE;
using drivecall::AsBytes;
using drivecall::AsWritableBytes;
using drivecall::ByteReader;
using drivecall::PutU32LE;

// The text fields in file order with their limits (header field size − 1).
constexpr std::size_t kTitleMax = 19, kStampMax = 49, kSetNameMax = 49, kSecondNameMax = 259,
                      kRomTextMax = 259, kCommentMax = kCommentBufferBytes - 1, kOptionTextMax = 79;
constexpr std::size_t kEntryBytes = 12;
constexpr std::uint32_t kMaxOptionRecords = kOptionRecords - 1; // one record stays for the end mark

void PutU8(std::string& out, std::uint8_t v) {
    out.push_back(static_cast<char>(v));
}
// Ends the text at its first NUL and cuts it to the limit, because ReadText refuses a longer text
// or one containing a NUL. The two-byte length is that of the cut text.
void PutText(std::string& out, const std::string& text, std::size_t max) {
    const std::string cut = CutUtf8(text.substr(0, text.find('\0')), max);
    AppendU16LE(out, static_cast<std::uint16_t>(cut.size()));
    out += cut;
}

// A text of at most `max` bytes without NUL; false for a longer one.
bool ReadText(ByteReader& in, std::size_t max, std::string& out) {
    const std::size_t length = in.U16LE();
    // A length over the limit fails with the reader still Ok, whereas running out of bytes does
    // not leave it Ok; DecodeFpd tells damage from a bad count by this.
    if (!in.Ok() || length > max)
        return false;
    const auto text = in.Bytes(length);
    out.assign(text.begin(), text.end());
    return in.Ok() && out.find('\0') == std::string::npos;
}

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    // A static local is built once, on the first call, and its initialisation is thread-safe. Each
    // entry is the effect of one byte value shifted through eight bits.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones and inverting at the end makes leading zero bytes count. Empty input
    // gives 0, and "123456789" gives 0xCBF43926, a handy check after a change.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Counts, texts and flags are brought within limits here, but the numbers in entries and records
// are written as given. The caller must supply groups 1 to 4, numbers 1 to 99 without duplicates,
// and no negative variant, record id or record entry, or DecodeFpd will refuse the result.
std::string EncodeFpd(const FpdContent& content) {
    const std::size_t entryCount = std::min<std::size_t>(content.entries.size(), kMaxParaEntries);
    const std::size_t optionCount = std::min<std::size_t>(content.options.size(), kMaxOptionRecords);
    std::string out(kFpdMagic, sizeof kFpdMagic);
    AppendU16LE(out, kFpdVersion);
    AppendU16LE(out, static_cast<std::uint16_t>(kFpdHeaderBytes));
    AppendU32LE(out, 0); // file size, set below
    AppendU32LE(out, 0); // checksum, set below
    AppendI32LE(out, content.modelCode);
    AppendI32LE(out, content.setKind);
    AppendI32LE(out, content.modelVariant);
    AppendU32LE(out, static_cast<std::uint32_t>(entryCount));
    AppendU32LE(out, static_cast<std::uint32_t>(optionCount));
    AppendI32LE(out, std::clamp<std::int32_t>(content.optionGroupCount, 0, kOptionFlagCount));
    AppendU32LE(out, content.romTextSet ? 1u : 0u);

    PutText(out, content.title, kTitleMax);
    PutText(out, content.stamp, kStampMax);
    PutText(out, content.setName, kSetNameMax);
    PutText(out, content.secondName, kSecondNameMax);
    PutText(out, content.romText, kRomTextMax);
    PutText(out, content.comment, kCommentMax);
    for (std::uint8_t flag : content.optionFlags)
        PutU8(out, flag ? 1 : 0);
    for (std::size_t i = 0; i < entryCount; ++i) {
        const FpdEntry& e = content.entries[i];
        PutU8(out, static_cast<std::uint8_t>(e.group));
        PutU8(out, static_cast<std::uint8_t>(e.number));
        // Bit 0 is the change mark and bit 1 the other mark, so an entry with both stores 3. The
        // zero byte after it fills the entry up to 12 bytes.
        PutU8(out, static_cast<std::uint8_t>((e.changed ? 1 : 0) | (e.marked ? 2 : 0)));
        PutU8(out, 0);
        AppendI32LE(out, e.raw);
        AppendI32LE(out, e.writeStatus);
    }
    for (std::size_t i = 0; i < optionCount; ++i) {
        const FpdOptionRecord& r = content.options[i];
        AppendI32LE(out, r.id);
        AppendI32LE(out, r.entry);
        const std::string text = CutUtf8(r.text.substr(0, r.text.find('\0')), kOptionTextMax);
        PutU8(out, static_cast<std::uint8_t>(text.size()));
        out += text;
    }
    // The size goes in at offset 12, after 8 bytes of magic and two 2-byte fields. It must precede
    // the checksum at offset 16, which covers it and is computed while its own field is still
    // zero.
    PutU32LE(AsWritableBytes(out), 12, static_cast<std::uint32_t>(out.size()));
    PutU32LE(AsWritableBytes(out), 16, Crc32(out));
    return out;
}

short DecodeFpd(std::string_view bytes, FpdContent& out) {
    if (bytes.empty())
        return kParaFileTruncated;
    // Comparing just the bytes present lets a file cut off within the magic be reported as
    // truncated, and one that starts differently as another kind of file.
    if (std::memcmp(bytes.data(), kFpdMagic, std::min(bytes.size(), sizeof kFpdMagic)) != 0)
        return kParaFileWrongMagic;
    if (bytes.size() < kFpdHeaderBytes)
        return kParaFileTruncated;
    if (bytes.size() > kFpdMaxBytes)
        return kParaFileTooLarge;
    ByteReader header(AsBytes(bytes), sizeof kFpdMagic);
    const std::uint16_t version = header.U16LE();
    const std::uint16_t headerBytes = header.U16LE();
    const std::uint32_t fileSize = header.U32LE();
    const std::uint32_t crc = header.U32LE();
    // Tested before the header size and the checksum, so that a file of a later version is
    // reported as newer even if its layout differs.
    if (version > kFpdVersion)
        return kParaFileNewer;
    if (version == 0 || headerBytes != kFpdHeaderBytes || fileSize < kFpdHeaderBytes)
        return kParaFileDamaged;
    if (bytes.size() < fileSize)
        return kParaFileTruncated;
    if (bytes.size() > fileSize)
        return kParaFileDamaged;
    // Repeats the encoder's state: the checksum was taken with its own four bytes at zero. A copy
    // is needed because the input is read-only.
    std::string zeroed(bytes);
    std::memset(zeroed.data() + 16, 0, 4);
    if (Crc32(zeroed) != crc)
        return kParaFileChecksum;

    FpdContent c;
    c.modelCode = header.I32LE();
    c.setKind = header.I32LE();
    c.modelVariant = header.I32LE();
    const std::uint32_t entryCount = header.U32LE();
    const std::uint32_t optionCount = header.U32LE();
    c.optionGroupCount = header.I32LE();
    const std::uint32_t flags = header.U32LE();
    // Both counts are bounded before they are used in a size calculation or a reserve.
    if (entryCount > static_cast<std::uint32_t>(kMaxParaEntries) || optionCount > kMaxOptionRecords)
        return kParaFileBadCount;
    if (c.optionGroupCount < 0 || c.optionGroupCount > kOptionFlagCount || flags > 1 || c.modelVariant < 0)
        return kParaFileDamaged;
    c.romTextSet = flags != 0;

    ByteReader in(AsBytes(bytes), kFpdHeaderBytes);
    if (!ReadText(in, kTitleMax, c.title) || !ReadText(in, kStampMax, c.stamp) ||
        !ReadText(in, kSetNameMax, c.setName) || !ReadText(in, kSecondNameMax, c.secondName) ||
        !ReadText(in, kRomTextMax, c.romText) || !ReadText(in, kCommentMax, c.comment))
        return in.Ok() ? kParaFileDamaged : kParaFileBadCount;
    for (std::uint8_t& flag : c.optionFlags) {
        flag = in.U8();
        if (flag > 1)
            return kParaFileDamaged;
    }
    // Counts that promise more than the file holds are hostile, whatever the checksum says.
    if (!in.Ok() || in.Left() < entryCount * kEntryBytes + optionCount * 9)
        return kParaFileBadCount;
    std::set<int> seen;
    c.entries.reserve(entryCount);
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        FpdEntry e;
        e.group = in.U8();
        e.number = in.U8();
        const std::uint8_t entryFlags = in.U8();
        const std::uint8_t spare = in.U8();
        e.raw = in.I32LE();
        e.writeStatus = in.I32LE();
        e.changed = entryFlags & 1;
        e.marked = entryFlags & 2;
        // The key for group 3, number 91 is 391; with numbers up to 99, no two pairs share a key.
        // The insert comes last in the condition, so only pairs within range reach it, and a
        // repeated pair counts as damage.
        if (e.group < 1 || e.group > 4 || e.number < 1 || e.number > 99 || entryFlags > 3 || spare != 0 ||
            !seen.insert(e.group * 100 + e.number).second)
            return kParaFileDamaged;
        c.entries.push_back(e);
    }
    c.options.reserve(optionCount);
    for (std::uint32_t i = 0; i < optionCount; ++i) {
        FpdOptionRecord r;
        r.id = in.I32LE();
        r.entry = in.I32LE();
        const std::size_t length = in.U8();
        if (!in.Ok())
            return kParaFileBadCount;
        if (r.id < 0 || r.entry < 0 || r.entry > kMaxParaEntries || length > kOptionTextMax)
            return kParaFileDamaged;
        const auto text = in.Bytes(length);
        if (!in.Ok())
            return kParaFileBadCount;
        r.text.assign(text.begin(), text.end());
        if (r.text.find('\0') != std::string::npos)
            return kParaFileDamaged;
        c.options.push_back(std::move(r));
    }
    // Bytes left after the last record mean that counts and contents disagree.
    if (!in.AtEnd())
        return kParaFileDamaged;
    // The caller's content is replaced only here, after every check has passed.
    out = std::move(c);
    return kOk;
}

short ReadFpdFile(const std::string& path, FpdContent& out) {
    struct stat st {};
    // A folder or a pipe is refused before opening.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return kParaFileUnreadable;
    if (static_cast<std::uint64_t>(st.st_size) > kFpdMaxBytes)
        return kParaFileTooLarge;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return kParaFileUnreadable;
    // One byte more than the limit tells a file that grew since the stat.
    std::string bytes(kFpdMaxBytes + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reaching the end before the buffer is full is the normal case and sets eof and fail, so only
    // bad() signals a read error. gcount then gives the true length.
    if (file.bad())
        return kParaFileUnreadable;
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return DecodeFpd(bytes, out);
}

short WriteFpdFile(const std::string& path, const FpdContent& content) {
    return platform::SaveAtomically(path, EncodeFpd(content)) ? kOk : kParaFileNotSaved;
}

} // namespace cindral
