/*
 * Copies an installation's files into the user's folder, and replaces an existing copy only while
 * it still matches the digest recorded when it was made. The walk reads the record once, decides
 * each regular file on its own and writes the record back at the end if an entry changed. A file
 * that cannot be read or saved is passed over with its entry as it was, so a later call tries it
 * again.
 */
#include "ShippedData.h"

#include "AtomicSave.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Relative path (with '/') -> digest of the content it was copied with.
using Record = std::map<std::string, std::string>;

std::optional<std::string> readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return content.str();
}

std::string digestOf(const std::string& content) {
    // fromRawData borrows the bytes without copying them, which works because `content` outlives
    // the hash call.
    return QCryptographicHash::hash(
               QByteArray::fromRawData(content.data(), static_cast<qsizetype>(content.size())),
               QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

Record readRecord(const fs::path& file) {
    Record record;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first double blank, and a line without a digest or a path is dropped.
        // "ab12  cfg/a.ini" gives the key "cfg/a.ini" with the value "ab12".
        const std::size_t gap = line.find("  ");
        if (gap != std::string::npos && gap > 0 && gap + 2 < line.size())
            record[line.substr(gap + 2)] = line.substr(0, gap);
    }
    return record;
}

void writeRecord(const fs::path& file, const Record& record) {
    std::string text;
    for (const auto& [path, digest] : record)
        text += digest + "  " + path + "\n";
    (void)SaveAtomically(file.string(), text);
}

bool isLanguagePack(const fs::path& path) {
    return path.extension() == ".qm";
}

// Decides one shipped file; true when the record changed.
bool refreshOne(const fs::path& shipped, const fs::path& copy, const std::string& relative, Record& record) {
    const std::optional<std::string> content = readWhole(shipped);
    if (!content)
        return false;
    const std::string shippedDigest = digestOf(*content);
    std::error_code ec;
    const auto recorded = record.find(relative);
    if (fs::exists(copy, ec)) {
        const std::optional<std::string> current = readWhole(copy);
        if (!current)
            return false;
        const std::string currentDigest = digestOf(*current);
        if (recorded == record.end()) {
            // Copied before copies were recorded: the user's unless it is
            // the shipped file itself.
            if (currentDigest != shippedDigest)
                return false;
            record[relative] = shippedDigest;
            return true;
        }
        // With digest A recorded and B shipped, a copy that still holds A is replaced and a copy
        // that holds C is kept. With A shipped again there is nothing to write.
        if (currentDigest != recorded->second || shippedDigest == recorded->second)
            return false; // changed since it was copied, or nothing new
    }
    // A copy the user deleted comes back here even if it has an entry, since the entry is compared
    // only when the file exists.
    fs::create_directories(copy.parent_path(), ec);
    if (!SaveAtomically(copy.string(), *content))
        return false;
    // Recorded only after the save succeeded. An earlier entry would make the old copy look
    // changed by hand and shut it out of later upgrades.
    record[relative] = shippedDigest;
    return true;
}

} // namespace

void refreshShippedData(const std::string& userFolder, const std::string& shippedFolderName) {
    const fs::path shippedFolder = fs::path(shippedFolderName).lexically_normal();
    std::error_code ec;
    if (!fs::is_directory(shippedFolder, ec))
        return;
    const fs::path user(userFolder);
    fs::create_directories(user, ec);
    const fs::path recordFile = user / kShippedRecordName;
    Record record = readRecord(recordFile);
    bool changed = false;
    for (auto it = fs::recursive_directory_iterator(shippedFolder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || isLanguagePack(it->path()))
            continue;
        const fs::path relative = it->path().lexically_relative(shippedFolder);
        // The |= form calls refreshOne for every file; a short-circuiting || would stop copying
        // after the first change.
        changed |= refreshOne(it->path(), user / relative, relative.generic_string(), record);
    }
    if (changed)
        writeRecord(recordFile, record);
}

} // namespace platform
