#include "platform/program_output.h"

#include <getopt.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace orva {

std::vector<char*> GetoptArguments(const char* program, int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    // getopt reads the strings and moves only the pointers.
    args[0] = const_cast<char*>(program);
    optind = 0;  // also resets getopt's state, should it have run before
    opterr = 1;
    return args;
}

void IgnoreBrokenPipe() {
    std::signal(SIGPIPE, SIG_IGN);
}

void PrintError(const char* program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
}

std::string OneLine(const std::string& text) {
    std::string line;
    bool pendingBreak = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            pendingBreak = !line.empty();
            continue;
        }
        if (pendingBreak && line.back() != ' ') line += ' ';
        pendingBreak = false;
        line += c;
    }
    return line;
}

int FinishOutput(const char* program, int status) {
    // An earlier write may have failed already. The stream mostly keeps
    // what it could not write, so flushing tries again and tells why it
    // fails; closing tells what flushing could not (a file system that
    // reports at close).
    const bool failedBefore = std::ferror(stdout) != 0;
    // Else the reason is the last failure's, unless a later call failed too.
    const int earlier = errno;
    errno = 0;
    const bool flushFailed = std::fflush(stdout) != 0;
    int reason = flushFailed ? errno : 0;
    errno = 0;
    const bool closeFailed = std::fclose(stdout) != 0;
    if (closeFailed && reason == 0) reason = errno;
    if (failedBefore && reason == 0) reason = earlier;
    // A closed stdout needs no report when the program never wrote to it.
    if (!failedBefore && !flushFailed && (!closeFailed || reason == EBADF)) return status;
    if (reason != 0)
        PrintError(program, std::string("write error: ") + std::strerror(reason));
    else
        PrintError(program, "write error");
    return 1;
}

}  // namespace orva
