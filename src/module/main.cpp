// orva-module: a module process that stands in for any module class, for the
// demo installation and for tests of the main module against a real process.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/version.h"
#include "options.h"
#include "orva/module.h"
#include "platform/program_output.h"
#include "reference_module.h"
#include "text/text.h"
#ifdef ORVA_MODULE_WINDOW
#include "module_window.h"
#endif

#ifdef ORVA_MODULE_WINDOW
namespace {

// A display, or a platform the toolkit was told to use (offscreen in tests).
bool HaveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

}  // namespace
#endif

int main(int argc, char** argv) {
    using namespace orva::refmodule;
    Options options;
    std::string message;
    const Parsed parsed = ParseOptions(argc, argv, options, message);
    switch (parsed) {
        case Parsed::Help:
        case Parsed::Version:
            orva::IgnoreBrokenPipe();
            if (parsed == Parsed::Help)
                PrintUsage(stdout);
            else
                std::printf("%s\n", orva::Trim(orva::VersionTitle()).c_str());
            return orva::FinishOutput("orva-module", 0);
        case Parsed::Wrong:
            std::fprintf(stderr, "%s\n", message.c_str());
            return 2;
        case Parsed::Run:
            break;
    }
    if (options.ignoreTerm) ::signal(SIGTERM, SIG_IGN);

    orva::sdk::Module module(options.className);
#ifdef ORVA_MODULE_WINDOW
    if (!options.noWindow && HaveDisplay()) return RunWithWindow(module, options, argc, argv);
#endif
    SetUpReferenceModule(module, options, {});
    const int status = module.run();
    if (options.ignoreClose)
        for (;;) ::pause();
    return status;
}
