// The navigator in a whole main module with its window in memory: the tree
// and the icons with and without a project, greyed and hidden entries, and
// what double-clicking an entry or a table row starts.
#include "navigator/navigator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/main_module.h"
#include "data/project_files.h"
#include "fakes.h"
#include "items_fixture.h"
#include "module_fakes.h"
#include "navigator/leaf_up.h"
#include "text/paths.h"

namespace orva {
namespace {

using Texts = std::vector<std::string>;

struct NavigatorTest : ::testing::Test, testing::TestApp {
    testing::FakeHost modules;
    testing::FakeAppHost host;
    std::unique_ptr<MainModule> m;
    std::string projects;

    void SetUp() override {
        storeUserName("Ada");
        projects = tmp.sub("Projects");
        modules.installed.insert(kVisionClass);
        Ports p = ports();
        p.moduleHost = &modules;
        m = std::make_unique<MainModule>(p);
        ASSERT_TRUE(m->StartUp(host, ""));
    }

    testing::MemoryMainView& view() { return host.view; }
    Navigator& nav() { return *m->navigator; }

    // A new project "Grand Hall" in the projects folder whose working copy
    // gets what `fill` adds, read back as after opening it.
    void LoadProject(const std::function<void(ItemSet&)>& fill) {
        m->projects->StartNewProject("Grand Hall", projects, "hall", false);
        fill(m->data.set(0));
        SaveWorkingCopy();
        m->projects->ReadProject();
    }
    void SaveWorkingCopy() {
        ASSERT_EQ(SaveOrvaProject(m->data, m->report, {m->project.WorkPath, m->project.WorkFile}),
                  0);
    }
    // Selects `key` in the list and double-clicks it.
    void DoubleClick(const std::string& key) {
        view().selectedItem = key;
        nav().MainView_DblClick();
    }
    // Opens container `node` from the tree and double-clicks its item `key`.
    void Use(const std::string& node, const std::string& key) {
        nav().MainTree_NodeClick(node);
        ASSERT_TRUE(key[0] == 'T' || view().icon(key)) << key << " is not listed under " << node;
        DoubleClick(key);
    }
};

template <class Record>
void Add(std::vector<Record>& records, int count) {
    for (int i = 0; i < count; ++i) records.push_back(records.at(0));
}

TEST_F(NavigatorTest, WithoutAProjectTheTreeHoldsTheProgramWideEntries) {
    EXPECT_EQ(view().topNodes, Texts{"C0"});
    EXPECT_EQ(view().treeText("C0"), "ORVA 4.0");
    EXPECT_EQ(view().selectedNode, "C0");
    EXPECT_EQ(view().childTexts("C0"),
              (Texts{"Start Working", "Probe", "Auralisation", "Tools", "Main Database"}));
    EXPECT_EQ(view().childTexts("C1"), (Texts{"Desktop", "Create Project", "Open Project"}));
    EXPECT_FALSE(view().treeHas("C80"));
    EXPECT_EQ(view().iconTexts(), (Texts{"Start Working", "Probe", "Auralisation", "Tools",
                                         "Main Database", "About", "Help"}));
    EXPECT_EQ(view().currentText, "ORVA 4.0");

    // The sample projects follow "Create Empty Project" with their pictures;
    // the list that was there went at once.
    busy.calls.clear();
    nav().MainTree_NodeClick("C3");
    EXPECT_EQ(busy.calls, (std::vector<testing::FakeBusy::Call>{{"Clearing List", 0, 0},
                                                                {"Clearing List", 1, 0}}));
    ASSERT_EQ(view().icons.size(), 19u);
    EXPECT_EQ(view().icons[0].key, "L4");
    EXPECT_EQ(view().icons[4].text, "Church");
    EXPECT_EQ(view().icon("L58")->text, "Tricube");
    EXPECT_EQ(view().icon("L58")->image, 29);
    EXPECT_EQ(view().currentText, "Create Project");

    // A sample starts a new project named after it.
    std::string label;
    m->steps.organizeProject = [&](std::string&, std::string&, std::string& l, bool) {
        label = l;
        return -1;
    };
    DoubleClick("L44");
    EXPECT_EQ(label, "Church");
}

TEST_F(NavigatorTest, TheProjectShowsItsItemCountsAndLeavesWithIt) {
    LoadProject([](ItemSet& s) { Add(s.vertices, 24); });
    EXPECT_EQ(view().treeChildren("C0"), (Texts{"C1", "C80", "C360", "C380", "C450", "C500"}));
    EXPECT_EQ(view().treeText("C80"), "Grand Hall");
    EXPECT_EQ(view().selectedNode, "C80");
    EXPECT_EQ(nav().CurrentLeafId, 80);

    nav().MainTree_NodeClick("C90");
    EXPECT_EQ(view().iconTexts(),
              (Texts{"Vertices (24)", "Edit Tables", "Check Data", "Modify Data"}));
    EXPECT_EQ(view().icon("L151")->image, 6);  // the working copy passes the data check
    EXPECT_EQ(view().childTexts("C90"), (Texts{"Vertices (24)", "Edit Tables"}));
    EXPECT_FALSE(view().treeHas("C93"));

    // A table entry shows its table in the report view.
    DoubleClick("C92");
    EXPECT_EQ(view().mode, ListMode::Report);
    EXPECT_TRUE(view().listVisible);
    EXPECT_EQ(view().selectedNode, "C92");
    EXPECT_EQ(view().currentText, "Vertices (24)");

    // Up from the table lists its container, then the project, then the
    // root, where it stops.
    for (int above : {90, 80, 0, 0}) {
        ListParentLeaf(nav(), view());
        EXPECT_EQ(nav().CurrentLeafId, above);
        EXPECT_EQ(view().selectedNode, "C" + std::to_string(above));
    }
    DoubleClick("C92");

    // Edges read into the project appear in the tree at the next listing,
    // and the selected node stays selected.
    Add(m->data.set(0).edges, 2);
    view().setMenuChecked("Edit_Check", false);
    nav().Leave_Show(0);
    EXPECT_EQ(view().childTexts("C90"), (Texts{"Vertices (24)", "Edges (2)", "Edit Tables"}));
    EXPECT_EQ(view().selectedNode, "C92");
    nav().MainTree_NodeClick("C90");
    EXPECT_EQ(view().icon("L151")->image, 5);

    // The pointer rests on an entry of the list.
    nav().MainView_MouseMove(true, 98, "Vertices (24)");
    EXPECT_EQ(view().pickText, "Double-Click to use: Vertices (24)");

    m->MenuCommand("Project_Close");
    EXPECT_FALSE(view().treeHas("C80"));
    EXPECT_EQ(view().childTexts("C0").size(), 5u);
    // The container shown went with the project: tree and list show the root.
    EXPECT_EQ(nav().CurrentLeafId, 0);
    EXPECT_EQ(view().selectedNode, "C0");
    EXPECT_EQ(view().currentText, "ORVA 4.0");
    EXPECT_EQ(view().iconTexts(), (Texts{"Start Working", "Probe", "Auralisation", "Tools",
                                         "Main Database", "About", "Help"}));
    // and the strip names no entry of a list that is gone.
    EXPECT_EQ(view().pickText, "");
    EXPECT_EQ(view().pickImage, 0);
}

TEST_F(NavigatorTest, UncheckedDataGreysTheEntriesThatNeedItYetTheyStillAct) {
    // A face of a material whose base is nowhere: the working copy fails the check.
    LoadProject([](ItemSet&) {});
    ItemSet& s = m->data.set(0);
    s.wallBook.entries.push_back(testing::MakeEntry("Concrete", "concrete"));
    Face face = s.faces[0];
    face.frontMaterial = "Concrete";
    face.frontMaterialId = 1;
    s.faces.push_back(face);
    SaveWorkingCopy();
    m->SetMenu();
    nav().Leave_Show(1);

    EXPECT_TRUE(view().icon("C170")->ghosted);
    EXPECT_FALSE(view().icon("C90")->ghosted);
    nav().MainTree_NodeClick("C170");
    EXPECT_EQ(view().iconTexts(),
              (Texts{"Load Viewer Position", "Render Room", "Wireframe View", "Hidden Line View"}));
    EXPECT_TRUE(view().icon("L176")->ghosted);
    DoubleClick("L176");
    EXPECT_EQ(ui.texts().back(), "Please check data first!");
    EXPECT_TRUE(modules.made.empty());
    EXPECT_EQ(view().iconTexts().size(), 4u);  // the list stays

    view().setMenuChecked("Edit_Check", true);
    nav().Leave_Show(0);
    EXPECT_FALSE(view().icon("L176")->ghosted);
}

TEST_F(NavigatorTest, CalculationLeavesStartTheirModuleAndOpenTheirView) {
    LoadProject([](ItemSet& s) { Add(s.areas, 1); });
    struct Case {
        std::string node, key, last;
    };
    const Case cases[] = {
        {"C191", "L192", "Maps_Class call DirectAccess 8 1"},
        {"C191", "L193", "Eyes_Class call DirectAccess 8 1"},
        {"C217", "L224", "Maps_Class call DirectAccess 15 1"},
        {"C190", "L227", "Maps_Class call DirectAccess 0 2"},
        {"C190", "L232", "Eyes_Class call DirectAccess -1 3"},
        {"C250", "L253", "Eyes_Class call DirectAccess -2 4"},
        {"C260", "L263", "Rays_Class call DirectAccess 0 2"},
        // The room viewer is open already: it comes to the front, also where
        // a stored position is loaded.
        {"C170", "L177", "Eyes_Class call Activate"},
        {"C170", "L175", "Eyes_Class call Activate"},
    };
    for (const auto& c : cases) {
        modules.journal.clear();
        Use(c.node, c.key);
        ASSERT_FALSE(modules.journal.empty()) << c.key;
        EXPECT_EQ(modules.journal.back(), c.last) << c.key;
    }
    // One room viewer, not a view from an item, took every view; so did one
    // mapping module.
    int viewers = 0, maps = 0;
    for (const auto& made : modules.made) {
        viewers += made->className() == kEyesClass;
        maps += made->className() == kMapsClass;
        if (made->className() == kEyesClass) {
            EXPECT_EQ(made->props["ViewZoom"], 1.08);
        }
    }
    EXPECT_EQ(viewers, 1);
    EXPECT_EQ(maps, 1);
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(NavigatorTest, TableRowsActOnTheirItem) {
    LoadProject([](ItemSet& s) {
        Add(s.vertices, 3);
        Add(s.loudspeakers, 2);
        Add(s.seats, 1);
    });
    struct Case {
        std::string node, row, last;
    };
    const Case cases[] = {
        {"C92", "T2", "Room_Class call EditPage 7 2 -1"},
        // The room module that is open takes the aiming.
        {"C161", "T-1", "Room_Class call DirectAccess -1 3"},
        {"C172", "T1", "Eyes_Class call Cascade 2 0 0 0"},
        {"C181", "T2", "Vision_Class call DirectAccess 2 1"},
    };
    for (const auto& c : cases) {
        modules.journal.clear();
        Use(c.node, c.row);
        ASSERT_FALSE(modules.journal.empty()) << c.node;
        EXPECT_EQ(modules.journal.back(), c.last) << c.node;
    }
    EXPECT_EQ(modules.made.size(), 3u);
    EXPECT_EQ(modules.made[1]->props["ViewFile"], 12);
    EXPECT_EQ(modules.made[1]->props["ViewItem"], 1);
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(NavigatorTest, LampEntriesOnlyWithLamps) {
    LoadProject([](ItemSet& s) {
        Add(s.loudspeakers, 1);
        Add(s.seats, 1);
    });
    EXPECT_EQ(view().childTexts("C160"), (Texts{"Loudspeaker Aiming", "Listener Orientation"}));
    nav().MainTree_NodeClick("C180");
    EXPECT_EQ(view().iconTexts(),
              (Texts{"Loudspeaker View", "Listener Seat View", "Vision Rendering"}));
    EXPECT_FALSE(view().treeHas("C163"));
    EXPECT_FALSE(view().treeHas("C183"));

    Add(m->data.set(0).lamps, 1);
    nav().Leave_Show(0);
    EXPECT_EQ(view().iconTexts(),
              (Texts{"Loudspeaker View", "Listener Seat View", "Lamp View", "Vision Rendering"}));
    EXPECT_EQ(view().childTexts("C160"),
              (Texts{"Loudspeaker Aiming", "Listener Orientation", "Lamp Aiming"}));
    EXPECT_TRUE(view().treeHas("C183"));
    EXPECT_FALSE(view().treeHas("C173"));  // the Standard View has no lamp view
}

TEST_F(NavigatorTest, MenuEntriesRunOnlyWhileTheirItemIsEnabledAndVisible) {
    struct Case {
        std::string node, key, item;
    };
    const Case cases[] = {{"C3", "L4", "Project_New"},
                          {"C0", "L551", "Help_Info"},
                          {"C380", "L382", "Calc_Aural"},
                          {"C450", "L453", "Help_Memory"},
                          {"C500", "L543", "Project_IRBase"}};
    for (const auto& c : cases) {
        int runs = 0;
        m->commands[c.item] = [&runs] { ++runs; };
        view().setMenuEnabled(c.item, false);
        Use(c.node, c.key);
        view().setMenuEnabled(c.item, true);
        view().setMenuVisible(c.item, false);
        DoubleClick(c.key);
        EXPECT_EQ(runs, 0) << c.item;
        view().setMenuVisible(c.item, true);
        DoubleClick(c.key);
        EXPECT_EQ(runs, 1) << c.item;
        m->commands.erase(c.item);
    }
}

TEST_F(NavigatorTest, ANamedProgramThatIsMissingIsReported) {
    Use("C450", "L455");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "ORVA 4.0 ");
    EXPECT_EQ(ui.shown[0].text, "Could not find ZudUrez.exe in " + folder("Program Path"));

    // Installed without its ".exe", in the program folder.
    std::string file = tmp.write("Program Path/ZudUrez", "signals");
    DoubleClick("L455");
    EXPECT_EQ(launcher.opened, Texts{file});
    EXPECT_EQ(ui.shown.size(), 1u);
}

TEST_F(NavigatorTest, ChosenOutputFilesGoToTheProbeAndTheAuralisation) {
    LoadProject([](ItemSet&) {});
    struct Case {
        std::string node, key, chosen, filter, description, startFolder;
        Texts calls;
    };
    const Case cases[] = {
        {"C360",
         "L362",
         "Raytracing/shot.mpc",
         "*.mpc",
         "Impact File (*.mpc)",
         "Raytracing/",
         {"Prob_Class set CurrentFile=\"shot.mpc\"",
          "Prob_Class set CurrentPath=\"" + projects + "Raytracing/\"", "Prob_Class call Organize",
          "Prob_Class call RunImpactFile", "Prob_Class call Show",
          "Prob_Class call Cascade 1 0 0 0"}},
        {"C380",
         "L385",
         "Auralisation/a.bir",
         "*.bir",
         "BIR File (*.bir)",
         "Auralisation/",
         {"Doda_Class call TransmitBIRFile \"" + projects + "Auralisation/\" \"a.bir\"",
          "Doda_Class call Show", "Doda_Class call Cascade 2 0 0 0"}},
    };
    for (const auto& c : cases) {
        modules.journal.clear();
        ui.expectOpenFile(std::nullopt);
        Use(c.node, c.key);
        EXPECT_TRUE(modules.journal.empty()) << "a cancelled choice starts nothing";
        const testing::Shown& dialog = ui.shown.back();
        EXPECT_EQ(dialog.kind, "open");
        EXPECT_EQ(dialog.filter, c.filter);
        EXPECT_EQ(dialog.description, c.description);
        EXPECT_EQ(dialog.text, projects + c.startFolder);

        ui.expectOpenFile(projects + c.chosen);
        DoubleClick(c.key);
        ASSERT_GE(modules.journal.size(), c.calls.size());
        EXPECT_EQ(
            Texts(modules.journal.end() - static_cast<long>(c.calls.size()), modules.journal.end()),
            c.calls);
    }

    // The dialog starts where the channel tells the modules, not in what
    // the program holds; a project without a folder has the current one.
    m->project.ProjectPath.clear();
    ui.expectOpenFile(std::nullopt);
    DoubleClick("L384");
    EXPECT_EQ(ui.shown.back().text, projects + "Raytracing/");
    EXPECT_EQ(ui.shown.back().filter, "*.rsp");
    m->share.PublishNewProject("", "hall");
    ui.expectOpenFile(std::nullopt);
    DoubleClick("L384");
    EXPECT_EQ(ui.shown.back().text, CurrentFolder());
}

}  // namespace
}  // namespace orva
