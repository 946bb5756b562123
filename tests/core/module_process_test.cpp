// Module objects backed by real processes: the reference module, small shell
// scripts that misbehave on purpose, and a module written in Python from the
// protocol document alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "fakes.h"
#include "modules/module_process.h"
#include "platform/files.h"
#include "platform/installation.h"
#include "platform/posix_system.h"
#include "run_program.h"

namespace orva {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 10s;  // for what must happen, but may be slow on a loaded machine

// Polls every 5 ms. done is checked before the deadline, so a condition already true returns at
// once; once the limit has passed, the next failed check returns false.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

bool ProcessGone(pid_t pid) {
    // Signal 0 only probes the pid. ESRCH means no such process, while EPERM (exists but not ours)
    // counts as present. A zombie still answers kill, so this turns true only once the process has
    // also been reaped.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

std::int32_t MakeLong(std::int32_t low, std::int32_t high) {
    // Packs low into the low 16 bits and high into the upper bits, e.g. MakeLong(2, 7) = 7 << 16 |
    // 2 = 458754. This is the form the tests expect for a posted command's lParam.
    return (high << 16) | (low & 0xFFFF);
}

// An installation whose [Modules] lines the test writes, and a host on it
// that counts its wake calls.
struct ModuleFixture {
    testing::TempFolder tmp;
    testing::MapRegistry registry;
    std::atomic<int> wakes{0};
    // Declared last so it is destroyed first, before the wakes counter its callback increments and
    // the registry it reads.
    std::unique_ptr<ProcessModuleHost> host;

    explicit ModuleFixture(std::chrono::milliseconds timeout = 5s) {
        // The wake callback captures this, so the fixture must outlive the host; the member order
        // above guarantees that.
        host = std::make_unique<ProcessModuleHost>(
            registry, [this] { ++wakes; }, timeout);
    }
    void registerClass(const std::string& className, const std::string& commandLine) {
        registry.put(kModulesSection, className, commandLine);
    }
    // The reference module for `className`, without a window.
    void registerReference(const std::string& className, const std::string& options = "") {
        // The program path is quoted so that a path with spaces stays one word; options are
        // appended unquoted and may carry their own quotes.
        registerClass(className, std::string("\"") + ORVA_MODULE_PROGRAM +
                                     "\" --no-window --class " + className + " " + options);
    }
    // A module written as a shell script.
    void registerScript(const std::string& className, const std::string& script) {
        // tmp.write returns the script's path, which /bin/sh runs; the class name doubles as the
        // file name.
        registerClass(className, "/bin/sh \"" + tmp.write(className + ".sh", script) + "\"");
    }
    std::shared_ptr<ModuleObject> create(const std::string& className) {
        ModuleError error;
        auto object = host->create(className, error);
        // EXPECT rather than ASSERT, so a failure still returns the null object; callers ASSERT on
        // it themselves.
        EXPECT_TRUE(object) << error.description;
        return object;
    }
    // Gives "" when the module has written no journal file.
    std::string journal() const { return ReadWholeFile(tmp.path() + "journal.txt").value_or(""); }
};

pid_t PidOf(const std::shared_ptr<ModuleObject>& object) {
    auto process = std::dynamic_pointer_cast<ProcessModuleObject>(object);
    // -1 for an object that is not process-backed.
    return process ? process->pid() : -1;
}

ModuleValue Get(ModuleObject& m, const std::string& name) {
    ModuleValue v;
    ModuleError error;
    // The failure message names the member and carries the module's own error text.
    EXPECT_TRUE(m.get(name, v, error)) << name << ": " << error.description;
    return v;
}

TEST(ModuleProcess, PropertiesAndMethodsWithByReferenceResults) {
    ModuleFixture f;
    // Each --arg Member:N=value sets argument N, counted from 1, as a by-reference result;
    // --result sets the return value. The --journal file records each request the module receives.
    f.registerReference("ImEx_Class", "--journal \"" + f.tmp.path() +
                                          "journal.txt\" --arg ProjectInstallShip:1=/saved/ "
                                          "--arg ProjectInstallShip:2=Hall --result "
                                          "ProjectInstallShip=true --arg EditPage:1=9");
    auto m = f.create("ImEx_Class");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->className(), "ImEx_Class");
    EXPECT_EQ(Get(*m, "name"), "ImEx_Class");

    ModuleError error;
    EXPECT_TRUE(m->set("CurrentPath", "/projects/hall/", error));
    EXPECT_TRUE(m->set("ViewZoom", 1.08, error));
    EXPECT_TRUE(m->set("ObjectIndex", 3, error));
    EXPECT_EQ(Get(*m, "CurrentPath"), "/projects/hall/");
    EXPECT_EQ(Get(*m, "viewzoom"), 1.08);  // members are found without regard to case
    EXPECT_EQ(Get(*m, "ObjectIndex"), 3);

    std::vector<ModuleValue> args = {3};
    ModuleValue result;
    ASSERT_TRUE(m->call("Cascade", args, result, error)) << error.description;
    EXPECT_EQ(result, 4);
    // With no --arg for Cascade, the argument comes back unchanged.
    EXPECT_EQ(args, std::vector<ModuleValue>{3});

    args = {"", ""};
    ASSERT_TRUE(m->call("ProjectInstallShip", args, result, error));
    EXPECT_EQ(result, true);
    // The two empty strings come back filled from ProjectInstallShip:1 and :2.
    EXPECT_EQ(args, (std::vector<ModuleValue>{"/saved/", "Hall"}));

    args = {5, 2, -1};
    ASSERT_TRUE(m->call("EditPage", args, result, error));
    // Only argument 1 is replaced (5 becomes 9); arguments 2 and 3 keep their values.
    EXPECT_EQ(args, (std::vector<ModuleValue>{9, 2, -1}));

    args = {};
    ASSERT_TRUE(m->call("Organize", args, result, error));
    EXPECT_TRUE(result.is_null());
    EXPECT_TRUE(m->alive());
    // Requests are journaled in order and with member names as sent (viewzoom stays lower case).
    // "call ProjectInstallShip  " ends in two spaces, one before each empty argument.
    EXPECT_EQ(f.journal(),
              "get name\n"
              "set CurrentPath /projects/hall/\n"
              "set ViewZoom 1.08\n"
              "set ObjectIndex 3\n"
              "get CurrentPath\n"
              "get viewzoom\n"
              "get ObjectIndex\n"
              "call Cascade 3\n"
              "call ProjectInstallShip  \n"
              "call EditPage 5 2 -1\n"
              "call Organize\n");
}

TEST(ModuleProcess, ErrorAnswersCarryTheModulesNumberAndKeepItAlive) {
    ModuleFixture f;
    // --fail Member:number:text gives that error; --fail Show with no number is expected to give
    // number 5.
    f.registerReference("Room_Class", "--fail \"Organize:1004:No room data\" --fail Show");
    auto m = f.create("Room_Class");
    ASSERT_TRUE(m);
    std::vector<ModuleValue> args;
    ModuleValue result;
    ModuleError error;
    EXPECT_FALSE(m->call("Organize", args, result, error));
    EXPECT_EQ(error.number, 1004);
    EXPECT_EQ(error.description, "No room data");
    EXPECT_FALSE(m->call("Show", args, result, error));
    EXPECT_EQ(error.number, 5);

    ModuleValue v;
    EXPECT_FALSE(m->get("NoSuchMember", v, error));
    EXPECT_EQ(error.number, 438);
    EXPECT_NE(error.description.find("NoSuchMember"), std::string::npos) << error.description;
    // Unknown members (438) and setting name (383) are refused with the numbers shown, yet none of
    // these errors ends the module.
    EXPECT_FALSE(m->set("name", "Other", error));
    EXPECT_EQ(error.number, 383);

    EXPECT_TRUE(m->alive());
    EXPECT_EQ(Get(*m, "name"), "Room_Class");
}

TEST(ModuleProcess, ClassesThatCannotBeCreatedFailWith429NamingClassAndProgram) {
    ModuleFixture f;
    const std::string notExecutable = f.tmp.write("plain.txt", "not a program");
    // A command line of spaces only counts as no program at all.
    f.registerClass("Empty_Class", "   ");
    f.registerClass("Missing_Class", "/no/such/folder/orva-module --class Missing_Class");
    f.registerClass("Plain_Class", "\"" + notExecutable + "\" --class Plain_Class");
    // Covers no registry line, an empty class name, a blank line, a program that does not exist,
    // and a file that exists but cannot run. Each must fail the same way, with the class name
    // quoted in the description.
    const struct {
        const char* className;
        std::string program;  // named in the description, when there is one
    } cases[] = {{"Unknown_Class", ""},
                 {"", ""},
                 {"Empty_Class", ""},
                 {"Missing_Class", "/no/such/folder/orva-module"},
                 {"Plain_Class", notExecutable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        ModuleError error;
        EXPECT_EQ(f.host->create(c.className, error), nullptr);
        EXPECT_EQ(error.number, kErrorCannotCreate);
        EXPECT_NE(error.description.find(std::string("\"") + c.className + "\""), std::string::npos)
            << error.description;
        EXPECT_NE(error.description.find(c.program), std::string::npos) << error.description;
    }
}

TEST(ModuleProcess, ARelativeProgramCountsFromTheInstallationFile) {
    testing::TempFolder tmp;
    tmp.sub("bin");
    // A symlink in bin/ lets the registry name the reference program by a path relative to the
    // folder holding registry.ini.
    ASSERT_EQ(::symlink(ORVA_MODULE_PROGRAM, (tmp.path() + "bin/orva-module").c_str()), 0);
    tmp.write("registry.ini",
              "[Modules]\nRays_Class=bin/orva-module --no-window --class Rays_Class\n");
    InstallationRegistry registry(tmp.path() + "registry.ini");
    // nullptr: no wake callback, as nothing in this test is posted.
    ProcessModuleHost host(registry, nullptr);
    ModuleError error;
    auto m = host.create("Rays_Class", error);
    ASSERT_TRUE(m) << error.description;
    EXPECT_EQ(Get(*m, "name"), "Rays_Class");
}

TEST(ModuleProcess, PostedCommandsQueueInOrderAndWakeTheOwner) {
    ModuleFixture f;
    f.registerReference("Eyes_Class",
                        "--post-after Show:2 --post-after Show:5:4 --post-after Organize:3");
    auto m = f.create("Eyes_Class");
    ASSERT_TRUE(m);
    ModuleError error;
    ASSERT_TRUE(m->set("ObjectIndex", 7, error));
    // Nothing is queued before a posting member is called.
    EXPECT_FALSE(f.host->nextPosted());

    std::vector<ModuleValue> args;
    ModuleValue result;
    ASSERT_TRUE(m->call("Show", args, result, error));
    // One wake per posted command, so two after Show.
    ASSERT_TRUE(WaitFor([&] { return f.wakes >= 2; }));
    auto first = f.host->nextPosted(), second = f.host->nextPosted();
    ASSERT_TRUE(first && second);
    // The low half of lParam is the posted code and the high half is ObjectIndex, set to 7 above.
    EXPECT_EQ(first->lParam, MakeLong(2, 7));
    EXPECT_EQ(first->wParam, 0);
    EXPECT_EQ(second->lParam, MakeLong(5, 7));
    EXPECT_EQ(second->wParam, 4);
    EXPECT_FALSE(f.host->nextPosted());
    // The module holds the code of its last command until it is answered.
    EXPECT_EQ(Get(*m, "ObjectMessage"), 5);

    // While the main module organises it (ObjectMessage 1000) it posts nothing.
    ASSERT_TRUE(m->set("ObjectMessage", 1000, error));
    ASSERT_TRUE(m->call("Organize", args, result, error));
    ASSERT_TRUE(m->set("ObjectMessage", 0, error));
    ASSERT_TRUE(m->call("Organize", args, result, error));
    // Only the second Organize posts, so wakes reaches 3 and no more.
    ASSERT_TRUE(WaitFor([&] { return f.wakes >= 3; }));
    auto third = f.host->nextPosted();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->lParam, MakeLong(3, 7));
    EXPECT_FALSE(f.host->nextPosted());
    EXPECT_EQ(f.wakes, 3);
}

TEST(ModuleProcess, AModuleThatHangsTimesOutAndIsEndedOnRelease) {
    // A 300 ms timeout keeps the hang short; --hang Show makes the module never answer Show.
    ModuleFixture f(300ms);
    f.registerReference("Maps_Class", "--hang Show");
    auto m = f.create("Maps_Class");
    ASSERT_TRUE(m);
    EXPECT_EQ(Get(*m, "name"), "Maps_Class");
    const pid_t pid = PidOf(m);

    std::vector<ModuleValue> args;
    ModuleValue result;
    ModuleError error;
    const auto start = Clock::now();
    EXPECT_FALSE(m->call("Show", args, result, error));
    const auto took = Clock::now() - start;
    // The lower bound of 250 ms allows for timer slack; the upper bound shows the call did not
    // wait beyond the timeout by much.
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 3s);
    EXPECT_EQ(error.number, kErrorModuleTimeout);
    EXPECT_NE(error.description.find("Maps_Class"), std::string::npos) << error.description;
    EXPECT_NE(error.description.find("\"Show\""), std::string::npos) << error.description;
    EXPECT_FALSE(m->alive());

