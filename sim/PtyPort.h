// The simulator's end of the line: the master side of a pseudo-terminal in
// raw mode. Clients open the slave device by its path as they would a serial
// port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

class PtyPort {
public:
    PtyPort() = default;
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    bool Open(std::string* error);
    // Closes both ends: a client still using the slave then sees the device gone.
    void Close();
    bool IsOpen() const { return m_master >= 0; }

    const std::string& Path() const { return m_path; }
    int Fd() const { return m_master; }

    // Reads what has arrived (never blocks): the byte count, 0 for none, -1 on failure.
    long Read(std::uint8_t* buffer, std::size_t size);
    // Writes the bytes that the line takes now; bytes no client reads are lost, as on a real line.
    void Write(const std::uint8_t* data, std::size_t length);

private:
    int m_master = -1;
    // The simulator keeps the slave open itself, so that the master does not
    // hang up while no client has the port open.
    int m_slave = -1;
    std::string m_path;
};

} // namespace sim
