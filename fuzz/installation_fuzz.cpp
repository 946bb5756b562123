// Feeds arbitrary bytes as the installation file: written as registry.ini
// into a private folder, found there as the file beside the program, and
// read through InstallationRegistry and the program folders. HOME points
// into the private folder, so the per-user folders that "~" and "$HOME"
// values name are made there; inputs that hold ".." are passed over, as such
// a value could name a folder outside it. Reading must never crash or hang,
// and every folder comes back empty or with its trailing '/'. The INI text
// written back from what was read must read as the same values, as the
// per-user store rewrites its files that way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/ini_file.h"
#include "platform/installation.h"
#include "platform/program_folders.h"

namespace {

bool IsFolderAnswer(const std::string& folder) {
    return folder.empty() || folder.back() == '/';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orva;
    const std::string& folder = fuzz::PrivateFolder();
    static const std::string home = [&] {
        std::string h = folder + "home";
        ::setenv("HOME", h.c_str(), 1);
        ::unsetenv(kInstallationEnv);
        return h + "/";
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find("..") != std::string::npos) return 0;

    RemoveTree(home);
    MakeFolder(home);
    fuzz::WriteInput(folder + "registry.ini", text);

    const std::string file = InstallationRegistry::Locate(folder);
    if (file != folder + "registry.ini") __builtin_trap();
    InstallationRegistry registry(file);
    ProgramFolders folders(registry);
    for (int index : {kToolsFolder, kAppDataFolder, kProgramFolder, kUserDataFolder})
        if (!IsFolderAnswer(folders.GetProgramFolder(index))) __builtin_trap();
    folders.CheckProgramFolders();
    for (int sibling : {0, 1})
        if (!IsFolderAnswer(folders.GetSiblingProgramFolder(sibling))) __builtin_trap();

    const IniFile ini = IniFile::Parse(text);
    if (IniFile::Parse(ini.Serialize()).sections() != ini.sections()) __builtin_trap();
    return 0;
}
