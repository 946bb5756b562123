/*
 * Reads the installation's folder values from the Registry under the ORVA 4.0 key and caches them
 * on first use. GetProgramFolder loads all four checked indices at once. CheckProgramFolders walks
 * them in order and builds a re-install message for the first missing or nonexistent folder,
 * adding which installation file was read. Sibling program folders are read afresh on each call
 * and never cached.
 */
#include "platform/program_folders.h"

#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// Index 2 is not listed, so its slot stays empty and GetProgramFolder(2) gives "".
constexpr int kCheckedIndices[] = {kToolsFolder, kAppDataFolder, kProgramFolder, kUserDataFolder};

// A folder value as the installation holds it: cleaned, with a trailing '/'.
std::string FolderValue(const Registry& registry, const char* key, const char* name) {
    auto value = registry.value(key, name);
    // A missing value gives "" before WithSlash is reached, so callers can test for empty.
    if (!value) return "";
    return WithSlash(CleanText(*value));
}

// Which installation file was read, so that the user knows what to mend.
std::string InstallationFileNote(const Registry& registry) {
    const std::string file = registry.source();
    if (file.empty()) return "No installation file was found.";
    if (!FileExists(file)) return "The installation file " + file + " does not exist.";
    return "Installation file: " + file;
}

}  // namespace

const char* ProgramFolders::ValueName(int index) {
    switch (index) {
        case kToolsFolder:
            return "Tools Path";
        case kAppDataFolder:
            return "AppData Path";
        case kProgramFolder:
            return "Program Path";
        case kUserDataFolder:
            return "UserData Path";
        default:
            return "";
    }
}

void ProgramFolders::Load() {
    for (int index : kCheckedIndices)
        folders_[static_cast<size_t>(index)] =
            FolderValue(registry_, kRegistryKey, ValueName(index));
    loaded_ = true;
}

std::string ProgramFolders::GetProgramFolder(int index) {
    if (!loaded_) Load();
    // Indices outside 0..4 give "" rather than failing.
    if (index < 0 || index >= static_cast<int>(folders_.size())) return "";
    return folders_[static_cast<size_t>(index)];
}

std::string ProgramFolders::CheckProgramFolders() {
    for (int index : kCheckedIndices) {
        std::string folder = GetProgramFolder(index);
        // An empty value and a folder that does not exist are reported the same way.
        if (folder.empty() || !FolderExists(folder)) {
            return std::string("Could not find valid registry entry for <") + ValueName(index) +
                   ">.\r\n\r\nPlease re-install ORVA!\r\n\r\n" + InstallationFileNote(registry_);
        }
    }
    return "";
}

std::string ProgramFolders::GetSiblingProgramFolder(int index) const {
    // Any index other than 0 or 1 has no key and gives "".
    const char* key = index == 0 ? kMembrixKey : index == 1 ? kZldViewerKey : nullptr;
    if (key == nullptr) return "";
    return FolderValue(registry_, key, "Program Path");
}

}  // namespace orva
