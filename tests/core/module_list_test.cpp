// The module list against modules in memory: the property order of each
// start, failed starts, the command messages with their handshake, and the
// broadcasts (organise, path and file, activation by type, shut-down).
#include "modules/module_list.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "data/defaults.h"
#include "fakes.h"
#include "items_fixture.h"
#include "module_fakes.h"

namespace orva {
namespace {

using testing::FakeHost;
using testing::FakeModule;
using testing::Journal;

// Owner with fixed answers: channel and window id 4711, which the expected journals show as
// ObjectAppID and ObjectParent, and a cascade frame whose three values end every Cascade call.
// Counters and journals record what the module list asked of it.
class FakeOwner : public ModuleOwner {
  public:
    std::string mainCaption() const override { return "Hall - ORVA 4.0"; }
    std::int32_t channelId() const override { return 4711; }
    std::int32_t windowHandle() const override { return 4711; }
    bool memoryCheck() override { return true; }
    // Tests clear this flag to check that the guarded starts refuse to run when the project data
    // is not checked.
    bool dataChecked() override { return checked; }
    void runMenuCommand(const std::string& item) override { ran.push_back(item); }
    // beginBusy and endBusy move one counter, so it reads 0 again after every start that paired
    // them, whether that start succeeded or failed.
    void beginBusy() override { ++busy; }
    void endBusy() override { --busy; }
    void rereadProject() override { ++rereads; }
    void saveProject() override { ++saves; }
    void openProject(const std::string& folder, const std::string& file) override {
        opened.push_back(folder + file);
    }
    // Holds the last window brought to the front; the expected values are module pids or 4242.
    void forceForeground(std::int64_t window) override { foreground = window; }
    CascadeFrame cascadeFrame() const override { return {10, 20, 30}; }
    bool checked = true;
    int busy = 0, rereads = 0, saves = 0;
    std::int64_t foreground = 0;
    Journal ran, opened;
};

// The list is declared last because members are built in order of declaration, so every object it
// is constructed from already exists when it is built.
struct Modules : ::testing::Test {
    testing::ScriptedUi ui;
    testing::FakeBusy busy;
    FakeHost host;
    FakeOwner owner;
    ProjectInHand project;
    ProjectData data;
    ModuleList list{host, owner, ui, busy, project, data};

