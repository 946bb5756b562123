/*
 * Starts a test program with posix_spawn, with stdin from /dev/null and stdout and stderr sent to
 * files, then polls until it exits and reads the captured output back. Pointers turns owned
 * strings into the null-terminated char* arrays that posix_spawn takes.
 */
#include "run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/files.h"
#include "text/paths.h"

extern char** environ;

namespace orva::testing {
namespace {

// The pointers point into the buffers of `strings`, so those strings must stay alive and unchanged
// until the spawn; the trailing nullptr ends the array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProgramRun RunProgram(const TempFolder& tmp, const std::string& program,
                      std::vector<std::string> args, const std::vector<std::string>* environment,
                      const std::string& stdoutFile) {
    ProgramRun run;
    if (!FileExists(program)) {
        ADD_FAILURE() << "not built: " << program;
        return run;
    }
    // The program path becomes argv[0].
    args.insert(args.begin(), program);
    std::vector<char*> argv = Pointers(args);
    // A mutable copy, because Pointers needs non-const data.
    std::vector<std::string> env = environment ? *environment : std::vector<std::string>{};
    std::vector<char*> envp = Pointers(env);
    const std::string out = stdoutFile.empty() ? tmp.path() + "stdout.txt" : stdoutFile;
    const std::string err = tmp.path() + "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // With no environment given, the child gets the test's own environ.
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(),
                              environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return run;
    }
    int wstatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // With WNOHANG, waitpid returns 0 while the child still runs, so this polls every 5 ms until
    // the 30-second deadline.
    while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            ADD_FAILURE() << program << " did not end within 30 seconds";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal, including the SIGKILL above, gets -1.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    // When the caller names stdoutFile, `out` stays empty.
    if (stdoutFile.empty()) run.out = ReadWholeFile(out).value_or("");
    run.err = ReadWholeFile(err).value_or("");
    return run;
}

}  // namespace orva::testing
