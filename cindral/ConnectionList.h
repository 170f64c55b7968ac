// The connection list: up to 32 entries, each naming one drive by its station,
// and the current entry. Kept in the list file Tandel.CST of the
// configuration folder, in the text format of docs/connection-list.md.
#pragma once

#include "AtomicSave.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cindral {

inline constexpr int kConnectionEntries = 32;
inline constexpr int kBroadcastStation = 256;
inline constexpr std::size_t kMaxEntryNameBytes = 64;
inline constexpr const char* kConnectionListFileName = "Tandel.CST";

struct ConnectionEntry {
    bool inUse = false;
    int station = 0;  // 1..256 (256 broadcast); 0 or -1: none
    std::string name; // UTF-8, at most 64 bytes

    bool operator==(const ConnectionEntry&) const = default;
};

struct ConnectionList {
    std::array<ConnectionEntry, kConnectionEntries> entries{}; // entry n at index n − 1
    int current = 0;                                           // 1..32, 0 = none
    std::uint64_t writeToken = 0;                              // names the save that wrote the file

    // What a configuration without a list file starts with: entry 1 is
    // station 1, so the built-in simulator is reachable.
    static ConnectionList Default();
};

// The list file in the configuration folder; empty when no folder is known.
std::string DefaultConnectionListPath();

// A name as the list keeps it: valid UTF-8 without control characters, at
// most 64 bytes, cut on a character boundary.
std::string CleanEntryName(std::string_view name);

// Parses the text of a list file. On failure returns false, leaves `list`
// alone and says why in `error`.
[[nodiscard]] bool ParseConnectionList(std::string_view text, ConnectionList& list,
                                       std::string* error = nullptr);
std::string FormatConnectionList(const ConnectionList& list);

enum class ListReadResult { Read, Missing, Unreadable, Damaged };

// Reads the list file at `path`. Missing: `list` becomes the default list.
// Unreadable and Damaged leave `list` alone. `stamp` receives the stamp of
// the file that was read.
[[nodiscard]] ListReadResult ReadConnectionListFile(const std::string& path, ConnectionList& list,
                                                    platform::FileStamp* stamp, std::string* error = nullptr);

// Saves `list` atomically under a fresh write token (stored into `list`).
[[nodiscard]] bool WriteConnectionListFile(const std::string& path, ConnectionList& list,
                                           platform::FileStamp* stamp, std::string* error = nullptr);

} // namespace cindral
