#pragma once
// Whether the window system the program would use can be reached, decided
// before the application object exists: without a display Qt ends the
// program with an abort and several lines of advice; here it is one line and
// exit status 1.
#include <functional>
#include <string>
#include <vector>

namespace orva::gui {

struct DisplayEnvironment {
    std::string platform;        // -platform's value, else $QT_QPA_PLATFORM
    std::string display;         // $DISPLAY
    std::string waylandDisplay;  // $WAYLAND_DISPLAY
    std::string runtimeDir;      // $XDG_RUNTIME_DIR

    // From the program's arguments (without the program) and environment.
    static DisplayEnvironment Current(const std::vector<std::string>& args);
};

// Connects to the unix socket at `path` ('@' first: an abstract name) and
// closes it again; 0 when that worked, else the errno.
int ProbeUnixSocket(const std::string& path);

// Empty when one of the platforms asked for needs no display or can reach
// its display; else the reason, as "cannot connect to the display ...".
std::string DisplayProblem(const DisplayEnvironment& environment,
                           const std::function<int(const std::string&)>& probe = ProbeUnixSocket);

}  // namespace orva::gui
