/*
 * Caches the drive models of the current configuration folder and hands them out as a shared
 * read-only snapshot; callers still holding an earlier snapshot keep it alive after a reload.
 */
#include "ModelCatalogue.h"

#include "ProgramFolder.h"

#include <mutex>

namespace cindral {

std::shared_ptr<const LoadedModels> Models() {
    static std::mutex mutex;
    static std::shared_ptr<const LoadedModels> loaded;
    const std::string configFolder = platform::programFolder();
    const std::string folder = configFolder.empty() ? std::string() : configFolder + "models/";
    // Held during loading too, so threads arriving together do not read the files twice.
    std::lock_guard lock(mutex);
    if (!loaded || loaded->folder != folder) {
        auto fresh = std::make_shared<LoadedModels>();
        fresh->folder = folder;
        if (!folder.empty())
            fresh->catalog.Load(folder, &fresh->errors);
        loaded = std::move(fresh);
    }
    return loaded;
}

} // namespace cindral
