// Launch to first paint on an X display, in whole processes: the program and
// a bare Qt window (BareWindow.cpp) are started in turn, 10 times each after
// one uncounted start of each that warms the file cache. A start ends when
// the process writes its first-paint line (FirstPaint.h); the process
// is then killed. The display is an Xvfb the benchmark starts for itself;
// without Xvfb it uses $DISPLAY, and without either it skips. The target:
// the program's median within 0.2 s of the bare window's.
#include "FirstPaint.h"
#include "ResultLines.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 10;
constexpr double kTargetGapS = 0.2;
// Only ends a start that hangs; a loaded machine stays far inside it.
constexpr int kHungMs = 60000;

using Clock = std::chrono::steady_clock;

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        CloseWrite();
        if (read >= 0)
            ::close(read);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void CloseWrite() {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
};

// Starts `args` (looked up on PATH) with `env`, its standard output on
// `out`, a copy of `out` as descriptor 3 when `outAsThree`, and its standard
// error discarded. -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int out,
            bool outAsThree) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    if (outAsThree)
        posix_spawn_file_actions_adddup2(&actions, out, 3);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void Kill(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Reads `fd` until a whole line satisfying `done` arrives; that line, or
// nothing when the stream ends first or the bound passes.
template <class Done> std::optional<std::string> ReadLineUntil(int fd, Done done) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kHungMs);
    std::string pending;
    char buffer[512];
    for (;;) {
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (done(line))
                return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd watch{fd, POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(left)) <= 0)
            continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return std::nullopt;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

// An Xvfb of our own on a display number it picks, gone with this object.
class OwnDisplay {
public:
    OwnDisplay() {
        Pipe ready;
        if (ready.write < 0)
            return;
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry)
            env.emplace_back(*entry);
        // -noreset: a desktop's server lives on between programs; without it
        // the server rebuilds its keyboard map after every start it serves.
        m_pid =
            Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                  env, ready.write, true);
        ready.CloseWrite();
        if (m_pid <= 0)
            return;
        const auto number = ReadLineUntil(ready.read, [](const std::string&) { return true; });
        if (number && !number->empty())
            m_name = ":" + *number;
    }
    ~OwnDisplay() { Kill(m_pid); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// This environment with the display set, the X platform chosen and the
// first paint asked for.
std::vector<std::string> ChildEnvironment(const std::string& display) {
    const auto named = [](const char* entry, const char* name) {
        const std::size_t length = std::strlen(name);
        return std::strncmp(entry, name, length) == 0 && entry[length] == '=';
    };
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if (!named(*entry, "DISPLAY") && !named(*entry, "QT_QPA_PLATFORM") &&
            !named(*entry, platform::kReportFirstPaintVariable))
            env.emplace_back(*entry);
    env.push_back("DISPLAY=" + display);
    env.emplace_back("QT_QPA_PLATFORM=xcb");
    env.push_back(std::string(platform::kReportFirstPaintVariable) + "=1");
    return env;
}

// Seconds from the start of `program` to its first-paint line; nothing when
// it never came.
std::optional<double> LaunchToFirstPaint(const std::string& program, const std::vector<std::string>& env) {
    Pipe out;
    if (out.write < 0)
        return std::nullopt;
    const auto start = Clock::now();
    const pid_t pid = Spawn({program}, env, out.write, false);
    out.CloseWrite();
    if (pid <= 0)
        return std::nullopt;
    const auto line =
        ReadLineUntil(out.read, [](const std::string& text) { return text == platform::kFirstPaintLine; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Kill(pid);
    if (!line)
        return std::nullopt;
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_LaunchToFirstPaint(benchmark::State& state) {
    std::optional<OwnDisplay> own;
    own.emplace();
    std::string display = own->Name();
    if (display.empty()) {
        own.reset();
        if (const char* given = std::getenv("DISPLAY"); given && *given)
            display = given;
    }
    if (display.empty()) {
        state.SkipWithError("no X display: Xvfb is not installed and DISPLAY is not set");
        return;
    }
    const std::vector<std::string> env = ChildEnvironment(display);
    const std::string programs[2] = {QUILLMARK_BARE_WINDOW, QUILLMARK_PROGRAM};
    std::vector<double> seconds[2];
    for (auto _ : state) {
        for (int run = -1; run < kRuns; ++run) {
            for (int which = 0; which < 2; ++which) {
                const auto taken = LaunchToFirstPaint(programs[which], env);
                if (!taken) {
                    state.SkipWithError((programs[which] + " did not report its first paint").c_str());
                    return;
                }
                if (run >= 0)
                    seconds[which].push_back(*taken);
            }
        }
    }
    const double bare = Median(seconds[0]);
    const double program = Median(seconds[1]);
    state.counters["bare_window_median_s"] = bare;
    state.counters["program_median_s"] = program;
    state.counters["gap_s"] = program - bare;
    state.counters["target_gap_s"] = kTargetGapS;
    state.SetLabel(program - bare <= kTargetGapS ? "within target" : "OVER target");
    char line[400];
    std::snprintf(line, sizeof line,
                  "launch_to_first_paint display=%s runs=%d bare_window median=%.2fs (%.2f-%.2f) "
                  "program median=%.2fs (%.2f-%.2f) gap=%.2fs (target within %.1f s)",
                  own ? "own Xvfb" : display.c_str(), kRuns, bare,
                  *std::min_element(seconds[0].begin(), seconds[0].end()),
                  *std::max_element(seconds[0].begin(), seconds[0].end()), program,
                  *std::min_element(seconds[1].begin(), seconds[1].end()),
                  *std::max_element(seconds[1].begin(), seconds[1].end()), program - bare, kTargetGapS);
    benchlines::Report("launch_to_first_paint", line);
}
BENCHMARK(BM_LaunchToFirstPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return benchlines::RunAndPrintLines(argc, argv);
}
