/*
 * Carries out the import/export members on the packing engine declared in package.h. Each job
 * takes its inputs from the call's args, from the module's properties (ReadFromPath,
 * ReadFromFile), from the command-line Options or, failing those, from the ImExQuestions
 * callbacks. Failures are thrown as sdk Error prefixed with the member name: kInvalidCall when an
 * input is missing, kAutomationError when the engine reports an error. SetPackExtraFiles stores
 * extras_ for a later CreateShip, so the extras must be set before packing. Both install members
 * share Install, which picks the projects folder and the overwrite policy.
 */
#include "imex_jobs.h"

#include "package.h"

namespace orva::refmodule {
namespace {

using orva::sdk::Args;
using orva::sdk::Error;
using orva::sdk::Value;

// Non-string values read as empty text, so a null or numeric argument counts as missing.
std::string Text(const Value& v) {
    return v.is_string() ? v.get<std::string>() : std::string();
}

// An index past the end also reads as empty, so callers need not check the size first.
std::string Arg(const Args& args, size_t i) {
    return i < args.size() ? Text(args[i]) : "";
}

[[noreturn]] void Missing(const std::string& member, const std::string& what) {
    throw Error(orva::sdk::kInvalidCall, member + ": " + what);
}

[[noreturn]] void Failed(const std::string& member, const std::string& why) {
    throw Error(orva::sdk::kAutomationError, member + ": " + why);
}

}  // namespace

// Replaces the earlier extras rather than adding to them.
Value ImExJobs::SetPackExtraFiles(Args& args) {
    if (args.size() < 2 || !args[0].is_array() || !args[1].is_array())
        Missing("IMEX_SetPackExtraFiles", "two string arrays expected (folders, file names)");
    extras_.clear();
    const Value& folders = args[0];
    const Value& names = args[1];
    // Element 0 of each array is skipped and the shorter array bounds the loop. Example: folders
    // ["x","a","b"] with names ["y","f",""] keeps only (a, f), because the empty third name is
    // dropped.
    for (size_t i = 1; i < folders.size() && i < names.size(); ++i)
        if (!Text(names[i]).empty()) extras_.push_back({Text(folders[i]), Text(names[i])});
    return Value();
}

Value ImExJobs::CreateShip(Args&) {
    const std::string member = "ProjectCreateShip";
    const std::string folder = Text(module_.value("ReadFromPath"));
    const std::string file = Text(module_.value("ReadFromFile"));
    if (folder.empty() || file.empty())
        Missing(member, "ReadFromPath and ReadFromFile are not set");
    // --target is used without asking. Otherwise an empty answer from the dialog means the user
    // cancelled, and the job returns null without packing.
    std::string target = options_.target;
    if (target.empty()) {
        if (!questions_.packageToWrite)
            Missing(member, "no package file to write (give --target FILE)");
        target = questions_.packageToWrite();
        if (target.empty()) return Value();
    }
    std::vector<orva::imex::ExtraFile> extras;
    // Copies the kept extras into the engine's own type. extras_ stays as it is, so a second
    // CreateShip packs the same extras.
    for (const Extra& e : extras_) extras.push_back({e.folder, e.name});
    std::string error;
    if (!orva::imex::CreatePackage(folder, file, extras, orva::imex::PackageFileName(target),
                                   error))
        Failed(member, error);
    return Value();
}

std::string ImExJobs::ProjectsFolder(const std::string& member) {
    // --target is taken as it stands. Otherwise the dialog's answer is used, which is empty when
    // the user cancelled.
    if (!options_.target.empty()) return options_.target;
    if (!questions_.projectsFolder)
        Missing(member, "no projects folder to install into (give --target FOLDER)");
    return questions_.projectsFolder();
}

bool ImExJobs::Install(const std::string& member, const std::string& package, std::string& folder,
                       std::string& baseName) {
    const std::string projects = ProjectsFolder(member);
    if (projects.empty()) return false;
    // With --overwrite, an existing project is replaced without asking. Otherwise the user is
    // asked, and with no window (no mayOverwrite function) the overwrite is refused.
    auto mayOverwrite = [this](const std::string& projectFolder) {
        if (options_.overwrite) return true;
        return questions_.mayOverwrite && questions_.mayOverwrite(projectFolder);
    };
    orva::imex::InstalledProject installed;
    std::string error;
    if (!orva::imex::InstallPackage(package, projects, mayOverwrite, installed, error))
        Failed(member, error);
    folder = installed.folder;
    baseName = installed.baseName;
    return true;
}

Value ImExJobs::InstallShip(Args& args) {
    const std::string member = "ProjectInstallShip";
    std::string package = options_.package;
    if (package.empty()) {
        if (!questions_.packageToInstall)
            Missing(member, "no package to install (give --package FILE)");
        package = questions_.packageToInstall();
        // A cancelled choice is answered as false, not as an error.
        if (package.empty()) return Value(false);
    }
    std::string folder, baseName;
    if (!Install(member, package, folder, baseName)) return Value(false);
    // args are by reference and the main module reads them back, so the vector is grown to two
    // slots when the caller sent fewer.
    if (args.size() < 2) args.resize(2);
    args[0] = folder;
    args[1] = baseName;
    return Value(true);
}

Value ImExJobs::InstallShipAs(Args& args) {
    const std::string member = "ProjectInstallShipAs";
    std::string folder = Arg(args, 0), file = Arg(args, 1);
    if (file.empty()) Missing(member, "no package named");
    // Adds a '/' between the folder and the file name: ("/p", "a.shp") gives "/p/a.shp". An empty
    // folder leaves the file name alone, so it stays relative.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::string installedFolder, baseName;
    if (!Install(member, folder + file, installedFolder, baseName)) return Value(false);
    // This member names the installed project in the module's properties, not in args as
    // InstallShip does.
    module_.setValue("SaveToPath", installedFolder);
    module_.setValue("SaveToFile", baseName);
    return Value(true);
}

Value ImExJobs::Localize(Args& args) {
    const std::string member = "IMEX_LocalizeProject";
    const std::string folder = Arg(args, 0), file = Arg(args, 1), target = Arg(args, 2);
    if (folder.empty() || file.empty() || target.empty())
        Missing(member, "working folder, working file and target folder expected");
    std::string error;
    if (!orva::imex::LocalizeProject(folder, file, target, error,
                                     orva::imex::InstallationBaseSearch()))
        Failed(member, error);
    return Value();
}

}  // namespace orva::refmodule
