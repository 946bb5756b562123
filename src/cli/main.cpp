// orva-cli: the headless companion of the main window, for scripting and
// batch work on projects and installations.
#include <getopt.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "commands.h"
#include "demo.h"
#include "platform/installation.h"
#include "platform/program_output.h"
#include "text/text.h"

namespace {

// Writes the full help to `out`, which is stdout when help was asked for and stderr after a usage
// error. The installation search order text fills the final %s.
void Usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: orva-cli COMMAND [ARGUMENTS]\n"
                 "\n"
                 "Commands:\n"
                 "  demo FOLDER   create or complete a demo installation in FOLDER and print\n"
                 "                the path of its installation file; it registers orva-module,\n"
                 "                when found beside orva-cli, for every module class\n"
                 "  samples FOLDER [SPEAKERS]\n"
                 "                write the three sample projects into FOLDER, their speaker\n"
                 "                books naming the database folder SPEAKERS\n"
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
                 "  -h, --help    show this help\n"
                 "  --version     show the version\n"
                 "  --            end of the options: later arguments starting with '-'\n"
                 "                are paths\n"
                 "The options of the commands (--write FOLDER or --write=FOLDER, --feet,\n"
                 "--overwrite) may stand anywhere too.\n"
                 "\n"
                 "%s",
                 orva::InstallationRegistry::SearchOrderText());
}

// The command-line options, wherever they stand (getopt_long permutes the
// arguments as GNU programs do); "--" ends them, so that a path may start
// with '-'.
struct Options {
    // Each flag is set by its option, and each command accepts only its own; RunCommand refuses
    // the rest.
    bool help = false, version = false, feet = false, overwrite = false;
    bool wrong = false;  // an unknown option, or one without its value
    // Set by --write. An empty value (--write=) is kept here so that RunCommand refuses it rather
    // than treating it as absent.
    std::optional<std::string> write;
    std::vector<std::string> words;  // the command and its arguments
};

// Parses argv; getopt has told what is wrong with an option on stderr.
void ParseOptions(int argc, char** argv, Options& o) {
    // Long-only options get codes from 1000 up, so they cannot clash with a short option letter
    // such as 'h'.
    enum { kVersion = 1000, kWrite, kFeet, kOverwrite };
    // Only help has a short form. The table ends with the all-null entry that getopt_long needs.
    static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, kVersion},
                                      {"write", required_argument, nullptr, kWrite},
                                      {"feet", no_argument, nullptr, kFeet},
                                      {"overwrite", no_argument, nullptr, kOverwrite},
                                      {nullptr, 0, nullptr, 0}};
    // getopt_long works on `args` and may permute it, so the command words are later taken from
    // `args`, not from argv.
    std::vector<char*> args = orva::GetoptArguments("orva-cli", argc, argv);
    // As GNU programs do: the first of help, version and a wrong option is
    // answered, and nothing after it is looked at.
    for (int c; !o.help && !o.version && !o.wrong &&
                (c = getopt_long(argc, args.data(), "h", kOptions, nullptr)) != -1;) {
        switch (c) {
            case 'h':
                o.help = true;
                break;
            case kVersion:
                o.version = true;
                break;
            // A repeated --write keeps the last value.
            case kWrite:
                o.write = optarg;
                break;
            case kFeet:
                o.feet = true;
                break;
            case kOverwrite:
                o.overwrite = true;
                break;
            // getopt_long returns '?' for an unknown option or one missing its value, and that
            // lands here.
            default:
                o.wrong = true;
                break;
        }
    }
    // Everything from optind to argc is the command and its arguments. When the loop stopped
    // early, later options fall in here too, but Run returns on help, version or a wrong option
    // before it looks at them.
    o.words.assign(args.begin() + optind, args.begin() + argc);
}

// Runs the command the words name; -1 when there is no such command, or its
// arguments or options do not fit it.
int RunCommand(const Options& o) {
    // Run calls this only when there is at least one word, so words[0] exists.
    const std::string& command = o.words[0];
    // The arguments after the command name: "info a.frd" gives rest {"a.frd"}.
    const std::vector<std::string> rest(o.words.begin() + 1, o.words.end());
    // Each option belongs to one command.
    if ((o.write && command != "check") || (o.feet && command != "table") ||
        (o.overwrite && command != "install"))
        return -1;
    // demo takes exactly one folder. The other commands check their own argument counts and return
    // -1 themselves.
    if (command == "demo") return rest.size() == 1 ? orva::cli::MakeDemoInstallation(rest[0]) : -1;
    if (command == "samples") return orva::cli::MakeSamples(rest);
    if (command == "info") return orva::cli::RunInfo(rest);
    if (command == "labels") return orva::cli::RunLabels(rest);
    if (command == "resave") return orva::cli::RunResave(rest);
    if (command == "datacheck") return orva::cli::RunDataCheck(rest);
    if (command == "check") {
        // "--write=" with nothing after it names no folder and is refused. Without --write, the
        // empty string tells RunCheck not to write.
        if (o.write && o.write->empty()) return -1;
        return orva::cli::RunCheck(rest, o.write.value_or(""));
    }
    if (command == "table") return orva::cli::RunTable(rest, o.feet);
    if (command == "pack") return orva::cli::RunPack(rest);
    if (command == "install") return orva::cli::RunInstall(rest, o.overwrite);
    if (command == "localize") return orva::cli::RunLocalize(rest);
    return -1;
}

// Answers come in a fixed order: help, then version, then a wrong option, then a missing command,
// and only then the command itself.
int Run(int argc, char** argv) {
    Options o;
    ParseOptions(argc, argv, o);
    // Options are answered before any command runs.
    if (o.help || (!o.wrong && !o.version && !o.words.empty() && o.words[0] == "help")) {
        Usage(stdout);
        return 0;
    }
    if (o.version) {
        // The version title is printed trimmed, on one line.
        std::printf("%s\n", orva::Trim(orva::MainModule::VersionTitle()).c_str());
        return 0;
    }
    if (o.wrong) {
        // getopt has already named the bad option, so only the hint is added before exiting with
        // 2.
        std::fprintf(stderr, "Try 'orva-cli --help'.\n");
        return 2;
    }
    // Options alone with no command are a usage error: the help goes to stderr with status 2.
    if (o.words.empty()) {
        Usage(stderr);
        return 2;
    }
    const int status = RunCommand(o);
    // Any status the command returned (0, 1 or 2) passes through unchanged; only -1 becomes a
    // usage error.
    if (status >= 0) return status;
    // The message names the command word even when the command exists and only its arguments or
    // options were wrong. For example, "orva-cli --feet info a.frd" reports "info".
    orva::PrintError("orva-cli", "unknown command or wrong arguments: " + o.words[0]);
    Usage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    orva::IgnoreBrokenPipe();
    // Run's status is handed to FinishOutput with the program name, and the value FinishOutput
    // returns becomes the exit status.
    return orva::FinishOutput("orva-cli", Run(argc, argv));
}
