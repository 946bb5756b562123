/*
 * Runs each module object as a child process that speaks JSON-RPC in lines: create() finds the
 * class's command line in the registry's modules section, resolves the program and starts it, and
 * the ProcessModuleObject it returns owns both pipe ends. A reader thread per object splits the
 * module's output into lines, hands answers to the one request in progress and queues posted
 * commands in the shared host state, then wakes the owner. Requests to one object are serialised.
 * While any request waits, holdPosted keeps commands queued and records a wake that the last
 * finishing request delivers.
 */
#include "modules/module_process.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "text/text.h"

namespace orva {
namespace {

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// Exact seconds are shown as seconds, anything else as milliseconds: 30000 ms gives "30 s" and
// 1500 ms gives "1500 ms".
std::string Duration(std::chrono::milliseconds d) {
    if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + " s";
    return std::to_string(d.count()) + " ms";
}

// Whole seconds from a second on.
std::string Waited(std::chrono::milliseconds d) {
    using std::chrono::seconds;
    // From one second on the value is truncated to whole seconds: 2750 ms gives "2 s", while 750
    // ms stays "750 ms".
    return Duration(d >= seconds(1) ? std::chrono::duration_cast<seconds>(d) : d);
}

}  // namespace

// Beyond kMaxQueuedCommands a command is dropped without a wake. The queue lock is released before
// the wake, so the wake callback never runs under queueMutex.
void detail::ModuleHostShared::posted(const PostedCommand& command) {
    {
        std::lock_guard lock(queueMutex);
        if (queue.size() >= kMaxQueuedCommands) return;
        queue.push_back(command);
    }
    callWake();
}

// Calling under wakeMutex means the host's destructor, which clears `wake` under the same mutex,
// cannot clear it during a call.
void detail::ModuleHostShared::callWake() {
    std::lock_guard lock(wakeMutex);
    if (wake) wake();
}

ProcessModuleObject::ProcessModuleObject(std::shared_ptr<detail::ModuleHostShared> shared,
                                         std::string className, ModuleChild child,
                                         std::chrono::milliseconds timeout)
    : shared_(std::move(shared)),
      className_(std::move(className)),
      child_(child),
      timeout_(timeout) {
    // Collected as soon as it ends, even while the object is held.
    ticket_ = shared_->reaper.watch(child_.pid, true);
    // stop_ is a self-pipe: closing its write end makes the reader's poll return. If it cannot be
    // made, the object starts not alive and no reader thread runs.
    if (::pipe2(stop_, O_CLOEXEC) != 0) {
        stop_[0] = stop_[1] = -1;
        std::lock_guard lock(mutex_);
        endLocked(kErrorModuleGone, "The module " + className_ + " cannot be read from (" +
                                        std::strerror(errno) + ")");
        return;
    }
    reader_ = std::thread([this] { readLoop(); });
}

// The order matters. Closing the input lets the module see end of input. Closing stop_[1] wakes
// the reader, and the join comes before its descriptors are closed, so the reader never polls a
// closed descriptor.
ProcessModuleObject::~ProcessModuleObject() {
    // The module sees the end of its input and is expected to end by itself;
    // the reaper ends it otherwise.
    ::close(child_.input);
    if (stop_[1] >= 0) ::close(stop_[1]);
    if (reader_.joinable()) reader_.join();
    if (stop_[0] >= 0) ::close(stop_[0]);
    ::close(child_.output);
    shared_->reaper.end(ticket_);
}

// The caller holds mutex_. The first end wins and later reasons are ignored. notify_all makes a
// waiting request stop at once instead of waiting out its patience.
void ProcessModuleObject::endLocked(std::int32_t number, std::string reason) {
    if (!alive_) return;
    alive_ = false;
    endNumber_ = number;
    endReason_ = std::move(reason);
    answered_.notify_all();
}

ModuleError ProcessModuleObject::goneError() const {
    return {endNumber_, endReason_};
}

namespace {

// How long a request may go on: until the timeout without a waiter, else
// for as long as the waiter says.
class Patience {
  public:
    // Without a waiter there is one deadline, start + timeout. With a waiter the request looks
    // again every kModuleWaitTick, and the waiter's wait object is made only at the first tick, so
    // a quick answer shows nothing.
    Patience(ModuleWaiter* waiter, const std::string& className, const std::string& member,
             std::chrono::milliseconds timeout)
        : waiter_(waiter), className_(className), member_(member), timeout_(timeout) {}

