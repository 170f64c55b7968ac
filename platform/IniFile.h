// Reading and writing keys of ini files, with the semantics of a profile API:
// a missing file or key reads as absent, section and key names are compared
// without regard to ASCII case, values are UTF-8, and a write creates the file
// and section as needed. A file holding a NUL byte is not text: it reads as
// unparsable.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr std::size_t kNoIniSizeLimit = std::numeric_limits<std::size_t>::max();

// How a file came in: read whole, absent, or one of the reasons it could not
// be taken (an I/O error, larger than the caller allows, not text).
enum class IniLoadStatus { kLoaded, kMissing, kUnreadable, kTooLarge, kNotText };

// The value of [section] key in the file, or nothing when the file, the
// section or the key is missing or the file cannot be read.
std::optional<std::string> iniRead(const std::string& path, const std::string& section,
                                   const std::string& key);

// Stores [section] key = value. The file is rewritten through a temporary copy
// that replaces it only when complete, so a failed write leaves the old file
// whole. A file that exists but cannot be parsed is not overwritten.
// Returns false when nothing was written.
[[nodiscard]] bool iniWrite(const std::string& path, const std::string& section, const std::string& key,
                            const std::string& value);

// One [section] key = value of a many-keys write.
struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
};

// Stores every entry in one replace of the file, with iniWrite's failure
// policy: all or nothing. Keys and sections the entries do not name keep their
// text and place; new sections and keys follow in the order given. A file
// larger than maxBytes counts as unparsable.
[[nodiscard]] bool iniWriteMany(const std::string& path, const std::vector<IniEntry>& entries,
                                std::size_t maxBytes = kNoIniSizeLimit);

// A file's keys read in one pass, for a caller that looks up many of them.
class IniSnapshot {
public:
    explicit IniSnapshot(const std::string& path, std::size_t maxBytes = kNoIniSizeLimit);
    ~IniSnapshot();
    IniSnapshot(const IniSnapshot&) = delete;
    IniSnapshot& operator=(const IniSnapshot&) = delete;

    IniLoadStatus status() const { return status_; }
    // Nothing unless the file loaded and holds the key.
    std::optional<std::string> value(const std::string& section, const std::string& key) const;

private:
    struct Contents;
    std::unique_ptr<Contents> contents_;
    IniLoadStatus status_ = IniLoadStatus::kMissing;
};

} // namespace platform
