#include "platform/processes.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace orva {

std::int64_t CurrentProcessId() {
    return static_cast<std::int64_t>(::getpid());
}

bool ProcessRunning(std::int64_t pid) {
    // kill(0, ...) and negative ids address process groups, not one process.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
    // EPERM: it exists but belongs to someone else.
    return errno != ESRCH;
}

bool RaiseProcessWindow(std::int64_t pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(pid), SIGUSR1) == 0;
}

}  // namespace orva
