#include "SscFile.h"

#include "AtomicSave.h"
#include "ScriptTextCodec.h"

#include <QFile>

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the file's tables are copied as they lie in memory");

namespace {

constexpr int kOffsetVersion = 4;
constexpr int kOffsetLength = 8;
constexpr int kOffsetReservedBytes = 12;
constexpr int kReservedBytes = 20;
constexpr int kOffsetOptions = 32;
constexpr int kOffsetReserved = 33;
constexpr int kOffsetTextLength = 37;
constexpr qint64 kTextTerminator = 2;

constexpr qint64 kMonitorSize = sizeof(SScriptMonitorTable);
constexpr qint64 kNamesSize = sizeof(SScriptVarNameTable);
constexpr qint64 kInitSize = sizeof(SScriptInitVarTable);
constexpr qint64 kUpToMonitor = kSscHeaderSize + kTextTerminator + kMonitorSize; // 5,647
static_assert(kUpToMonitor + kNamesSize + kInitSize == kSscFixedSize);

// Option (a) is bit 7, (e) bit 3.
constexpr int optionBit(int option) {
    return 7 - option;
}

int32_t int32At(const QByteArray& image, qint64 offset) {
    int32_t value;
    std::memcpy(&value, image.constData() + offset, sizeof value);
    return value;
}

void putInt32(QByteArray& image, qint64 offset, int32_t value) {
    std::memcpy(image.data() + offset, &value, sizeof value);
}

template <typename Table> void copyTable(const QByteArray& image, qint64 offset, Table& table) {
    std::memcpy(&table, image.constData() + offset, sizeof table);
}

} // namespace

ESscLoadError ParseSscImage(const QByteArray& image, SScriptRecord& out) {
    const qint64 size = image.size();
    if (size > kSscMaxFileSize)
        return ESscLoadError::TooLarge;
    if (size < kSscHeaderSize)
        return ESscLoadError::Short;
    if (std::memcmp(image.constData(), kSscMagic, sizeof kSscMagic) != 0)
        return ESscLoadError::BadMagic;
    if (int32At(image, kOffsetLength) != size)
        return ESscLoadError::LengthMismatch;

    const qint64 n = int32At(image, kOffsetTextLength);
    if (n < 0 || n > size - kSscHeaderSize)
        return ESscLoadError::Damaged;
    // The text runs to its first zero byte, which must be the one after it.
    const QByteArray text = image.mid(kSscHeaderSize, n);
    if (text.contains('\0') || kSscHeaderSize + n >= size || image[kSscHeaderSize + n] != '\0')
        return ESscLoadError::Damaged;

    // The layout follows from the exact length: older files end after the
    // monitor table or the global names, or lack only the global names.
    const qint64 tables = size - n - kUpToMonitor;
    const bool withNames = tables == kNamesSize || tables == kNamesSize + kInitSize;
    const bool withInit = tables == kInitSize || tables == kNamesSize + kInitSize;
    if (tables != 0 && !withNames && !withInit)
        return ESscLoadError::Damaged;
    // The editor must be able to hold the text and give back the same bytes.
    if (QString decoded; !DecodeScriptText(text, decoded))
        return ESscLoadError::NotGbk;

    SScriptRecord record = out; // tables the file lacks keep the values they had
    const auto optionByte = static_cast<uint8_t>(image[kOffsetOptions]);
    for (int option = 0; option < kScriptOptionCount; ++option)
        record.options[option] = (optionByte >> optionBit(option)) & 1;
    record.reserved = int32At(image, kOffsetReserved);
    record.text = text;
    qint64 offset = kSscHeaderSize + n + kTextTerminator;
    copyTable(image, offset, record.monitor);
    offset += kMonitorSize;
    if (withNames) {
        copyTable(image, offset, record.varNames);
        offset += kNamesSize;
    }
    if (withInit)
        copyTable(image, offset, record.initVars);
    out = std::move(record);
    return ESscLoadError::None;
}

ESscLoadError LoadSscFile(const QString& path, SScriptRecord& out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ESscLoadError::Unreadable;
    const qint64 size = file.size();
    if (size > kSscMaxFileSize)
        return ESscLoadError::TooLarge;
    const QByteArray image = file.read(size);
    if (image.size() != size || file.error() != QFileDevice::NoError)
        return ESscLoadError::Unreadable;
    return ParseSscImage(image, out);
}

QByteArray BuildSscImage(const SScriptRecord& record) {
    const qint64 n = record.text.size();
    QByteArray image(n + kSscFixedSize, '\0');
    std::memcpy(image.data(), kSscMagic, sizeof kSscMagic);
    putInt32(image, kOffsetVersion, kSscVersion);
    putInt32(image, kOffsetLength, static_cast<int32_t>(image.size()));
    static_assert(kOffsetReservedBytes + kReservedBytes == kOffsetOptions); // left zero
    uint8_t optionByte = 0;
    for (int option = 0; option < kScriptOptionCount; ++option)
        if (record.options[option] != 0)
            optionByte |= static_cast<uint8_t>(1u << optionBit(option));
    image[kOffsetOptions] = static_cast<char>(optionByte);
    putInt32(image, kOffsetReserved, record.reserved);
    putInt32(image, kOffsetTextLength, static_cast<int32_t>(n));
    std::memcpy(image.data() + kSscHeaderSize, record.text.constData(), n);
    qint64 offset = kSscHeaderSize + n + kTextTerminator;
    std::memcpy(image.data() + offset, &record.monitor, kMonitorSize);
    offset += kMonitorSize;
    std::memcpy(image.data() + offset, &record.varNames, kNamesSize);
    offset += kNamesSize;
    std::memcpy(image.data() + offset, &record.initVars, kInitSize);
    return image;
}

bool SaveSscFile(const QString& path, const SScriptRecord& record, QString* why) {
    const QByteArray image = BuildSscImage(record);
    std::string error;
    const bool saved =
        platform::SaveAtomically(QFile::encodeName(path).toStdString(),
                                 std::string_view(image.constData(), image.size()), nullptr, &error);
    if (!saved && why)
        *why = QString::fromStdString(error);
    return saved;
}

int SscLoadMessageId(ESscLoadError error) {
    switch (error) {
    case ESscLoadError::None:
        return 0;
    case ESscLoadError::Unreadable:
        return 29061;
    case ESscLoadError::Short:
    case ESscLoadError::BadMagic:
        return 29062;
    case ESscLoadError::LengthMismatch:
        return 29063;
    case ESscLoadError::TooLarge:
    case ESscLoadError::Damaged:
    case ESscLoadError::NotGbk:
        return 29064;
    }
    return 29064;
}
