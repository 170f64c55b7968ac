// Makes the file system check this thread's access as a user without
// rights, so a read-only file or folder refuses writing even to a test run
// as root (whose rights otherwise pass over the mode).
#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

namespace testsupport {

class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() : m_previous(setfsuid(geteuid() == 0 ? 65534 : geteuid())) {}
    ~AsUnprivilegedUser() { setfsuid(m_previous); }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    int m_previous;
};

} // namespace testsupport
