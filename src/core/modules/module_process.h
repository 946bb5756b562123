#pragma once
// Module objects backed by processes: each object is one module process,
// started from the command line its class has in the installation file and
// spoken to in the line protocol of module_protocol.h.
//
// Requests run on the caller's thread. With a waiter installed on the host a
// request waits as long as the module's process lives and its pipes are
// open, ticking the waiter meanwhile, and gives up only on the waiter's word;
// without one it gives up after the timeout. A reader
// thread per module takes its answers and its posted commands; posted
// commands wait in the host's queue until the owner takes them with
// nextPosted(), and `wake` is called (on the reader's thread) each time one
// arrives, so that the owner can schedule the draining on its own thread.
// While a request is in progress the owner holds them back (holdPosted());
// `wake` is then called once more, on the requesting thread, when the
// outermost request has returned.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "modules/module_child.h"
#include "modules/module_object.h"
#include "modules/module_protocol.h"
#include "modules/module_registration.h"
#include "modules/module_waiter.h"
#include "platform/child_processes.h"
#include "platform/system.h"

namespace orva {

// How long a released module may take to end by itself before its process
// group gets SIGTERM, and how long after that before SIGKILL.
inline constexpr std::chrono::milliseconds kModuleEndGrace{500};
// Posted commands held at most; more are dropped while the owner does not
// take them.
inline constexpr std::size_t kMaxQueuedCommands = 4096;

namespace detail {

// What the host and its objects share; it lives as long as either does.
struct ModuleHostShared {
    std::mutex queueMutex;
    std::deque<PostedCommand> queue;
    std::mutex wakeMutex;  // held while `wake` runs, so the host can drop it safely
    std::function<void()> wake;
    ChildReaper reaper{kModuleEndGrace};
    std::atomic<ModuleWaiter*> waiter{nullptr};
    std::atomic<int> requests{0};  // requests in progress, nested ones included
    std::atomic<bool> wakeOwed{false};  // posted commands were held back meanwhile

    void posted(const PostedCommand& command);
    void callWake();
};

}  // namespace detail

class ProcessModuleObject final : public ModuleObject {
  public:
    ProcessModuleObject(std::shared_ptr<detail::ModuleHostShared> shared, std::string className,
                        ModuleChild child, std::chrono::milliseconds timeout);
    // Closes the module's stdin and has the reaper end the process and its
    // group: returns at once.
    ~ProcessModuleObject() override;
    ProcessModuleObject(const ProcessModuleObject&) = delete;
    ProcessModuleObject& operator=(const ProcessModuleObject&) = delete;

    bool get(const std::string& name, ModuleValue& value, ModuleError& error) override;
    bool set(const std::string& name, const ModuleValue& value, ModuleError& error) override;
    bool call(const std::string& name, std::vector<ModuleValue>& args, ModuleValue& result,
              ModuleError& error) override;
    bool alive() const override { return alive_; }
    const std::string& className() const override { return className_; }

    pid_t pid() const { return child_.pid; }
    std::int64_t processId() const override { return child_.pid; }

  private:
    bool request(const char* method, const std::string& member, const ModuleValue& params,
                 ModuleValue& result, ModuleError& error);
    void readLoop();
    void take(ModuleMessage&& message);
    // Marks the module not alive (the first reason given stays). Needs mutex_.
    void endLocked(std::int32_t number, std::string reason);
    ModuleError goneError() const;

    std::shared_ptr<detail::ModuleHostShared> shared_;
    const std::string className_;
    ModuleChild child_;
    std::uint64_t ticket_ = 0;  // the process at the reaper
    const std::chrono::milliseconds timeout_;
    int stop_[2] = {-1, -1};  // a pipe whose closing stops the reader

    std::mutex requestMutex_;  // one request at a time
    // The thread holding requestMutex_ and what it asked, so that a request
    // from inside that request's wait is refused rather than deadlocked.
    std::atomic<std::thread::id> requestThread_{};
    std::string requestMember_;
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    std::atomic<bool> alive_{true};
    std::int32_t endNumber_ = 0;
    std::string endReason_;
    std::int64_t lastId_ = 0;
    std::int64_t awaited_ = 0;  // the id of the request in progress, 0 for none
    std::optional<ModuleMessage> answer_;
    std::thread reader_;
};

class ProcessModuleHost final : public ModuleHost {
  public:
    // `registry` must outlive the host; it is read at each create(). `wake`
    // may be empty; it must return quickly and must not call into the host.
    ProcessModuleHost(const Registry& registry, std::function<void()> wake,
                      std::chrono::milliseconds timeout = kDefaultModuleTimeout);
    // Later posts of objects still held elsewhere wake nobody. Waits for the
    // released processes that have not ended yet only once the last of those
    // objects is gone too.
    ~ProcessModuleHost() override;
    ProcessModuleHost(const ProcessModuleHost&) = delete;
    ProcessModuleHost& operator=(const ProcessModuleHost&) = delete;

    std::shared_ptr<ModuleObject> create(const std::string& className, ModuleError& error) override;
    std::optional<PostedCommand> nextPosted() override;
    bool registered(const std::string& className) const override;

    std::chrono::milliseconds timeout() const { return timeout_; }
    bool holdPosted() override;
    // Installs what runs while requests wait (null: none, they time out). It
    // must outlive every request that began waiting with it.
    void setWaiter(ModuleWaiter* waiter) { shared_->waiter = waiter; }

  private:
    const Registry& registry_;
    const std::chrono::milliseconds timeout_;
    std::shared_ptr<detail::ModuleHostShared> shared_;
};

}  // namespace orva
