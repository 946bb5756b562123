// The menu states after project changes, the toolbar's guard, the check
// mark of the data check, the changed mark in the caption, the toolbar
// layout file and the menu help in the caption.
#include "navigator/menu_states.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "app/main_menu.h"
#include "app/main_module.h"
#include "app/toolbar_layout.h"
#include "data/project_files.h"
#include "fakes.h"
#include "items_fixture.h"
#include "libraries/menu_texts.h"
#include "navigator/menu_help.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

using Texts = std::vector<std::string>;

// The files of a folder by name, each with its inode and change time: a
// file written anew (to a temporary name, then renamed) differs.
std::map<std::string, std::pair<ino_t, std::int64_t>> Stamps(const std::string& folder) {
    std::map<std::string, std::pair<ino_t, std::int64_t>> stamps;
    for (const auto& name : EntryNames(folder)) {
        struct stat st {};
        if (::stat((folder + name).c_str(), &st) == 0)
            stamps[name] = {st.st_ino, st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec};
    }
    return stamps;
}

// Runs each job in place and notes how many files had been read, and the
// share channels' files, when the last one ended.
struct RecordingRunner : WorkRunner {
    void Run(const std::function<void()>& job, const std::function<void()>& tick) override {
        job();
        readAfterLastJob = FilesOpenedForReading();
        if (!channels.empty()) channelsAfterLastJob = Stamps(channels);
        tick();
    }
    std::uint64_t readAfterLastJob = 0;
    std::string channels;
    std::map<std::string, std::pair<ino_t, std::int64_t>> channelsAfterLastJob;
};

struct MenuStatesTest : ::testing::Test, testing::TestApp {
    testing::FakeAppHost host;
    RecordingRunner runner;
    std::unique_ptr<MainModule> m;
    std::string projects;

    void SetUp() override {
        workRunner = &runner;
        storeUserName("Ada");
        projects = tmp.sub("Projects");
        m = make();
        ASSERT_TRUE(m->StartUp(host, ""));
    }
    testing::MemoryMainView& view() { return host.view; }

    // A new project of hall `hall`, stored in the projects folder as `name`.
    void WriteProject(const std::string& name, const std::string& hall) {
        m->projects->StartNewProject(hall, projects, name, false);
        ASSERT_TRUE(m->projects->SaveProjectAs(projects, name, false));
    }
};

TEST_F(MenuStatesTest, WithoutAProjectSaveIsOffWhileOpenStillAsks) {
    EXPECT_FALSE(view().menuEnabled("Project_Save"));
    EXPECT_TRUE(view().menuVisible("Project_Save"));
    EXPECT_FALSE(view().menuEnabled("Edit_Check"));
    EXPECT_TRUE(view().menuEnabled("Calc_Probe"));
    // Nothing scripted: a save dialog or question would fail the test.
    m->Main_Atb_ButtonClick("ID_Save");
    EXPECT_TRUE(ui.shown.empty());

    ui.expectOpenFile(std::nullopt);
    m->Main_Atb_ButtonClick("ID_OpenProject");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, "open");
}

TEST_F(MenuStatesTest, OpeningEnablesTheProjectCommandsAndShowsItsPlace) {
    WriteProject("hall", "Hall");
    ASSERT_TRUE(m->projects->OpenProject(projects, "hall.frd"));
    for (const char* item :
         {"Project_Save", "Project_SaveAs", "Project_Ship", "Edit_Menu", "Edit_Check",
          "Room_EditRoom", "Edit_ProjectOptions", "View_Menu", "Room_LookRoom", "View_Room_Data",
          "View_RT", "Mapping_Render", "Calc_Mapping", "Ray_x"})
        EXPECT_TRUE(view().menuEnabled(item)) << item;
    EXPECT_EQ(view().statusText(2), projects + "hall");

    m->MenuCommand("Project_Close");
    EXPECT_FALSE(view().menuEnabled("Ray_x"));
    EXPECT_FALSE(view().menuChecked("Edit_Check"));
    EXPECT_EQ(view().statusText(2), "");
}