    // The project data and the work path are filled in after the list is built and before any
    // start reads them.
    Modules() {
        testing::BuildSmallProject(data);
        project.WorkPath = "/home/ada/orva/Dir$0001.or$/";
        project.WorkFile = "hall.frd";
    }
    // Maps a 1-based list index to the host's creation order. This only holds while each start has
    // created exactly one module since host.made was last cleared.
    FakeModule& module(std::int32_t index) { return *host.made.at(static_cast<size_t>(index - 1)); }
    // Starts a module of the given class with neutral arguments and returns its list index.
    std::int32_t start(const char* className) {
        if (std::string(className) == kEyesClass) return list.OleEyesInit(0, 0);
        if (std::string(className) == kHornClass) return list.OleHornInit(0, 1);
        // The ball class has no start routine in the list, so the module is created directly,
        // appended, and given its index as ObjectIndex.
        if (std::string(className) == kBallClass) {
            ModuleError e;
            list.entries.push_back(host.create(kBallClass, e));
            list.Set(list.upperBound(), "ObjectIndex", list.upperBound());
            return list.upperBound();
        }
        return list.OleRoomInit(-1);
    }
};

// Each case resets the journal, the created modules and the list, and expects the exact order of
// property sets and calls for one kind of start.
TEST_F(Modules, EachStartSetsItsPropertiesInOrder) {
    struct Case {
        std::function<std::int32_t(ModuleList&)> start;
        Journal expected;
    };
    // The caption, file and path are expected quoted in the journal.
    const std::string c = "\"Hall - ORVA 4.0\"", f = "\"hall\"",
                      p = "\"/home/ada/orva/Dir$0001.or$/\"";
    const Case cases[] = {
        {[](ModuleList& l) { return l.OleRoomInit(-1); },
         {"Room_Class set ObjectAppID=4711", "Room_Class set EditFlags=262143",
          "Room_Class set CurrentTitle=" + c, "Room_Class set CurrentFile=" + f,
          "Room_Class set CurrentPath=" + p, "Room_Class set CurrentMode=-1",
          "Room_Class set ObjectParent=4711", "Room_Class set ObjectIndex=1",
          "Room_Class call Organize", "Room_Class call Show",
          "Room_Class call Cascade 1 10 20 30"}},
        {[](ModuleList& l) { return l.OleMapsInit(-1); },
         {"Maps_Class set ObjectAppID=4711", "Maps_Class set EditFlags=262143",
          "Maps_Class set CurrentTitle=" + c, "Maps_Class set CurrentFile=" + f,
          "Maps_Class set CurrentPath=" + p, "Maps_Class set CurrentMode=-1",
          "Maps_Class set ModuleMode=0", "Maps_Class set ObjectParent=4711",
          "Maps_Class set ObjectIndex=1", "Maps_Class call Organize", "Maps_Class call Show",
          "Maps_Class call GetMainWindow", "Maps_Class call Cascade 1 10 20 30"}},
        {[](ModuleList& l) { return l.OleEyesInit(0, 0); },
         {"Eyes_Class set ObjectAppID=4711", "Eyes_Class set CurrentTitle=" + c,
          "Eyes_Class set CurrentFile=" + f, "Eyes_Class set CurrentPath=" + p,
          "Eyes_Class set ObjectParent=4711", "Eyes_Class set ObjectIndex=1",
          "Eyes_Class call StartUp", "Eyes_Class set ViewZoom=1.08",
          "Eyes_Class set ViewFlags=528384", "Eyes_Class call Update", "Eyes_Class call Show",
          "Eyes_Class call Cascade 1 10 20 30"}},
        {[](ModuleList& l) { return l.OleEyesInit(kKindLoudspeaker, 2); },
         {"Eyes_Class set ObjectAppID=4711", "Eyes_Class set CurrentTitle=" + c,
          "Eyes_Class set CurrentFile=" + f, "Eyes_Class set CurrentPath=" + p,
          "Eyes_Class set ObjectParent=4711", "Eyes_Class set ObjectIndex=1",
          "Eyes_Class call StartUp", "Eyes_Class set ViewFile=10", "Eyes_Class set ViewItem=2",
          "Eyes_Class set ViewScopeAngleWin=45", "Eyes_Class set ViewFlags=524288",
          "Eyes_Class call Update", "Eyes_Class call Show", "Eyes_Class call Cascade 1 10 20 30"}},
        {[](ModuleList& l) { return l.OleProbeInit(2, "/out/", "shot"); },
         {"Prob_Class set ObjectAppID=4711", "Prob_Class set CurrentTitle=\"Hall - ORVA 4.0\\\\\"",
          "Prob_Class set ObjectParent=4711", "Prob_Class set ObjectIndex=1",
          "Prob_Class set CurrentFile=\"shot\"", "Prob_Class set CurrentPath=\"/out/\"",
          "Prob_Class call Organize", "Prob_Class call RunImpactFile", "Prob_Class call Show",
          "Prob_Class call Cascade 1 10 20 30"}},
        {[](ModuleList& l) { return l.OleDodaInit(1, "/out/", "a.rsp"); },
         {"Doda_Class set ObjectAppID=4711", "Doda_Class set CurrentTitle=\"\\\\Hall - ORVA 4.0\"",
          "Doda_Class set ObjectParent=4711", "Doda_Class set ObjectIndex=1",
          "Doda_Class call TransmitRSPFile \"/out/\" \"a.rsp\"", "Doda_Class call Show",
          "Doda_Class call Cascade 1 10 20 30"}},
        {[](ModuleList& l) { return l.OleImExInit(); },
         {"ImEx_Class set ObjectAppID=4711", "ImEx_Class set CurrentFile=" + f,
          "ImEx_Class set CurrentPath=" + p, "ImEx_Class set ObjectParent=4711",
          "ImEx_Class set ObjectIndex=1"}},
    };
    // Assigning one null entry keeps slot 0 empty, so every start lands at index 1 and its Cascade
    // step is 1.
    for (const auto& k : cases) {
        host.journal.clear();
        list.entries.assign(1, nullptr);
        host.made.clear();
        EXPECT_EQ(k.start(list), 1);
        EXPECT_EQ(host.journal, k.expected);
        EXPECT_EQ(owner.busy, 0);  // every BeginBusy has its EndBusy
    }
    EXPECT_EQ(owner.foreground, 4242);  // the mapping window came to the front
}

// A class that is not installed is reported as code 429 under the title of the start routine. It
// leaves a null slot behind and keeps any stored room index, so 7 stays 7.
TEST_F(Modules, AStartThatFailsIsReportedAndLeavesItsSlot) {
    host.installed.erase(kRoomClass);
    list.RoomModuleIndex = 7;
    EXPECT_EQ(list.ShowModule_Room(-1), kNoModule);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "ERROR in OleRoomInit");
    EXPECT_EQ(ui.shown[0].text, "Code 429: ActiveX component can't create object");
    EXPECT_EQ(list.RoomModuleIndex, 7);
    EXPECT_EQ(list.upperBound(), 1);
    EXPECT_EQ(list.entries[1], nullptr);

