// Runs mbpoll, an independent Modbus master, once against a serial device
// and collects what it printed: the peer that checks our side of the link.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>

namespace linktest {

struct MbpollRun {
    int exitCode = -1;
    std::string output;
    std::map<int, std::string> values; // reference → value as printed
};

// One run at 115200 8N1 with 0-based references; it writes `values` when
// there are any.
inline MbpollRun Mbpoll(const std::string& device, const std::string& arguments, const std::string& values) {
    // A reply that reached the line after the program had given up on it
    // waits in the terminal's input, and mbpoll would take it for its own
    // (it reports "Invalid data"): the line is emptied first, as the
    // program's link does before each request.
    if (const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK); fd >= 0) {
        tcflush(fd, TCIFLUSH);
        close(fd);
    }
    const std::string command = "mbpoll -m rtu -b 115200 -P none -0 -1 -o 2 " + arguments + " " + device +
                                (values.empty() ? "" : " -- " + values) + " 2>&1";
    MbpollRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return run;
    }
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::regex line(R"(\[(\d+)\]:\s+(\S+))");
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), line), end; it != end; ++it)
        run.values[std::stoi((*it)[1])] = (*it)[2];
    return run;
}

} // namespace linktest
