/*
 * Loads the installation's component libraries, passing the folder of the installation file to
 * Libraries::Load and printing each error it collects as an "orva-cli:" line on stderr.
 */
#include "installation_libraries.h"

#include <cstdio>
#include <string>
#include <vector>

#include "text/paths.h"

namespace orva::cli {

void LoadInstallationLibraries(const InstallationRegistry& registry, Libraries& libraries) {
    std::string installationFolder, installationName;
    SplitPath(registry.file(), installationFolder, installationName);
    std::vector<std::string> errors;
    libraries.Load(registry, installationFolder, errors);
    for (const auto& e : errors) std::fprintf(stderr, "orva-cli: %s\n", e.c_str());
}

}  // namespace orva::cli
