/*
 * Turns each library key of the installation into an existing file path and loads the speaker and
 * base libraries from those paths. Each load reports failure as text, and only non-empty texts are
 * collected in `errors`.
 */
#include "libraries/libraries.h"

#include "platform/files.h"
#include "platform/user_folders.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {

std::string LibraryFile(const Registry& registry, const std::string& installationFolder,
                        const std::string& key) {
    // A missing key gives "", which the loaders take as "no library".
    auto value = registry.value(kLibrariesSection, key);
    if (!value) return "";
    std::string file = ExpandUserFolder(CleanText(*value));
    if (file.empty()) return "";
    // A path not starting with '/' counts from the installation folder.
    if (file.front() != '/') file = WithSlash(installationFolder) + file;
    // The case-insensitive match finds the spelling on disk; a file that still does not exist
    // gives "".
    file = ResolveNoCase(file);
    return FileExists(file) ? file : "";
}

void Libraries::Load(const Registry& registry, const std::string& installationFolder,
                     std::vector<std::string>& errors) {
    // An empty text means the library is in use or no file was named, so nothing is added.
    auto note = [&](const std::string& error) {
        if (!error.empty()) errors.push_back(error);
    };
    note(speaker.Load(LibraryFile(registry, installationFolder, kSpeakerLibraryKey)));
    note(bases.LoadMaterialLibrary(LibraryFile(registry, installationFolder, kMaterialLibraryKey)));
    note(bases.LoadLightSourceLibrary(
        LibraryFile(registry, installationFolder, kLightSourceLibraryKey)));
    note(bases.LoadIrLibrary(LibraryFile(registry, installationFolder, kIrLibraryKey)));
}

}  // namespace orva
