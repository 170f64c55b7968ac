#include "AtomicSave.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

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

} // namespace

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    return FromStat(st);
}

bool SaveAtomically(const std::string& path, std::string_view content, FileStamp* stamp, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.empty() || path.back() == '/')
        return fail("no file name");
    // A name of our own beside the target, so the rename stays on one file system.
    static std::atomic<unsigned> serial{0};
    const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(SystemError("cannot create the temporary file"));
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