    host.installed.erase(kMapsClass);
    EXPECT_EQ(list.OleMapsInit(-1), kNoModule);
    EXPECT_EQ(ui.shown.back().title, "ERROR in Open Orva Maps");
    EXPECT_EQ(owner.busy, 0);

    // A module that fails in Show: its error is reported, the slot stays.
    host.failing = {"Show"};
    EXPECT_EQ(list.OleEyesInit(0, 0), kNoModule);
    EXPECT_EQ(ui.shown.back().title, "ERROR in Open Orva Eyes");
    EXPECT_EQ(ui.shown.back().text, "Code 5: Invalid procedure call");
    EXPECT_EQ(list.upperBound(), 3);
    EXPECT_NE(list.entries[3], nullptr);
    EXPECT_EQ(owner.busy, 0);
}

// The guards are checked one after another: unchecked data, a project without audience areas, a
// second room start (which activates the open one), ImEx while the room module is open, and Eyes
// after the rooms are cut to one entry. Only the first room start creates a module.
TEST_F(Modules, GuardedStartsCheckTheProjectFirst) {
    owner.checked = false;
    EXPECT_EQ(list.ShowModule_Rays(), kNoModule);
    EXPECT_EQ(ui.shown.back().text, "Please check data first!");
    owner.checked = true;
    EXPECT_EQ(list.ShowModule_Maps(), kNoModule);  // the small project has no audience areas
    EXPECT_EQ(ui.shown.back().text, "Please add Audience Areas to the project first!");
    EXPECT_EQ(list.ShowModule_Room(-1), 1);
    EXPECT_EQ(list.ShowModule_Room(-1), 1);
    EXPECT_EQ(ui.shown.back().text, "Project Data already open!");
    EXPECT_EQ(list.ShowModule_ImEx(), kNoModule);
    EXPECT_EQ(ui.shown.back().text, "Please close Project Data first!");
    data.set(0).rooms.resize(1);
    EXPECT_EQ(list.ShowModule_Eyes(0, 0), kNoModule);
    EXPECT_EQ(ui.shown.back().text, "Please load project first!");
    EXPECT_EQ(host.made.size(), 1u);
}

// MakeLong packs the code first and the index second. A message counts only when the index names a
// live module whose ObjectMessage still holds the same code.
TEST_F(Modules, CommandMessagesNeedALiveSenderStillHoldingTheCode) {
    ASSERT_EQ(start(kRoomClass), 1);
    FakeModule& room = module(1);
    // Index 0, beyond the list, a code the module does not hold: ignored.
    list.ModuleCommandMessage(MakeLong(2, 0), 0);
    list.ModuleCommandMessage(MakeLong(2, 9), 0);
    room.props["ObjectMessage"] = 3;
    list.ModuleCommandMessage(MakeLong(2, 1), 0);
    EXPECT_EQ(owner.rereads, 0);

    // Code 2 from the only module: nobody else is organised, the project is read again.
    host.journal.clear();
    // This path goes through host.posted and DeliverPosted; the later cases call
    // ModuleCommandMessage directly.
    PostedCommand c = room.post(2);
    host.posted.push_back(c);
    list.DeliverPosted();
    EXPECT_EQ(owner.rereads, 1);
    EXPECT_TRUE(list.ProjectReread);
    // Setting ObjectMessage back to 0 is the acknowledgement, which is why resending the same
    // message at 626 is ignored.
    EXPECT_EQ(room.props["ObjectMessage"], 0);  // acknowledged
    EXPECT_TRUE(host.journal.empty());

    // Code 2 again: a duplicate of a message already acknowledged.
    list.ModuleCommandMessage(c.lParam, c.wParam);
    EXPECT_EQ(owner.rereads, 1);

    // With a second module: the other is organised under the guard.
    ASSERT_EQ(start(kEyesClass), 2);
    host.journal.clear();
    c = room.post(2);
    list.ModuleCommandMessage(c.lParam, c.wParam);
    EXPECT_EQ(host.journal, (Journal{"Eyes_Class call Organize"}));
    EXPECT_EQ(module(2).props["ObjectMessage"], 0);

    // A speaker-model module's change reads nothing.
    ASSERT_EQ(start(kHornClass), 3);
    c = module(3).post(2);
    list.ModuleCommandMessage(c.lParam, c.wParam);
    EXPECT_EQ(owner.rereads, 2);

    // Code 4 reads again and closes the sender; code 15 saves.
    c = room.post(15);
    list.ModuleCommandMessage(c.lParam, c.wParam);
    EXPECT_EQ(owner.saves, 1);
    c = room.post(4);
    list.ModuleCommandMessage(c.lParam, c.wParam);
    EXPECT_EQ(owner.rereads, 4);
    EXPECT_EQ(list.entries[1], nullptr);
    EXPECT_FALSE(list.IsModuleAlive(1));
    EXPECT_EQ(list.CountLiveModules(), 2);

    // Shared values go to every other live module.
    host.journal.clear();
    // Code 14 reaches only the live module that did not send it, with the code and the passed
    // value as arguments.
    c = module(2).post(14, kKindFace);
    list.ModuleCommandMessage(c.lParam, c.wParam);
    EXPECT_EQ(host.journal, (Journal{"Horn_Class call ShareUpdate 14 9"}));
}

// Indices 1 to 6 hold Room, Eyes, Room, Eyes, Room, Eyes.
TEST_F(Modules, ActivationByTypeWrapsRoundFromTheSender) {
    for (int i = 0; i < 5; ++i) start(i % 2 ? kEyesClass : kRoomClass);  // R E R E R
    start(kEyesClass);                                                   // 6: E
    list.ModuleTypeNumber = 1;
    host.journal.clear();
    list.ActivateModuleOfType(2);
    EXPECT_EQ(host.journal, (Journal{"Eyes_Class call Activate"}));
    module(4).dead = module(6).dead = true;
    host.journal.clear();
    // The search starts after the sender, wraps past the end and skips dead modules.
    list.ActivateModuleOfType(4);  // 5, 6 (gone), 1, 2: the viewer at 2
    ASSERT_EQ(host.journal.size(), 1u);
    // Activating a module leaves its ObjectMessage untouched.
    EXPECT_EQ(module(2).props.count("ObjectMessage"), 0u);
    // None of the type: the menu command starts one.
    list.ModuleTypeNumber = 3;
    list.ActivateModuleOfType(1);
    EXPECT_EQ(owner.ran, (Journal{"Ray_x"}));
}

// Kind 2 reaches the Horn and Ball modules but not the room or probe modules; kind 1 reaches only
// the room module, with its path set, file set and call.
TEST_F(Modules, PathBroadcastsReachTheClassesOfTheirKind) {
    start(kRoomClass);
    start(kHornClass);
    start(kBallClass);
    list.OleProbeInit(0, "", "");
    host.journal.clear();
    list.BroadcastPathFile("/new/", "hall", 2);
    EXPECT_EQ(
        host.journal,
        (Journal{"Horn_Class set CurrentPath=\"/new/\"", "Horn_Class set CurrentFile=\"hall\"",
                 "Horn_Class call PathFileUpdated", "Ball_Class set CurrentPath=\"/new/\"",
                 "Ball_Class set CurrentFile=\"hall\"", "Ball_Class call PathFileUpdated"}));
    host.journal.clear();
    list.BroadcastPathFile("/new/", "hall", 1);
    EXPECT_EQ(host.journal.size(), 3u);  // the room module only
}

// Shutting down an empty list is harmless, and after a shutdown the next start reuses index 1.
TEST_F(Modules, ShutDownAndCascade) {
    list.ShutDownModules();
    EXPECT_EQ(list.upperBound(), 0);
    EXPECT_EQ(start(kRoomClass), 1);
    start(kEyesClass);
    // A module that died on its own gets no Cascade or ShutDown call; it is only dropped from the
    // list.
    module(1).dead = true;  // died on its own: only released
    host.journal.clear();
    list.CascadeModules();
    EXPECT_EQ(host.journal, (Journal{"Eyes_Class call Cascade 0 10 20 30"}));
    host.journal.clear();
    list.ShutDownModules();
    EXPECT_EQ(host.journal, (Journal{"Eyes_Class call ShutDown"}));
    EXPECT_EQ(list.upperBound(), 0);
    EXPECT_EQ(start(kRoomClass), 1);
}

// The SaveTo properties point to no saved project, so code 5 opens nothing, leaves the module
// alive and stores 5 as ReturnCommand.
TEST_F(Modules, AnImportThatSavedNoProjectChangesNothing) {
    std::int32_t n = list.OleImExInit();
    ASSERT_EQ(n, 1);
    module(1).props["SaveToPath"] = "/nowhere";
    module(1).props["SaveToFile"] = "lost.frd";
    PostedCommand c = module(1).post(5, 5);
    list.ModuleCommandMessage(c.lParam, c.wParam);
    EXPECT_TRUE(owner.opened.empty());
    EXPECT_TRUE(list.IsModuleAlive(1));  // no shut-down
    EXPECT_EQ(list.ReturnCommand, 5);
}

TEST_F(Modules, TheSameViewAgainActivatesTheOpenModule) {
    using Start = std::function<std::int32_t(ModuleList&)>;
    struct Case {
        const char* name;
        Start first, second;
        bool same;
    };
    const Start room = [](ModuleList& l) { return l.ShowModule_Room(-1); };
    const Start vision = [](ModuleList& l) { return l.ShowModule_Visi(); };
    const Start rays = [](ModuleList& l) { return l.ShowModule_Rays(); };
    const Start roomView = [](ModuleList& l) { return l.ShowModule_Eyes(0, 0); };
    const Start probe = [](ModuleList& l) { return l.ShowModule_Probe(); };
    auto fromSpeaker = [](ItemId item) -> Start {
        return [item](ModuleList& l) { return l.ShowModule_Eyes(kKindLoudspeaker, item); };
    };
    const Case cases[] = {
        {"room", room, room, true},
        {"vision", vision, vision, true},
        {"rays", rays, rays, true},
        {"room view", roomView, roomView, true},
        {"probe", probe, probe, true},
        {"same speaker", fromSpeaker(1), fromSpeaker(1), true},
        {"other speaker", fromSpeaker(1), fromSpeaker(2), false},
        {"room view and speaker", roomView, fromSpeaker(1), false},
    };
    // The vision class is added here so that ShowModule_Visi can start a module.
    host.installed.insert(kVisionClass);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Shutting down before each case makes the first start land at index 1 with a fresh
        // creation list.
        list.ShutDownModules();
        host.made.clear();
        owner.foreground = 0;
        const std::int32_t n = k.first(list);
        ASSERT_EQ(n, 1);
        host.journal.clear();
        const std::int32_t again = k.second(list);
        if (k.same) {
            EXPECT_EQ(again, n);
            EXPECT_EQ(host.made.size(), 1u);
            EXPECT_EQ(host.journal.back(), module(n).className() + " call Activate");
            // Activating the open module also brings its process window to the front by pid.
            EXPECT_EQ(owner.foreground, module(n).pid);
        } else {
            // A different view starts a second module and leaves the foreground alone.
            EXPECT_EQ(again, 2);
            EXPECT_EQ(owner.foreground, 0);
        }
    }
    // A view whose module has gone is started again.
    list.ShutDownModules();
    host.made.clear();
    ASSERT_EQ(list.ShowModule_Visi(), 1);
    module(1).dead = true;
    EXPECT_EQ(list.ShowModule_Visi(), 2);
}

