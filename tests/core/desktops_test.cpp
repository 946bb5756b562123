// The desktops of links: the ".edk" file byte for byte and what it rejects,
// the context menu that adds and removes links, the desktop tables, and the
// project desktop travelling with the project's files.
#include "navigator/desktops.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>

#include "app/main_module.h"
#include "data/project_files.h"
#include "fakes.h"
#include "navigator/desk_file.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

using Texts = std::vector<std::string>;

// Little-endian bytes, as the file holds them.
std::string I16(std::int16_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 2);
}
std::string I32(std::int32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
std::string Ansi(const std::string& ansi) {
    return I16(static_cast<std::int16_t>(ansi.size())) + ansi;
}
std::string Header(std::int32_t count) {
    return std::string("ORVA\x04\x00", 6) + I16(1) + I16(20) + "DK" + I16(0) + I32(0) + I32(count) +
           I32(0) + I32(31);
}
// One record: the id, the 12 reserved bytes, both texts (Windows-1252).
std::string Record(std::int32_t id, const std::string& reserved = std::string(12, '\0'),
                   const std::string& description = "", const std::string& second = "") {
    return I32(id) + reserved + Ansi(description) + Ansi(second);
}

DeskList Links(std::initializer_list<std::int32_t> ids) {
    DeskList list{DeskLink{}};
    for (std::int32_t id : ids) {
        DeskLink link;
        link.LeafId = id;
        list.push_back(link);
    }
    return list;
}

std::vector<std::int32_t> Ids(const DeskList& list) {
    std::vector<std::int32_t> ids;
    for (size_t i = 1; i < list.size(); ++i) ids.push_back(list[i].LeafId);
    return ids;
}

TEST(DeskFile, AnEmptyDesktopIsTheHeaderTheZeroAndTheLeadingRecord) {
    testing::TempFolder tmp;
    const std::string file = tmp.path() + "ORVADesk.edk";
    ASSERT_TRUE(WriteDeskFile(file, Links({})));
    const std::string bytes = *ReadWholeFile(file);
    EXPECT_EQ(bytes.size(), 54u);
    EXPECT_EQ(bytes, Header(0) + I32(0) + Record(0));
    // An empty vector is written the same way.
    EXPECT_EQ(EncodeDeskFile({}), bytes);

    DeskList list = Links({5});
    ASSERT_TRUE(ReadDeskFile(file, list));
    EXPECT_EQ(list, Links({}));
}

TEST(DeskFile, ReservedBytesAndTheSecondTextSurviveReadingAndWriting) {
    testing::TempFolder tmp;
    std::string reserved;
    for (char c = 1; c <= 12; ++c) reserved.push_back(c);
    const std::string bytes = Header(2) + I32(0) + Record(0) +
                              Record(92, reserved, "Caf\xE9 plan", "kept as read") + Record(551);
    const std::string file = tmp.write("in.edk", bytes);

    DeskList list;
    ASSERT_TRUE(ReadDeskFile(file, list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Ids(list), (std::vector<std::int32_t>{92, 551}));
    EXPECT_EQ(list[1].Description, "Caf\xC3\xA9 plan");  // UTF-8 inside
    EXPECT_EQ(list[1].secondText, "kept as read");
    EXPECT_EQ(list[1].reserved[0], 1);
    EXPECT_EQ(list[1].reserved[11], 12);

    const std::string out = tmp.path() + "out.edk";
    ASSERT_TRUE(WriteDeskFile(out, list));
    EXPECT_EQ(*ReadWholeFile(out), bytes);
}

TEST(DeskFile, AnythingButADesktopFileLeavesTheListAsItWas) {
    testing::TempFolder tmp;
    const std::string good = Header(1) + I32(0) + Record(0) + Record(92);
    // Position (0-based) and the bytes written there.
    struct Case {
        const char* what;
        std::string bytes;
    };
    auto patched = [&](size_t at, const std::string& with) {
        std::string b = good;
        b.replace(at, with.size(), with);
        return b;
    };
    const Case cases[] = {
        {"project file magic", patched(4, std::string(1, '\x03'))},
        {"other magic", patched(0, "orva")},
        {"header type 2", patched(6, I16(2))},
        {"revision 19", patched(8, I16(19))},
        {"other code", patched(10, "dk")},
        {"format version 1", patched(12, I16(1))},
        {"reserved 1", patched(14, I32(1))},
        {"count -1", patched(18, I32(-1))},
        {"record length 20", patched(22, I32(20))},
        {"data start 35", patched(26, I32(35))},
        {"non-zero value at 31", patched(30, I32(1))},
        {"more records than bytes", patched(18, I32(2))},
        {"count far past the end", patched(18, I32(0x7FFFFFFF))},
        {"text past the end", patched(52, I16(3))},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"header only", good.substr(0, 30)},
        {"empty", ""},
    };
    const DeskList before = Links({7, 8});
    for (const Case& c : cases) {
        const std::string file = tmp.write("damaged.edk", c.bytes);
        DeskList list = before;
        EXPECT_FALSE(ReadDeskFile(file, list)) << c.what;
        EXPECT_EQ(list, before) << c.what;
    }
    DeskList list = before;
    EXPECT_FALSE(ReadDeskFile(tmp.path() + "missing.edk", list));
    EXPECT_EQ(list, before);
    // The file as it stands is taken.
    ASSERT_TRUE(ReadDeskFile(tmp.write("good.edk", good), list));
    EXPECT_EQ(list, Links({92}));
}

TEST(DeskFile, AProjectDataFileGivenTheDeskExtensionIsRejected) {
    testing::TestApp app;
    ProjectData data;
    for (int kind = 1; kind <= 17; ++kind) DefineKind(data.set(0), kind, data.defaults);
    data.set(0).rooms.push_back(data.set(0).rooms[0]);
    ProgramFolders folders(app.registry);
    Logs logs(folders, app.ui, app.clock);
    AppDataReport report(app.ui, logs);
    const std::string folder = app.tmp.sub("project");
    ASSERT_EQ(SaveOrvaProject(data, report, {folder, "hall"}), 0);
    ASSERT_TRUE(CopyFileAtomic(folder + "hall.frd", folder + "hall.edk"));
    EXPECT_EQ((*ReadWholeFile(folder + "hall.edk"))[4], '\x03');

    DeskList list = Links({3});
    EXPECT_FALSE(ReadDeskFile(folder + "hall.edk", list));
    EXPECT_EQ(list, Links({3}));
}

TEST(DeskFile, TheDeskFileTravelsAloneBetweenProjectAndWorkingFolder) {
    testing::TempFolder tmp;
    const std::string project = tmp.sub("Projects"), work = tmp.sub("Dir$0001.or$");
    // Nothing to copy is no failure.
    EXPECT_TRUE(PutTempEDK(project, "Hall", work, "Hall"));
    EXPECT_FALSE(FileExists(work + "Hall.edk"));

    tmp.write("Projects/Hall.edk", "stored");
    tmp.write("Projects/hall.frd", "room");
    EXPECT_TRUE(PutTempEDK(project, "Hall", work, "Hall"));
    EXPECT_EQ(testing::FolderFiles(work),
              (std::map<std::string, std::string>{{"Hall.edk", "stored"}}));

    tmp.write("Dir$0001.or$/Hall.edk", "changed");
    EXPECT_TRUE(GetTempEDK(project, "Hall", work, "Hall"));
    EXPECT_EQ(*ReadWholeFile(project + "Hall.edk"), "changed");
    EXPECT_EQ(*ReadWholeFile(project + "hall.frd"), "room");
}

// ---------------------------------------------------------------- in the program

struct DesktopTest : ::testing::Test, testing::TestApp {
    testing::FakeAppHost host;
    // The windows of the later starts.
    std::vector<std::unique_ptr<testing::FakeAppHost>> laterHosts;
    std::unique_ptr<MainModule> m;
    std::string projects;
    int newProjectDialogs = 0;

    void SetUp() override {
        storeUserName("Ada");
        projects = tmp.sub("Projects");
        m = make();
        m->steps.organizeProject = [this](std::string&, std::string&, std::string&, bool) {
            ++newProjectDialogs;
            return -1;
        };
        ASSERT_TRUE(m->StartUp(host, ""));
    }

    // Ends the program and starts it again.
    void Restart() {
        m.reset();
        laterHosts.push_back(std::make_unique<testing::FakeAppHost>());
        m = make();
        ASSERT_TRUE(m->StartUp(*laterHosts.back(), ""));
    }
    testing::MemoryMainView& view() { return host.view; }
    Navigator& nav() { return *m->navigator; }
    std::string programDeskFile() { return folder("AppData Path") + "ORVADesk.edk"; }

    // A stored project "hall" with `vertices` vertices, opened.
    void OpenProject(int vertices) {
        ProjectData data;
        ItemSet& s = data.set(0);
        for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, data.defaults);
        s.rooms.push_back(s.rooms[0]);
        s.rooms[1].hallName = "Grand Hall";
        for (int i = 0; i < vertices; ++i) s.vertices.push_back(s.vertices[0]);
        ASSERT_EQ(SaveOrvaProject(data, m->report, {projects, "hall"}), 0);
        ASSERT_TRUE(m->projects->OpenProject(projects, "hall"));
    }
    // Right-clicks list item `key` and chooses `choice` from the menu.
    void RightClick(const std::string& key, const std::string& choice) {
        view().selectedItem = key;
        view().popupChoice = choice;
        nav().MainView_RightButtonUp();
    }
    // The last popup's items as "name: caption".
    Texts LastMenu() {
        Texts items;
        if (view().popups.empty()) return items;
        EXPECT_EQ(view().popups.back().menu, "RMB_Menu");
        for (const auto& i : view().popups.back().items) items.push_back(i.name + ": " + i.caption);
        return items;
    }
    // The local time of the fixed clock as the names of set-aside files carry it.
    std::string Stamp() {
        return LocalTimeText(std::chrono::system_clock::to_time_t(clock.now()), "%Y%m%d-%H%M%S");
    }
    std::string AsideOf(const std::string& file) { return file + ".unreadable-" + Stamp(); }
    Texts DeskWarnings() {
        Texts found;
        for (const std::string& t : ui.texts())
            if (t.find("desktop file") != std::string::npos) found.push_back(t);
        return found;
    }
    std::vector<std::int32_t> StoredIds(const std::string& file) {
        DeskList list;
        EXPECT_TRUE(ReadDeskFile(file, list)) << file;
        return Ids(list);
    }
};

