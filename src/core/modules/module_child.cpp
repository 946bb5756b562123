#include "modules/module_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/child_processes.h"

namespace orva {
namespace {

// Moves a descriptor above 0..2, so that placing the child's stdin and stdout
// cannot overwrite the other pipe end when the main module runs without a
// stdin or stdout of its own.
int AboveStandard(int fd) {
    if (fd > 2) return fd;
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

bool MakePipe(int ends[2]) {
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    ends[0] = AboveStandard(ends[0]);
    ends[1] = AboveStandard(ends[1]);
    if (ends[0] >= 0 && ends[1] >= 0) return true;
    if (ends[0] >= 0) ::close(ends[0]);
    if (ends[1] >= 0) ::close(ends[1]);
    return false;
}

void CloseAll(std::initializer_list<int> fds) {
    for (int fd : fds)
        if (fd >= 0) ::close(fd);
}

// Blocks SIGPIPE for this thread while it writes to a pipe whose reader may
// be gone, and takes away a SIGPIPE raised meanwhile, so that the write
// answers EPIPE and the process lives on whatever its signal settings are.
class SigpipeBlock {
  public:
    SigpipeBlock() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        ::sigpending(&pending);
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
        ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeBlock() {
        if (raised_ && !pendingBefore_) {
            const timespec none{0, 0};
            while (::sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    void raised() { raised_ = true; }

  private:
    sigset_t pipe_, old_;
    bool pendingBefore_ = false, raised_ = false;
};

}  // namespace

bool StartModuleChild(const std::vector<std::string>& argv, ModuleChild& child,
                      std::string& reason) {
    if (argv.empty() || argv[0].empty()) {
        reason = "no program";
        return false;
    }
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if (!MakePipe(in) || !MakePipe(out)) {
        reason = std::strerror(errno);
        CloseAll({in[0], in[1], out[0], out[1]});
        return false;
    }
    const SpawnRequest request{.argv = argv, .input = in[0], .output = out[1], .ownGroup = true};
    pid_t pid = -1;
    const int failed = SpawnChild(request, pid);
    CloseAll({in[0], out[1]});
    if (failed != 0) {
        reason = std::strerror(failed);
        CloseAll({in[1], out[0]});
        return false;
    }
    ::fcntl(in[1], F_SETFL, ::fcntl(in[1], F_GETFL) | O_NONBLOCK);
    child.pid = pid;
    child.input = in[1];
    child.output = out[0];
    return true;
}

int WriteBefore(int fd, std::string_view& bytes, std::chrono::steady_clock::time_point deadline) {
    SigpipeBlock block;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            if (errno == EPIPE) block.raised();
            return errno;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return ETIMEDOUT;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace orva