    // Not alive from then on, even if it answered now.
    ModuleValue v;
    // Once timed out, the object fails every request at once with the same error, without asking
    // the process.
    EXPECT_FALSE(m->get("name", v, error));
    EXPECT_EQ(error.number, kErrorModuleTimeout);

    // Releasing the last reference ends the hung process.
    m.reset();
    EXPECT_TRUE(WaitFor([&] { return ProcessGone(pid); }));
}

TEST(ModuleProcess, ASlowModuleAnswersLateButWithinTheTimeout) {
    ModuleFixture f;
    // --slow 300 delays each answer by 300 ms, well inside the default 5 s timeout.
    f.registerReference("Rays_Class", "--slow 300");
    auto m = f.create("Rays_Class");
    ASSERT_TRUE(m);
    const auto start = Clock::now();
    EXPECT_EQ(Get(*m, "name"), "Rays_Class");
    EXPECT_GE(Clock::now() - start, 300ms);
    EXPECT_TRUE(m->alive());
}

// A waiter that records the waits and their ticks and answers each tick as
// the test says (by default: no word).
struct ScriptedWaiter : ModuleWaiter {
    struct Tick {
        std::chrono::milliseconds elapsed;
        bool overdue;
    };
    // One entry per request that is waited on, in the form "Room_Class Organize".
    std::vector<std::string> begun;  // "class member"
    std::vector<Tick> ticks;
    // Counts destroyed Wait objects, i.e. waits that have finished.
    int ended = 0;
    std::function<ModuleWaitAnswer(const Tick&)> answer = [](const Tick&) {
        return ModuleWaitAnswer::Wait;
    };