TEST_F(MenuStatesTest, CheckMarkFollowsTheDataCheckOfTheWorkingCopy) {
    WriteProject("hall", "Hall");
    ASSERT_TRUE(m->projects->OpenProject(projects, "hall.frd"));
    EXPECT_TRUE(view().menuChecked("Edit_Check"));
    EXPECT_EQ(m->navigator->GetLeafInfo(151).image, 6);

    // A face of a material whose base is nowhere: the working copy fails.
    ItemSet& s = m->data.set(0);
    s.wallBook.entries.push_back(testing::MakeEntry("Concrete", "concrete"));
    Face face = s.faces[0];
    face.frontMaterial = "Concrete";
    face.frontMaterialId = 1;
    s.faces.push_back(face);
    ASSERT_EQ(SaveOrvaProject(m->data, m->report, {m->project.WorkPath, m->project.WorkFile}), 0);
    m->SetMenu();
    EXPECT_FALSE(view().menuChecked("Edit_Check"));
    EXPECT_EQ(m->navigator->GetLeafInfo(151).image, 5);

    // Without its working folder the mark stays off.
    view().setMenuChecked("Edit_Check", true);
    RemoveTree(m->project.WorkPath);
    m->SetMenu();
    EXPECT_FALSE(view().menuChecked("Edit_Check"));
}

TEST_F(MenuStatesTest, OpeningLeavesTheWindowsThreadNoFileWorkAfterItsLastJob) {
    // The windows' thread reads nothing once the last job of the open (the
    // working copy written) has ended: the mark's answer came from the job.
    // Nor does it write the share channels, which wait for the disk.
    WriteProject("hall", "Hall");
    runner.channels = WithSlash(m->share.ChannelPath);
    ASSERT_TRUE(m->projects->OpenProject(projects, "hall.frd"));
    EXPECT_EQ(FilesOpenedForReading(), runner.readAfterLastJob);
    EXPECT_FALSE(runner.channelsAfterLastJob.empty());
    EXPECT_EQ(Stamps(runner.channels), runner.channelsAfterLastJob);
    EXPECT_TRUE(view().menuChecked("Edit_Check"));

    // The same when the working copy is read again.
    view().setMenuChecked("Edit_Check", false);
    m->projects->ReadProject();
    EXPECT_EQ(FilesOpenedForReading(), runner.readAfterLastJob);
    EXPECT_TRUE(view().menuChecked("Edit_Check"));

    // And for Edit > Check, which reads the working copy anew for its answer.
    view().setMenuChecked("Edit_Check", false);
    ui.shown.clear();
    m->projects->Edit_Check_Click();
    EXPECT_EQ(FilesOpenedForReading(), runner.readAfterLastJob);
    EXPECT_TRUE(view().menuChecked("Edit_Check"));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "All speaker models and wall materials were found.");
}

TEST_F(MenuStatesTest, CheckMarkReadsTheWorkingCopyOnlyAfterItChanged) {
    WriteProject("hall", "Hall");
    ASSERT_TRUE(m->projects->OpenProject(projects, "hall.frd"));
    ASSERT_TRUE(view().menuChecked("Edit_Check"));
    const auto opened = FilesOpenedForReading();
    m->SetMenu();
    m->SetMenu();
    EXPECT_EQ(FilesOpenedForReading(), opened);
    EXPECT_TRUE(view().menuChecked("Edit_Check"));

    // A module rewrites the loudspeakers and their speaker models behind
    // the program's back: one of them names a model found nowhere.
    ProjectData copy = m->data;
    ItemSet& s = copy.set(0);
    s.hornBook.entries.push_back(testing::MakeEntry("Lost", "lost"));
    Loudspeaker speaker = s.loudspeakers[0];
    speaker.model = "Lost";
    speaker.modelId = static_cast<std::int32_t>(s.hornBook.entries.size() - 1);
    s.loudspeakers.push_back(speaker);
    const ProjectPlace work{m->project.WorkPath, m->project.WorkFile};
    ASSERT_EQ(SaveProjectFile(copy, m->report, work, kKindHornBook), 0);
    ASSERT_EQ(SaveProjectFile(copy, m->report, work, kKindLoudspeaker), 0);
    m->SetMenu();
    EXPECT_FALSE(view().menuChecked("Edit_Check"));
    const auto rechecked = FilesOpenedForReading();
    EXPECT_GT(rechecked, opened);
    m->SetMenu();
    EXPECT_FALSE(view().menuChecked("Edit_Check"));
    EXPECT_EQ(FilesOpenedForReading(), rechecked);

    // The program's own save of what it holds makes the set whole again.
    ASSERT_EQ(SaveOrvaProject(m->data, m->report, work), 0);
    m->SetMenu();
    EXPECT_TRUE(view().menuChecked("Edit_Check"));
}

