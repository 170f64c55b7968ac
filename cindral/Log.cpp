/*
 * Turns log calls into time-stamped lines and appends them to a file from one background thread,
 * so that callers wait for a short mutex and not for the disk. writeLog builds the line on the
 * caller's thread and hands it to the process-wide LogWriter, whose Queue starts the thread on
 * first use. Run takes the whole queue as a batch and writes it with the mutex released. FlushLog
 * compares two running counts, lines queued and lines written, to know when to return.
 */
#include "Log.h"

#include "ProgramFolder.h"
#include "ResultCodes.h"
#include "TextUtil.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace cindral {
namespace {

constexpr std::size_t kMaxQueuedLines = 10000;
constexpr std::size_t kMaxLineBytes = 1000;
constexpr std::uintmax_t kMaxLogBytes = 4 * 1024 * 1024; // then the log starts over, the old one kept

struct Line {
    std::string path;
    std::string text;
};

class LogWriter {
public:
    // Run returns only once the queue is empty, so lines queued before the stop are still handled
    // before the join ends. The thread is not joinable when no line was ever queued.
    ~LogWriter() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void Queue(Line line) {
        {
            std::lock_guard lock(m_mutex);
            // The limit covers waiting lines, not the batch being written. A dropped line stays
            // out of m_queued, or Flush would wait for a line that never reaches Write.
            if (m_queue.size() >= kMaxQueuedLines) {
                ++m_dropped; // never block the caller: the disk is not keeping up
                return;
            }
            m_queue.push_back(std::move(line));
            ++m_queued;
            if (!m_thread.joinable())
                m_thread = std::thread([this] { Run(); });
        }
        m_wake.notify_one();
    }

    void Flush() {
        std::unique_lock lock(m_mutex);
        // The target is fixed on entry, so lines queued meanwhile do not prolong the wait: with 5
        // queued and 3 written, it returns at 5. If no thread was started, nothing was queued and
        // it returns at once.
        const std::uint64_t target = m_queued;
        m_done.wait(lock, [&] { return m_written >= target || !m_thread.joinable(); });
    }

private:
    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty() && m_stop)
                return;
            std::deque<Line> batch;
            batch.swap(m_queue);
            std::size_t dropped = m_dropped;
            m_dropped = 0;
            lock.unlock();
            Write(batch, dropped);
            lock.lock();
            m_written += batch.size();
            m_done.notify_all();
        }
    }

    static void Write(const std::deque<Line>& batch, std::size_t dropped) {
        std::FILE* file = nullptr;
        std::string openPath;
        for (const Line& line : batch) {
            if (line.path != openPath) {
                if (file)
                    std::fclose(file);
                openPath = line.path;
                std::error_code ec;
                std::filesystem::create_directories(std::filesystem::path(openPath).parent_path(), ec);
                StartOverIfLarge(openPath);
                file = std::fopen(openPath.c_str(), "a");
                if (file && dropped) {
                    std::fprintf(file, "(%zu log lines were dropped)\n", dropped);
                    dropped = 0;
                }
            }
            if (file)
                std::fputs(line.text.c_str(), file);
        }
        if (file)
            std::fclose(file);
    }

    static void StartOverIfLarge(const std::string& path) {
        std::error_code ec;
        // On an error file_size returns the largest value, which passes the comparison; !ec then
        // keeps a missing file from being renamed. The rename replaces an earlier ".old" file.
        if (std::filesystem::file_size(path, ec) > kMaxLogBytes && !ec)
            std::filesystem::rename(path, path + ".old", ec);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::deque<Line> m_queue;
    std::uint64_t m_queued = 0, m_written = 0;
    std::size_t m_dropped = 0;
    bool m_stop = false;
    std::thread m_thread;
};

LogWriter& Writer() {
    static LogWriter writer;
    return writer;
}

std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms));
    return text;
}

} // namespace

void FlushLog() {
    Writer().Flush();
}

} // namespace cindral

short writeLog(const char* text, int level) {
    using namespace cindral;
    if (!text)
        return kInvalidRequest;
    const std::string folder = platform::logFolder();
    if (folder.empty())
        return kNoConfigFolder;
    // The first cut, to 4000 bytes, bounds the cleaning work for a very long text. The limit of
    // 1000 bytes applies to the cleaned text, without the stamp and level.
    std::string line =
        TimeStamp() + " [" + std::to_string(level) + "] " +
        CutUtf8(CleanUtf8Line(std::string_view(text).substr(0, 4 * kMaxLineBytes)), kMaxLineBytes) + "\n";
    Writer().Queue(Line{folder + kLogFileName, std::move(line)});
    return kOk;
}
