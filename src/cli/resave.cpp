// orva-cli resave: a project's file set written again in the current
// versions of every kind, under another folder or name.
#include <cstdio>

#include "cli_ui.h"
#include "commands.h"
#include "data/kinds.h"
#include "data/project_files.h"
#include "file_set.h"
#include "platform/files.h"
#include "report/logs.h"
#include "text/text.h"

namespace orva::cli {

int RunResave(const std::vector<std::string>& args) {
    if (args.size() != 2 && args.size() != 3) return -1;
    CliUi ui;
    CliReport report(ui);
    FileSet set;
    if (!LoadFileSet(args[0], report, set)) return 2;
    // A kind whose file could not be read was named on stderr; the save keeps
    // its file byte for byte.
    std::string folder = WithSlash(args[1]);
    // "hall.frd" names the base "hall", as everywhere else.
    std::string name = args.size() == 3 ? BaseNameOf(args[2]) : set.name;
    if (CleanText(name).empty() || !MakeFolders(folder)) {
        std::fprintf(stderr, "orva-cli: cannot save to %s%s\n", folder.c_str(), name.c_str());
        return 2;
    }
    // Another project whose name differs only in case would be overwritten;
    // the set's own room file (resaved where it lies) is no other project.
    std::string clash =
        ProjectNameClash(folder, name, KindFileName(set.folder, set.name, kKindRoom));
    if (!clash.empty()) {
        std::fprintf(stderr, "orva-cli: %s\n", clash.c_str());
        return 2;
    }
    // One set, all or nothing: the first failure stops it and is reported.
    if (SaveOrvaProject(set.data, report, {folder, name}) != 0) return 2;
    return 0;
}

}  // namespace orva::cli
