#include "AtomicSave.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Temporary files are named "<target>.tmp<pid>-<token>-<serial>". The token
// is drawn once per process, so a file with this process's id but another
// token was left by an earlier process that had the same id.
constexpr const char* kTempInfix = ".tmp";

const std::string& ProcessToken() {
    static const std::string token = [] {
        std::random_device random;
        const std::uint64_t value = (std::uint64_t{random()} << 32) ^ random();
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return std::string(text);
    }();
    return token;
}

bool AllOf(std::string_view text, const char* characters) {
    return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

// The writer of the temporary `name` of the file `base` is gone for good: its
// process no longer lives, or it is this process's id under an earlier
// owner. Names outside our pattern, and temporaries whose writer may still
// be running, are never stale.
bool IsStaleTemporary(std::string_view name, std::string_view base) {
    const std::string prefix = std::string(base) + kTempInfix;
    if (name.substr(0, prefix.size()) != prefix)
        return false;
    name.remove_prefix(prefix.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || !AllOf(name.substr(0, dash), "0123456789") || dash > 9)
        return false;
    const std::string_view rest = name.substr(dash + 1);
    const auto lastDash = rest.rfind('-');
    const std::string_view token =
        lastDash == std::string_view::npos ? std::string_view() : rest.substr(0, lastDash);
    const std::string_view serial = lastDash == std::string_view::npos ? rest : rest.substr(lastDash + 1);
    // An earlier version named its temporaries "<target>.tmp<pid>-<serial>".
    if (!AllOf(serial, "0123456789") || (!token.empty() && !AllOf(token, "0123456789abcdef")))
        return false;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
    if (pid <= 0)
        return false;
    if (pid == ::getpid())
        return token != ProcessToken();
    // A process of another user answers EPERM: it lives.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the temporaries that killed saves of `path` left beside it. Best
// effort: a file that cannot be removed stays for a later save.
void RemoveStaleTemporaries(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (IsStaleTemporary(entry->d_name, base) &&
            ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

FileStamp FromStat(const struct stat& st) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The file a symbolic link names, through every link of a chain; a relative
// link is read from its own folder. A path that is no link comes back as it is.
std::string FollowLinks(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return path;
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') {
            const auto slash = path.rfind('/');
            if (slash != std::string::npos)
                target = path.substr(0, slash + 1) + target;
        }
        path = target;
    }
    return path; // a loop of links: the save fails on it
}

} // namespace

SaveTarget ExamineSaveTarget(const std::string& path) {
    SaveTarget target;
    target.path = FollowLinks(path);
    struct stat st {};
    if (::stat(target.path.c_str(), &st) != 0) {
        target.kind = errno == ENOENT ? SaveTarget::Kind::kNew : SaveTarget::Kind::kNotRegular;
        return target;
    }
    if (!S_ISREG(st.st_mode))
        target.kind = SaveTarget::Kind::kNotRegular;
    else if (::access(target.path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)
        target.kind = SaveTarget::Kind::kReadOnly;
    else
        target.kind = SaveTarget::Kind::kRegular;
    return target;
}

bool MayReplace(const SaveTarget& target, std::string* error) {
    const char* why = nullptr;
    if (target.path.empty() || target.path.back() == '/')
        why = "no file name";
    else if (target.kind == SaveTarget::Kind::kReadOnly)
        why = "the file is write-protected";
    else if (target.kind == SaveTarget::Kind::kNotRegular)
        why = "not a regular file";
    if (why && error)
        *error = why;
    return why == nullptr;
}

int CreateReplacement(const SaveTarget& target, std::string& name) {
    static std::atomic<unsigned> serial{0};
    struct stat old {};
    const bool haveOld = ::stat(target.path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target.path + kTempInfix + std::to_string(::getpid()) + "-" + ProcessToken() + "-" +
               std::to_string(++serial);
        // 0666 less the umask, as any new file gets.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (haveOld)
                ::fchmod(fd, old.st_mode & 0777);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    return FromStat(st);
}

bool SaveAtomically(const std::string& linkOrPath, std::string_view content, FileStamp* stamp,
                    std::string* error, SaveFailure* failure) {
    const SaveTarget target = ExamineSaveTarget(linkOrPath);
    const std::string& path = target.path;
    if (failure)
        *failure = SaveFailure::kNone;
    auto fail = [&](const std::string& why, SaveFailure where = SaveFailure::kNotWritten) {
        if (error)
            *error = why;
        if (failure)
            *failure = where;
        return false;
    };
    std::string refused;
    if (!MayReplace(target, &refused))
        return fail(refused, SaveFailure::kNotOpened);
    RemoveStaleTemporaries(path);
    // A name of our own beside the target, so the rename stays on one file system.
    std::string temp;
    const int fd = CreateReplacement(target, temp);
    if (fd < 0)
        return fail(SystemError("cannot create the temporary file"), SaveFailure::kNotOpened);
    bool ok = true;
    std::string why;
    for (std::size_t done = 0; ok && done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            why = SystemError("cannot write");
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        why = SystemError("cannot flush");
    }
    struct stat st {};
    if (ok && ::fstat(fd, &st) != 0) {
        ok = false;
        why = SystemError("cannot examine");
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = SystemError("cannot close");
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = SystemError("cannot replace the file");
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(why);
    }
    if (stamp)
        *stamp = FromStat(st); // a rename keeps inode, size and time
    return true;
}

} // namespace platform
