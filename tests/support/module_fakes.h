/*
 * In-memory module objects and the host that makes them, for tests. FakeHost makes a FakeModule
 * only for class names in `installed`, hands it the host's journal and a copy of `failing`, and
 * numbers its pid. Each module journals every set and call, keeps set values as properties, and
 * after ShutDown fails every member with kErrorModuleGone. post() stores the command code and
 * builds a command of the kind that nextPosted hands back from `posted` in order.
 */
#pragma once
// Module objects in memory: each keeps its properties and writes every
// member it was asked for into a journal shared by the host that made it.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modules/module_list.h"

namespace orva::testing {

using Journal = std::vector<std::string>;

// A module that keeps its properties and writes every member it was asked
// for into the journal ("Room_Class set CurrentMode=-1", "... call Show").
class FakeModule : public ModuleObject {
  public:
    FakeModule(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    bool get(const std::string& name, ModuleValue& value, ModuleError& error) override {
        // A shut-down module fails before reading anything, so `value` is left as it was.
        if (!check(error)) return false;
        if (name == "name")
            value = name_;
        else if (auto it = props.find(name); it != props.end())
            value = it->second;
        else
            value = 0;
        return true;
    }
    bool set(const std::string& name, const ModuleValue& value, ModuleError& error) override {
        if (!check(error)) return false;
        // ObjectMessage writes are kept as properties but left out of the journal.
        if (name != "ObjectMessage")
            journal_.push_back(name_ + " set " + name + "=" + value.dump());
        props[name] = value;
        return true;
    }
    bool call(const std::string& name, std::vector<ModuleValue>& args, ModuleValue& result,
              ModuleError& error) override {
        if (!check(error)) return false;
        std::string line = name_ + " call " + name;
        for (const auto& a : args) line += " " + a.dump();
        journal_.push_back(line);
        // The call is journaled before a failing member fails, so tests see failed attempts too.
        if (failing.count(name)) {
            error = {5, "Invalid procedure call"};
            return false;
        }
        // Cascade answers its first argument plus ten, so 3 gives 13; at() throws if no argument
        // was passed.
        if (name == "Cascade") result = args.at(0).get<int>() + 10;
        if (name == "GetMainWindow") result = 4242;
        // From here on check() fails every member and alive() is false.
        if (name == "ShutDown") dead = true;
        return true;
    }
    bool alive() const override { return !dead; }
    const std::string& className() const override { return name_; }
    std::int64_t processId() const override { return pid; }

    // Posts a command as a module does: ObjectMessage first, then the message.
    PostedCommand post(int code, int wParam = 0) {
        props["ObjectMessage"] = code;
        return {MakeLong(code, props["ObjectIndex"].get<int>()), wParam};
    }

    std::map<std::string, ModuleValue> props;
    std::set<std::string> failing;
    bool dead = false;
    std::int64_t pid = 0;

  private:
    bool check(ModuleError& error) {
        if (dead) error = {kErrorModuleGone, "gone"};
        return !dead;
    }
    std::string name_;
    Journal& journal_;
};

class FakeHost : public ModuleHost {
  public:
    std::shared_ptr<ModuleObject> create(const std::string& className,
                                         ModuleError& error) override {
        if (!installed.count(className)) {
            error = {kErrorCannotCreate, "ActiveX component can't create object"};
            return nullptr;
        }
        auto m = std::make_shared<FakeModule>(className, journal);
        // The set is copied when the module is made, so later changes to `failing` reach only
        // modules made afterwards.
        m->failing = failing;
        made.push_back(m);
        // The first module made gets pid 9001, the second 9002.
        m->pid = 9000 + static_cast<std::int64_t>(made.size());
        return m;
    }
    std::optional<PostedCommand> nextPosted() override {
        if (posted.empty()) return std::nullopt;
        PostedCommand c = posted.front();
        posted.pop_front();
        return c;
    }
    std::set<std::string> installed{kRoomClass, kMapsClass, kEyesClass, kHornClass, kBallClass,
                                    kProbClass, kDodaClass, kImExClass, kRaysClass};
    std::vector<std::shared_ptr<FakeModule>> made;
    std::deque<PostedCommand> posted;
    std::set<std::string> failing;  // members the next modules fail
    Journal journal;
};

}  // namespace orva::testing