    struct Wait : ModuleWait {
        explicit Wait(ScriptedWaiter& waiter) : w(waiter) {}
        // Each wait counts as ended when the host destroys it.
        ~Wait() override { ++w.ended; }
        ModuleWaitAnswer tick(std::chrono::milliseconds elapsed, bool overdue) override {
            // The tick is recorded before answer runs, so answer can already see it in ticks.
            w.ticks.push_back({elapsed, overdue});
            return w.answer(w.ticks.back());
        }
        ScriptedWaiter& w;
    };
    // Called by the host when a request starts to be waited on; the Wait it returns is ticked
    // until the answer comes or the wait is given up.
    std::unique_ptr<ModuleWait> begin(const std::string& className,
                                      const std::string& member) override {
        begun.push_back(className + " " + member);
        return std::make_unique<Wait>(*this);
    }
    int overdueTicks() const {
        return static_cast<int>(
            std::count_if(ticks.begin(), ticks.end(), [](const Tick& t) { return t.overdue; }));
    }
};

// Calls a member with no arguments; the success flag comes back through ok, the result is
// returned.
ModuleValue CallOn(ModuleObject& m, const std::string& name, ModuleError& error, bool& ok) {
    std::vector<ModuleValue> args;
    ModuleValue result;
    ok = m.call(name, args, result, error);
    return result;
}