    // When to look again (and tick the waiter) if nothing happens before.
    std::chrono::steady_clock::time_point nextLook() const {
        if (!waiter_) return start_ + timeout_;
        return std::chrono::steady_clock::now() + kModuleWaitTick;
    }
    // Called when nextLook() has come: false when the request gives up.
    bool goOn() {
        const auto now = std::chrono::steady_clock::now();
        if (!waiter_) return now < start_ + timeout_;
        if (!wait_) wait_ = waiter_->begin(className_, member_);
        const auto answer =
            wait_ ? wait_->tick(Elapsed(now), now - period_ >= timeout_) : ModuleWaitAnswer::Wait;
        if (answer == ModuleWaitAnswer::KeepWaiting) period_ = now;
        stopped_ = answer == ModuleWaitAnswer::Stop;
        return !stopped_;
    }
    bool stopped() const { return stopped_; }
    std::chrono::milliseconds elapsed() const { return Elapsed(std::chrono::steady_clock::now()); }

  private:
    std::chrono::milliseconds Elapsed(std::chrono::steady_clock::time_point now) const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
    }

    ModuleWaiter* const waiter_;
    // These are references: the strings passed in must outlive the Patience, as className_ and
    // `member` do in request.
    const std::string& className_;
    const std::string& member_;
    const std::chrono::milliseconds timeout_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point period_ = start_;
    std::unique_ptr<ModuleWait> wait_;  // from the first tick on
    bool stopped_ = false;
};

}  // namespace

bool ProcessModuleObject::request(const char* method, const std::string& member,
                                  const ModuleValue& params, ModuleValue& result,
                                  ModuleError& error) {
    // A second request from the same thread, such as one made from inside this request's wait, is
    // refused with the busy error and the module stays alive. Another thread blocks until the
    // first request finishes.
    std::unique_lock one(requestMutex_, std::try_to_lock);
    if (!one.owns_lock()) {
        // Only the thread holding the lock wrote its own id there.
        if (requestThread_.load() == std::this_thread::get_id()) {
            error = {kErrorModuleBusy, "The module " + className_ + " cannot take " +
                                           Quoted(member) + " while it is still answering " +
                                           Quoted(requestMember_)};
            return false;
        }
        one.lock();
    }
    requestThread_ = std::this_thread::get_id();
    requestMember_ = member;
    // `requests` counts requests in progress across all objects. Done undoes the count on every
    // return path and delivers the wake that holdPosted recorded once the count reaches 0.
    ++shared_->requests;
    struct Done {
        ProcessModuleObject& self;
        ~Done() {
            self.requestThread_ = std::thread::id();
            if (--self.shared_->requests == 0 && self.shared_->wakeOwed.exchange(false))
                self.shared_->callWake();
        }
    } done{*this};

    std::int64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        if (!alive_) {
            error = goneError();
            return false;
        }
        // Ids only grow per object. awaited_ is set before the line is written, so an answer
        // arriving at once still matches, and any earlier answer is cleared.
        id = ++lastId_;
        awaited_ = id;
        answer_.reset();
    }
    // Ends (the waiter's window with it) only once mutex_ is free again.
    Patience patience(shared_->waiter.load(), className_, member, timeout_);
    const std::string line = EncodeModuleRequest(id, method, params);
    std::string_view unwritten = line;
    int written = 0;
    // A write cut off by the deadline is retried from where it stopped for as long as patience
    // goes on. EPIPE or any other error ends the loop at once.
    while ((written = WriteBefore(child_.input, unwritten, patience.nextLook())) == ETIMEDOUT &&
           patience.goOn()) {
    }
    std::unique_lock lock(mutex_);
    auto over = [&] { return answer_.has_value() || !alive_; };
    // The wait runs only when the whole line was written. The predicate ignores spurious wake-ups,
    // and mutex_ is released around goOn so the reader can store the answer while the waiter
    // ticks.
    if (written == 0)
        while (!answered_.wait_until(lock, patience.nextLook(), over)) {
            lock.unlock();
            const bool more = patience.goOn();
            lock.lock();
            if (!more) break;
        }
    // With awaited_ back at 0, take drops any late answer to this request.
    awaited_ = 0;
    // An answer that did arrive is used even if patience gave up or the module ended just after.
    if (answer_) {
        ModuleMessage answer = std::move(*answer_);
        answer_.reset();
        if (answer.kind == ModuleMessage::Kind::Error) {
            error = std::move(answer.error);
            return false;
        }
        result = std::move(answer.result);
        return true;
    }
    // A write that failed other than by timeout means the module has gone. Otherwise the module
    // timed out, either stopped by the waiter (with the time actually waited) or after the plain
    // timeout. Either way the object is not alive from now on, and every later request fails with
    // this error.
    if (written != 0 && written != ETIMEDOUT)
        endLocked(kErrorModuleGone,
                  "The module process of " + className_ + " has ended (its input is closed)");
    else if (patience.stopped())
        endLocked(kErrorModuleTimeout, "The module " + className_ + " did not answer " +
                                           Quoted(member) + " in " + Waited(patience.elapsed()) +
                                           "; waiting for it was stopped and it is no longer used");
    else
        endLocked(kErrorModuleTimeout, "The module " + className_ + " did not answer " +
                                           Quoted(member) + " within " + Duration(timeout_) +
                                           " and is no longer used");
    error = goneError();
    return false;
}

