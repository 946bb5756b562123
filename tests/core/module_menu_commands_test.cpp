// The menu commands that start a module on an item the user picks (the view
// from a loudspeaker or a seat) and the diagnostic module test.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/main_module.h"
#include "app/module_test_command.h"
#include "data/project_files.h"
#include "fakes.h"
#include "module_fakes.h"

namespace orva {
namespace {

using Texts = std::vector<std::string>;

struct ModuleMenuTest : ::testing::Test, testing::TestApp {
    testing::FakeHost modules;
    testing::FakeAppHost host;
    std::unique_ptr<MainModule> m;

    void SetUp() override {
        storeUserName("Ada");
        Ports p = ports();
        p.moduleHost = &modules;
        m = std::make_unique<MainModule>(p);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // started MainModule.
        ASSERT_TRUE(m->StartUp(host, ""));
    }
    // A new project with `speakers` loudspeakers and `seats` seats, saved
    // to its working copy and read back.
    void LoadProject(int speakers, int seats) {
        m->projects->StartNewProject("Grand Hall", tmp.sub("Projects"), "hall", false);
        ItemSet& s = m->data.set(0);
        for (int i = 1; i <= speakers; ++i) {
            // Each new item is a copy of element 0, so StartNewProject must leave at least one
            // loudspeaker and one seat, or at() throws. Only the named copies appear in the choice
            // list checked below, e.g. "Spk1\nSpk2\nSpk3\n" for three.
            s.loudspeakers.push_back(s.loudspeakers.at(0));
            s.loudspeakers.back().name = "Spk" + std::to_string(i);
        }
        for (int i = 1; i <= seats; ++i) {
            s.seats.push_back(s.seats.at(0));
            s.seats.back().name = "Seat" + std::to_string(i);
        }
        // An ASSERT inside a void helper returns only from LoadProject, not from the test that
        // called it.
        ASSERT_EQ(SaveOrvaProject(m->data, m->report, {m->project.WorkPath, m->project.WorkFile}),
                  0);
        m->projects->ReadProject();
    }
    // Matches whole journal lines exactly, against everything the fake host recorded since the
    // journal was last cleared.
    bool Journaled(const std::string& line) const {
        const auto& j = modules.journal;
        return std::find(j.begin(), j.end(), line) != j.end();
    }
};

TEST_F(ModuleMenuTest, ViewFromAnItemPicksItFromAListWhenThereAreSeveral) {
    LoadProject(3, 1);
    // Scripts the pick of entry 1 from the list. That pick is expected to show up as ViewItem=2,
    // while the only seat below gives ViewItem=1.
    ui.expectChoice("Choose Loudspeaker", 1);
    ASSERT_TRUE(m->MenuCommand("View_FromLoudspeaker"));
    ASSERT_TRUE(ui.scriptDone());
    EXPECT_EQ(ui.shown.back().kind, "choice");
    EXPECT_EQ(ui.shown.back().title, "Choose Loudspeaker");
    EXPECT_EQ(ui.shown.back().text, "Spk1\nSpk2\nSpk3\n");
    EXPECT_TRUE(Journaled("Eyes_Class set ViewFile=10"));
    EXPECT_TRUE(Journaled("Eyes_Class set ViewItem=2"));

    // One seat needs no choice.
    modules.journal.clear();
    ASSERT_TRUE(m->MenuCommand("View_FromSeat"));
    EXPECT_TRUE(Journaled("Eyes_Class set ViewFile=12"));
    EXPECT_TRUE(Journaled("Eyes_Class set ViewItem=1"));

    // Cancelling the list starts nothing.
    modules.journal.clear();
    // nullopt scripts the user cancelling the choice.
    ui.expectChoice("Choose Loudspeaker", std::nullopt);
    m->MenuCommand("View_FromLoudspeaker");
    EXPECT_TRUE(modules.journal.empty());
}

TEST_F(ModuleMenuTest, ViewFromAnItemSaysWhyNothingStarts) {
    m->MenuCommand("View_FromSeat");
    // With no project loaded, only the load prompt is shown, not a no-seats message.
    EXPECT_EQ(ui.texts(), Texts{"Please load project first!"});
    LoadProject(0, 0);
    ui.shown.clear();
    m->MenuCommand("View_FromSeat");
    m->MenuCommand("View_FromLoudspeaker");
    EXPECT_EQ(ui.texts(),
              (Texts{"The project has no listener seats.", "The project has no loudspeakers."}));
    // made stays empty: no module object is created when the command has nothing to act on.
    EXPECT_TRUE(modules.made.empty());
}

TEST_F(ModuleMenuTest, ModuleTestCreatesNamesAndClosesEachClass) {
    const Texts classes = {"Eyes_Class", "Horn_Class", "ImEx_Class", "Vision_Class", "Maps_Class",
                           "Rays_Class", "Room_Class", "Doda_Class", "Wall_Class",   "Prob_Class"};
    // Numbers 1 to 10 map onto the list in order. So OLE_Test7 below tests classes[6], Room_Class,
    // and OLE_Test9 tests Wall_Class; 0 and 11 fall outside the range and give "".
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(TestedModuleClass(i), classes[i - 1]) << i;
    EXPECT_EQ(TestedModuleClass(0), "");
    EXPECT_EQ(TestedModuleClass(11), "");

    ASSERT_TRUE(m->MenuCommand("OLE_Test7"));
    EXPECT_EQ(ui.texts(), Texts{"OLE Call OK: Room_Class"});
    // The command calls ShutDown on the object it created before it reports success.
    EXPECT_TRUE(Journaled("Room_Class call ShutDown"));
    ASSERT_EQ(modules.made.size(), 1u);
    EXPECT_EQ(modules.made[0].use_count(), 1);  // let go: only the fake keeps it
    EXPECT_EQ(m->modules->upperBound(), 0);     // and never listed as a running module

    // A class that is not installed: its error is shown, naming it.
    ui.shown.clear();
    // The fake host refuses Wall_Class; the command shows its error text after the class name and
    // still returns true.
    ASSERT_TRUE(m->MenuCommand("OLE_Test9"));
    EXPECT_EQ(ui.texts(),
              Texts{"OLE Call failed: Wall_Class: 429 ActiveX component can't create object"});
}

TEST_F(ModuleMenuTest, ComponentsListsTheModuleObjectsOpen) {
    ASSERT_TRUE(m->MenuCommand("OLE_Comp"));
    EXPECT_EQ(ui.texts(), Texts{"No module object is open."});
    LoadProject(0, 0);
    // Opening the room editor leaves exactly one module open, which OLE_Comp then lists numbered
    // from 1 with its label.
    m->MenuCommand("Room_EditRoom");
    ASSERT_EQ(m->modules->OpenModules().size(), 1u);
    ui.shown.clear();
    ASSERT_TRUE(m->MenuCommand("OLE_Comp"));
    EXPECT_EQ(ui.texts(), Texts{"Module objects open:\n1 " + m->modules->OpenModules()[0].label()});
    EXPECT_NE(ui.texts()[0].find("Room_Class"), std::string::npos);
}

}  // namespace
}  // namespace orva
