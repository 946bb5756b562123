#include "platform/child_processes.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

extern char** environ;

namespace orva {
namespace {

// Leaves the child only 0, 1 and 2. The actions run in order, after the
// descriptors have been placed.
void CloseAboveStandard(posix_spawn_file_actions_t& actions) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#else
    // Without a close-from action, every descriptor open now is closed by
    // name; one opened meanwhile by another thread is close-on-exec anyway.
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir("/proc/self/fd"), &::closedir);
    if (!d) return;
    const int own = ::dirfd(d.get());
    while (dirent* e = ::readdir(d.get())) {
        char* end = nullptr;
        long fd = std::strtol(e->d_name, &end, 10);
        if (end != e->d_name && *end == '\0' && fd > 2 && fd != own)
            posix_spawn_file_actions_addclose(&actions, static_cast<int>(fd));
    }
#endif
}

}  // namespace

int SpawnChild(const SpawnRequest& request, pid_t& pid) {
    pid = -1;
    if (request.argv.empty() || request.argv[0].empty()) return ENOENT;
    std::vector<char*> args;
    args.reserve(request.argv.size() + 1);
    for (const auto& a : request.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (request.input >= 0) posix_spawn_file_actions_adddup2(&actions, request.input, 0);
    if (request.output >= 0) posix_spawn_file_actions_adddup2(&actions, request.output, 1);
    CloseAboveStandard(actions);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, pipeSignal;
    sigemptyset(&none);
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (request.ownGroup) {
        posix_spawnattr_setpgroup(&attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes, flags);

    const int failed =
        request.searchPath
            ? ::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ)
            : ::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) pid = -1;
    return failed;
}

ChildReaper::~ChildReaper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ChildReaper::startLocked() {
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

std::uint64_t ChildReaper::watch(pid_t pid, bool group) {
    if (pid <= 0) return 0;
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = ++lastTicket_;
        entries_.push_back({.ticket = ticket, .pid = pid, .group = group});
        startLocked();
    }
    changed_.notify_all();
    return ticket;
}

void ChildReaper::end(std::uint64_t ticket) {
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.ticket == ticket; });
        if (it == entries_.end()) return;
        if (!it->ending) {
            it->ending = true;
            it->next = std::chrono::steady_clock::now() + grace_;
        }
        startLocked();
    }
    changed_.notify_all();
}

bool ChildReaper::settle(Entry& e, std::chrono::steady_clock::time_point now) {
    if (!e.exited) {
        int status = 0;
        const pid_t r = ::waitpid(e.pid, &status, WNOHANG);
        e.exited = r == e.pid || (r < 0 && errno == ECHILD);
    }
    // A group's id stays taken while any member lives, so it names the same
    // group until this answers that none is left (or none is ours to signal).
    if (e.group && e.exited && !e.groupGone) e.groupGone = ::kill(-e.pid, 0) != 0;
    if (e.exited && (!e.group || e.groupGone)) return true;
    if (!e.ending) return false;

    const pid_t target = e.group ? -e.pid : e.pid;
    if (e.exited && e.signalsSent == 0) {
        // The process has ended; what it left running in its group goes now.
        ::kill(target, SIGTERM);
        e.signalsSent = 1;
        e.next = now + grace_;
    } else if (now >= e.next) {
        // Members that outlast SIGKILL (a zombie whose parent does not
        // collect it) are left to the system; the process itself is ours to
        // collect and is waited for.
        if (e.signalsSent >= 2) return e.exited;
        ::kill(target, e.signalsSent == 0 ? SIGTERM : SIGKILL);
        ++e.signalsSent;
        e.next = now + grace_;
    }
    return false;
}

void ChildReaper::run() {
    // Polls: a released module usually ends within a few milliseconds of its
    // stdin closing; a program only watched may take its time.
    const auto endingStep = std::chrono::milliseconds(10);
    const auto watchingStep = std::chrono::milliseconds(100);
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (stopping_) std::erase_if(entries_, [](const Entry& e) { return !e.ending; });
        std::erase_if(entries_, [&](Entry& e) { return settle(e, now); });
        if (entries_.empty()) {
            if (stopping_) return;
            changed_.wait(lock, [&] { return stopping_ || !entries_.empty(); });
            continue;
        }
        const bool ending =
            std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.ending; });
        changed_.wait_for(lock, ending ? endingStep : watchingStep);
    }
}

}  // namespace orva