bool ProcessModuleObject::get(const std::string& name, ModuleValue& value, ModuleError& error) {
    return request("get", name, {{"name", name}}, value, error);
}

bool ProcessModuleObject::set(const std::string& name, const ModuleValue& value,
                              ModuleError& error) {
    ModuleValue ignored;
    // A set answers a result, but only its success counts.
    return request("set", name, {{"name", name}, {"value", value}}, ignored, error);
}

bool ProcessModuleObject::call(const std::string& name, std::vector<ModuleValue>& args,
                               ModuleValue& result, ModuleError& error) {
    ModuleValue answer;
    ModuleValue params = {{"name", name}, {"args", ModuleValue::array()}};
    for (const auto& a : args) params["args"].push_back(a);
    if (!request("call", name, params, answer, error)) return false;
    // {value, args}; a bare value stands for the value alone.
    if (!answer.is_object()) {
        result = std::move(answer);
        return true;
    }
    auto value = answer.find("value");
    result = value != answer.end() ? std::move(*value) : ModuleValue();
    auto after = answer.find("args");
    // By-reference values are copied back only when the answer's "args" is an array with as many
    // entries as were sent. For example, 2 args sent and {"value": 5, "args": [1]} answered gives
    // result 5 with `args` unchanged.
    if (after != answer.end() && after->is_array() && after->size() == args.size())
        for (size_t i = 0; i < args.size(); ++i) args[i] = std::move((*after)[i]);
    return true;
}

void ProcessModuleObject::take(ModuleMessage&& message) {
    switch (message.kind) {
        case ModuleMessage::Kind::Post:
            // Posted commands are forwarded only while the object is alive.
            if (alive_) shared_->posted(message.post);
            break;
        case ModuleMessage::Kind::Result:
        case ModuleMessage::Kind::Error: {
            // Only the answer to the request in progress counts; any other id
            // (an old request's, or one never made) is dropped.
            std::lock_guard lock(mutex_);
            // Only the first answer to the awaited id is kept; a duplicate is dropped.
            if (awaited_ == 0 || message.id != awaited_ || answer_) break;
            answer_ = std::move(message);
            answered_.notify_all();
            break;
        }
        case ModuleMessage::Kind::Ignored:
            break;
    }
}

