/*
 * Opens a pseudo-terminal pair, sets both ends to raw mode and moves bytes through the master end.
 * Open must succeed before Read or Write does anything; on failure it closes whatever it had
 * opened. Reads and writes do not wait, since the master is non-blocking, so the caller has to
 * poll or watch the descriptor.
 */
#include "PtyPort.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

bool MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace

PtyPort::~PtyPort() {
    Close();
}

bool PtyPort::Open(std::string* error) {
    // Opening again replaces the earlier pair, so no descriptor leaks.
    Close();
    const auto fail = [&](const char* what) {
        // The error text is taken before Close, whose calls may change errno.
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        Close();
        return false;
    };
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return fail("cannot open a pseudo-terminal");
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return fail("cannot unlock the pseudo-terminal");
    const char* name = ptsname(m_master);
    if (!name)
        return fail("the pseudo-terminal has no name");
    m_path = name;
    m_slave = open(m_path.c_str(), O_RDWR | O_NOCTTY);
    if (m_slave < 0)
        return fail("cannot open the pseudo-terminal's slave");
    // Raw mode: no echo, no line editing, every byte as it comes.
    if (!MakeRaw(m_slave) || !MakeRaw(m_master))
        return fail("cannot set the pseudo-terminal to raw mode");
    // The existing flags are read first so that only O_NONBLOCK is added.
    const int flags = fcntl(m_master, F_GETFL);
    if (flags < 0 || fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail("cannot make the pseudo-terminal non-blocking");
    return true;
}

void PtyPort::Close() {
    if (m_slave >= 0)
        close(m_slave);
    if (m_master >= 0)
        close(m_master);
    // Resetting both makes a second Close harmless, as when the destructor follows an explicit
    // one.
    m_slave = m_master = -1;
}

long PtyPort::Read(std::uint8_t* buffer, std::size_t size) {
    if (m_master < 0)
        return -1;
    const ssize_t n = read(m_master, buffer, size);
    // Nothing waiting or an interrupted call counts as no data, not as a failure.
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return static_cast<long>(n);
}

void PtyPort::Write(const std::uint8_t* data, std::size_t length) {
    while (m_master >= 0 && length > 0) {
        const ssize_t n = write(m_master, data, length);
        // An interrupted write is tried again; a full buffer or another error gives up the
        // remaining bytes.
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

} // namespace sim
