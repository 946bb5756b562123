// Every command-line program of the build answers --help with its usage on
// stdout, and refuses an option it does not know on stderr before it does
// anything else.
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
};

std::vector<Program> Programs() {
    std::vector<Program> programs{
        {"orva-cli", ORVA_CLI_PROGRAM,
         [](const std::string& folder) {
             return std::vector<std::string>{"demo", "--no-such-option", folder};
         }},
        {"orva-module", ORVA_MODULE_PROGRAM,
         [](const std::string& folder) {
             return std::vector<std::string>{"--class", "Room_Class", "--journal",
                                             folder + "/journal", "--no-such-option"};
         }},
    };
#ifdef ORVA_CORPUS_PROGRAM
    programs.push_back({"orva-fuzz-corpus", ORVA_CORPUS_PROGRAM, [](const std::string& folder) {
                            return std::vector<std::string>{folder, "--no-such-option"};
                        }});
#endif
    return programs;
}

TEST(ProgramOptions, HelpGoesToStdoutAndUnknownOptionsAreRefusedFirst) {
    for (const Program& p : Programs()) {
        SCOPED_TRACE(p.name);
        testing::TempFolder tmp;
        for (const char* help : {"--help", "-h"}) {
            testing::ProgramRun run = testing::RunProgram(tmp, p.path, {help});
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out.rfind("Usage: " + p.name + " ", 0), 0u) << run.out;
            EXPECT_EQ(run.err, "");
        }

        testing::ProgramRun run = testing::RunProgram(tmp, p.path, {"--no-such-option"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("unknown option --no-such-option"), std::string::npos) << run.err;

        const std::string folder = tmp.path() + "made";
        EXPECT_EQ(testing::RunProgram(tmp, p.path, p.makesFolder(folder)).status, 2);
        EXPECT_FALSE(FolderExists(folder));
    }
}

}  // namespace
}  // namespace orva
