// Programs the main module starts: what they inherit, that each is collected
// as it ends, and that nothing a module started outlives its release.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "fakes.h"
#include "modules/module_process.h"
#include "platform/files.h"
#include "platform/posix_system.h"

namespace orva {
namespace {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::string ProcFolder(pid_t pid) {
    return "/proc/" + std::to_string(pid) + "/";
}

// A zombie keeps its entry in /proc until it is collected.
bool Listed(pid_t pid) {
    return ::access(ProcFolder(pid).c_str(), F_OK) == 0;
}

std::vector<int> OpenDescriptors(pid_t pid) {
    std::vector<int> fds;
    for (const auto& name : EntryNames(ProcFolder(pid) + "fd/")) fds.push_back(std::stoi(name));
    std::sort(fds.begin(), fds.end());
    return fds;
}

// Gone, or a zombie left to a parent other than this test (the module that
// started it has ended): either way no longer running.
bool Ended(pid_t pid) {
    std::ifstream in(ProcFolder(pid) + "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    return close == std::string::npos || stat.substr(close + 2, 1) == "Z";
}

// The process ids a module script writes to `file`, one per line, once the
// last line is whole.
pid_t WrittenPid(const std::string& file) {
    pid_t pid = -1;
    WaitFor([&] {
        std::string text = ReadWholeFile(file).value_or("");
        if (text.empty() || text.back() != '\n') return false;
        pid = std::stoi(text);
        return true;
    });
    return pid;
}

std::shared_ptr<ModuleObject> CreateModule(ProcessModuleHost& host, const std::string& className) {
    ModuleError error;
    auto object = host.create(className, error);
    EXPECT_TRUE(object) << error.description;
    return object;
}

pid_t PidOf(const std::shared_ptr<ModuleObject>& object) {
    auto process = std::dynamic_pointer_cast<ProcessModuleObject>(object);
    return process ? process->pid() : -1;
}

TEST(ChildProcesses, ToolsAndModulesGetOnlyStdinStdoutAndStderr) {
    // A descriptor without close-on-exec, as the termination pipe once was.
    int leaked[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, leaked), 0);
    testing::MapRegistry registry;
    registry.put(kModulesSection, "Room_Class", "sleep 30");
    ProcessModuleHost host(registry, nullptr);
    PosixLauncher launcher;

    // The program may open files of its own for a moment as it starts (its
    // locale, for one); a descriptor it was given stays.
    const std::vector<int> standard{0, 1, 2};
    const pid_t tool = static_cast<pid_t>(launcher.start({"sleep", "30"}));
    ASSERT_GT(tool, 0);
    EXPECT_TRUE(WaitFor([&] { return OpenDescriptors(tool) == standard; }))
        << ::testing::PrintToString(OpenDescriptors(tool));
    ::kill(tool, SIGKILL);

    auto module = CreateModule(host, "Room_Class");
    ASSERT_TRUE(module);
    const pid_t pid = PidOf(module);
    EXPECT_TRUE(WaitFor([&] { return OpenDescriptors(pid) == standard; }))
        << ::testing::PrintToString(OpenDescriptors(pid));
    ::close(leaked[0]);
    ::close(leaked[1]);
}

TEST(ChildProcesses, AToolStartedWithoutWaitingIsCollectedWhenItEnds) {
    PosixLauncher launcher;
    const long pid = launcher.start({"true"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitFor([&] { return !Listed(static_cast<pid_t>(pid)); }));
}

// The desktop's opener, as a script on the PATH that says what it did.
TEST(ChildProcesses, OpeningTellsAnOpenerThatFoundNothingFromOneThatDid) {
    testing::TempFolder tmp;
    const std::string bin = tmp.sub("bin");
    const std::string pids = tmp.path() + "pids";
    const std::string opener = tmp.write("bin/xdg-open", "#!/bin/sh\necho $$ >> '" + pids +
                                                             "'\n"
                                                             "case \"$1\" in\n"
                                                             "  none) exit 3 ;;\n"
                                                             "  slow) sleep 1 ;;\n"
                                                             "esac\nexit 0\n");
    ::chmod(opener.c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    {
        PosixLauncher launcher;
        launcher.openVerdictTime = std::chrono::milliseconds(300);
        EXPECT_FALSE(launcher.open("none"));  // no program for it
        EXPECT_TRUE(launcher.open("done"));   // handed on at once
        EXPECT_TRUE(launcher.open("slow"));   // still showing it: no failure yet
        std::ifstream in(pids);
        std::vector<pid_t> started;
        for (pid_t pid; in >> pid;) started.push_back(pid);
        ASSERT_EQ(started.size(), 3u);
        // None stays a zombie: the slow one is collected when it ends.
        for (pid_t pid : started) EXPECT_TRUE(WaitFor([&] { return !Listed(pid); })) << pid;
    }
    ::setenv("PATH", savedPath.c_str(), 1);
}

TEST(ChildProcesses, ReleasingAModuleEndsWhatItLeftRunning) {
    struct Case {
        const char* name;
        const char* script;     // writes the grandchild's id to the file named by $1
        bool moduleEndsAtOnce;  // and is collected while its object is held
    };
    const Case cases[] = {
        {"waits for its input to end", "sleep 1000 &\necho $! > \"$1\"\ncat > /dev/null\n", false},
        {"ends at once", "sleep 1000 &\necho $! > \"$1\"\nexit 0\n", true},
        {"ends at once, its child ignoring SIGTERM",
         "(trap '' TERM; exec sleep 1000) &\necho $! > \"$1\"\nexit 0\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder tmp;
        testing::MapRegistry registry;
        const std::string pidFile = tmp.path() + "grandchild.pid";
        registry.put(kModulesSection, "Maps_Class",
                     "/bin/sh \"" + tmp.write("module.sh", c.script) + "\" \"" + pidFile + "\"");
        ProcessModuleHost host(registry, nullptr);
        auto module = CreateModule(host, "Maps_Class");
        ASSERT_TRUE(module);
        const pid_t pid = PidOf(module);
        const pid_t grandchild = WrittenPid(pidFile);
        ASSERT_GT(grandchild, 0);
        if (c.moduleEndsAtOnce) {
            EXPECT_TRUE(WaitFor([&] { return !Listed(pid); }));
        }
        EXPECT_FALSE(Ended(grandchild));

        module.reset();
        EXPECT_TRUE(WaitFor([&] { return Ended(grandchild); }));
        if (!Ended(grandchild)) ::kill(grandchild, SIGKILL);
    }
}

}  // namespace
}  // namespace orva