TEST(ModuleWait, AnAnswerLaterThanTheTimeoutIsTakenWhenTheUserKeepsWaiting) {
    ModuleFixture f;  // the default timeout, 5 s
    ScriptedWaiter waiter;
    // Keeps waiting at each overdue tick and plainly waits otherwise. The test expects the module
    // to be kept, and the late answer taken, rather than timed out.
    waiter.answer = [](const ScriptedWaiter::Tick& t) {
        return t.overdue ? ModuleWaitAnswer::KeepWaiting : ModuleWaitAnswer::Wait;
    };
    f.host->setWaiter(&waiter);
    // The 8 s delay is longer than one 5 s period but shorter than two.
    f.registerReference("ImEx_Class", "--slow 8000 --result ProjectCreateShip=true");
    auto m = f.create("ImEx_Class");
    ASSERT_TRUE(m);
    ModuleError error;
    bool ok = false;
    CallOn(*m, "ProjectCreateShip", error, ok);
    EXPECT_TRUE(ok) << error.description;
    EXPECT_TRUE(m->alive());
    EXPECT_EQ(waiter.begun, std::vector<std::string>{"ImEx_Class ProjectCreateShip"});
    EXPECT_EQ(waiter.ended, 1);
    // Overdue once, after the first timeout period; the second period had
    // not passed when the answer came.
    ASSERT_EQ(waiter.overdueTicks(), 1);
    auto overdue = std::find_if(waiter.ticks.begin(), waiter.ticks.end(),
                                [](const auto& t) { return t.overdue; });
    EXPECT_GE(overdue->elapsed, 5000ms);
    EXPECT_NE(overdue, waiter.ticks.begin());
    EXPECT_NE(overdue + 1, waiter.ticks.end());
    // Ticks continue after the overdue one until the answer near 8 s.
    EXPECT_GE(waiter.ticks.back().elapsed, 7000ms);
    // Elapsed times never decrease from tick to tick.
    for (auto t = waiter.ticks.begin() + 1; t != waiter.ticks.end(); ++t)
        EXPECT_GE(t->elapsed, (t - 1)->elapsed);
}