TEST_F(DesktopTest, TheMenuCommandTogglesTheLinkOnTheProgramDesktop) {
    nav().MainTree_NodeClick("C1");
    RightClick("C3", "RMB_LinkDesktop");
    EXPECT_EQ(LastMenu(), Texts{"RMB_LinkDesktop: Add Link to Desktop"});
    EXPECT_EQ(StoredIds(programDeskFile()), std::vector<std::int32_t>{3});
    EXPECT_EQ(nav().CurrentLeafId, 1);  // the container is listed again
    EXPECT_NE(view().icon("C3"), nullptr);

    RightClick("C3", "RMB_LinkDesktop");
    EXPECT_EQ(LastMenu(), Texts{"RMB_LinkDesktop: Remove Link from Desktop"});
    EXPECT_TRUE(StoredIds(programDeskFile()).empty());
    EXPECT_EQ(ReadWholeFile(programDeskFile())->size(), 54u);

    // Table rows and an empty selection open no menu.
    const size_t menus = view().popups.size();
    RightClick("T1", "RMB_LinkDesktop");
    RightClick("", "RMB_LinkDesktop");
    EXPECT_EQ(view().popups.size(), menus);

    // The desktop is read again at the next start.
    RightClick("L4", "RMB_LinkDesktop");
    RightClick("C70", "RMB_LinkDesktop");
    Restart();
    EXPECT_EQ(Ids(m->desks.ProgramDesk), (std::vector<std::int32_t>{4, 70}));
}

