#pragma once
// What the program does while a module takes its time to answer. A request
// waits as long as the module's process lives and its pipes are open; the
// waiter keeps the program's windows alive meanwhile and brings the user's
// word on a module that stays silent. Without a waiter a request gives up
// after the timeout.
#include <chrono>
#include <memory>
#include <string>

namespace orva {

// Every tick of a wait answers one of these.
enum class ModuleWaitAnswer {
    Wait,        // no word yet: go on waiting
    KeepWaiting, // the user chose to wait another timeout period
    Stop,        // the user gave the module up
};

// One request being waited for. Ticks come every few tens of milliseconds
// on the thread that made the request; the wait is over when it is
// destroyed (answer or not).
class ModuleWait {
  public:
    virtual ~ModuleWait() = default;
    // `overdue`: a whole timeout period has passed since the request was sent
    // or since the user last chose to keep waiting.
    virtual ModuleWaitAnswer tick(std::chrono::milliseconds elapsed, bool overdue) = 0;
};

class ModuleWaiter {
  public:
    virtual ~ModuleWaiter() = default;
    // A request to `member` of a module of `className` has not been answered
    // at once. Requests made from inside a tick start waits of their own.
    virtual std::unique_ptr<ModuleWait> begin(const std::string& className,
                                              const std::string& member) = 0;
};

// How often a wait ticks.
inline constexpr std::chrono::milliseconds kModuleWaitTick{20};

}  // namespace orva
