#include "command_line.h"

#include "platform/installation.h"

namespace orva::gui {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    std::vector<std::string> words;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && !arg.empty() && arg[0] == '-') {
            if (arg == "--help" || arg == "-h") {
                result.action = CommandLine::Action::Help;
                return result;
            }
            if (arg == "--version") {
                result.action = CommandLine::Action::Version;
            } else if (result.action == CommandLine::Action::Run) {
                result.action = CommandLine::Action::Error;
                result.error = "orva: unknown option " + arg + "\nTry 'orva --help'.\n";
            }
        } else {
            words.push_back(arg);
        }
    }
    for (size_t i = 0; i < words.size(); ++i) result.project += (i > 0 ? " " : "") + words[i];
    return result;
}

std::string UsageText() {
    return "Usage: orva [OPTION] [PROJECT]\n"
           "\n"
           "Starts the main window of ORVA and opens PROJECT, a project's room data\n"
           "file (.frd) or a packed project (.zip, .shp, .ppj), when one is named.\n"
           "A name with blanks may be given quoted or as it stands.\n"
           "\n"
           "  --help      show this help\n"
           "  --version   show the version\n"
           "  --          end of the options: what follows names the project, even\n"
           "              when it starts with '-'\n"
           "\n"
           "Qt's own options (-platform, -style ...) are accepted too.\n"
           "\n" +
           std::string(InstallationRegistry::SearchOrderText());
}

}  // namespace orva::gui
