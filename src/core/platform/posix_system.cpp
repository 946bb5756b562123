/*
 * Implements the Linux process launcher, clock and sound player, plus helpers that find programs
 * on the PATH and the running program's own folder. Programs started without waiting go to the
 * reaper, which collects them when they end, while startAndWait collects its own child. open waits
 * up to openVerdictTime for xdg-open to fail before handing it to the reaper. PlayerSound starts
 * the first player it finds through the launcher it was given.
 */
#include "platform/posix_system.h"

#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "text/text.h"

namespace orva {

long PosixLauncher::start(const std::vector<std::string>& argv) {
    pid_t pid = -1;
    if (SpawnChild({.argv = argv, .searchPath = true}, pid) != 0) return -1;
    reaper_.watch(pid);
    return pid;
}

int PosixLauncher::startAndWait(const std::vector<std::string>& argv) {
    pid_t pid = -1;
    if (SpawnChild({.argv = argv, .searchPath = true}, pid) != 0) return -1;
    int status = 0;
    // Retries a wait that a signal interrupted (EINTR); any other wait failure gives -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A child ended by a signal also gives -1, the same as one that could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PosixLauncher::open(const std::string& path) {
    pid_t pid = -1;
    if (SpawnChild({.argv = {"xdg-open", path}, .searchPath = true}, pid) != 0) return false;
    // Without a program for the file (no browser, no viewer) the opener ends
    // at once with a failure; one that found a program either ends with
    // success or runs on while that program shows the file, and is then left
    // to the reaper.
    const auto until = std::chrono::steady_clock::now() + openVerdictTime;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // A wait failure other than EINTR leaves the outcome unknown, and it is counted as
        // success.
        if (r < 0 && errno != EINTR) return true;
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running after the deadline: the opener found a program, and the reaper collects it
    // later.
    reaper_.watch(pid);
    return true;
}

std::chrono::system_clock::time_point SystemClock::now() const {
    return std::chrono::system_clock::now();
}

double SystemClock::secondsSinceMidnight() const {
    auto t = std::chrono::system_clock::now();
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    auto frac = std::chrono::duration<double>(t.time_since_epoch()).count();
    // Keeps only the fraction of the current second: 1700000000.25 s leaves 0.25, which is added
    // to the local whole seconds.
    frac -= static_cast<double>(static_cast<long long>(frac));
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
}

std::string SystemClock::shortTime() const {
    std::time_t tt = std::time(nullptr);
    std::tm local{};
    localtime_r(&tt, &local);
    // "HH:MM" and its terminator fit easily in 16 bytes.
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M", &local);
    return buf;
}

std::string FindOnPath(const std::string& program) {
    // A name containing a slash is checked as given, never searched on the PATH.
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    // With PATH unset, /usr/bin and then /bin are searched; empty entries are skipped.
    for (const std::string& dir : SplitOn(path ? path : "/usr/bin:/bin", ':')) {
        if (dir.empty()) continue;
        std::string candidate = WithSlash(dir) + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string OwnProgramFolder() {
    char buffer[PATH_MAX];
    // readlink does not terminate the buffer, so the string is built from the length n.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    std::string path(buffer, static_cast<size_t>(n));
    // With no slash, rfind's npos + 1 wraps to 0, giving "".
    return path.substr(0, path.rfind('/') + 1);
}

void PlayerSound::play(const std::string& path) {
    for (const char* player : {"paplay", "aplay", "pw-play"}) {
        std::string exe = FindOnPath(player);
        if (exe.empty()) continue;
        // Only aplay gets -q, to keep it quiet.
        if (std::string(player) == "aplay")
            launcher_.start({exe, "-q", path});
        else
            launcher_.start({exe, path});
        // Only the first player found is used; with none on the PATH, nothing plays.
        return;
    }
}

}  // namespace orva
