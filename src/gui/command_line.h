#pragma once
// The arguments of the orva program: at most one project, given as it stands
// (the words of a name with blanks are joined again) or quoted, and the
// options --help and --version. Qt takes its own options (-platform, -style
// ...) out of the arguments before the rest is read.
#include <string>
#include <vector>

namespace orva::gui {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string project;  // Run: the words after the program, joined by blanks
    std::string error;    // Error: the message for stderr
};

// Options may stand anywhere before "--" (getopt_long's order). --help (or
// -h) wins over --version, and both over a wrong option; any other argument
// that starts with '-' before "--" is an error, worded as getopt words it.
// "--" ends the options, so that a project's name may start with '-'.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text --help shows.
std::string UsageText();

}  // namespace orva::gui