TEST(ModuleWait, AHungModuleIsGivenUpOnlyWhenTheUserStopsWaiting) {
    ModuleFixture f(200ms);
    ScriptedWaiter waiter;
    // Answers Wait even on overdue ticks until 800 ms, then Stop. With a 200 ms timeout, the
    // module is given up only at Stop, not at the timeout.
    waiter.answer = [](const ScriptedWaiter::Tick& t) {
        return t.elapsed >= 800ms ? ModuleWaitAnswer::Stop : ModuleWaitAnswer::Wait;
    };
    f.host->setWaiter(&waiter);
    f.registerReference("Maps_Class", "--hang Show");
    auto m = f.create("Maps_Class");
    ASSERT_TRUE(m);
    const pid_t pid = PidOf(m);
    ModuleError error;
    bool ok = true;
    const auto start = Clock::now();
    CallOn(*m, "Show", error, ok);
    EXPECT_FALSE(ok);
    EXPECT_GE(Clock::now() - start, 800ms);  // long past the timeout: no word, no end
    // More than one overdue tick: while the user keeps waiting, the wait is reported overdue
    // again.
    EXPECT_GT(waiter.overdueTicks(), 1);
    EXPECT_EQ(waiter.ended, 1);
    EXPECT_EQ(error.number, kErrorModuleTimeout);
    for (const char* part : {"Maps_Class", "\"Show\"", "stopped"})
        EXPECT_NE(error.description.find(part), std::string::npos) << error.description;
    EXPECT_FALSE(m->alive());
    ModuleValue v;
    EXPECT_FALSE(m->get("name", v, error));
    EXPECT_EQ(error.number, kErrorModuleTimeout);
    // Requests after the module is given up fail at once, without a second wait.
    EXPECT_EQ(waiter.begun.size(), 1u);  // a module given up is not waited for again

    m.reset();
    EXPECT_TRUE(WaitFor([&] { return ProcessGone(pid); }));
}

TEST(ModuleWait, AModuleThatEndsDuringTheWaitEndsItAtOnce) {
    ModuleFixture f;
    ScriptedWaiter waiter;
    f.host->setWaiter(&waiter);
    // The script reads one request, sleeps a second, and exits without answering.
    f.registerScript("Prob_Class", "read request; sleep 1; exit 0\n");
    auto m = f.create("Prob_Class");
    ASSERT_TRUE(m);
    ModuleError error;
    bool ok = true;
    const auto start = Clock::now();
    CallOn(*m, "RunImpactFile", error, ok);
    EXPECT_FALSE(ok);
    // Well under the 5 s timeout: the wait ends when the process does.
    EXPECT_LT(Clock::now() - start, 4s);
    EXPECT_FALSE(waiter.ticks.empty());
    // The end came before the timeout, so no tick was overdue.
    EXPECT_EQ(waiter.overdueTicks(), 0);
    EXPECT_EQ(waiter.ended, 1);
    EXPECT_EQ(error.number, kErrorModuleGone);
    EXPECT_NE(error.description.find("has ended"), std::string::npos) << error.description;
    EXPECT_FALSE(m->alive());
}

