// orva-cli: the headless companion of the main window, for scripting and
// batch work on projects and installations.
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "commands.h"
#include "demo.h"
#include "platform/installation.h"
#include "text/text.h"

namespace {

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: orva-cli COMMAND [ARGUMENTS]\n"
                 "\n"
                 "Commands:\n"
                 "  demo FOLDER   create or complete a demo installation in FOLDER and print\n"
                 "                the path of its installation file; it registers orva-module,\n"
                 "                when found beside orva-cli, for every module class\n"
                 "  info PATH/NAME.frd\n"
                 "                read a project's file set where it lies (books not completed)\n"
                 "                and print, tab-separated: project, folder, base name; room,\n"
                 "                hall, town, symmetry; then per kind 1..17: kind, code, reader\n"
                 "                result, file version, count. Exit 2 when the room data could\n"
                 "                not be read\n"
                 "  labels PATH/NAME.frd KIND\n"
                 "                print id, label and twin label (- for none) of every item of\n"
                 "                KIND (1..17 or its code, e.g. vt)\n"
                 "  resave PATH/NAME.frd FOLDER [NAME]\n"
                 "                write the file set again, every kind in its current version,\n"
                 "                under FOLDER as NAME (the same base name by default), all\n"
                 "                files or none; a file that cannot be read is kept unchanged\n"
                 "  check PATH/NAME.frd ROOT [--write FOLDER]\n"
                 "                repair the project's database references: each base file\n"
                 "                that is missing is looked for under ROOT (Speaker.kit/,\n"
                 "                Speakers/, Materials/ ...) and in the installation's database\n"
                 "                folder lists, else the default entry takes its place. The\n"
                 "                files in place are never changed: with --write, the set is\n"
                 "                copied into FOLDER, repaired there and the log written beside\n"
                 "                it. Prints, tab-separated, per reference: item, entry,\n"
                 "                changed or replaced, new folder or default entry. Exit 0\n"
                 "                when nothing needed repair, 1 when something was repaired\n"
                 "                or replaced, 2 when the project could not be read\n"
                 "  datacheck PATH/NAME.frd\n"
                 "                print the speaker models and wall materials that cannot be\n"
                 "                found (nothing when all are). Exit 0 when the set counts as\n"
                 "                data-checked, 1 when not, 2 when it could not be read\n"
                 "  table PATH/NAME.frd ENTRY [--feet]\n"
                 "                print the table that catalogue entry ENTRY shows in the list\n"
                 "                view, tab-separated, the column headers first: 92..99 the\n"
                 "                items of a kind, 100..105 the books with their use, the\n"
                 "                libraries' texts and the files, 161..164, 171..174 and\n"
                 "                181..184 the items with their mirrored twins. Lengths in\n"
                 "                metres, with --feet in feet. The files are only read.\n"
                 "                Exit 2 when the project could not be read or ENTRY shows\n"
                 "                no such table\n"
                 "  pack PATH/NAME.frd OUT.shp\n"
                 "                write the project, its desktop and options files and every\n"
                 "                database file its books name (from the entry's folder, else\n"
                 "                where the reference check would find it) into the package\n"
                 "                OUT.shp (a zip file with a manifest of sizes and SHA-256\n"
                 "                sums; \".shp\" added unless the name ends in .shp, .zip or\n"
                 "                .ppj) and print its path\n"
                 "  install PACKAGE FOLDER [--overwrite]\n"
                 "                check every member of the package and install the project\n"
                 "                as FOLDER/NAME/ with its databases in the kit folders\n"
                 "                inside it (Speaker.kit/, Material.kit/ ...), the books\n"
                 "                pointing there; print its room data file. An existing\n"
                 "                project of that name is replaced only with --overwrite;\n"
                 "                a refused or failed install leaves nothing behind\n"
                 "  localize PATH/NAME.frd FOLDER\n"
                 "                write a copy of the project into FOLDER with its databases\n"
                 "                in the kit folders of FOLDER and the books pointing there\n"
                 "                (pack, install and localize: exit 2 with a message naming\n"
                 "                the file when they fail)\n"
                 "\n"
                 "Options:\n"
                 "  --help        show this help\n"
                 "  --version     show the version\n"
                 "  --            end of the options: later arguments starting with '-'\n"
                 "                are paths\n"
                 "\n"
                 "%s",
                 orva::InstallationRegistry::SearchOrderText());
}

}  // namespace

int main(int argc, char** argv) {
    // Options may stand anywhere and are answered before any command runs;
    // "--" ends them, so that a path may start with '-'.
    std::vector<std::string> args;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        // Options of one command, with their value, go to the command.
        if (options && arg == "--write" && i + 1 < argc) {
            args.push_back(arg);
            args.push_back(argv[++i]);
            continue;
        }
        if (options && (arg == "--feet" || arg == "--overwrite")) {
            args.push_back(arg);
            continue;
        }
        if (options && !arg.empty() && arg[0] == '-') {
            if (arg == "--help" || arg == "-h") {
                Usage(stdout);
                return 0;
            }
            if (arg == "--version") {
                std::printf("%s\n", orva::Trim(orva::MainModule::VersionTitle()).c_str());
                return 0;
            }
            std::fprintf(stderr, "orva-cli: unknown option %s\nTry 'orva-cli --help'.\n",
                         arg.c_str());
            return 2;
        }
        args.push_back(arg);
    }
    if (args.empty()) {
        Usage(stderr);
        return 2;
    }
    const std::string& command = args[0];
    if (command == "help") {
        Usage(stdout);
        return 0;
    }
    if (command == "demo" && args.size() == 2) return orva::cli::MakeDemoInstallation(args[1]);
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    int status = -1;
    if (command == "info")
        status = orva::cli::RunInfo(rest);
    else if (command == "labels")
        status = orva::cli::RunLabels(rest);
    else if (command == "resave")
        status = orva::cli::RunResave(rest);
    else if (command == "datacheck")
        status = orva::cli::RunDataCheck(rest);
    else if (command == "check")
        status = orva::cli::RunCheck(rest);
    else if (command == "table")
        status = orva::cli::RunTable(rest);
    else if (command == "pack")
        status = orva::cli::RunPack(rest);
    else if (command == "install")
        status = orva::cli::RunInstall(rest);
    else if (command == "localize")
        status = orva::cli::RunLocalize(rest);
    if (status >= 0) return status;
    std::fprintf(stderr, "orva-cli: unknown command or wrong arguments: %s\n", command.c_str());
    Usage(stderr);
    return 2;
}
