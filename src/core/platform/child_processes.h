#pragma once
// Programs the main module starts, and their ends.
//
// A started program gets stdin, stdout and stderr and no other descriptor of
// the main module (whatever flags they carry), no blocked signal and SIGPIPE
// at its default. Every program started without waiting is handed to a
// ChildReaper, which collects it as soon as it ends, so that none stays a
// zombie while the main module runs.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orva {

struct SpawnRequest {
    std::vector<std::string> argv;  // argv[0] is the program
    bool searchPath = false;        // look argv[0] up on the PATH
    int input = -1;                 // placed as the child's stdin when >= 0
    int output = -1;                // placed as the child's stdout when >= 0
    bool ownGroup = false;          // the child leads a new process group
};

// Starts the program; 0 with its id in `pid`, or the errno value.
int SpawnChild(const SpawnRequest& request, pid_t& pid);

// Collects ended children in the background and ends the ones it is told to.
// Only the ids handed to it are waited for, so a blocking wait elsewhere for
// another child is never robbed of its status.
class ChildReaper {
  public:
    explicit ChildReaper(std::chrono::milliseconds grace) : grace_(grace) {}
    // Waits for the processes being ended (at most about three times the
    // grace); the ones only watched are left running.
    ~ChildReaper();
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

    // Collects `pid` once it ends. With `group`, the process leads its own
    // process group, which end() takes down with it. The ticket names this
    // process for end(), even after its id has gone to another process.
    std::uint64_t watch(pid_t pid, bool group = false);
    // Ends the watched process: still running `grace` after this call, it
    // (or its whole group) gets SIGTERM, and SIGKILL after another `grace`.
    // What is left of its group once it has ended gets SIGTERM at once and
    // SIGKILL after `grace`, so that nothing it started outlives it. A
    // process already collected with nothing left of its group needs nothing.
    void end(std::uint64_t ticket);

  private:
    struct Entry {
        std::uint64_t ticket;
        pid_t pid;
        bool group;
        bool ending = false;
        bool exited = false;
        bool groupGone = false;
        std::chrono::steady_clock::time_point next{};
        int signalsSent = 0;
    };
    void run();
    void startLocked();
    // One look at an entry; true when nothing is left to do for it.
    bool settle(Entry& e, std::chrono::steady_clock::time_point now);

    std::chrono::milliseconds grace_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;
    std::uint64_t lastTicket_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace orva