// A desk file this program could not read is never written over: before the
// first change it is set aside under a stamped name, once, with one warning.
TEST_F(DesktopTest, AnUnreadableProgramDeskFileIsSetAsideBeforeTheFirstChange) {
    const std::string foreign = "ORVA\x03\x00 not a desktop file";
    ASSERT_TRUE(WriteFileAtomic(programDeskFile(), foreign));
    Restart();
    const std::string aside = AsideOf(programDeskFile());

    // Asking changes nothing.
    EXPECT_FALSE(m->desks.ProgramDeskLink(3, false, false));
    EXPECT_EQ(*ReadWholeFile(programDeskFile()), foreign);
    EXPECT_TRUE(DeskWarnings().empty());

    EXPECT_FALSE(m->desks.ProgramDeskLink(3, true, true));
    EXPECT_FALSE(m->desks.ProgramDeskLink(70, true, true));
    EXPECT_EQ(*ReadWholeFile(aside), foreign);
    EXPECT_EQ(StoredIds(programDeskFile()), (std::vector<std::int32_t>{3, 70}));
    ASSERT_EQ(DeskWarnings().size(), 1u);
    EXPECT_NE(DeskWarnings()[0].find(programDeskFile()), std::string::npos);
    EXPECT_NE(DeskWarnings()[0].find(aside), std::string::npos);

    // The next start reads the new file.
    Restart();
    EXPECT_EQ(Ids(m->desks.ProgramDesk), (std::vector<std::int32_t>{3, 70}));
}