TEST_F(MenuStatesTest, SeparatorsFollowTheirGroups) {
    struct Case {
        Texts hide, show;
        const char* separator;
        bool visible;
    };
    const Case cases[] = {
        {{}, {}, "File_s0", true},
        {{"Project_Open", "Project_Close", "File_Temp"}, {}, "File_s0", true},
        {{"Project_Open", "Project_Close", "File_Temp", "View_OpenGLFile"}, {}, "File_s0", false},
        {{"Edit_ProjectOptions", "Edit_ImEx", "File_LocalizeBase"}, {}, "File_s1", false},
        {{"File_MainDB_Menu"}, {}, "File_s3", false},
        {{"File_SendPic"}, {}, "File_s4", false},
        {{"Project_ORVAOptions"}, {}, "File_s5", true},
        {{}, {}, "File_s6", false},  // no recent projects
        {{}, {"File_Path3"}, "File_s6", true},
        {{"Project_Exit"}, {}, "File_s7", false},
        {{"Ray_x"}, {}, "Calc_s1", false},
        {{"Calc_Probe", "Calc_Aural"}, {}, "Calc_s2", true},
        {{"Calc_Probe", "Calc_Aural", "Calc_AuralFilter"}, {}, "Calc_s2", false},
    };
    for (const auto& c : cases) {
        testing::MemoryMainView v;
        SetMenu(v, m->data, m->project);
        for (const auto& item : c.hide) v.setMenuVisible(item, false);
        for (const auto& item : c.show) v.setMenuVisible(item, true);
        SetMenuSeparators(v);
        EXPECT_EQ(v.menuVisible(c.separator), c.visible) << c.separator << " " << c.hide.size();
    }
    // Every separator of the groups is one of the menus'.
    for (const auto& g : MenuSeparatorGroups()) {
        EXPECT_TRUE(view().hasMenuItem(g.separator)) << g.separator;
        for (const char* item : g.items) EXPECT_TRUE(view().hasMenuItem(item)) << item;
    }
    // SetMenu shows the ray tracing again, and its separator with it.
    view().setMenuVisible("Ray_x", false);
    m->SetMenu();
    EXPECT_TRUE(view().menuVisible("Calc_s1"));
}

TEST_F(MenuStatesTest, CaptionMarksAChangedProjectUntilSaved) {
    WriteProject("hall", "Hall");
    ASSERT_TRUE(m->projects->OpenProject(projects, "hall.frd"));
    EXPECT_EQ(view().caption(), "Hall - ORVA 4.0");
    // The options dialog renames the hall each time.
    m->steps.organizeProject = [](std::string&, std::string&, std::string& label, bool) {
        label += " II";
        return 0;
    };
    m->MenuCommand("Edit_ProjectOptions");
    EXPECT_TRUE(m->project.ProjectChanged);
    EXPECT_EQ(view().caption(), "*Hall II - ORVA 4.0");
    m->MenuCommand("Project_Save");
    EXPECT_EQ(view().caption(), "Hall II - ORVA 4.0");

    m->MenuCommand("Edit_ProjectOptions");
    ui.expectQuestion("Project Data has changed", MsgAnswer::No);
    m->MenuCommand("Project_Close");
    EXPECT_EQ(view().caption(), "ORVA 4.0");
}

