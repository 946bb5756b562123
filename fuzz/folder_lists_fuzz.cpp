// Feeds arbitrary bytes as the folder-list files: written into a private
// AppData folder as a database-folder file ("OrvaSpkr.dir") and as a base
// folder list ("HornBase.dir"), and read there by GetDatabaseFolder and
// LoadBaseFolderList, which repair the files they find wanting. Neither may
// crash or hang. The database folder answered always exists, and storing it
// again (keeping line 2) answers the same folder and autoupdate flag. The
// list keeps only existing folders without '$', and loading the repaired
// file again gives the same list.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/folders.h"
#include "data/base_lists.h"
#include "data/kinds.h"
#include "fuzz_support.h"
#include "platform/program_folders.h"
#include "text/paths.h"

namespace {

class PrivateInstallation : public orva::Registry {
  public:
    explicit PrivateInstallation(std::string appData) : appData_(std::move(appData)) {}
    std::optional<std::string> value(const std::string& key,
                                     const std::string& name) const override {
        if (key == orva::kRegistryKey && name == "AppData Path") return appData_;
        return std::nullopt;
    }

  private:
    std::string appData_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orva;
    static const std::string appData = [] {
        std::string folder = fuzz::PrivateFolder() + "appdata/";
        MakeFolder(folder);
        return folder;
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    constexpr int kSpeakerModels = 1;
    fuzz::WriteInput(appData + DatabaseFolderFile(kSpeakerModels), bytes);
    fuzz::WriteInput(appData + BaseListFile(kKindHornBook), bytes);

    PrivateInstallation installation(appData);
    ProgramFolders folders(installation);
    std::int32_t flags = 0;
    const std::string folder = GetDatabaseFolder(folders, kSpeakerModels, flags);
    if (folder.empty() || !FolderExists(folder) || (flags & ~kDirAutoUpdate) != 0) __builtin_trap();
    SetDatabaseFolder(folders, kSpeakerModels, 0, folder);
    std::int32_t flagsAgain = 0;
    if (GetDatabaseFolder(folders, kSpeakerModels, flagsAgain) != folder || flagsAgain != flags)
        __builtin_trap();

    const std::vector<std::string> list = LoadBaseFolderList(appData, kKindHornBook);
    if (list.empty() || !list[0].empty()) __builtin_trap();
    for (size_t i = 1; i < list.size(); ++i) {
        const std::string& f = list[i];
        if (f.empty() || f.back() != '/' || f.find('$') != std::string::npos || !FolderExists(f))
            __builtin_trap();
    }
    if (LoadBaseFolderList(appData, kKindHornBook) != list) __builtin_trap();
    return 0;
}