TEST(ModuleWait, RequestsFromInsideAWaitAreRefusedOnlyForTheModuleWaitedFor) {
    ModuleFixture f;
    ScriptedWaiter waiter;
    f.host->setWaiter(&waiter);
    f.registerReference("Room_Class", "--slow 400");
    f.registerReference("Eyes_Class");
    auto room = f.create("Room_Class");
    auto eyes = f.create("Eyes_Class");
    ASSERT_TRUE(room && eyes);
    ModuleError inner, other;
    bool innerOk = true, otherOk = false;
    ModuleValue otherName;
    // Runs only on the first tick, when ticks.size() is 1, so each inner request is made once. The
    // inner get on room, the module being waited on, is refused as busy; the get on eyes, another
    // module, is answered.
    waiter.answer = [&](const ScriptedWaiter::Tick&) {
        if (waiter.ticks.size() == 1) {
            ModuleValue v;
            innerOk = room->get("ObjectIndex", v, inner);
            otherOk = eyes->get("name", otherName, other);
        }
        return ModuleWaitAnswer::Wait;
    };
    ModuleError error;
    bool ok = false;
    CallOn(*room, "Organize", error, ok);
    EXPECT_TRUE(ok) << error.description;
    EXPECT_FALSE(innerOk);
    // The busy error names the class, the refused member and the member being waited on.
    EXPECT_EQ(inner.number, kErrorModuleBusy);
    for (const char* part : {"Room_Class", "\"ObjectIndex\"", "\"Organize\""})
        EXPECT_NE(inner.description.find(part), std::string::npos) << inner.description;
    EXPECT_TRUE(otherOk) << other.description;
    EXPECT_EQ(otherName, "Eyes_Class");
    EXPECT_TRUE(room->alive());
    // The refused inner request leaves room usable once the wait is over.
    EXPECT_EQ(Get(*room, "name"), "Room_Class");
}

TEST(ModuleWait, CommandsHeldBackDuringAWaitWakeTheOwnerAfterIt) {
    ModuleFixture f;
    ScriptedWaiter waiter;
    f.host->setWaiter(&waiter);
    f.registerReference("Eyes_Class", "--post-after Show:2");
    f.registerReference("Rays_Class", "--slow 400");
    auto eyes = f.create("Eyes_Class");
    auto rays = f.create("Rays_Class");
    ASSERT_TRUE(eyes && rays);
    ModuleError error;
    bool ok = false;
    CallOn(*eyes, "Show", error, ok);
    ASSERT_TRUE(ok) << error.description;
    // The post after Show wakes the owner once; the command stays queued because nextPosted is not
    // called yet.
    ASSERT_TRUE(WaitFor([&] { return f.wakes == 1; }));
    // Posted commands are held only while a wait is in progress.
    EXPECT_FALSE(f.host->holdPosted());

    bool held = true;
    waiter.answer = [&](const ScriptedWaiter::Tick&) {
        // held stays true only if every tick saw the posted commands held back.
        held = held && f.host->holdPosted();
        return ModuleWaitAnswer::Wait;
    };
    // The get on rays, slowed by 400 ms, opens a wait, during which eyes's queued command is held.
    EXPECT_EQ(Get(*rays, "name"), "Rays_Class");
    EXPECT_FALSE(waiter.ticks.empty());
    EXPECT_TRUE(held);
    // After the wait the owner is woken again for the command still queued.
    EXPECT_EQ(f.wakes, 2);  // once more, now that the request has returned
    EXPECT_FALSE(f.host->holdPosted());
    auto posted = f.host->nextPosted();
    ASSERT_TRUE(posted);
    // The low 16 bits carry the code 2 from Show:2.
    EXPECT_EQ(posted->lParam & 0xFFFF, 2);
}