// Runs on the reader thread and blocks in poll without a timeout. It ends on the stop pipe, on a
// read error, at end of output, or at an overlong line.
void ProcessModuleObject::readLoop() {
    LineFramer framer;
    std::vector<char> buffer(64 * 1024);
    std::vector<std::string> lines;
    pollfd watched[2] = {{child_.output, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            std::lock_guard lock(mutex_);
            endLocked(kErrorModuleGone, "Reading from the module " + className_ + " failed (" +
                                            std::strerror(errno) + ")");
            return;
        }
        // The stop pipe is checked first, so a released object stops reading even when output is
        // pending.
        if (watched[1].revents != 0) return;  // released
        if (watched[0].revents == 0) continue;
        ssize_t n = ::read(child_.output, buffer.data(), buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A read of 0 bytes is end of output: the module has closed it or ended.
        if (n <= 0) {
            std::lock_guard lock(mutex_);
            endLocked(kErrorModuleGone, "The module process of " + className_ + " has ended");
            return;
        }
        lines.clear();
        const bool whole =
            framer.feed(std::string_view(buffer.data(), static_cast<size_t>(n)), lines);
        // Complete lines in the chunk are dispatched before the overlong-line check ends the
        // object, so answers before the bad line still count.
        for (auto& line : lines) take(DecodeModuleMessage(line));
        if (!whole) {
            std::lock_guard lock(mutex_);
            endLocked(kErrorModuleGone, "The module " + className_ + " wrote a line longer than " +
                                            std::to_string(kMaxModuleLine) +
                                            " bytes and is no longer used");
            return;
        }
    }
}

ProcessModuleHost::ProcessModuleHost(const Registry& registry, std::function<void()> wake,
                                     std::chrono::milliseconds timeout)
    : registry_(registry),
      timeout_(timeout),
      shared_(std::make_shared<detail::ModuleHostShared>()) {
    shared_->wake = std::move(wake);
}

// Objects share `shared_` and may outlive the host. Clearing `wake` under wakeMutex stops them
// from waking the owner after this.
ProcessModuleHost::~ProcessModuleHost() {
    std::lock_guard lock(shared_->wakeMutex);
    shared_->wake = nullptr;
}

// All three refusals give error 429, each with its own description. An empty class name skips the
// registry lookup and is refused as not registered.
std::shared_ptr<ModuleObject> ProcessModuleHost::create(const std::string& className,
                                                        ModuleError& error) {
    error = {};
    auto refuse = [&](std::string description) -> std::shared_ptr<ModuleObject> {
        error = {kErrorCannotCreate, std::move(description)};
        return nullptr;
    };
    std::vector<std::string> argv;
    if (!className.empty())
        if (auto line = registry_.value(kModulesSection, className)) argv = SplitCommandLine(*line);
    if (argv.empty())
        return refuse("The module class " + Quoted(className) +
                      " is not registered: the installation file names no program for it in "
                      "section [" +
                      kModulesSection + "]");
    // argv[0] is resolved against the registry's folder. The resolved path then replaces it, so
    // the child gets a path, as StartModuleChild needs.
    const std::string program = ResolveModuleProgram(argv[0], registry_.folder());
    if (program.empty())
        return refuse("The module class " + Quoted(className) + " cannot be created: its program " +
                      argv[0] + " was not found");
    argv[0] = program;
    ModuleChild child;
    std::string reason;
    if (!StartModuleChild(argv, child, reason))
        return refuse("The module class " + Quoted(className) + " cannot be created: its program " +
                      program + " cannot be started (" + reason + ")");
    return std::make_shared<ProcessModuleObject>(shared_, className, child, timeout_);
}

// Commands come out in the order they were queued.
std::optional<PostedCommand> ProcessModuleHost::nextPosted() {
    std::lock_guard lock(shared_->queueMutex);
    if (shared_->queue.empty()) return std::nullopt;
    PostedCommand next = shared_->queue.front();
    shared_->queue.pop_front();
    return next;
}

// Returns true while any request waits, and records that a wake is owed. The last request to
// finish then wakes the owner, who delivers the held commands.
bool ProcessModuleHost::holdPosted() {
    if (shared_->requests == 0) return false;
    shared_->wakeOwed = true;
    return true;
}

bool ProcessModuleHost::registered(const std::string& className) const {
    auto line = registry_.value(kModulesSection, className);
    // A line of only blanks counts as not registered.
    return line && !Trim(*line).empty();
}

}  // namespace orva