TEST_F(DesktopTest, AnUnreadableProjectDeskFileIsSetAsideBesideTheProject) {
    const std::string damaged = std::string("ORVA\x04\x00", 6) + "cut short";
    ASSERT_TRUE(WriteFileAtomic(projects + "hall.edk", damaged));
    OpenProject(0);
    EXPECT_EQ(m->desks.ProjectDesk, Links({}));
    EXPECT_FALSE(m->project.ProjectChanged);

    nav().MainTree_NodeClick("C80");
    RightClick("C90", "RMB_LinkProject");
    RightClick("C81", "RMB_LinkProject");
    const std::string aside = AsideOf(projects + "hall.edk");
    EXPECT_TRUE(m->project.ProjectChanged);
    EXPECT_EQ(*ReadWholeFile(aside), damaged);
    EXPECT_EQ(StoredIds(m->desks.ProjectDeskFile()), (std::vector<std::int32_t>{90, 81}));
    ASSERT_EQ(DeskWarnings().size(), 1u);
    EXPECT_NE(DeskWarnings()[0].find(projects + "hall.edk"), std::string::npos);
    EXPECT_NE(DeskWarnings()[0].find(aside), std::string::npos);

    // Saving writes the new desktop over the project's desk file; the
    // damaged bytes stay in the kept file.
    ASSERT_TRUE(m->projects->SaveProject());
    EXPECT_EQ(StoredIds(projects + "hall.edk"), (std::vector<std::int32_t>{90, 81}));
    EXPECT_EQ(*ReadWholeFile(aside), damaged);
}

TEST_F(DesktopTest, TheDesktopTableListsEnabledLinksAndTheyActAsTheirEntries) {
    for (std::int32_t id : {92, 4, 90, 999, 70}) m->desks.ProgramDeskLink(id, true, true);
    nav().MainTree_NodeClick("C2");
    EXPECT_EQ(view().mode, ListMode::Report);
    EXPECT_EQ(view().background, 0xF0F0B2u);
    // Without a project neither the vertices nor anything under the
    // project's entry is shown; an unknown entry never is.
    EXPECT_EQ(view().tableLines(),
              (Texts{"Project\tDescription", "Create Empty Project\t", "Open Project\t"}));
    ASSERT_TRUE(view().table);
    EXPECT_EQ(view().table->key(0), "L4");
    EXPECT_EQ(view().table->image(0), 3);
    EXPECT_EQ(view().table->key(1), "C70");
    // The measured widths: the widest text plus the margins.
    EXPECT_EQ(view().table->columnWidth(1), DefaultTextWidth("Description") + 200);
    EXPECT_EQ(view().table->columnWidth(0), DefaultTextWidth("Create Empty Project") + 400);

    OpenProject(24);
    nav().MainTree_NodeClick("C2");
    EXPECT_EQ(view().tableLines(),
              (Texts{"Project\tDescription", "Vertices (24)\t", "Create Empty Project\t",
                     "Room Edit\t", "Open Project\t"}));
    EXPECT_EQ(view().table->key(0), "C92");
    EXPECT_EQ(view().table->image(0), 98);
    EXPECT_FALSE(view().table->ghosted(2));
    // The links stay in the list whether shown or not.
    EXPECT_EQ(Ids(m->desks.ProgramDesk), (std::vector<std::int32_t>{92, 4, 90, 999, 70}));

    // A "C" row opens its entry, an "L" row runs its action.
    view().selectedItem = "C92";
    nav().MainView_DblClick();
    EXPECT_EQ(nav().CurrentLeafId, 92);
    EXPECT_EQ(view().selectedNode, "C92");
    EXPECT_EQ(view().tableLines().size(), 25u);  // the vertex table
    nav().MainTree_NodeClick("C2");
    view().selectedItem = "L4";
    nav().MainView_DblClick();
    EXPECT_EQ(newProjectDialogs, 1);
}