// EditPage and the check command each go to the open room module and are each followed by an
// Activate.
TEST_F(Modules, CommandsForTheOpenRoomModuleBringItToTheFront) {
    ASSERT_EQ(list.ShowModule_Room(-1), 1);
    host.journal.clear();
    list.EditPage(kKindRoom, 1, -1);
    list.Edit_Check_Click();
    EXPECT_EQ(host.journal, (Journal{"Room_Class call EditPage 5 1 -1", "Room_Class call Activate",
                                     "Room_Class call CheckData", "Room_Class call Activate"}));
    EXPECT_EQ(owner.foreground, module(1).pid);
}

// The first file starts the auralisation module, and later files and the menu click reuse it,
// adding Show and Activate each time.
TEST_F(Modules, AuralisationFilesGoToTheOpenModule) {
    list.OpenAuralFile(1, "/out/", "a.rsp");
    ASSERT_EQ(list.AuralModuleIndex, 1);
    host.journal.clear();
    list.OpenAuralFile(2, "/out/", "b.bir");
    list.Calc_Aural_Click();
    EXPECT_EQ(host.journal, (Journal{"Doda_Class call TransmitBIRFile \"/out/\" \"b.bir\"",
                                     "Doda_Class call Show", "Doda_Class call Activate",
                                     "Doda_Class call Show", "Doda_Class call Activate"}));
    EXPECT_EQ(host.made.size(), 1u);
}

