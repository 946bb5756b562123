#include "demo.h"

#include "menu_help_text.h"
#include "samples.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/folders.h"
#include "libraries/menu_texts.h"
#include "modules/module_registration.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/installation.h"
#include "platform/program_folders.h"
#include "platform/program_output.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva::cli {
namespace {

// The module classes of the suite; the demo registers the reference module
// for each.
constexpr const char* kModuleClasses[] = {"Room_Class", "Maps_Class", "Vision_Class", "Rays_Class",
                                          "Horn_Class", "Wall_Class", "Doda_Class",   "ImEx_Class",
                                          "Eyes_Class", "Prob_Class", "Ball_Class"};

bool WriteIfMissing(const std::string& path, const std::string& text) {
    if (FileExists(path)) return true;
    return WriteFileAtomic(path, text);
}

// The reference module of this build or installation: beside orva-cli when
// installed, in the sibling build folder otherwise. "" when there is none.
std::string ReferenceModule() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    std::string folder, name;
    SplitPath(std::string(buffer, static_cast<size_t>(n)), folder, name);
    for (const char* candidate : {"orva-module", "../module/orva-module"}) {
        const std::string path = folder + candidate;
        if (::access(path.c_str(), X_OK) != 0) continue;
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) continue;
        std::string resolved = real;
        std::free(real);
        // The command line groups with double quotes and has no escape.
        if (resolved.find('"') == std::string::npos) return resolved;
    }
    return "";
}

// Section [Modules] with the reference module for every class, added to an
// installation file that has none yet.
bool RegisterModules(const std::string& registryFile) {
    const std::string program = ReferenceModule();
    if (program.empty()) return true;
    auto text = ReadWholeFile(registryFile, 1 << 20);
    if (!text) return false;
    if (IniFile::Parse(*text).sections().count(kModulesSection)) return true;
    std::string section = std::string("\n[") + kModulesSection + "]\n";
    for (const char* className : kModuleClasses)
        section += std::string(className) + "=\"" + program + "\" --class " + className + "\n";
    return WriteFileAtomic(registryFile, *text + section);
}

// Says what failed, with the reason the system gave, and returns the status.
int Failed(const std::string& what) {
    const int reason = errno;
    PrintError("orva-cli", reason ? what + ": " + std::strerror(reason) : what);
    return 2;
}

}  // namespace

int MakeDemoInstallation(const std::string& folderArg) {
    std::string root = WithSlash(folderArg);
    if (!root.empty() && root[0] != '/') root = CurrentFolder() + root;
    const std::string tools = root + "tools/", appData = root + "appdata/",
                      program = root + "program/", userData = root + "userdata/",
                      databases = root + "databases/";
    for (const std::string& f :
         {tools, appData, program, userData, databases, root + "membrix/", root + "zldviewer/"}) {
        if (!MakeFolders(f)) {
            return Failed("could not create " + f);
        }
    }
    std::string registryFile = root + "registry.ini";
    std::string registry = std::string("[") + kRegistryKey + "]\n" + "Tools Path=" + tools + "\n" +
                           "AppData Path=" + appData + "\n" + "Program Path=" + program + "\n" +
                           "UserData Path=" + userData + "\n\n[" + kMembrixKey + "]\n" +
                           "Program Path=" + root + "membrix/\n\n[" + kZldViewerKey + "]\n" +
                           "Program Path=" + root + "zldviewer/\n";
    if (!WriteIfMissing(registryFile, registry) || !RegisterModules(registryFile)) {
        return Failed("could not write " + registryFile);
    }

    // The menu help texts beside the installation file, as this program has them.
    if (!WriteFileAtomic(root + kMenuTextFileName, MenuHelpText())) {
        return Failed("could not write " + root + kMenuTextFileName);
    }

    // The component checker the program runs at start: this installation
    // has nothing to check.
    std::string checker = program + "CheckComponents";
    if (WriteIfMissing(checker, "#!/bin/sh\nexit 0\n")) ::chmod(checker.c_str(), 0755);

    InstallationRegistry installed(registryFile);
    ProgramFolders folders(installed);
    for (int kind = 0; kind < kDatabaseKinds; ++kind) {
        std::string db = databases + DatabaseFolderName(kind) + "/";
        MakeFolders(db);
        if (!FileExists(appData + DatabaseFolderFile(kind)))
            SetDatabaseFolder(folders, kind, kDirWriteAutoUpdate, db);
    }
    if (!WriteSamples(program + "Samples/", databases + "Speakers/", false)) return 2;
    std::printf("%s\n", registryFile.c_str());
    return 0;
}

bool WriteSamples(const std::string& folder, const std::string& speakers, bool replace) {
    // Sample projects, numbered as the catalogue numbers them.
    struct Sample {
        const char* name;
        const char* hall;
        float width, length, height;
        int loudspeakers;
    };
    const Sample samples[] = {{"sample01", "Amphitheatre", 30, 40, 12, 4},
                              {"sample02", "Auditory", 14, 22, 6, 2},
                              {"sample03", "Basilica", 18, 45, 20, 3}};
    for (const auto& s : samples) {
        if (!replace && FileExists(folder + s.name + ".frd")) continue;
        if (!WriteShoeboxSample(folder, s.name, s.hall, s.width, s.length, s.height, s.loudspeakers,
                                speakers)) {
            // The writer has said why.
            PrintError("orva-cli", "could not write the sample " + folder + s.name + ".frd");
            return false;
        }
    }
    return true;
}

int MakeSamples(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return -1;
    std::string folder = WithSlash(args[0]), speakers = args.size() > 1 ? WithSlash(args[1]) : "";
    if (!folder.empty() && folder[0] != '/') folder = CurrentFolder() + folder;
    if (!MakeFolders(folder)) return Failed("could not create " + folder);
    return WriteSamples(folder, speakers, true) ? 0 : 2;
}

}  // namespace orva::cli
