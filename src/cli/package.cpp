// orva-cli pack, install and localize: the packing engine from the command line.
#include <cstdio>

#include "commands.h"
#include "file_set.h"
#include "package.h"
#include "text/paths.h"

namespace orva::cli {
namespace {

// Failed prints the message after "orva-cli: " on stderr and returns 2, the exit code these
// commands use for every failure; a wrong argument count returns -1 instead.
int Failed(const std::string& error) {
    std::fprintf(stderr, "orva-cli: %s\n", error.c_str());
    return 2;
}

}  // namespace

int RunPack(const std::vector<std::string>& args) {
    if (args.size() != 2) return -1;
    std::string folder, name;
    if (!FindProject(args[0], folder, name)) return 2;
    // The project's desktop and options files travel along when present.
    std::vector<imex::ExtraFile> extras;
    // For project "hall" the loop checks folder + "hall.edk" and folder + "hall.ini", and each
    // file that exists is packed with the project.
    for (const char* extension : {".edk", ".ini"})
        if (FileExists(folder + name + extension)) extras.push_back({folder, name + extension});
    std::string error;
    // The derived package name is the one created and, on success, the one printed on stdout.
    const std::string target = imex::PackageFileName(args[1]);
    if (!imex::CreatePackage(folder, name, extras, target, error, imex::InstallationBaseSearch()))
        return Failed(error);
    std::printf("%s\n", target.c_str());
    return 0;
}

int RunInstall(const std::vector<std::string>& plain, bool overwrite) {
    if (plain.size() != 2) return -1;
    imex::InstalledProject installed;
    std::string error;
    // The overwrite question is answered with the command-line flag alone; the name it is asked
    // about is ignored.
    if (!imex::InstallPackage(
            plain[0], plain[1], [overwrite](const std::string&) { return overwrite; }, installed,
            error))
        return Failed(error);
    // Prints the installed room file, for example folder "/p/" and base "hall" give "/p/hall.frd".
    std::printf("%s%s.frd\n", installed.folder.c_str(), installed.baseName.c_str());
    return 0;
}

int RunLocalize(const std::vector<std::string>& args) {
    if (args.size() != 2) return -1;
    std::string folder, name;
    if (!FindProject(args[0], folder, name)) return 2;
    std::string error;
    if (!imex::LocalizeProject(folder, name, args[1], error, imex::InstallationBaseSearch()))
        return Failed(error);
    return 0;
}

}  // namespace orva::cli
