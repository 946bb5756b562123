#pragma once
// The installation's folders and the sibling programs, read from the registry
// stand-in once and cached for the run.
#include <array>
#include <optional>
#include <string>

#include "platform/system.h"

namespace orva {

inline constexpr const char* kRegistryKey = "SOFTWARE\\KLIR\\ORVA 4.0";
inline constexpr const char* kMembrixKey = "SOFTWARE\\KLIR\\ORVA Membrix";
inline constexpr const char* kZldViewerKey = "SOFTWARE\\KLIR\\ORVA ZLD Viewer";

// Indices of GetProgramFolder, as the installation numbers them.
enum ProgramFolderIndex {
    kToolsFolder = 0,
    kAppDataFolder = 1,
    kProgramFolder = 3,
    kUserDataFolder = 4
};

class ProgramFolders {
  public:
    explicit ProgramFolders(const Registry& registry) : registry_(registry) {}

    // The folder with a trailing '/', or "" when the value is missing.
    std::string GetProgramFolder(int index);
    // "" or the re-install message for the first missing or dangling value.
    std::string CheckProgramFolders();
    // 0 = Membrix, 1 = ZLD Viewer; "Program Path" with a trailing '/' or "".
    std::string GetSiblingProgramFolder(int index) const;
    // The value name behind an index ("Tools Path" ...), "" for unused indices.
    static const char* ValueName(int index);
    const Registry& registry() const { return registry_; }

  private:
    void Load();
    const Registry& registry_;
    bool loaded_ = false;
    std::array<std::string, 5> folders_;
};

}  // namespace orva
