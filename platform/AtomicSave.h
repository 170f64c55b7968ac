// Saving a file so that readers and a failed save never see half of it: the
// content goes to a temporary file beside the target, which then replaces the
// target in one rename. Temporaries that killed saves left beside the target
// are removed by the next save of it; a temporary whose writer still runs is
// never touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// What identifies one version of a file on disk: a replaced file differs in
// at least one of these.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path);

// What a save finds at the name it is given. A symbolic link is followed to
// the file it names (also one that does not exist yet), so the link stays
// and its file is replaced. A file the user may not write is read-only: one
// that access() refuses, or one without any write bit, which root could
// write but whose owner has protected it.
struct SaveTarget {
    enum class Kind { kNew, kRegular, kReadOnly, kNotRegular };
    std::string path; // the file a save replaces or creates
    Kind kind = Kind::kNew;
};

SaveTarget ExamineSaveTarget(const std::string& path);

// Whether a save may replace or create the target: a new file or a regular
// file the user may write. Anything else (a device, a pipe, a folder) is
// never deleted nor replaced. `error` (may be null) says why not.
bool MayReplace(const SaveTarget& target, std::string* error = nullptr);

// Creates a new file beside `target.path` under a name no other file has,
// with the permissions of the file it will replace, or for a new file those
// the umask leaves; `name` receives its name. The open descriptor, or -1.
int CreateReplacement(const SaveTarget& target, std::string& name);

// Where a failed save stopped: the file could not be opened for writing
// (no temporary could be made beside it), or writing, flushing, closing or
// replacing failed.
enum class SaveFailure { kNone, kNotOpened, kNotWritten };

// Writes `content` to `path` atomically, keeping the old file's permissions;
// a target MayReplace refuses fails as not opened. On success `stamp` (may
// be null) receives the stamp of the new file; on failure the old file is
// untouched and `error` and `failure` (each may be null) say why.
[[nodiscard]] bool SaveAtomically(const std::string& path, std::string_view content,
                                  FileStamp* stamp = nullptr, std::string* error = nullptr,
                                  SaveFailure* failure = nullptr);

} // namespace platform
