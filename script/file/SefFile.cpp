#include "SefFile.h"

#include "AtomicSave.h"
#include "TitleMarker.h"

#include "ByteOrder.h"
#include "Crc16.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// The first three bytes of each kind of record.
constexpr uint8_t kHeader[3] = {0x06, 0xC2, 0x02};
constexpr uint8_t kData[3] = {0x60, 0xC2, 0x10};
constexpr uint8_t kEnd[3] = {0x22, 0xC2, 0x04};
constexpr uint8_t kFlash[3] = {0x26, 0xC2, 0x02};
constexpr uint8_t kClosing[3] = {0x00, 0xC2, 0x02};
constexpr uint8_t kFinal[3] = {0xFF, 0xFF, 0x04};
constexpr int kFlashPasses = 3;

uint16_t Crc(const char* data, qsizetype size) {
    return drivecall::Crc16Modbus(reinterpret_cast<const uint8_t*>(data), static_cast<std::size_t>(size));
}

// The bytes of the record that starts at `record`: its 16-bit offsets,
// lengths and check sums are high byte first, the closing check sum and file
// size low byte first.
std::span<uint8_t> RecordBytes(char* record) {
    return drivecall::AsWritableBytes({record, kSefRecordSize});
}

// Appends a zeroed record that starts with `kind`; returns its first byte.
char* AppendRecord(QByteArray& file, const uint8_t (&kind)[3]) {
    const qsizetype at = file.size();
    file.append(kSefRecordSize, '\0');
    char* record = file.data() + at;
    for (int i = 0; i < 3; ++i)
        record[i] = static_cast<char>(kind[i]);
    return record;
}

} // namespace

QByteArray BuildSefRecords(const QByteArray& data, bool endFlag, bool bytecode) {
    const qsizetype n = data.size();
    QByteArray file;
    for (int i = 0; i < 3; ++i)
        AppendRecord(file, kHeader);

    // The last data record is the one the data end in; data that end on a
    // record boundary get one more, all zero.
    for (qsizetype offset = 0;; offset += kSefDataPerRecord) {
        char* record = AppendRecord(file, kData);
        drivecall::PutU16BE(RecordBytes(record), 5, static_cast<uint16_t>(offset));
        const qsizetype count = std::min<qsizetype>(kSefDataPerRecord, n - offset);
        std::copy_n(data.constData() + offset, count, record + 7);
        if (n < offset + kSefDataPerRecord)
            break;
    }

    char* end = AppendRecord(file, kEnd);
    drivecall::PutU16BE(RecordBytes(end), 3, static_cast<uint16_t>(n));
    drivecall::PutU16BE(RecordBytes(end), 5, Crc(data.constData(), n));
    end[7] = static_cast<char>((endFlag ? 0x01 : 0) | (bytecode ? 0x02 : 0));

    // Each pass runs up to and including the first block that starts past n.
    for (int pass = 0; pass < kFlashPasses; ++pass) {
        for (qsizetype offset = 0;; offset += kSefFlashBlockSize) {
            char* block = AppendRecord(file, kFlash);
            drivecall::PutU16BE(RecordBytes(block), 3, static_cast<uint16_t>(offset));
            block[5] = 0x10;
            if (offset > n)
                break;
        }
        char* passEnd = AppendRecord(file, kFlash);
        passEnd[3] = static_cast<char>(0xFF);
        passEnd[4] = static_cast<char>(0xFF);
    }
    AppendRecord(file, kClosing);

    const uint16_t crc = Crc(file.constData(), file.size());
    char* last = AppendRecord(file, kFinal);
    const auto size = static_cast<uint32_t>(file.size());
    drivecall::PutU16LE(RecordBytes(last), 3, crc);
    drivecall::PutU32LE(RecordBytes(last), 5, size);
    return file;
}

QString SefDefaultName(const QString& title) {
    const auto withoutSuffix = [](const QString& name) -> std::optional<QString> {
        if (name.endsWith(QLatin1String(".SSC")) || name.endsWith(QLatin1String(".ssc")))
            return name.left(name.size() - 4);
        return std::nullopt;
    };
    if (auto name = withoutSuffix(title))
        return *name;
    const QString unmarked = platform::WithoutTitleMarker(title);
    if (unmarked == title)
        return title;
    return withoutSuffix(unmarked).value_or(unmarked);
}

bool WriteSefFile(const QString& path, const QByteArray& records) {
    return platform::SaveAtomically(
        path.toStdString(), std::string_view(records.constData(), static_cast<std::size_t>(records.size())));
}
