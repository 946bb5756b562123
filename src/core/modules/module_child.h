#pragma once
// The process behind a module object: started from an argument vector with
// its stdin and stdout on pipes (stderr stays the main module's), leading a
// process group of its own so that whatever it starts ends with it.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

struct ModuleChild {
    pid_t pid = -1;
    int input = -1;   // our end of the module's stdin (non-blocking)
    int output = -1;  // our end of the module's stdout
};

// Starts argv[0] (a path, not looked up) with argv, in a new process group
// whose id is its pid. Both pipe ends held here are close-on-exec, and the
// child gets no descriptor but its stdin, stdout and stderr. False with errno's text
// in `reason` when it could not be started.
bool StartModuleChild(const std::vector<std::string>& argv, ModuleChild& child,
                      std::string& reason);

// Writes all of `bytes` to a non-blocking pipe before `deadline`. A reader
// that has gone answers EPIPE here, never with SIGPIPE. Returns 0, or
// ETIMEDOUT, EPIPE or another errno value; `bytes` keeps what is not yet
// written, so that a write cut off by the deadline can be taken up again.
int WriteBefore(int fd, std::string_view& bytes, std::chrono::steady_clock::time_point deadline);

}  // namespace orva
