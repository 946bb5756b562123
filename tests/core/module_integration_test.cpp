// The main module with real module processes: the reference module started
// from the menu, its properties in order (read back from its journal), the
// commands it posts, a module that hangs or exits, a class not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/main_module.h"
#include "data/kinds.h"
#include "data/project_files.h"
#include "fakes.h"
#include "items_fixture.h"
#include "modules/module_process.h"
#include "modules/module_registration.h"
#include "platform/files.h"

namespace orva {
namespace {

using namespace std::chrono_literals;

struct ModuleIntegration : ::testing::Test, testing::TestApp {
    testing::FakeAppHost appHost;
    std::unique_ptr<ProcessModuleHost> moduleHost;
    std::unique_ptr<MainModule> m;
    std::string projects = tmp.sub("Projects");

    void SetUp() override {
        storeUserName("Ada");
        moduleHost = std::make_unique<ProcessModuleHost>(registry, nullptr, 1500ms);
        Ports p = ports();
        p.moduleHost = moduleHost.get();
        m = std::make_unique<MainModule>(p);
        ASSERT_TRUE(m->StartUp(appHost, ""));
        // A small project with its data checked.
        ProjectData data;
        testing::BuildSmallProject(data);
        ASSERT_EQ(SaveOrvaProject(data, m->report, {projects, "hall"}), 0);
        ASSERT_TRUE(m->projects->OpenProject(projects, "hall"));
    }
    void TearDown() override {
        m.reset();
        moduleHost.reset();
    }
    void install(const std::string& className, const std::string& options) {
        registry.put(kModulesSection, className,
                     std::string("\"") + ORVA_MODULE_PROGRAM + "\" --no-window --class " +
                         className + " --journal \"" + tmp.path() + className + ".txt\" " +
                         options);
    }
    // The sets and calls the module received, in order.
    std::vector<std::string> received(const std::string& className) {
        std::istringstream lines(ReadWholeFile(tmp.path() + className + ".txt").value_or(""));
        std::vector<std::string> out;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("set ", 0) == 0 || line.rfind("call ", 0) == 0) out.push_back(line);
        return out;
    }
    // Handles what modules post until `done` holds (posts arrive on the
    // host's reader threads; a few seconds at most).
    template <class Done>
    bool deliverUntil(Done done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            std::this_thread::sleep_for(10ms);
            m->modules->DeliverPosted();
        }
        return done();
    }
};

TEST_F(ModuleIntegration, TheRoomModuleGetsTheProjectAndItsChangeIsReadBack) {
    install("Room_Class", "--post-after Show:2");
    ASSERT_TRUE(m->MenuCommand("Room_EditRoom"));
    EXPECT_EQ(m->modules->RoomModuleIndex, 1);
    const std::string work = m->project.WorkPath;
    EXPECT_EQ(received("Room_Class"),
              (std::vector<std::string>{
                  "set ObjectAppID " + std::to_string(m->share.ChannelID), "set EditFlags 262143",
                  "set CurrentTitle " + appHost.view.caption(), "set CurrentFile hall",
                  "set CurrentPath " + work, "set CurrentMode -1",
                  "set ObjectParent " + std::to_string(m->share.ChannelID), "set ObjectIndex 1",
                  "call Organize", "call Show", "call Cascade 1 0 0 0"}));

    // The module changed the working copy and posted command 2: the main
    // module reads the project again and acknowledges.
    ProjectData changed;
    testing::BuildSmallProject(changed);
    changed.set(0).rooms[1].hallName = "Changed by the module";
    ASSERT_EQ(SaveOrvaProject(changed, m->report, {work, "hall"}), 0);
    m->modules->ProjectReread = false;
    EXPECT_TRUE(deliverUntil([&] { return m->modules->ProjectReread; }));
    EXPECT_EQ(m->data.set(0).rooms[1].hallName.str(), "Changed by the module");
    EXPECT_EQ(received("Room_Class").back(), "set ObjectMessage 0");

    // A second start finds the open one.
    EXPECT_EQ(m->modules->ShowModule_Room(-1), 1);
    EXPECT_EQ(ui.shown.back().text, "Project Data already open!");
}

// What the program's event loop does while a request waits: it may try to
// deliver posted commands, which must wait until the request has returned.
struct DeliveringWaiter : ModuleWaiter, ModuleWait {
    ModuleList* modules = nullptr;
    bool rereadInside = false;
    int ticks = 0;
    std::unique_ptr<ModuleWait> begin(const std::string&, const std::string&) override {
        struct Forward : ModuleWait {
            DeliveringWaiter& w;
            explicit Forward(DeliveringWaiter& waiter) : w(waiter) {}
            ModuleWaitAnswer tick(std::chrono::milliseconds e, bool o) override {
                return w.tick(e, o);
            }
        };
        return std::make_unique<Forward>(*this);
    }
    ModuleWaitAnswer tick(std::chrono::milliseconds, bool) override {
        ++ticks;
        modules->DeliverPosted();
        rereadInside = rereadInside || modules->ProjectReread;
        return ModuleWaitAnswer::Wait;
    }
};

