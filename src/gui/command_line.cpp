#include "command_line.h"

#include <getopt.h>

#include "platform/installation.h"

namespace orva::gui {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    enum { kVersion = 1000 };
    static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, kVersion},
                                      {nullptr, 0, nullptr, 0}};
    // getopt_long on a copy: it permutes the vector it is given. Its own
    // messages stay off, since before Qt has taken its options out (-platform
    // ...) they are no error; the message is made here in getopt's words.
    std::vector<std::string> words{"orva"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    optind = 0;
    opterr = 0;
    CommandLine result;
    bool help = false, version = false;
    for (int c; (c = getopt_long(argc, argv.data(), "h", kOptions, nullptr)) != -1;) {
        if (c == 'h') {
            help = true;
        } else if (c == kVersion) {
            version = true;
        } else if (result.error.empty()) {
            // For a long option optopt is 0 when getopt does not know it, and
            // the option's value when it was given an argument it takes none.
            const std::string arg = argv[static_cast<size_t>(optind - 1)];
            if (arg.rfind("--", 0) != 0)
                result.error =
                    std::string("orva: invalid option -- '") + static_cast<char>(optopt) + "'\n";
            else if (optopt != 0)
                result.error = "orva: option '" + arg.substr(0, arg.find('=')) +
                               "' doesn't allow an argument\n";
            else
                result.error = "orva: unrecognized option '" + arg + "'\n";
            result.error += "Try 'orva --help'.\n";
        }
    }
    if (help)
        result.action = CommandLine::Action::Help;
    else if (version)
        result.action = CommandLine::Action::Version;
    else if (!result.error.empty())
        result.action = CommandLine::Action::Error;
    for (int i = optind; i < argc; ++i)
        result.project += (i > optind ? " " : "") + std::string(argv[static_cast<size_t>(i)]);
    return result;
}

std::string UsageText() {
    return "Usage: orva [OPTION] [PROJECT]\n"
           "\n"
           "Starts the main window of ORVA and opens PROJECT, a project's room data\n"
           "file (.frd) or a packed project (.zip, .shp, .ppj), when one is named.\n"
           "A name with blanks may be given quoted or as it stands.\n"
           "\n"
           "  -h, --help  show this help\n"
           "  --version   show the version\n"
           "  --          end of the options: what follows names the project, even\n"
           "              when it starts with '-'\n"
           "\n"
           "Qt's own options (-platform, -style ...) are accepted too. Without a\n"
           "display, -platform offscreen runs it on none.\n"
           "\n" +
           std::string(InstallationRegistry::SearchOrderText());
}

}  // namespace orva::gui
