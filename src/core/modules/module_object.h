#pragma once
// Module objects: the suite's modules run as separate processes, one per
// object, and are driven by name (get and set a property, call a method)
// over JSON-RPC 2.0 on their stdin and stdout. What a module reports on its
// own initiative (the "Orva Command Ole" message) arrives as a posted
// command that the owner takes from the host's queue in its event loop.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orva {

// A value passed to or returned by a module: numbers, strings, booleans.
using ModuleValue = nlohmann::json;

// An error raised by a call on a module: a Basic-style error number and its
// description, as the error report shows them.
struct ModuleError {
    std::int32_t number = 0;
    std::string description;
};

// The class is not registered or its program cannot be started.
inline constexpr std::int32_t kErrorCannotCreate = 429;
// The module's process has ended, closed its output, or answered nonsense.
inline constexpr std::int32_t kErrorModuleGone = 462;
// The module did not answer within the timeout, or the user stopped waiting.
inline constexpr std::int32_t kErrorModuleTimeout = -2147417848;
// A request made while the same module is still answering an earlier one of
// this thread (from inside that wait): refused, the module stays alive.
inline constexpr std::int32_t kErrorModuleBusy = -2147418111;

// One command message a module posted: lParam = MakeLong(code, ModuleIndex),
// wParam = the command's parameter.
struct PostedCommand {
    std::int32_t lParam = 0;
    std::int32_t wParam = 0;
};

class ModuleObject {
  public:
    virtual ~ModuleObject() = default;
    // Each answers false (and fills `error`) when the module raised an
    // error, did not answer in time or is gone. A module that timed out or
    // is gone stays not alive.
    virtual bool get(const std::string& name, ModuleValue& value, ModuleError& error) = 0;
    virtual bool set(const std::string& name, const ModuleValue& value, ModuleError& error) = 0;
    // `args` are passed in and hold the by-reference values after the call.
    virtual bool call(const std::string& name, std::vector<ModuleValue>& args, ModuleValue& result,
                      ModuleError& error) = 0;
    // False once the process ended or a request failed for want of an answer.
    virtual bool alive() const = 0;
    // The module's class name as it was created.
    virtual const std::string& className() const = 0;
    // The module's process, which stands for its window; 0 when there is none.
    virtual std::int64_t processId() const { return 0; }
};

// Creates module objects and collects what they post. Releasing an object
// (dropping the last reference) closes the module's input; a process still
// running shortly after is terminated.
class ModuleHost {
  public:
    virtual ~ModuleHost() = default;
    // Null and error 429 (with a description naming the class and, when it
    // is registered, its program) when the object cannot be created.
    virtual std::shared_ptr<ModuleObject> create(const std::string& className,
                                                 ModuleError& error) = 0;
    // The oldest posted command not yet taken, in arrival order.
    virtual std::optional<PostedCommand> nextPosted() = 0;
    // True when the class is registered (its program may still fail to start).
    virtual bool registered(const std::string& className) const {
        (void)className;
        return true;
    }
    // True while a request waits for its answer: posted commands are not to
    // be taken now, and the owner is woken again once the request has returned.
    virtual bool holdPosted() { return false; }
};

}  // namespace orva