TEST_F(MenuStatesTest, ToolbarLayoutFileIsWrittenReadAndDamageIgnored) {
    const std::string tlb = m->settings.OrvaPath + kToolbarLayoutFile;
    // None was read: the default layout is written.
    EXPECT_FALSE(FileExists(tlb));
    EXPECT_EQ(view().toolbar, DefaultToolbarLayout());
    m->projects->IniSave();
    EXPECT_EQ(ReadToolbarLayout(tlb), DefaultToolbarLayout());

    // Unknown and repeated keys and stray separators are left out.
    ASSERT_TRUE(WriteFileAtomic(
        tlb,
        "ORVA toolbar 1\r\n-\r\nID_Save\r\nID_Nothing\r\n-\r\n-\r\nID_Center\r\nID_Save\r\n-\r\n"));
    m->projects->IniRead();
    const Texts custom{"ID_Save", "-", "ID_Center"};
    EXPECT_EQ(view().toolbar, custom);
    m->projects->IniSave();
    EXPECT_EQ(ReadToolbarLayout(tlb), custom);

    const std::string damaged[] = {"", "ID_Save\n", "ORVA toolbar 1\nID_Nothing\n-\n",
                                   std::string("ORVA toolbar 1\0ID_Save", 22),
                                   std::string(70 * 1024, 'x')};
    for (const auto& bytes : damaged) {
        ASSERT_TRUE(WriteFileAtomic(tlb, bytes));
        m->projects->IniRead();
        EXPECT_EQ(view().toolbar, DefaultToolbarLayout()) << bytes.substr(0, 20);
    }

    // An OrvaMain.ini of another layout version: the file is not read.
    ASSERT_TRUE(WriteToolbarLayout(tlb, custom));
    m->projects->ini.toolbarVersion = 6;
    ASSERT_TRUE(
        WriteFileAtomic(m->settings.OrvaPath + "OrvaMain.ini", EncodeMainIni(m->projects->ini)));
    m->projects->IniRead();
    EXPECT_EQ(view().toolbar, DefaultToolbarLayout());
    EXPECT_EQ(m->projects->ini.toolbarVersion, kToolbarLayoutVersion);
}

// ---------------------------------------------------------------- menu help

struct MenuHelpTest : ::testing::Test {
    testing::TempFolder tmp;
    MenuTexts texts;
    bool helpOff = false;
    MenuHelp help{texts, helpOff};
    testing::MemoryMainView view;

    void SetUp() override {
        ASSERT_TRUE(texts.Load(tmp.write("menu.ini",
                                         "[All]\n"
                                         "File=The project commands.\n"
                                         "File\\Open Project...=Opens a project.\n"
                                         "File\\Databases\\Speaker Base=The speaker models.\n"
                                         "File\\#*=A recent project.\n")));
        view.captionText = "Hall - ORVA 4.0";
    }
};

TEST_F(MenuHelpTest, BrowsingShowsTheTextsAndClosingRestoresTheCaption) {
    help.MenuSelect(view, "&File");
    EXPECT_EQ(view.caption(), "The project commands.");
    help.MenuSelect(view, "&File\\&Open Project...\tCtrl+O");
    EXPECT_EQ(view.caption(), "Opens a project.");
    help.MenuSelect(view, MenuHelp::MenuPath({"&File", "&Databases", "&Speaker Base"}));
    EXPECT_EQ(view.caption(), "The speaker models.");
    help.MenuSelect(view, "&File\\#&2 /home/ada/Projects/hall");
    EXPECT_EQ(view.caption(), "A recent project.");
    help.MenuSelect(view, "&File\\E&xit");  // no text: an empty caption
    EXPECT_EQ(view.caption(), "");
    help.MenuClosed(view);
    EXPECT_EQ(view.caption(), "Hall - ORVA 4.0");

    // The next menu keeps the caption the window has then.
    view.captionText = "*Hall - ORVA 4.0";
    help.MenuSelect(view, "&File");
    help.MenuClosed(view);
    EXPECT_EQ(view.caption(), "*Hall - ORVA 4.0");
}

