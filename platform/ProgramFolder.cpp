#include "ProgramFolder.h"

#include "ShippedData.h"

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

// The program's folder in an XDG base directory: `variable` when it names an
// absolute path (XDG base directories ignore relative ones), else ~/`fallback`.
std::string userFolder(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg == '/')
        return withSlash(std::string(xdg) + "/quillmark");
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return withSlash(std::string(home) + "/" + fallback + "/quillmark");
    return {};
}

// The folder fixed by setProgramFolder, if any.
std::optional<std::string> fixedFolder() {
    std::lock_guard lock(g_mutex);
    return g_override;
}

// A run from the build tree: the main file lies beside the executable.
bool runsFromBuildTree(const std::string& exeFolder) {
    std::error_code ec;
    return fs::exists(fs::path(exeFolder) / kMainIniName, ec);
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

namespace {

// The folder of every file of the program when not the user's folders: the
// one fixed by setProgramFolder, or the executable's in the build tree (empty
// when the executable is unknown). None for an installed program.
std::optional<std::string> folderOfEveryFile() {
    if (auto fixed = fixedFolder())
        return fixed;
    const std::string exeFolder = executableFolder();
    if (exeFolder.empty() || runsFromBuildTree(exeFolder))
        return exeFolder;
    return std::nullopt;
}

} // namespace

std::string programFolder() {
    if (auto every = folderOfEveryFile())
        return *every;
    const std::string user = userFolder("XDG_CONFIG_HOME", ".config");
    if (user.empty())
        return {};
    static std::once_flag refreshed;
    std::call_once(refreshed, [&] { refreshShippedData(user, executableFolder() + "../share/quillmark"); });
    return user;
}

std::string logFolder() {
    if (auto every = folderOfEveryFile())
        return *every;
    return userFolder("XDG_STATE_HOME", ".local/state");
}

bool prepareProgramFolder(const std::string& shippedMainFile) {
    const bool fixed = fixedFolder().has_value();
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
