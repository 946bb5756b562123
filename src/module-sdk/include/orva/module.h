#pragma once
// The module side of the ORVA module protocol.
//
// A module is a program that the main module starts once per object it
// creates. It reads requests from its stdin and answers on its stdout, one
// JSON-RPC 2.0 text per line; stderr is its log. This library does the
// reading, answering and posting: a module registers its properties and
// methods by name and calls run().
//
//     orva::sdk::Module m("Room_Class");
//     m.property("CurrentPath");                      // kept: set and read back
//     m.method("Organize", [&](orva::sdk::Args&) { layOut(); return orva::sdk::Value(); });
//     m.method("Show", [&](orva::sdk::Args&) { show(); m.post(2); return orva::sdk::Value(); });
//     return m.run();
//
// Members are found without regard to case. "name" (the class name, read
// only), "ObjectIndex" and "ObjectMessage" are there from the start.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace orva::sdk {

using Value = nlohmann::json;
// The arguments of a method call. What a method leaves in them goes back to
// the main module as the by-reference values.
using Args = std::vector<Value>;

// Error numbers of the automation world that a module answers with.
inline constexpr std::int32_t kInvalidCall = 5;        // invalid procedure call or argument
inline constexpr std::int32_t kReadOnly = 383;         // the property cannot be set
inline constexpr std::int32_t kAutomationError = 440;  // a handler failed
inline constexpr std::int32_t kNoSuchMember = 438;     // no property or method of that name
// "ObjectMessage" holds this while the main module runs the module's
// Organize: a module then posts nothing back.
inline constexpr std::int32_t kOrganizeGuard = 1000;
// The message text of every posted command.
inline constexpr const char* kCommandMessage = "Orva Command Ole";

// Throw from a getter, setter or method to answer the request with an error.
class Error : public std::exception {
  public:
    Error(std::int32_t number, std::string description)
        : number_(number), description_(std::move(description)) {}
    std::int32_t number() const { return number_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

  private:
    std::int32_t number_;
    std::string description_;
};

// The 32-bit word with `low` in bits 0..15 and `high` in bits 16..31.
std::int32_t MakeLong(std::int32_t low, std::int32_t high);

// One request as the module received it.
struct Request {
    enum class Kind { Get, Set, Call };
    Kind kind = Kind::Get;
    std::string name;  // as the main module spelt it
    Value value;       // Set: the new value
    Args args;         // Call: the arguments
};

class Module {
  public:
    using Getter = std::function<Value()>;
    using Setter = std::function<void(const Value&)>;
    using Method = std::function<Value(Args&)>;
    // Runs before each request is handled; it may throw Error to answer
    // with that error instead.
    using Before = std::function<void(const Request&)>;
    // Runs after each request was answered (an error answer included).
    using After = std::function<void(const Request&)>;

    explicit Module(std::string className);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const std::string& className() const { return className_; }

    // A property the module keeps: a set stores the value, a get answers it
    // (null until set).
    void property(const std::string& name, Value initial = nullptr);
    // A property with its own getter and setter; without a getter it cannot
    // be read, without a setter it cannot be set.
    void property(const std::string& name, Getter get, Setter set);
    void method(const std::string& name, Method method);
    void before(Before hook);
    void after(After hook);

    // The kept properties, safe from any thread. value() of an unknown or
    // not kept property is null.
    Value value(const std::string& name) const;
    void setValue(const std::string& name, Value value);
    // Every kept property with its value, in the order they were declared.
    std::vector<std::pair<std::string, Value>> values() const;

    // Reports a command to the main module, from any thread: sets
    // "ObjectMessage" to `code` and posts lParam = MakeLong(code,
    // ObjectIndex), wParam. False when the main module can no longer be
    // reached.
    bool post(std::int32_t code, std::int32_t wParam = 0);
    // Posts these words as they are, "ObjectMessage" unchanged.
    bool postRaw(std::int32_t lParam, std::int32_t wParam);

    // Answers requests read from `in` on `out` until `in` ends (the main
    // module released the object). Returns 0; 1 when `out` failed.
    int run(int in = 0, int out = 1);

  private:
    struct Member;
    Value handle(const Request& request);
    bool write(const Value& message);
    Member* find(const std::string& name);

    std::string className_;
    std::map<std::string, std::unique_ptr<Member>> members_;  // by lower-case name
    std::vector<std::string> order_;                          // lower-case names, declared order
    mutable std::mutex valuesMutex_;                          // guards the kept values
    std::mutex outputMutex_;
    int out_ = 1;
    bool outputFailed_ = false;
    Before before_;
    After after_;
};

}  // namespace orva::sdk
