#pragma once
// The jobs of the import/export class on the packing engine: packing the
// project the main module names, installing a package, localising a project.
#include <functional>
#include <string>
#include <vector>

#include "options.h"
#include "orva/module.h"

namespace orva::refmodule {

// How the module asks the user, when it has a window. Each answers "" (or
// false) when the user cancels; a missing function means no window.
struct ImExQuestions {
    std::function<std::string()> packageToWrite;
    std::function<std::string()> packageToInstall;
    std::function<std::string()> projectsFolder;
    std::function<bool(const std::string& projectFolder)> mayOverwrite;
};

class ImExJobs {
  public:
    ImExJobs(orva::sdk::Module& module, const Options& options, ImExQuestions questions)
        : module_(module), options_(options), questions_(std::move(questions)) {}

    // "IMEX_SetPackExtraFiles"(folders, files): arrays, elements 1..n used.
    orva::sdk::Value SetPackExtraFiles(orva::sdk::Args& args);
    // "ProjectCreateShip": packs ReadFromPath + ReadFromFile and the extras.
    orva::sdk::Value CreateShip(orva::sdk::Args& args);
    // "ProjectInstallShip"(folder, file): both filled on success.
    orva::sdk::Value InstallShip(orva::sdk::Args& args);
    // "ProjectInstallShipAs"(folder, file): SaveToPath and SaveToFile filled.
    orva::sdk::Value InstallShipAs(orva::sdk::Args& args);
    // "IMEX_LocalizeProject"(working folder, working file, target folder).
    orva::sdk::Value Localize(orva::sdk::Args& args);

  private:
    // Installs, answering the project's folder and base name; false when the
    // user cancelled. Failures are thrown as the member's error.
    bool Install(const std::string& member, const std::string& package, std::string& folder,
                 std::string& baseName);
    std::string ProjectsFolder(const std::string& member);

    orva::sdk::Module& module_;
    const Options& options_;
    ImExQuestions questions_;
    struct Extra {
        std::string folder, name;
    };
    std::vector<Extra> extras_;
};

}  // namespace orva::refmodule