// Module 1 is dead and modules 2 and 3 are live, so the new room module is given step 3.
TEST_F(Modules, ANewWindowTakesTheStepAfterTheOpenOnes) {
    start(kRoomClass);
    start(kEyesClass);
    start(kEyesClass);
    module(1).dead = true;
    host.journal.clear();
    start(kRoomClass);
    EXPECT_EQ(host.journal.back(), "Room_Class call Cascade 3 10 20 30");
}

// A live module's label adds the class in parentheses unless its caption already starts with the
// class name; with an empty caption the label is just the class. Dead modules are left out and
// cannot be activated.
TEST_F(Modules, TheWindowListNamesEachLiveModule) {
    start(kRoomClass);
    start(kEyesClass);
    start(kEyesClass);
    module(1).props["Caption"] = "Project Data";
    module(2).props["Caption"] = "Eyes_Class - hall";
    module(3).dead = true;
    const std::vector<OpenModule> open = list.OpenModules();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].index, 1);
    EXPECT_EQ(open[0].label(), "Project Data (Room_Class)");
    EXPECT_EQ(open[1].label(), "Eyes_Class - hall");
    EXPECT_EQ((OpenModule{4, kProbClass, ""}).label(), kProbClass);
    host.journal.clear();
    EXPECT_TRUE(list.ActivateModule(2));
    EXPECT_FALSE(list.ActivateModule(3));
    EXPECT_EQ(host.journal, (Journal{"Eyes_Class call Activate"}));
}

}  // namespace
}  // namespace orva
