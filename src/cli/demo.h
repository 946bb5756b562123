#pragma once
#include <string>

namespace orva::cli {

// Creates (or completes) a demo installation in `folder`: the installation
// file, the four program folders, the database folders and their .dir files.
// Existing files are kept so that settings survive between runs.
// Returns 0 on success, else prints the reason and returns 2.
int MakeDemoInstallation(const std::string& folder);

}  // namespace orva::cli