TEST_F(MenuHelpTest, WithMenuHelpOffTheCaptionNeverChanges) {
    helpOff = true;
    for (const char* path : {"&File", "&File\\&Open Project...", "File\\Databases\\Speaker Base"}) {
        help.MenuSelect(view, path);
        EXPECT_EQ(view.caption(), "Hall - ORVA 4.0") << path;
    }
    help.MenuClosed(view);
    EXPECT_EQ(view.caption(), "Hall - ORVA 4.0");
    EXPECT_EQ(help.HelpText("File"), "");
}

TEST_F(MenuHelpTest, TextsAreCutCleanedAndReadFromAnyBytes) {
    std::string nul("File=First\0second\n", 18);
    ASSERT_TRUE(texts.Load(tmp.write(
        "t.ini", "[All]\n" + nul + "Edit=" + std::string(300, 'e') + "\nView=Caf\xE9 \n")));
    EXPECT_EQ(texts.GetString("All", "File"), "First");
    EXPECT_EQ(texts.GetString("All", "Edit"), std::string(kMenuTextLength, 'e'));
    EXPECT_EQ(texts.GetString("All", "View"), "Café");  // not UTF-8: Windows-1252
    EXPECT_EQ(texts.GetString("Other", "File"), "");

    // Any bytes load without harm; a file beyond the cap is not read.
    std::string noise;
    for (int i = 0; i < 5000; ++i) noise.push_back(static_cast<char>((i * 7919) % 256));
    texts.Load(tmp.write("noise.ini", "[All]\n" + noise));
    texts.GetString("All", "File");
    EXPECT_FALSE(texts.Load(tmp.write("big.ini", "[All]\nFile=x\n" + std::string(300000, ';'))));
    EXPECT_EQ(texts.GetString("All", "File"), "");
    EXPECT_FALSE(texts.Load(tmp.path() + "missing.ini"));
}

TEST(MenuTextsFile, TheInstallationNamesItOrItLiesBesideTheInstallationFile) {
    testing::TempFolder tmp;
    testing::MapRegistry registry;
    const std::string beside = tmp.write("etc/" + std::string(kMenuTextFileName), "[All]\n");
    EXPECT_EQ(MenuTexts::Locate(registry, tmp.path() + "etc/"), beside);
    const std::string named = tmp.write("etc/texts/menus.ini", "[All]\n");
    registry.put("Libraries", kMenuTextKey, "texts/menus.ini");
    EXPECT_EQ(MenuTexts::Locate(registry, tmp.path() + "etc/"), named);
    // A named file that is missing is not replaced by another.
    registry.put("Libraries", kMenuTextKey, "gone.ini");
    EXPECT_EQ(MenuTexts::Locate(registry, tmp.path() + "etc/"), "");
}

TEST(MenuTextsFile, EveryMenuItemHasAText) {
    MenuTexts texts;
    ASSERT_TRUE(texts.Load(ORVA_MENU_HELP_FILE));
    bool off = false;
    MenuHelp help(texts, off);
    std::map<std::string, const MenuItemDef*> byName;
    for (const auto& def : MainMenuItems()) byName[def.name] = &def;
    for (const auto& def : MainMenuItems()) {
        if (std::string(def.caption) == "-") continue;
        // The recent projects' items show "#&<n> " + folder + name.
        std::string caption = def.caption;
        for (int i = 1; i <= kRecentItems; ++i)
            if (def.name == RecentItemName(i))
                caption = "#&" + std::to_string(i) + " /home/ada/Projects/hall";
        Texts path{caption};
        for (const char* p = def.parent; *p; p = byName.at(p)->parent)
            path.insert(path.begin(), byName.at(p)->caption);
        const std::string text = help.HelpText(MenuHelp::MenuPath(path));
        EXPECT_FALSE(text.empty()) << def.name;
        EXPECT_LE(text.size(), kMenuTextLength) << def.name;
    }
}

}  // namespace
}  // namespace orva
