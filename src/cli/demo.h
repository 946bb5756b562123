#pragma once
#include <string>
#include <vector>

namespace orva::cli {

// Creates (or completes) a demo installation in `folder`: the installation
// file, the four program folders, the database folders and their .dir files,
// and the menu help texts beside the installation file.
// The installation file registers the reference module orva-module for every
// module class when it is found beside orva-cli (or in the build tree).
// Existing files are kept so that settings survive between runs; a section
// [Modules] is only added to an installation file that has none.
// Returns 0 on success, else prints the reason and returns 2.
int MakeDemoInstallation(const std::string& folder);

// The three sample projects in `folder`, their speaker-model books naming
// the database folder `speakers`; existing samples are kept unless `replace`.
// Prints the file that could not be written and returns false.
bool WriteSamples(const std::string& folder, const std::string& speakers, bool replace);

// orva-cli samples FOLDER [SPEAKERS]: writes the samples anew. -1 for wrong
// arguments, 0 or 2.
int MakeSamples(const std::vector<std::string>& args);

}  // namespace orva::cli
