#pragma once
// The process behind a module object: started from an argument vector with
// its stdin and stdout on pipes (stderr stays the main module's), and ended
// in the background once it is released.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace orva {

struct ModuleChild {
    pid_t pid = -1;
    int input = -1;   // our end of the module's stdin (non-blocking)
    int output = -1;  // our end of the module's stdout
};

// Starts argv[0] (a path, not looked up) with argv. Both pipe ends held here
// are close-on-exec, so that no other module inherits them. The child starts
// with SIGPIPE at its default and no signal blocked. False with errno's text
// in `reason` when it could not be started.
bool StartModuleChild(const std::vector<std::string>& argv, ModuleChild& child,
                      std::string& reason);

// Writes all of `bytes` to a non-blocking pipe before `deadline`. A reader
// that has gone answers EPIPE here, never with SIGPIPE. Returns 0, or
// ETIMEDOUT, EPIPE or another errno value.
int WriteBefore(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline);

// Waits for released module processes in the background: one that is still
// running `grace` after it was handed over gets SIGTERM, and SIGKILL after
// another `grace`. Every process handed over is reaped, none is left a
// zombie. Destroying the reaper waits for the processes it still holds (at
// most twice the grace, plus the moment a killed process takes).
class ModuleReaper {
  public:
    explicit ModuleReaper(std::chrono::milliseconds grace) : grace_(grace) {}
    ~ModuleReaper();
    ModuleReaper(const ModuleReaper&) = delete;
    ModuleReaper& operator=(const ModuleReaper&) = delete;

    // The process's stdin must be closed already.
    void adopt(pid_t pid);

  private:
    struct Entry {
        pid_t pid;
        std::chrono::steady_clock::time_point next;
        int signalsSent;
    };
    void run();

    std::chrono::milliseconds grace_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace orva
