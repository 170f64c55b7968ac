// The drive models of the configuration: every model file of the
// configuration folder's models/ (platform::programFolder() + "models/"),
// read once per process and shared by all threads.
#pragma once

#include "DriveModel.h"

#include <memory>
#include <string>
#include <vector>

namespace cindral {

struct LoadedModels {
    std::string folder;              // where the files were read from
    ModelCatalog catalog;            // the models that loaded
    std::vector<std::string> errors; // the files that did not, with the reason
};

// The catalogue of the present configuration folder. It is read on first use
// and again only when the configuration folder changes.
std::shared_ptr<const LoadedModels> Models();

} // namespace cindral
