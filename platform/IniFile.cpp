/*
 * Reads ini files whole into a SimpleIni parser and writes them back by replacing the entire file.
 * Reads and writes share load, which sorts out missing, oversized, unreadable and binary files
 * before parsing. Both hold g_iniMutex while they touch the file, and configure has to run before
 * load because its options govern the parsing. An IniSnapshot then answers from its own copy,
 * without the lock or the file.
 */
#include "IniFile.h"

#include "AtomicSave.h"

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include <QFile>

#include <mutex>

namespace platform {
namespace {

// Several threads (the GUI, drive workers) read and write the same files;
// a write is a read-modify-replace that must not interleave with another.
std::mutex g_iniMutex;

void configure(CSimpleIniA& ini) {
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false); // "key=value", as hand-edited files and other readers expect
}

// The parser stops at a NUL byte, so a rewrite would drop everything behind
// it: such a file is left as it is.
IniLoadStatus load(CSimpleIniA& ini, const std::string& path, std::size_t maxBytes) {
    QFile file(QString::fromStdString(path));
    if (!file.exists())
        return IniLoadStatus::kMissing;
    if (!file.open(QIODevice::ReadOnly))
        return IniLoadStatus::kUnreadable;
    // Turns a large file away before it is read into memory; the second test below catches one
    // that grew in between.
    if (maxBytes != kNoIniSizeLimit && file.size() > static_cast<qint64>(maxBytes))
        return IniLoadStatus::kTooLarge;
    const QByteArray data = file.readAll();
    // readAll returns what it got before an error, so without this check part of a file would pass
    // for the whole.
    if (file.error() != QFileDevice::NoError)
        return IniLoadStatus::kUnreadable;
    if (maxBytes != kNoIniSizeLimit && static_cast<std::size_t>(data.size()) > maxBytes)
        return IniLoadStatus::kTooLarge;
    if (data.contains('\0'))
        return IniLoadStatus::kNotText;
    return ini.LoadData(data.constData(), static_cast<size_t>(data.size())) < 0 ? IniLoadStatus::kUnreadable
                                                                                : IniLoadStatus::kLoaded;
}

bool writeEntries(const std::string& path, const std::vector<IniEntry>& entries, std::size_t maxBytes) {
    if (path.empty())
        return false;
    for (const IniEntry& entry : entries)
        if (entry.section.empty() || entry.key.empty())
            return false;
    // Held from the load to the replace: otherwise two threads storing different keys could each
    // write back a file lacking the other's.
    std::lock_guard lock(g_iniMutex);
    CSimpleIniA ini;
    configure(ini);
    const IniLoadStatus status = load(ini, path, maxBytes);
    // A missing file counts as empty and gets created. After any other failure, saving would
    // replace the old content with just the new entries.
    if (status != IniLoadStatus::kLoaded && status != IniLoadStatus::kMissing)
        return false;
    // With multi-key off, SetValue replaces the existing value, so of two entries for the same key
    // the later one wins.
    for (const IniEntry& entry : entries)
        if (ini.SetValue(entry.section.c_str(), entry.key.c_str(), entry.value.c_str()) < 0)
            return false;
    std::string text;
    if (ini.Save(text) < 0)
        return false;
    return SaveAtomically(path, text);
}

} // namespace

struct IniSnapshot::Contents {
    CSimpleIniA ini;
};

IniSnapshot::IniSnapshot(const std::string& path, std::size_t maxBytes) : contents_(new Contents) {
    configure(contents_->ini);
    if (path.empty())
        return;
    std::lock_guard lock(g_iniMutex);
    status_ = load(contents_->ini, path, maxBytes);
}

// Defined here because the unique_ptr needs the complete Contents type to delete it.
IniSnapshot::~IniSnapshot() = default;

std::optional<std::string> IniSnapshot::value(const std::string& section, const std::string& key) const {
    if (status_ != IniLoadStatus::kLoaded)
        return std::nullopt;
    // The null default tells an absent key from one with an empty value, which is returned as an
    // empty string.
    const char* value = contents_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> iniRead(const std::string& path, const std::string& section,
                                   const std::string& key) {
    return IniSnapshot(path).value(section, key);
}

bool iniWrite(const std::string& path, const std::string& section, const std::string& key,
              const std::string& value) {
    return writeEntries(path, {IniEntry{section, key, value}}, kNoIniSizeLimit);
}

bool iniWriteMany(const std::string& path, const std::vector<IniEntry>& entries, std::size_t maxBytes) {
    return writeEntries(path, entries, maxBytes);
}

} // namespace platform
