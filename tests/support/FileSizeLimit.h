// A disk that fills up, for tests of saves that must keep the old file: while
// the object lives, no file of this process grows beyond `bytes` (a write
// past it fails instead of raising SIGXFSZ).
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // The limit is in force.
    bool Active() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_previous)(int) = nullptr;
    bool m_set = false;
};

} // namespace testsupport
