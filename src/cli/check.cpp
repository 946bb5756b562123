// orva-cli check: the reference check of a project, on a copy.
#include <cstdio>

#include "app/main_module.h"
#include "cli_ui.h"
#include "commands.h"
#include "data/project_files.h"
#include "file_set.h"
#include "installation_libraries.h"
#include "libraries/libraries.h"
#include "libraries/reference_check.h"
#include "platform/files.h"
#include "platform/installation.h"
#include "platform/posix_system.h"
#include "platform/program_folders.h"
#include "project/file_set.h"
#include "report/logs.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva::cli {

// plain[0] names the project and plain[1] goes to the check's Run; the result is -1 for a wrong
// argument count, 2 when the project cannot be found, copied, read or saved, 1 when the check
// changed something, else 0.
int RunCheck(const std::vector<std::string>& plain, std::string writeTo) {
    if (plain.size() != 2) return -1;
    std::string folder, name;
    if (!FindProject(plain[0], folder, name)) return 2;

    InstallationRegistry registry(InstallationRegistry::Locate(OwnProgramFolder()));
    ProgramFolders folders(registry);
    Libraries libraries;
    LoadInstallationLibraries(registry, libraries);

    CliUi ui;
    CliReport report(ui);
    // The files in place are only read; with --write the check works on a
    // copy of the set in FOLDER and saves the repaired set there.
    if (!writeTo.empty()) {
        writeTo = WithSlash(writeTo);
        std::string error;
        if (!MakeFolders(writeTo) || !CopyFileSetIn(folder, name, writeTo, name, &error)) {
            std::fprintf(stderr, "orva-cli: cannot copy the project to %s: %s\n", writeTo.c_str(),
                         error.c_str());
            return 2;
        }
        // From here on the read, the check and the save all use the copy.
        folder = writeTo;
    }
    FileSet set;
    ReadFileSet(folder, name, report, set);
    // Without the room file there is nothing to check; set.reason holds the cause.
    if (!set.roomRead) {
        std::fprintf(stderr, "orva-cli: %s\n", set.reason.c_str());
        return 2;
    }

    ReferenceCheckSetup setup{folders.GetProgramFolder(kAppDataFolder),
                              MainModule::VersionTitle() + "orva-cli", 1.0f};
    CLogFile log;
    std::string logName;
    // A log exists only with --write, kept in that folder; if Init fails the check runs with no
    // log.
    bool haveLog = !writeTo.empty() && log.Init(writeTo, logName, writeTo);
    ReferenceCheck check(set.data, libraries.speaker, setup);
    // The explicit check: what is found nowhere takes its default.
    bool changed =
        check.Run(plain[1], ReferenceMode::RepairAndReplace, haveLog ? &log : nullptr, [&] {
            std::fprintf(stderr, "orva-cli: Could not create Logfile! %s\n", log.path().c_str());
        });
    // Each change becomes one tab-separated line: item, entry, replaced or changed, detail.
    for (const auto& c : check.changes())
        std::printf("%s\t%s\t%s\t%s\n", Field(c.itemLabel).c_str(), Field(c.entryLabel).c_str(),
                    c.replaced ? "replaced" : "changed", Field(c.detail).c_str());
    if (haveLog && FileExists(log.path()))
        std::fprintf(stderr, "orva-cli: log: %s\n", log.path().c_str());
    // Without --write the changes are only printed and nothing is saved; a failed save returns 2
    // even when something changed.
    if (!writeTo.empty() && changed && SaveOrvaProject(set.data, report, {writeTo, name}) != 0)
        return 2;
    return changed ? 1 : 0;
}

}  // namespace orva::cli
