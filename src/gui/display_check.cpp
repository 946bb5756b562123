#include "display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "text/text.h"

namespace orva::gui {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::vector<std::string> PlatformNames(const std::string& spec) {
    // "wayland;xcb" names platforms to try in turn; "xcb:opt=1" gives one
    // options after its name.
    std::vector<std::string> names;
    for (const std::string& entry : SplitOn(spec, ';')) {
        std::string name = entry.substr(0, entry.find(':'));
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

std::string Reason(const std::string& what, const std::string& path, int error) {
    return "cannot connect to the display " + what + ": " + path + ": " + std::strerror(error);
}

// Empty when the X display can be reached, or cannot be probed cheaply (a
// display on another host, or named by a socket path).
std::string XProblem(const std::string& display,
                     const std::function<int(const std::string&)>& probe) {
    if (display.empty()) return "cannot connect to the display: DISPLAY is not set";
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) return "cannot connect to the display " + display;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return "";
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return "cannot connect to the display " + display;
    const std::string path = "/tmp/.X11-unix/X" + number;
    // The X server listens on an abstract name and on the file, or only one.
    if (probe("@" + path) == 0) return "";
    const int error = probe(path);
    return error == 0 ? "" : Reason(display, path, error);
}

std::string WaylandProblem(const DisplayEnvironment& e,
                           const std::function<int(const std::string&)>& probe) {
    const std::string name = e.waylandDisplay.empty() ? "wayland-0" : e.waylandDisplay;
    std::string path = name;
    if (name[0] != '/') {
        if (e.runtimeDir.empty())
            return "cannot connect to the display " + name + ": XDG_RUNTIME_DIR is not set";
        path = e.runtimeDir + (e.runtimeDir.back() == '/' ? "" : "/") + name;
    }
    const int error = probe(path);
    return error == 0 ? "" : Reason(name, path, error);
}

}  // namespace

DisplayEnvironment DisplayEnvironment::Current(const std::vector<std::string>& args) {
    DisplayEnvironment e;
    e.platform = Env("QT_QPA_PLATFORM");
    // Qt reads "-platform NAME" (or with two dashes); the last one counts.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--") break;
        if (args[i] == "-platform" || args[i] == "--platform") e.platform = args[++i];
    }
    e.display = Env("DISPLAY");
    e.waylandDisplay = Env("WAYLAND_DISPLAY");
    e.runtimeDir = Env("XDG_RUNTIME_DIR");
    return e;
}

int ProbeUnixSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return ENAMETOOLONG;
    std::memcpy(address.sun_path, path.data(), path.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    if (path[0] == '@')
        address.sun_path[0] = '\0';
    else
        ++length;  // the file name's terminating NUL
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return errno;
    int error = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 ? 0 : errno;
    // A server whose queue is full is there all the same.
    if (error == EAGAIN || error == EINPROGRESS) error = 0;
    ::close(fd);
    return error;
}

std::string DisplayProblem(const DisplayEnvironment& e,
                           const std::function<int(const std::string&)>& probe) {
    const std::vector<std::string> names = PlatformNames(e.platform);
    if (names.empty()) {
        // Qt's own choice: the Wayland compositor or the X server of the
        // session, whichever is named.
        if (e.display.empty() && e.waylandDisplay.empty())
            return "cannot connect to the display: DISPLAY and WAYLAND_DISPLAY are not set";
        std::string first;
        if (!e.waylandDisplay.empty()) {
            first = WaylandProblem(e, probe);
            if (first.empty()) return "";
        }
        if (!e.display.empty()) {
            const std::string x = XProblem(e.display, probe);
            if (x.empty()) return "";
            if (first.empty()) first = x;
        }
        return first;
    }
    std::string first;
    for (const std::string& name : names) {
        std::string problem;
        if (name == "xcb")
            problem = XProblem(e.display, probe);
        else if (name.rfind("wayland", 0) == 0)
            problem = WaylandProblem(e, probe);
        // offscreen, minimal, vnc, linuxfb, eglfs ... need no display to
        // connect to, or fail with their own message.
        if (problem.empty()) return "";
        if (first.empty()) first = problem;
    }
    return first;
}

}  // namespace orva::gui
