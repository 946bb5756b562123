// Every command-line program of the build answers --help and --version on
// stdout, refuses a wrong option on stderr in getopt's words before it does
// anything else, and fails when its output cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>

#include "run_program.h"
#include "text/paths.h"

namespace orva {
namespace {

struct Program {
    std::string name;
    std::string path;
    // Arguments that would make something in `folder`, with an unknown
    // option among them.
    std::vector<std::string> (*makesFolder)(const std::string& folder);
    // Arguments whose last option lacks its value.
    std::vector<std::string> missingValue;
    std::string missingOption;
};

std::vector<Program> Programs() {
    std::vector<Program> programs{
        {"orva-cli",
         ORVA_CLI_PROGRAM,
         [](const std::string& folder) {
             return std::vector<std::string>{"demo", "--no-such-option", folder};
         },
         {"check", "hall.frd", "root", "--write"},
         "--write"},
        {"orva-module",
         ORVA_MODULE_PROGRAM,
         [](const std::string& folder) {
             return std::vector<std::string>{"--class", "Room_Class", "--journal",
                                             folder + "/journal", "--no-such-option"};
         },
         {"--no-window", "--class"},
         "--class"},
    };
#ifdef ORVA_CORPUS_PROGRAM
    programs.push_back({"orva-fuzz-corpus",
                        ORVA_CORPUS_PROGRAM,
                        [](const std::string& folder) {
                            return std::vector<std::string>{folder, "--no-such-option"};
                        },
                        {},
                        ""});
#endif
    return programs;
}

TEST(ProgramOptions, HelpVersionWrongOptionsAndOutputThatCannotBeWritten) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // the beginning of stdout, %s the program
        std::string err;  // all of stderr, %s the program
        const char* stdoutFile = "";
    };
    for (const Program& p : Programs()) {
        SCOPED_TRACE(p.name);
        std::vector<Case> cases{
            {{"--help"}, 0, "Usage: %s ", ""},
            {{"-h"}, 0, "Usage: %s ", ""},
            // The first of them is answered, as GNU programs do.
            {{"x", "--help", "--no-such-option"}, 0, "Usage: %s ", ""},
            {{"--version", "--help"}, 0, "ORVA 4.0\n", ""},
            {{"--no-such-option", "--help"},
             2,
             "",
             "%s: unrecognized option '--no-such-option'\nTry '%s --help'.\n"},
            {{"--version"}, 0, "ORVA 4.0\n", ""},
            {{"--no-such-option"},
             2,
             "",
             "%s: unrecognized option '--no-such-option'\nTry '%s --help'.\n"},
            {{"--no-such-option=1"},
             2,
             "",
             "%s: unrecognized option '--no-such-option=1'\nTry '%s --help'.\n"},
            {{"-y"}, 2, "", "%s: invalid option -- 'y'\nTry '%s --help'.\n"},
            {{"--help"}, 1, "", "%s: write error: No space left on device\n", "/dev/full"},
            {{"--version"}, 1, "", "%s: write error: No space left on device\n", "/dev/full"},
        };
        if (!p.missingValue.empty())
            cases.push_back(
                {p.missingValue, 2, "",
                 "%s: option '" + p.missingOption + "' requires an argument\nTry '%s --help'.\n"});
        auto named = [&p](std::string text) {
            for (size_t at; (at = text.find("%s")) != std::string::npos;)
                text.replace(at, 2, p.name);
            return text;
        };
        testing::TempFolder tmp;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::PrintToString(c.args) + " > " + c.stdoutFile);
            testing::ProgramRun run =
                testing::RunProgram(tmp, p.path, c.args, nullptr, c.stdoutFile);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.out.rfind(named(c.out), 0), 0u) << run.out;
            if (c.out.empty()) {
                EXPECT_EQ(run.out, "");
            }
            EXPECT_EQ(run.err, named(c.err));
        }

        const std::string folder = tmp.path() + "made";
        EXPECT_EQ(testing::RunProgram(tmp, p.path, p.makesFolder(folder)).status, 2);
        EXPECT_FALSE(FolderExists(folder));
    }
}

}  // namespace
}  // namespace orva