TEST_F(DesktopTest, GreyedEntriesAreListedGreyed) {
    OpenProject(0);
    view().setMenuChecked("Edit_Check", false);  // the data is not checked
    m->desks.ProgramDeskLink(170, true, true);   // needs checked data
    nav().MainTree_NodeClick("C2");
    ASSERT_EQ(view().tableLines().size(), 2u);
    EXPECT_TRUE(view().table->ghosted(0));
}

TEST_F(DesktopTest, TheProjectDesktopTravelsWithTheProject) {
    // Without a project the menu offers the program desktop alone.
    nav().MainTree_NodeClick("C1");
    RightClick("C70", "");
    EXPECT_EQ(LastMenu(), Texts{"RMB_LinkDesktop: Add Link to Desktop"});

    // A project folder without a desk file: an empty project desktop, even
    // after another project's links.
    m->desks.ProjectDesk = Links({4});
    OpenProject(2);
    EXPECT_EQ(m->desks.ProjectDesk, Links({}));
    const std::string work = m->desks.ProjectDeskFile();
    EXPECT_EQ(work, m->project.WorkPath + "hall.edk");

    // Asking changes nothing.
    nav().MainTree_NodeClick("C80");
    RightClick("C90", "");
    EXPECT_EQ(LastMenu(), (Texts{"RMB_LinkDesktop: Add Link to Desktop",
                                 "RMB_LinkProject: Add Link to Project Desktop"}));
    EXPECT_FALSE(m->project.ProjectChanged);
    EXPECT_FALSE(FileExists(work));

    RightClick("C90", "RMB_LinkProject");
    EXPECT_TRUE(m->project.ProjectChanged);
    EXPECT_EQ(view().caption().substr(0, 1), "*");  // awaits saving, as the window shows
    EXPECT_EQ(StoredIds(work), std::vector<std::int32_t>{90});
    EXPECT_FALSE(FileExists(projects + "hall.edk"));
    EXPECT_TRUE(m->desks.ProgramDesk.size() == 1);  // the other desktop is untouched
    RightClick("C90", "");
    EXPECT_EQ(LastMenu().back(), "RMB_LinkProject: Remove Link from Project Desktop");

    nav().MainTree_NodeClick("C81");
    EXPECT_EQ(view().tableLines(), (Texts{"Project\tDescription", "Room Edit\t"}));
    EXPECT_EQ(view().background, 0xF0F0B2u);

    // Saving carries it beside the project; opening again reads it.
    ASSERT_TRUE(m->projects->SaveProject());
    EXPECT_FALSE(m->project.ProjectChanged);
    EXPECT_EQ(*ReadWholeFile(projects + "hall.edk"), *ReadWholeFile(work));
    m->desks.ClearProjectDesk();
    ASSERT_TRUE(m->projects->OpenProject(projects, "hall"));
    EXPECT_EQ(Ids(m->desks.ProjectDesk), std::vector<std::int32_t>{90});

    // A new project starts empty.
    m->projects->StartNewProject("Other", projects, "other", false);
    EXPECT_EQ(m->desks.ProjectDesk, Links({}));
}

}  // namespace
}  // namespace orva