TEST(ModuleProcess, AModuleWhoseProcessEndsIsNotAlive) {
    ModuleFixture f;
    // --exit-on makes the process end when it receives that member.
    f.registerReference("Prob_Class", "--exit-on RunImpactFile");
    auto m = f.create("Prob_Class");
    ASSERT_TRUE(m);
    std::vector<ModuleValue> args;
    ModuleValue result;
    ModuleError error;
    const auto start = Clock::now();
    EXPECT_FALSE(m->call("RunImpactFile", args, result, error));
    EXPECT_LT(Clock::now() - start, 5s);  // the end is seen, not waited out
    EXPECT_EQ(error.number, kErrorModuleGone);
    EXPECT_NE(error.description.find("Prob_Class"), std::string::npos) << error.description;
    EXPECT_FALSE(m->alive());
    ModuleValue v;
    EXPECT_FALSE(m->get("name", v, error));
    // A module gone stays gone: later requests fail with the same error.
    EXPECT_EQ(error.number, kErrorModuleGone);
}

TEST(ModuleProcess, ReleaseEndsEveryModuleWithoutWaitingForIt) {
    // By itself when its input ends; with SIGTERM when it ignores that; with
    // SIGKILL when it ignores SIGTERM too.
    for (const char* options : {"", "--ignore-close", "--ignore-close --ignore-term"}) {
        SCOPED_TRACE(options);
        ModuleFixture f;
        f.registerReference("Wall_Class", options);
        auto m = f.create("Wall_Class");
        ASSERT_TRUE(m);
        EXPECT_EQ(Get(*m, "name"), "Wall_Class");
        const pid_t pid = PidOf(m);
        ASSERT_GT(pid, 0);
        const auto start = Clock::now();
        m.reset();
        // Release returns in under a second in all three cases; the process may end only
        // afterwards, and WaitFor watches for that.
        EXPECT_LT(Clock::now() - start, 1s);
        EXPECT_TRUE(WaitFor([&] { return ProcessGone(pid); }));
    }
}

