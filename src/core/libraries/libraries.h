#pragma once
// The suite's component libraries as the program holds them: the speaker
// library and the material, light-source and IR libraries, loaded from the
// files that the installation names.
#include <string>
#include <vector>

#include "libraries/base_libraries.h"
#include "libraries/speaker_library.h"
#include "platform/system.h"

namespace orva {

// The installation's section of library files, and the names of its keys.
inline constexpr const char* kLibrariesSection = "Libraries";
inline constexpr const char* kSpeakerLibraryKey = "orvallsp.dll";
inline constexpr const char* kMaterialLibraryKey = "OrvaLtap.dll";
inline constexpr const char* kLightSourceLibraryKey = "OrvaLblb.dll";
inline constexpr const char* kIrLibraryKey = "OrvaLirb.dll";

struct Libraries {
    SpeakerLibrary speaker;
    BaseLibraries bases;

    // Loads each library from the file its key names in section "Libraries"
    // (a relative path counts from `installationFolder`, the installation
    // file's folder). A missing key or file leaves the built-in stand-in
    // without a word; a file that cannot be used adds a line to `errors`,
    // naming it, and leaves the stand-in too.
    void Load(const Registry& registry, const std::string& installationFolder,
              std::vector<std::string>& errors);
};

// The file a key of section "Libraries" names, resolved against the
// installation folder; "" when the key is missing or its file does not exist.
std::string LibraryFile(const Registry& registry, const std::string& installationFolder,
                        const std::string& key);

}  // namespace orva