TEST_F(ModuleIntegration, AnOpenModuleIsActivatedAndClosingItsWindowReleasesIt) {
    // The module asks to be closed right after it came to the front, as a
    // user who closes its window from the frame.
    install("Room_Class", "--post-after Activate:1");
    ASSERT_TRUE(m->MenuCommand("Room_EditRoom"));
    ASSERT_EQ(m->modules->RoomModuleIndex, 1);
    ASSERT_TRUE(m->MenuCommand("Room_EditRoom"));
    EXPECT_EQ(ui.shown.back().text, "Project Data already open!");
    EXPECT_EQ(m->modules->upperBound(), 1);  // no second process
    EXPECT_EQ(received("Room_Class").back(), "call Activate");

    EXPECT_TRUE(deliverUntil([&] { return m->modules->pblRoomModule() == 0; }));
    EXPECT_EQ(received("Room_Class").back(), "call ShutDown");
    const size_t messages = ui.shown.size();
    ASSERT_TRUE(m->MenuCommand("Room_EditRoom"));
    EXPECT_EQ(m->modules->RoomModuleIndex, 2);
    EXPECT_EQ(ui.shown.size(), messages);
}

TEST_F(ModuleIntegration, CascadeTellsEachModuleItsStep) {
    install("Room_Class", "");
    install("Eyes_Class", "");
    appHost.view.cascade = {100, 150, 25};
    ASSERT_TRUE(m->MenuCommand("Room_EditRoom"));
    ASSERT_GT(m->modules->ShowModule_Eyes(kKindLoudspeaker, 1), 0);
    EXPECT_EQ(received("Eyes_Class").back(), "call Cascade 2 100 150 25");
    // The main window moved: the modules follow it.
    appHost.view.cascade = {300, 50, 25};
    ASSERT_TRUE(m->MenuCommand("Window_CascadeWindows"));
    // The main window is step 0; each module returns the step after its window.
    EXPECT_EQ(received("Room_Class").back(), "call Cascade 1 300 50 25");
    EXPECT_EQ(received("Eyes_Class").back(), "call Cascade 2 300 50 25");
}

TEST_F(ModuleIntegration, CommandsPostedDuringAWaitAreHandledOnlyAfterIt) {
    install("Room_Class", "--post-after Show:2");
    install("Rays_Class", "--slow 1000");
    ASSERT_TRUE(m->MenuCommand("Room_EditRoom"));
    DeliveringWaiter waiter;
    waiter.modules = m->modules.get();
    moduleHost->setWaiter(&waiter);
    struct Uninstall {
        ProcessModuleHost& host;
        ~Uninstall() { host.setWaiter(nullptr); }
    } uninstall{*moduleHost};
    m->modules->ProjectReread = false;
    ModuleError error;
    auto rays = moduleHost->create("Rays_Class", error);
    ASSERT_TRUE(rays) << error.description;
    ModuleValue name;
    EXPECT_TRUE(rays->get("name", name, error)) << error.description;
    EXPECT_GT(waiter.ticks, 0);
    EXPECT_FALSE(waiter.rereadInside);
    EXPECT_TRUE(deliverUntil([&] { return m->modules->ProjectReread; }));
}

TEST_F(ModuleIntegration, AModuleThatHangsOrExitsIsNotAliveAndTheCallerGoesOn) {
    install("Eyes_Class", "--hang Update");
    install("Rays_Class", "--exit-on Organize");
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(m->modules->OleEyesInit(0, 0), kNoModule);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s);  // the timeout, not forever
    EXPECT_EQ(ui.shown.back().title, "ERROR in Open Orva Eyes");
    EXPECT_FALSE(m->modules->IsModuleAlive(1));

    EXPECT_EQ(m->modules->OleRaysInit(), kNoModule);
    EXPECT_EQ(ui.shown.back().title, "ERROR in OleRaysInit");
    EXPECT_FALSE(m->modules->IsModuleAlive(2));
    EXPECT_EQ(m->modules->CountLiveModules(), 0);
    m->modules->ShutDownModules();  // skips both
    EXPECT_EQ(m->modules->upperBound(), 0);
}

TEST_F(ModuleIntegration, AClassNotInstalledIsReportedWithItsNumber) {
    EXPECT_EQ(m->modules->ShowModule_Room(-1), kNoModule);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().title, "ERROR in OleRoomInit");
    EXPECT_EQ(ui.shown.back().text.rfind("Code 429: ", 0), 0u) << ui.shown.back().text;
    EXPECT_EQ(m->modules->upperBound(), 1);
    EXPECT_EQ(m->modules->entries[1], nullptr);
}

}  // namespace
}  // namespace orva