// Modules that misbehave on the wire. Each script answers the first request
// (id 1) its own way.
TEST(ModuleProcess, BadOutputIsIgnoredOrEndsTheModuleButNeverBlocksPastTheTimeout) {
    // The only line that answers request 1; each script below prints it or breaks it its own way.
    const std::string answer = R"({"jsonrpc":"2.0","id":1,"result":"right"})";
    const struct {
        const char* what;
        std::string script;
        bool answered;            // "right" arrives; else the request fails
        std::int32_t number = 0;  // the error when it fails
        bool big = false;         // the request is larger than a pipe holds
    } cases[] = {
        {"garbage, other ids and broken posts before the answer",
         "read request\n"
         "printf '%s\\n' 'garbage' '[1,2]' '{\"id\":99,\"result\":\"wrong\"}' "
         "'{\"id\":1,\"error\":\"not an object\"}' "
         "'{\"method\":\"post\",\"params\":{\"message\":\"Other\",\"lParam\":1}}' "
         "'" +
             answer +
             "'\n"
             "read request\n",
         true},
        {"an answer to a request never made, before any request",
         "printf '%s\\n' '{\"id\":5,\"result\":\"early\"}' '{\"id\":0,\"result\":0}'\n"
         "read request\n"
         "printf '%s\\n' '" +
             answer +
             "'\n"
             "read request\n",
         true},
        {"a line of several megabytes",
         "read request\n"
         "head -c 3000000 /dev/zero | tr '\\0' a\n"
         "printf '\\n%s\\n' '" +
             answer +
             "'\n"
             "read request\n",
         false, kErrorModuleGone},
        {"an unterminated line, then the end",
         "read request\nprintf '{\"jsonrpc\":\"2.0\",\"id\":1,\"res'\n", false, kErrorModuleGone},
        {"stdout closed mid-answer, the process still running",
         "read request\nprintf '{\"id\":1,\"res'\nexec 1>&-\nexec sleep 30\n", false,
         kErrorModuleGone},
        {"stdin closed: the request cannot be written", "exec 0<&-\nexec sleep 30\n", false,
         kErrorModuleGone, true},
        {"never an answer", "while read request; do :; done\n", false, kErrorModuleTimeout},
        {"never reads its input", "exec sleep 30\n", false, kErrorModuleTimeout, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the cases that wait for the timeout get a short one.
        ModuleFixture f(c.number == kErrorModuleTimeout ? 300ms : 5000ms);
        f.registerScript("Script_Class", c.script);
        auto m = f.create("Script_Class");
        ASSERT_TRUE(m);
        // A large request blocks the write to a module that reads nothing, and
        // is refused by one without stdin.
        ModuleError error;
        std::vector<ModuleValue> args = {std::string(c.big ? 256 * 1024 : 16, 'x')};
        ModuleValue result;
        const auto start = Clock::now();
        const bool ok = m->call("Organize", args, result, error);
        // No case may block longer than 3 s, whether it waits for an end or for the short timeout.
        EXPECT_LT(Clock::now() - start, 3s);
        EXPECT_EQ(ok, c.answered) << error.description;
        if (c.answered) {
            EXPECT_EQ(result, "right");
            EXPECT_TRUE(m->alive());
        } else {
            EXPECT_EQ(error.number, c.number) << error.description;
            EXPECT_NE(error.description.find("Script_Class"), std::string::npos);
            EXPECT_FALSE(m->alive());
        }
        // None of the lines above, the malformed post included, leaves a command queued.
        EXPECT_FALSE(f.host->nextPosted());
    }
}

TEST(ModuleProcess, OrvaCliDemoRegistersTheReferenceModuleForEveryClass) {
    testing::TempFolder tmp;
    // The CLI's demo command writes a demo installation whose registry.ini is read below.
    testing::ProgramRun run =
        testing::RunProgram(tmp, ORVA_CLI_PROGRAM, {"demo", tmp.path() + "demo"});
    ASSERT_EQ(run.status, 0) << run.err;
    InstallationRegistry registry(tmp.path() + "demo/registry.ini");
    ProcessModuleHost host(registry, nullptr);
    for (const char* className :
         {"Room_Class", "Maps_Class", "Vision_Class", "Rays_Class", "Horn_Class", "Wall_Class",
          "Doda_Class", "ImEx_Class", "Eyes_Class", "Prob_Class", "Ball_Class"}) {
        SCOPED_TRACE(className);
        // Each of the 11 classes must have a [Modules] line, and each line must name orva-module.
        auto line = registry.value(kModulesSection, className);
        ASSERT_TRUE(line);
        EXPECT_NE(line->find("orva-module"), std::string::npos);
    }
    // Without a display the demo's module runs headless.
    ModuleError error;
    auto m = host.create("Horn_Class", error);
    ASSERT_TRUE(m) << error.description;
    EXPECT_EQ(Get(*m, "name"), "Horn_Class");
}

TEST(ModuleProcess, AModuleInPythonWrittenFromTheProtocolDocument) {
    const std::string python = FindOnPath("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    ModuleFixture f;
    // Runs the script under the python3 found on PATH, with the class name as its argument.
    f.registerClass("Doda_Class", "\"" + python + "\" \"" + ORVA_PYTHON_MODULE + "\" Doda_Class");
    auto m = f.create("Doda_Class");
    ASSERT_TRUE(m);
    EXPECT_EQ(Get(*m, "name"), "Doda_Class");

    ModuleError error;
    ASSERT_TRUE(m->set("CurrentTitle", "ORVA 4.0", error)) << error.description;
    ASSERT_TRUE(m->set("ObjectIndex", 2, error));
    EXPECT_EQ(Get(*m, "CurrentTitle"), "ORVA 4.0");

    std::vector<ModuleValue> args = {10};
    ModuleValue result;
    ASSERT_TRUE(m->call("Cascade", args, result, error)) << error.description;
    // As with the reference module, Cascade gives 11 for 10.
    EXPECT_EQ(result, 11);

    args = {};
    ASSERT_TRUE(m->call("Show", args, result, error)) << error.description;
    ASSERT_TRUE(WaitFor([&] { return f.wakes >= 1; }));
    auto posted = f.host->nextPosted();
    ASSERT_TRUE(posted);
    // Show posts code 2 with ObjectIndex 2 in the high half, i.e. MakeLong(2, 2) = 2 << 16 | 2 =
    // 131074.
    EXPECT_EQ(posted->lParam, MakeLong(2, 2));
    EXPECT_EQ(Get(*m, "ObjectMessage"), 2);

    ModuleValue v;
    EXPECT_FALSE(m->get("NoSuchMember", v, error));
    EXPECT_EQ(error.number, 438);
    const pid_t pid = PidOf(m);
    m.reset();
    // Release must end the Python process too.
    EXPECT_TRUE(WaitFor([&] { return ProcessGone(pid); }));
}

}  // namespace
}  // namespace orva
