// quillmark-drivesim: simulated drives on a pseudo-terminal. Prints the
// terminal's path as its first line, then serves until "quit" on standard
// input or a termination signal (docs/link-protocol.md, section 8).
#include "ConsoleCommands.h"
#include "DriveSimulator.h"
#include "StationList.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// The stream is a parameter because requested help goes to standard output and help after an error
// to standard error.
void Usage(std::ostream& out) {
    out << "usage: quillmark-drivesim [--stations LIST] [--baud N] [--models FOLDER]\n"
           "  --stations LIST   stations to serve, e.g. 1,2:QE600,5:QS700 (default 1)\n"
           "  --baud N          pace the line at N baud (default: answer at once)\n"
           "  --models FOLDER   drive model files (default: models/ beside the program,\n"
           "                    or the installed share/quillmark/models)\n";
}

// Options are stored as they are read, so after a false return `options` may be partly filled.
bool ParseArguments(int argc, char** argv, sim::SimulatorOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Must come before the value check, since help takes no value.
        if (option == "--help" || option == "-h") {
            Usage(std::cout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::cerr << "quillmark-drivesim: " << option << " needs a value\n";
            return false;
        }
        // Takes the next argument whatever it looks like, even if it starts with "--".
        const std::string value = argv[++i];
        if (option == "--stations") {
            std::string error;
            if (!sim::ParseStationList(value, options.stations, error)) {
                std::cerr << "quillmark-drivesim: " << error << "\n";
                return false;
            }
        } else if (option == "--baud") {
            char* end = nullptr;
            // strtol stops at the first character it cannot use, so "9600x" is caught by the
            // `*end` test. A number too large for a long comes back as the limit and fails the
            // range test.
            const long baud = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || baud < 300 || baud > 4000000) {
                std::cerr << "quillmark-drivesim: the baud rate must be a number from 300 to 4000000\n";
                return false;
            }
            options.baud = static_cast<int>(baud);
        } else if (option == "--models") {
            options.modelFolder = value;
            // The folder is kept with a trailing slash, so "m" becomes "m/". An empty value stays
            // empty, as a slash alone would mean the root folder.
            if (!options.modelFolder.empty() && options.modelFolder.back() != '/')
                options.modelFolder += '/';
        } else {
            std::cerr << "quillmark-drivesim: unknown option " << option << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

// Exit codes: 2 for bad arguments, 1 when the simulator cannot start, 0 after "quit" or a signal.
int main(int argc, char** argv) {
    sim::SimulatorOptions options;
    if (!ParseArguments(argc, argv, options)) {
        Usage(std::cerr);
        return 2;
    }
    // Termination signals arrive as readable data, beside standard input.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    // The signals must be blocked for signalfd to deliver them, or their default action would
    // still end the program. Doing it before the simulator starts lets threads created later
    // inherit the mask.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0)
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr); // then they end the program as usual

    sim::DriveSimulator simulator(options);
    std::string error;
    if (!simulator.Start(&error)) {
        std::cerr << "quillmark-drivesim: " << error << "\n";
        return 1;
    }
    // endl flushes, so a program reading through a pipe gets the path at once.
    std::cout << simulator.PortPath() << std::endl;

    // Holds an unfinished line between reads.
    std::string pending;
    bool inputOpen = true;
    for (;;) {
        // poll ignores a negative descriptor. That switches off a closed standard input, which
        // would otherwise be reported ready over and over, and also a signalFd that could not be
        // opened.
        pollfd items[2] = {{inputOpen ? STDIN_FILENO : -1, POLLIN, 0}, {signalFd, POLLIN, 0}};
        if (poll(items, 2, -1) < 0)
            continue;
        if (items[1].revents & POLLIN)
            break;
        // A closed pipe may report POLLHUP without POLLIN; read must still run then, to see the
        // end of input.
        if (!(items[0].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[1024];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            // Without a console the simulator serves on until it is stopped.
            inputOpen = false;
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        // One read may bring several lines or part of one: "a\nb\nc" runs a and b and keeps c for
        // the next read.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            const sim::ConsoleResult result = sim::RunConsoleCommand(simulator, line);
            // Lines still in `pending` after a quit are not run.
            if (result.quit) {
                simulator.Stop();
                return 0;
            }
            if (!result.output.empty())
                std::cout << result.output << std::flush;
            if (!result.error.empty())
                std::cerr << "quillmark-drivesim: " << result.error << std::endl;
        }
    }
    // Reached only through a termination signal.
    simulator.Stop();
    return 0;
}
