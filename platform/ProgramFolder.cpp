#include "ProgramFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex g_mutex;
std::optional<std::string> g_override;

const char* const kMainIniName = "BrenloSRV.ini";

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string userConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return withSlash(std::string(xdg) + "/quillmark");
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return withSlash(std::string(home) + "/.config/quillmark");
    return {};
}

// Copies the installed default files (and folders) that the user's folder
// does not hold yet; files the user already has are never replaced.
void seedFromDefaults(const fs::path& userFolder, const fs::path& defaults) {
    std::error_code ec;
    if (!fs::is_directory(defaults, ec))
        return;
    fs::create_directories(userFolder, ec);
    for (const auto& entry : fs::directory_iterator(defaults, ec)) {
        const fs::path target = userFolder / entry.path().filename();
        if (entry.is_directory(ec))
            seedFromDefaults(target, entry.path());
        else if (entry.is_regular_file(ec) && !fs::exists(target, ec))
            fs::copy_file(entry.path(), target, ec);
    }
}

} // namespace

std::string executableFolder() {
    // The running executable does not move, and every log line asks for it.
    static const std::string folder = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec || exe.empty())
            return std::string();
        return withSlash(exe.parent_path().string());
    }();
    return folder;
}

std::string programFolder() {
    {
        std::lock_guard lock(g_mutex);
        if (g_override)
            return *g_override;
    }
    const std::string exeFolder = executableFolder();
    if (exeFolder.empty())
        return {};
    std::error_code ec;
    if (fs::exists(fs::path(exeFolder) / kMainIniName, ec))
        return exeFolder;

    const std::string user = userConfigFolder();
    if (user.empty())
        return {};
    static std::once_flag seeded;
    std::call_once(seeded,
                   [&] { seedFromDefaults(user, fs::path(exeFolder) / ".." / "share" / "quillmark"); });
    return user;
}

bool prepareProgramFolder(const std::string& shippedMainFile) {
    bool fixed = false;
    {
        std::lock_guard lock(g_mutex);
        fixed = g_override.has_value();
    }
    const std::string folder = programFolder();
    if (folder.empty())
        return false;
    std::error_code ec;
    const fs::path mainFile = fs::path(folder) / kMainIniName;
    if (!fixed) {
        fs::create_directories(folder, ec);
        if (!fs::exists(mainFile, ec) && fs::is_directory(folder, ec)) {
            // Written under a temporary name and renamed, so that a start
            // that fails half-way leaves no cut main file to read next time.
            const fs::path temporary = fs::path(folder) / (std::string(kMainIniName) + ".new");
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << shippedMainFile;
            out.close();
            if (out)
                fs::rename(temporary, mainFile, ec);
            else
                fs::remove(temporary, ec);
        }
    }
    // Settings are kept where the folder can be written (saves replace files
    // by renaming) and the main file, when there is one, too.
    return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0 &&
           (!fs::exists(mainFile, ec) || ::access(mainFile.c_str(), W_OK) == 0);
}

void setProgramFolder(const std::string& folder) {
    std::lock_guard lock(g_mutex);
    g_override = withSlash(folder);
}

void resetProgramFolder() {
    std::lock_guard lock(g_mutex);
    g_override.reset();
}

} // namespace platform
