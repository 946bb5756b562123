// The arguments of the orva program: a project named with or without quotes
// and blanks, --help and --version answered without a display, and unknown
// options refused before a window comes up.
#include <gtest/gtest.h>

#include "command_line.h"
#include "run_program.h"

namespace orva::gui {
namespace {

using Action = CommandLine::Action;

TEST(OrvaCommandLine, ProjectWordsOptionsAndTheEndOfOptions) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string project;
    };
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"/home/u/My", "Hall.frd"}, Action::Run, "/home/u/My Hall.frd"},
        {{"\"/home/u/My Hall.frd\""}, Action::Run, "\"/home/u/My Hall.frd\""},
        {{"--", "-odd.frd"}, Action::Run, "-odd.frd"},
        {{"--", "--help"}, Action::Run, "--help"},
        {{"--help"}, Action::Help, ""},
        {{"hall.frd", "-h"}, Action::Help, ""},
        {{"--no-such-option", "--help"}, Action::Help, ""},
        {{"--version", "hall.frd"}, Action::Version, ""},
        {{"--no-such-option"}, Action::Error, ""},
        {{"hall.frd", "-x"}, Action::Error, ""},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(line.action, c.action);
        if (c.action == Action::Run) {
            EXPECT_EQ(line.project, c.project);
        }
    }
    EXPECT_EQ(ParseCommandLine({"-x"}).error, "orva: unknown option -x\nTry 'orva --help'.\n");
}

TEST(OrvaProgram, AnswersHelpWithoutADisplayAndRefusesUnknownOptions) {
    orva::testing::TempFolder tmp;
    // No display and no installation: nothing beyond the answer can work.
    const std::vector<std::string> bare{"PATH=/usr/bin:/bin", "HOME=" + tmp.path()};
    orva::testing::ProgramRun run =
        orva::testing::RunProgram(tmp, ORVA_GUI_PROGRAM, {"--help"}, &bare);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, UsageText());
    EXPECT_EQ(run.err, "");

    run = orva::testing::RunProgram(tmp, ORVA_GUI_PROGRAM, {"--version"}, &bare);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "ORVA 4.0\n");

    // Qt comes up offscreen first and takes its own options; the installation
    // named does not exist, so a program that went on would stop at once.
    const std::vector<std::string> offscreen{"PATH=/usr/bin:/bin", "HOME=" + tmp.path(),
                                             "QT_QPA_PLATFORM=offscreen",
                                             "ORVA_INSTALLATION=" + tmp.path() + "none.ini"};
    run = orva::testing::RunProgram(tmp, ORVA_GUI_PROGRAM,
                                    {"-platform", "offscreen", "--no-such-option", "hall.frd"},
                                    &offscreen);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("orva: unknown option --no-such-option"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace orva::gui
