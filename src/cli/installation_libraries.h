#pragma once
// The component libraries of the installation orva-cli runs in.
#include "libraries/libraries.h"
#include "platform/installation.h"

namespace orva::cli {

// Loads the libraries the installation file names; each one that cannot be
// used is named on stderr and its built-in stand-in answers in its place.
void LoadInstallationLibraries(const InstallationRegistry& registry, Libraries& libraries);

}  // namespace orva::cli
