// Reading and writing keys of ini files, with the semantics of a profile API:
// a missing file or key reads as absent, section and key names are compared
// without regard to ASCII case, values are UTF-8, and a write creates the file
// and section as needed.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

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

// One file parsed once, for callers that read many keys of it: the same
// answers as iniRead for each key, as the file stood when it was loaded.
class IniSnapshot {
public:
    IniSnapshot(); // no file: every key is absent
    explicit IniSnapshot(const std::string& path);
    ~IniSnapshot();
    IniSnapshot(IniSnapshot&&) noexcept;
    IniSnapshot& operator=(IniSnapshot&&) noexcept;

    std::optional<std::string> value(const std::string& section, const std::string& key) const;

private:
    struct Data;
    std::unique_ptr<Data> m_data; // null when the file is missing or unreadable
};

} // namespace platform
