// orva-cli: the headless companion of the main window, for scripting and
// batch work on projects and installations.
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "demo.h"
#include "text/text.h"

namespace {

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: orva-cli COMMAND [ARGUMENTS]\n"
                 "\n"
                 "Commands:\n"
                 "  demo FOLDER   create or complete a demo installation in FOLDER and print\n"
                 "                the path of its installation file\n"
                 "  --help        show this help\n"
                 "  --version     show the version\n"
                 "\n"
                 "ORVA finds its installation file through the environment variable\n"
                 "ORVA_INSTALLATION, or as registry.ini beside the program.\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Usage(stderr);
        return 2;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        Usage(stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("%s\n", orva::Trim(orva::MainModule::VersionTitle()).c_str());
        return 0;
    }
    if (command == "demo" && args.size() == 2) return orva::cli::MakeDemoInstallation(args[1]);
    std::fprintf(stderr, "orva-cli: unknown command or wrong arguments: %s\n", command.c_str());
    Usage(stderr);
    return 2;
}
