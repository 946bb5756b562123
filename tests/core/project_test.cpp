// The project in hand end to end: new, save, change, close, open, save as,
// the recent list, old-format files, failed saves and working folders.
#include "app/project_commands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <set>
#include <thread>

#include "app/folders.h"
#include "app/main_module.h"
#include "base_fixture.h"
#include "data/book_files.h"
#include "data/data_check.h"
#include "data/kinds.h"
#include "data/project_files.h"
#include "fakes.h"
#include "platform/files.h"
#include "project/file_set.h"
#include "project/main_ini.h"
#include "text/paths.h"

namespace orva {
namespace {

using testing::FakeAppHost;

// Writes a project with the program's own writer: a room and `vertices` vertices.
void WriteProject(const std::string& folder, const std::string& name, const std::string& hall,
                  int vertices = 2, const std::string& third = "") {
    // Each written project gets its own throwaway UI, clock, registry, folders and log, so nothing
    // the writer reports reaches the fixture's UI or its queued answers.
    testing::ScriptedUi ui;
    testing::FixedClock clock;
    testing::MapRegistry registry;
    ProgramFolders folders(registry);
    Logs logs(folders, ui, clock);
    AppDataReport report(ui, logs);
    ProjectData data;
    ItemSet& set = data.set(0);
    // Each of the kinds 1 to 17 starts with a default record at index 0; the lines below copy
    // those defaults as templates, and StoredVertices later subtracts that one default from the
    // count.
    for (int kind = 1; kind <= 17; ++kind) DefineKind(set, kind, data.defaults);
    // The appended copy of the default room is the project's own room; the hall label goes to
    // hallName, and `third` goes to names68[0], which later shows in the caption as "Winter of
    // Hall".
    RoomRecord room = set.rooms[0];
    room.hallName = hall;
    room.names68[0] = third;
    set.rooms.push_back(room);
    // Vertex i is named "Pi" and placed at x = i; with vertices = 3 the set holds P1 to P3 plus
    // the default, four records in all.
    for (int i = 1; i <= vertices; ++i) {
        Vertex v = set.vertices[0];
        v.name = "P" + std::to_string(i);
        v.position = {float(i), 0, 0};
        set.vertices.push_back(v);
    }
    MakeFolders(folder);
    // An ASSERT inside this void helper returns only from the helper; the calling test still goes
    // on, so a failed write shows up in that test's later checks.
    ASSERT_EQ(SaveOrvaProject(data, report, {folder, name}), 0);
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    // Tests compare two snapshots to prove that a refused or failed operation left a folder byte
    // for byte as it was.
    return testing::FolderFiles(folder);
}

// tmp, ui, busy, make and workRunner are used here without qualification and come from the base
// fixtures; `m` is the module under test, and `projects` is a folder under tmp.
struct ProjectTest : ::testing::Test, testing::TestApp {
    FakeAppHost host;
    std::unique_ptr<MainModule> m;
    std::string projects;

    // What the options dialog answers when asked.
    struct Organize {
        // The stub treats any negative result as Cancel: no field is changed and no folder is
        // made. Tests use 1 for a new or moved project and 0 for a label-only change.
        int result = 1;
        std::string folder, base, label;
        // Counts every call of the stub, including cancelled ones.
        int calls = 0;
    } organize;

    // The projects folder and the user name are set before make(), and the dialog stub is
    // installed before StartUp, so the module sees both from its first command.
    void SetUp() override {
        projects = tmp.sub("Projects");
        storeUserName("Ada");
        m = make();
        m->steps.organizeProject = [this](std::string& folder, std::string& base,
                                          std::string& label, bool) {
            ++organize.calls;
            if (organize.result >= 0) {
                // An empty field keeps the value the program proposed, so a test fills only what
                // it wants changed; {0, "", "", "New Label"} changes just the label.
                if (!organize.folder.empty()) folder = organize.folder;
                if (!organize.base.empty()) base = organize.base;
                if (!organize.label.empty()) label = organize.label;
                // The folder is made even when the stub left it unchanged, so making an existing
                // folder has to be harmless.
                MakeFolders(folder);  // the dialog creates a missing folder
            }
            return organize.result;
        };
        // An empty command line opens no project; the command-line test passes a quoted path
        // instead.
        ASSERT_TRUE(m->StartUp(host, ""));
    }

    // Short names for the project commands and for the state of the project in hand.
    ProjectCommands& p() { return *m->projects; }
    ProjectInHand& hand() { return m->project; }

    // A module changed the working copy: one more vertex, saved there.
    void ChangeWorkingCopy() {
        // Appends a copy of the default vertex and writes only the vertex kind into the working
        // folder under the working file name. A project written with two vertices then stores
        // three once it is saved back.
        ItemSet& set = m->data.set(0);
        Vertex v = set.vertices[0];
        v.name = "NEW";
        set.vertices.push_back(v);
        SaveProjectFile(m->data, m->report, {hand().WorkPath, hand().WorkFile}, kKindVertex);
        // Set by hand as a module would set it; without it, Save and Close would find nothing to
        // do.
        hand().ProjectChanged = true;
    }
    // A project of two vertices and loudspeaker "Main" on speaker model
    // "Horn12" (base name "horn12") in `models`.
    void WriteSpeakerProject(const std::string& folder, const std::string& name,
                             const std::string& models) {
        // The base project is written, read back in full, extended and written again, so the horn
        // book and loudspeaker records go through the program's own writer.
        WriteProject(folder, name, "Hall", 2);
        ProjectData d;
        // The mask selects which kinds are read, as in the later readbacks of a whole project.
        ASSERT_EQ(i_ReadOrvaProject(d, m->report, {folder, name}, 0x3FFFE), 0);
        ItemSet& s = d.set(0);
        // Path 0 stays empty; the entry's pathIndex of 1 points at `models`, and the loudspeaker's
        // modelId of 1 refers to book entry 1.
        s.hornBook.paths = {"", models};
        BookEntry horn;
        horn.name = "Horn12", horn.baseName = "horn12", horn.pathIndex = 1;
        s.hornBook.entries.push_back(horn);
        Loudspeaker l = s.loudspeakers[0];
        l.name = "Main", l.model = "Horn12", l.modelId = 1;
        s.loudspeakers.push_back(l);
        ASSERT_EQ(SaveOrvaProject(d, m->report, {folder, name}), 0);
    }
    // Reads only the vertex kind (bit kKindVertex) and subtracts the default record, so a project
    // written with two vertices counts 2. The read's return code is ignored.
    size_t StoredVertices(const std::string& folder, const std::string& name) {
        ProjectData d;
        i_ReadOrvaProject(d, m->report, {folder, name}, 1 << kKindVertex);
        return d.set(0).vertices.size() - 1;
    }
};

// The same with the project's file work on a thread of its own, as the
// window system runs it.
struct ProjectAsideTest : ProjectTest {
    // Runs the project's file jobs on threads of its own and records which thread ran each job.
    testing::ThreadRunner runner;
    void SetUp() override {
        // Set before ProjectTest::SetUp, because the module is built in there by make() and must
        // pick up this runner.
        workRunner = &runner;
        ProjectTest::SetUp();
    }
};

TEST_F(ProjectAsideTest, FilesAreReadAndWrittenAsideWhileQuestionsStayOnTheWindowsThread) {
    // The test's own thread stands for the window thread in every check below.
    const std::thread::id windows = std::this_thread::get_id();
    std::string folder = projects + "Moved/";
    // The models folder "Gone/" is never created, so the reference check during the read cannot
    // find Horn12 and writes a log.
    WriteSpeakerProject(folder, "moved", tmp.path() + "Gone/");
    // Cleared so that only calls made by the open and the save are checked.
    busy.calls.clear();
    ui.shown.clear();

    // The reference check inside the read finds the model nowhere and asks
    // about its log.
    ui.expectQuestion("A logfile has been created", MsgAnswer::No);
    // Horn12 is kept even though it was not found; the open does not swap in a default.
    ASSERT_TRUE(p().OpenProject(folder, "moved"));
    EXPECT_TRUE(hand().ProjectLoaded);
    ASSERT_EQ(m->data.set(0).loudspeakers.size(), 2u);
    EXPECT_EQ(m->data.set(0).loudspeakers[1].model.str(), "Horn12");
    EXPECT_EQ(host.view.caption(), "Hall - ORVA 4.0");
    // Copying in, reading and writing the working copy, writing the share
    // channels.
    EXPECT_EQ(runner.jobThreads.size(), 4u);
    ChangeWorkingCopy();
    ASSERT_TRUE(p().SaveProject());
    EXPECT_EQ(StoredVertices(folder, "moved"), 3u);
    EXPECT_EQ(runner.jobThreads.size(), 5u);

    // Every file job ran off the window thread, while every message and busy-window update ran on
    // it.
    for (std::thread::id job : runner.jobThreads) EXPECT_NE(job, windows);
    ASSERT_FALSE(ui.shown.empty());
    for (const auto& shown : ui.shown) EXPECT_EQ(shown.thread, windows) << shown.text;
    ASSERT_FALSE(busy.calls.empty());
    for (const auto& call : busy.calls) EXPECT_EQ(call.thread, windows) << call.text;
}

TEST_F(ProjectTest, TheBusyWindowMovesWithEachKindReadAndEachPairChecked) {
    // Fifty vertices make the vertex file big enough to give the reading several distinct progress
    // values.
    WriteProject(projects + "Hall/", "hall", "Hall", 50);
    busy.calls.clear();
    ASSERT_TRUE(p().OpenProject(projects + "Hall/", "hall"));
    std::vector<double> reading, checking;
    for (const auto& call : busy.calls) {
        if (call.text == "Read Project") reading.push_back(call.fraction);
        if (call.text == "Check References") checking.push_back(call.fraction);
    }
    // Each kind by the bytes of its file; the six pairs of the check.
    EXPECT_TRUE(std::is_sorted(reading.begin(), reading.end()));
    // Reading reports at least four distinct values, from 0.3 or more up to exactly 0.9; the check
    // reports six values above 0.7 that also end at 0.9.
    EXPECT_GE(std::set<double>(reading.begin(), reading.end()).size(), 4u);
    EXPECT_GE(reading.front(), 0.3);
    EXPECT_DOUBLE_EQ(reading.back(), 0.9);
    ASSERT_EQ(checking.size(), 6u);
    EXPECT_TRUE(std::is_sorted(checking.begin(), checking.end()));
    EXPECT_GT(checking.front(), 0.7);
    EXPECT_DOUBLE_EQ(checking.back(), 0.9);
}

TEST_F(ProjectTest, NewSaveChangeCloseAndOpenAgain) {
    // Aggregate order is result, folder, base, label; calls stays 0.
    organize = {1, projects + "Hall/", "hall", "Concert Hall"};
    m->MenuCommand("Project_New");
    EXPECT_EQ(organize.calls, 1);
    std::string folder = projects + "Hall/";
    // A new project is saved at once under the chosen base name, so it is loaded and not yet
    // changed.
    EXPECT_TRUE(FileExists(folder + "hall.frd"));
    EXPECT_TRUE(hand().ProjectLoaded);
    EXPECT_FALSE(hand().ProjectChanged);
    EXPECT_EQ(hand().ProjectPath, folder);
    EXPECT_EQ(host.view.caption(), "Concert Hall - ORVA 4.0");
    // The working copy lives in a separate work folder that IsWorkFolder recognises, not in the
    // project's own folder.
    EXPECT_TRUE(IsWorkFolder(hand().WorkPath));
    EXPECT_TRUE(FolderExists(hand().WorkPath));
    ASSERT_FALSE(p().ini.recent.empty());
    EXPECT_EQ(p().ini.recent[0], (RecentProject{folder, "hall"}));
    // A menu caption is "#&" plus the position, a space, the folder and the base name; with one
    // recent project only the first item is visible.
    EXPECT_EQ(host.view.menuCaption("File_Path1"), "#&1 " + folder + "hall");
    EXPECT_TRUE(host.view.menuVisible("File_Path1"));
    EXPECT_FALSE(host.view.menuVisible("File_Path2"));

    // Changed: Cancel keeps everything, No closes without saving.
    ChangeWorkingCopy();
    // Cancel leaves the project loaded. The work path is kept so the test can check that No
    // removes the working copy.
    ui.expectQuestion("Project Data has changed", MsgAnswer::Cancel);
    m->MenuCommand("Project_Close");
    EXPECT_TRUE(hand().ProjectLoaded);
    std::string work = hand().WorkPath;
    ui.expectQuestion("Project Data has changed", MsgAnswer::No);
    m->MenuCommand("Project_Close");
    EXPECT_FALSE(hand().ProjectLoaded);
    EXPECT_EQ(hand().ProjectFile, "");
    EXPECT_FALSE(FileExists(work + "hall.frd"));  // the working copy is gone
    // No discarded the change, so the stored project still has none of its own vertices.
    EXPECT_EQ(StoredVertices(folder, "hall"), 0u);
    EXPECT_EQ(host.view.caption(), "ORVA 4.0");

    // Open again from the recent list; change; Yes saves before closing.
    m->MenuCommand("File_Path1");
    // Reopening from the recent list makes a new working copy from the stored files.
    EXPECT_TRUE(hand().ProjectLoaded);
    ChangeWorkingCopy();
    ui.expectQuestion("Project Data has changed", MsgAnswer::Yes);
    m->MenuCommand("Project_Close");
    EXPECT_FALSE(hand().ProjectLoaded);
    // Yes saved the extra vertex before closing: 0 + 1 = 1.
    EXPECT_EQ(StoredVertices(folder, "hall"), 1u);
    // The first message of the test is the close question; its title has two spaces before the
    // dash.
    EXPECT_EQ(ui.shown[0].title, "ORVA 4.0  - Close Project");
}

TEST_F(ProjectTest, CancelledOptionsDialogCreatesNothing) {
    // A negative result cancels; the empty snapshot shows that neither a folder nor a file was
    // made.
    organize.result = -1;
    m->MenuCommand("Project_New");
    EXPECT_FALSE(hand().ProjectLoaded);
    EXPECT_TRUE(Snapshot(projects).empty());
}

TEST_F(ProjectTest, OpenDialogOpensAFrdAndOffersTheRoomEditor) {
    WriteProject(projects + "Church/", "Church", "St. Mary", 3);
    int roomEdits = 0;
    // Replaces the room editor command with a counter, so the Yes answer to "Draw Room" can be
    // seen.
    m->commands["Room_EditRoom"] = [&] { ++roomEdits; };
    ui.expectOpenFile(projects + "Church/Church.frd");
    ui.expectQuestion("Loading Complete. Draw Room", MsgAnswer::Yes);
    m->MenuCommand("Project_Open");
    EXPECT_EQ(roomEdits, 1);
    EXPECT_EQ(hand().ProjectFile, "Church");
    // Three own vertices plus the default make four.
    EXPECT_EQ(m->data.set(0).vertices.size(), 4u);
    EXPECT_EQ(host.view.caption(), "St. Mary - ORVA 4.0");
    // The chosen folder became the projects folder.
    std::int32_t flags = 0;
    // The flags out parameter is not checked here.
    EXPECT_EQ(GetDatabaseFolder(m->folders, 0, flags), projects + "Church/");
}

TEST_F(ProjectTest, SaveAsProposesTheThirdNameAndMovesTheProject) {
    // The third name "Winter" is stored in the room's names68[0]; Save As proposes base + "_" +
    // third, so "hall_Winter".
    WriteProject(projects, "hall", "Hall", 1, "Winter");
    // A name given with ".frd" opens the same project as the bare base name.
    m->projects->OpenProject(projects, "hall.frd");
    EXPECT_EQ(host.view.caption(), "Winter of Hall - ORVA 4.0");
    // The queued answer picks the target; the dialog's proposal is recorded in ui.shown, which the
    // next checks read.
    ui.expectSaveFile(projects + "Moved/hall_Winter.frd");
    MakeFolders(projects + "Moved/");
    EXPECT_TRUE(p().Project_SaveAs_Click());
    EXPECT_EQ(ui.shown.back().text, projects + "hall_Winter");  // the proposal
    EXPECT_EQ(hand().ProjectPath, projects + "Moved/");
    EXPECT_EQ(hand().ProjectFile, "hall_Winter");
    // Files of the project in hand are named in lower case.
    EXPECT_EQ(ResolveNoCase(projects + "Moved/hall_Winter.fvt"),
              projects + "Moved/hall_winter.fvt");
    // Save As copies to the new place and leaves the old files where they were.
    EXPECT_TRUE(FileExists(projects + "hall.frd"));  // the old place is left as it was

    // The third name already in the base name: proposed as it is.
    ui.expectSaveFile(std::nullopt);
    // nullopt stands for a cancelled dialog, so Save As returns false. The proposal now starts in
    // Moved/ and does not add "_Winter" a second time.
    EXPECT_FALSE(p().Project_SaveAs_Click());
    EXPECT_EQ(ui.shown.back().text, projects + "Moved/hall_Winter");
}

TEST_F(ProjectTest, AProjectOpenedFromTheProgramFolderIsSavedInTheProjectsFolder) {
    // The installed samples lie in the program folder, read-only.
    const std::string samples = m->folders.GetProgramFolder(kProgramFolder) + "samples/";
    // Written into the program's own samples folder, which is not the projects folder.
    WriteProject(samples, "sample01", "Amphitheatre", 2);
    std::int32_t flags = 0;
    // Index 0 is the projects folder, read back the same way with GetDatabaseFolder.
    SetDatabaseFolder(m->folders, 0, 0, projects);
    ui.expectOpenFile(samples + "sample01.frd");
    ui.expectQuestion("Loading Complete. Draw Room", MsgAnswer::No);
    m->MenuCommand("Project_Open");
    ASSERT_EQ(hand().ProjectPath, samples);
    // Opening there did not make it the projects folder.
    EXPECT_EQ(GetDatabaseFolder(m->folders, 0, flags), projects);

    // Save is Save As, starting in the projects folder.
    ui.expectSaveFile(projects + "mine.frd");
    // Because the project lies in the program folder, Save acts as Save As, and the dialog
    // proposes the projects folder with the old base name.
    m->MenuCommand("Project_Save");
    EXPECT_EQ(ui.shown.back().text, projects + "sample01");
    EXPECT_EQ(hand().ProjectPath, projects);
    EXPECT_TRUE(FileExists(projects + "mine.frd"));
    // Save As of a project kept in a writable folder starts where it lies.
    ui.expectSaveFile(std::nullopt);
    // The project now lies in a writable folder, so the proposal keeps its own folder and base
    // name "mine".
    EXPECT_FALSE(p().Project_SaveAs_Click());
    EXPECT_EQ(ui.shown.back().text, projects + "mine");
}

TEST_F(ProjectTest, SaveOnANewProjectIsSaveAs) {
    // Makes a loaded project first; the StartNewProject call below then replaces it with a draft
    // that has no stored place.
    organize = {1, projects, "fresh", "Fresh"};
    m->MenuCommand("Project_New");
    // Closed without a place: a prototype not yet saved anywhere.
    m->projects->StartNewProject("Draft", projects, "draft", false);
    EXPECT_FALSE(hand().ProjectLoaded);
    ui.expectSaveFile(projects + "draft.frd");
    // Save on the unplaced draft asks for a file and writes the whole project there.
    m->MenuCommand("Project_Save");
    EXPECT_TRUE(hand().ProjectLoaded);
    EXPECT_TRUE(FileExists(projects + "draft.frd"));
}

TEST_F(ProjectTest, RecentListKeepsTenAndMovesReopenedProjectsUp) {
    // p1 to p11 share one folder and each has the default two vertices.
    for (int i = 1; i <= 11; ++i) WriteProject(projects, "p" + std::to_string(i), "H");
    for (int i = 1; i <= 11; ++i) m->projects->OpenProject(projects, "p" + std::to_string(i));
    // Each open puts its project first, and the list stops at ten, so after eleven opens p1 is
    // dropped.
    ASSERT_EQ(p().ini.recent.size(), 10u);
    EXPECT_EQ(p().ini.recent.front().name, "p11");
    EXPECT_EQ(p().ini.recent.back().name, "p2");  // p1 fell off
    // Reopening an entry moves it to the front without a duplicate: the size stays 10 and p11
    // moves to second place.
    m->projects->OpenProject(projects, "p5");
    ASSERT_EQ(p().ini.recent.size(), 10u);
    EXPECT_EQ(p().ini.recent[0].name, "p5");
    EXPECT_EQ(p().ini.recent[1].name, "p11");
    EXPECT_EQ(std::count_if(p().ini.recent.begin(), p().ini.recent.end(),
                            [](const RecentProject& r) { return r.name == "p5"; }),
              1);
    // The list survives a restart through OrvaMain.ini.
    m->ShutDown();
    auto again = make();
    FakeAppHost host2;
    ASSERT_TRUE(again->StartUp(host2, ""));
    EXPECT_EQ(again->projects->ini.recent, p().ini.recent);
    EXPECT_EQ(host2.view.menuCaption("File_Path1"), "#&1 " + projects + "p5");
    // Ten entries make all ten recent menu items visible.
    EXPECT_TRUE(host2.view.menuVisible("File_Path10"));
}

TEST_F(ProjectTest, DeletedRecentProjectIsReportedAndChangesNothing) {
    WriteProject(projects, "gone", "Gone");
    m->projects->OpenProject(projects, "gone");
    // Closed first, so the failed open below has nothing in hand to disturb.
    m->MenuCommand("Project_Close");
    RemoveFile(projects + "gone.frd");
    m->MenuCommand("File_Path1");
    // The message names the full path of the .frd, and the entry stays in the recent list.
    EXPECT_EQ(ui.shown.back().text, "File not found: " + projects + "gone.frd");
    EXPECT_EQ(ui.shown.back().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(hand().ProjectLoaded);
    EXPECT_EQ(p().ini.recent.size(), 1u);
}

TEST_F(ProjectTest, OlderFormatIsOverwrittenOnlyWhenTheUserAgrees) {
    WriteProject(projects, "old", "Old");
    m->projects->OpenProject(projects, "old");
    // Mark the stored room file as written by an older version (version 0).
    std::string frd = projects + "old.frd";
    // Zeroes the two bytes that the comment above names as the version; only the stored file is
    // touched, not the working copy.
    std::string bytes = *ReadWholeFile(frd);
    bytes[12] = 0;
    bytes[13] = 0;
    ASSERT_TRUE(WriteFileAtomic(frd, bytes));
    ChangeWorkingCopy();
    // Taken after the change; the change went only to the working copy, so this is still the state
    // of the stored files.
    auto before = Snapshot(projects);

    ui.expectQuestion("Project already exists in an older format", MsgAnswer::No);
    // No refuses the save: it returns false, every stored byte stays, and the change is still
    // pending.
    EXPECT_FALSE(p().SaveProject());
    EXPECT_EQ(Snapshot(projects), before);
    EXPECT_TRUE(hand().ProjectChanged);

    ui.expectQuestion("Project already exists in an older format", MsgAnswer::Yes);
    EXPECT_TRUE(p().SaveProject());
    EXPECT_FALSE(hand().ProjectChanged);
    // Two vertices plus the one from ChangeWorkingCopy make three.
    EXPECT_EQ(StoredVertices(projects, "old"), 3u);
}

TEST_F(ProjectTest, SaveFailingHalfWayLeavesEveryStoredFileUnchanged) {
    // Five hundred vertices give the files enough bytes to run past the 2000-byte file size limit
    // set below.
    WriteProject(projects, "safe", "Safe", 500);
    m->projects->OpenProject(projects, "safe");
    ChangeWorkingCopy();
    auto before = Snapshot(projects);

    // A disk that fills up while the copies are written.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process, so the save sees a failed write.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &small);
    bool saved = p().SaveProject();
    // Limit and handler are restored before any check, so later snapshots and writes are not
    // limited.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Snapshot(projects), before);
    EXPECT_TRUE(hand().ProjectChanged);
    // A failed save reports a message that contains "could not be saved".
    EXPECT_NE(ui.shown.back().text.find("could not be saved"), std::string::npos);

    // A file that cannot be replaced (a folder in its place) after others were.
    MakeFolders(projects + "safe.fed/");
    tmp.write("Projects/safe.fed/keep", "k");
    ItemSet& set = m->data.set(0);
    // One more edge makes the edge file differ, so the save has to replace safe.fed.
    set.edges.push_back(set.edges[0]);
    SaveProjectFile(m->data, m->report, {hand().WorkPath, hand().WorkFile}, kKindEdge);
    // Taken again, because the folder and its "keep" file are now part of the stored state.
    before = Snapshot(projects);
    EXPECT_FALSE(p().SaveProject());
    EXPECT_EQ(Snapshot(projects), before);
    EXPECT_TRUE(hand().ProjectChanged);
}

TEST_F(ProjectTest, NothingToSaveLeavesExistingProjectsAlone) {
    // With no project in hand, SaveProject goes to Save As; choosing an existing project there
    // must not overwrite it.
    WriteProject(projects, "keep", "Keep");
    auto before = Snapshot(projects);
    // No project in hand: saving goes to Save As, whose target is an existing
    // project. (The Save menu item itself is disabled then.)
    ui.expectSaveFile(projects + "keep.frd");
    // The return value is not checked; only the unchanged folder and the unloaded state count
    // here.
    p().SaveProject();
    EXPECT_EQ(Snapshot(projects), before);
    EXPECT_FALSE(hand().ProjectLoaded);
}

TEST_F(ProjectTest, AFileThatIsNoProjectOpensNothing) {
    WriteProject(projects + "Hall/", "hall", "Concert Hall");
    // A real project is opened first, so each failed open can be shown to leave it in hand.
    ASSERT_TRUE(p().OpenProject(projects + "Hall/", "hall"));
    const std::string file = hand().ProjectFile, work = hand().WorkPath;
    const auto recent = p().ini.recent;
    const std::string caption = host.view.caption();

    struct Case {
        const char* file;
        std::string bytes;
        const char* reason;
    };
    // A valid project file whose byte 12 is set to a value the reader rejects.
    std::string newer = *ReadWholeFile(projects + "Hall/hall.frd");
    newer[12] = 7;  // a room record version this program does not know
    const Case cases[] = {
        {"archive.frd", "PK\x03\x04" + std::string(200, 'z'), "not an ORVA project file"},
        {"newer.frd", newer, "a record version this program does not know"},
        {"short.frd", "ORVA", "the file is damaged or cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // tmp.write returns the full path of the written file.
        const std::string path = tmp.write(std::string("Projects/") + c.file, c.bytes);
        ui.shown.clear();
        ui.expectOpenFile(path);
        m->MenuCommand("Project_Open");
        // Exactly two: the open dialog and one message, so each failure is reported once and not
        // twice.
        ASSERT_EQ(ui.shown.size(), 2u);  // the open dialog, then one message
        EXPECT_EQ(ui.shown[1].text, "The project could not be opened: " + path + ": " + c.reason);
        EXPECT_EQ(hand().ProjectFile, file);
        EXPECT_EQ(hand().WorkPath, work);
        EXPECT_TRUE(FolderExists(work));
        EXPECT_TRUE(hand().ProjectLoaded);
        EXPECT_EQ(p().ini.recent, recent);
        EXPECT_EQ(host.view.caption(), caption);
        // A failed open leaves the chosen file itself untouched.
        EXPECT_EQ(ReadWholeFile(path), c.bytes);
    }
}

TEST_F(ProjectTest, DatabasesOutOfReachAreKeptUntilTheExplicitCheck) {
    // A project from another computer: its books name folders that do not
    // exist here; one material was moved into the data folder's Materials/.
    const std::string folder = projects + "Moved/";
    {
        // Written with its own fakes and an empty registry, so the project refers to nothing of
        // this machine's folders.
        testing::ScriptedUi quietUi;
        testing::FixedClock clock;
        testing::MapRegistry noRegistry;
        ProgramFolders noFolders(noRegistry);
        Logs logs(noFolders, quietUi, clock);
        AppDataReport report(quietUi, logs);
        ProjectData data;
        ItemSet& set = data.set(0);
        for (int kind = 1; kind <= 17; ++kind) DefineKind(set, kind, data.defaults);
        set.rooms.push_back(set.rooms[0]);
        // Path 1 of both books names a Windows folder that does not exist here.
        set.wallBook.paths = {"", "C:\\ORVA\\Materials\\"};
        set.hornBook.paths = set.wallBook.paths;
        BookEntry brick, oak, horn;
        // Brick and Oak are wall book entries 1 and 2, and Horn12 is horn book entry 1, matching
        // the ids set on the face and the loudspeaker.
        brick.name = "Brick", brick.baseName = "brick", brick.pathIndex = 1;
        oak.name = "Oak", oak.baseName = "oak", oak.pathIndex = 1;
        horn.name = "Horn12", horn.baseName = "horn12", horn.pathIndex = 1;
        set.wallBook.entries.push_back(brick);
        set.wallBook.entries.push_back(oak);
        set.hornBook.entries.push_back(horn);
        Face face = set.faces[0];
        face.frontMaterial = "Brick", face.frontMaterialId = 1;
        face.rearMaterial = "Oak", face.rearMaterialId = 2;
        // Marked two-fold, so the rear material Oak (id 2) is referenced as well as the front.
        face.kindFlags = kFlagTwoFold;
        set.faces.push_back(face);
        Loudspeaker main = set.loudspeakers[0];
        main.name = "Main", main.model = "Horn12", main.modelId = 1;
        set.loudspeakers.push_back(main);
        MakeFolders(folder);
        ASSERT_EQ(SaveOrvaProject(data, report, {folder, "moved"}), 0);
    }
    // Only oak.mat exists, in the data folder's Materials/; brick and horn12 exist nowhere.
    tmp.write("AppData Path/Materials/oak.mat",
              testing::BaseFileBytes("wm", 1, testing::Wall("Oak", 0.3f)));
    // An ASSERT inside the lambda returns only from the lambda, so each EXPECT after it carries
    // `when` to show which stage failed.
    auto expectOriginalReferences = [](const ItemSet& set, const char* when) {
        ASSERT_EQ(set.faces.size(), 2u) << when;
        EXPECT_EQ(set.faces[1].frontMaterial.str(), "Brick") << when;
        EXPECT_EQ(set.faces[1].frontMaterialId, 1) << when;
        EXPECT_EQ(set.wallBook.entries[1].name.str(), "Brick") << when;
        EXPECT_EQ(set.faces[1].rearMaterial.str(), "Oak") << when;
        ASSERT_EQ(set.loudspeakers.size(), 2u) << when;
        EXPECT_EQ(set.loudspeakers[1].model.str(), "Horn12") << when;
        EXPECT_EQ(set.loudspeakers[1].modelId, 1) << when;
        EXPECT_EQ(set.hornBook.entries[1].name.str(), "Horn12") << when;
    };
    // Snapshot is a std::map, so this keeps the last file by name order whose name starts with
    // "Log".
    auto newestLog = [this] {
        std::string log;
        for (const auto& [name, bytes] : Snapshot(m->settings.OrvaPath))
            if (name.rfind("Log", 0) == 0) log = bytes;
        return log;
    };

    // Opening repairs what it finds elsewhere and keeps what it finds nowhere.
    ui.expectQuestion("A logfile has been created", MsgAnswer::No);
    ASSERT_TRUE(p().OpenProject(folder, "moved"));
    // The open repaired Oak's path, which counts as a change to the project.
    EXPECT_TRUE(hand().ProjectChanged);  // the material found in the data folder
    expectOriginalReferences(m->data.set(0), "opened");
    QuietReport quiet;
    // Wall book entry 2, Oak, now points at the data folder's Materials/.
    EXPECT_EQ(ITEM_BookPath(m->data, quiet, kKindWallBook, 2), m->settings.OrvaPath + "Materials/");
    std::string log = newestLog();
    EXPECT_NE(log.find("Base changed to path: " + m->settings.OrvaPath + "Materials/oak.mat"),
              std::string::npos);
    // Log entries are joined with CRLF; the line after "F1: Brick" records that the reference was
    // kept.
    EXPECT_NE(log.find("F1: Brick\r\nBase not found, reference kept"), std::string::npos) << log;
    EXPECT_NE(log.find("Speaker Model not found, reference kept"), std::string::npos) << log;
    // Nothing was replaced on open; replacement happens only in the explicit check further down.
    EXPECT_EQ(log.find("replaced"), std::string::npos) << log;

    // A module's re-read keeps them too, and the save stores them.
    ui.expectQuestion("A logfile has been created", MsgAnswer::No);
    // A module's re-read asks about the log again and still keeps the unfound references.
    p().ReadProject();
    expectOriginalReferences(m->data.set(0), "read again");
    ASSERT_TRUE(p().SaveProject());
    ProjectData saved;
    ASSERT_EQ(i_ReadOrvaProject(saved, m->report, {folder, "moved"}, 0x3FFFE), 0);
    expectOriginalReferences(saved.set(0), "saved");

    // The data check fails the project, so modules needing checked data refuse.
    DataCheckResult result = RunDataCheck(folder, "moved");
    // The data check lists each unfound name once; Oak passes because it was found.
    EXPECT_EQ(result.speakerModelsNotFound, std::vector<std::string>{"Horn12"});
    EXPECT_EQ(result.wallMaterialsNotFound, std::vector<std::string>{"Brick"});
    // A module that needs checked data returns kNoModule and asks for the check.
    EXPECT_EQ(m->modules->ShowModule_Rays(), kNoModule);
    EXPECT_EQ(ui.shown.back().text, "Please check data first!");

    // Edit > Check replaces them by the defaults; the data check then passes.
    ui.expectQuestion("A logfile has been created", MsgAnswer::No);
    // The explicit check replaces the unfound references with the defaults at id 0 and keeps Oak,
    // because it was found.
    p().Edit_Check_Click();
    const ItemSet& set = m->data.set(0);
    EXPECT_EQ(set.faces[1].frontMaterial.str(), "ABSORBER");
    EXPECT_EQ(set.faces[1].frontMaterialId, 0);
    EXPECT_EQ(set.faces[1].rearMaterial.str(), "Oak");
    EXPECT_EQ(set.loudspeakers[1].model.str(), "SPHERE");
    EXPECT_EQ(set.loudspeakers[1].modelId, 0);
    EXPECT_TRUE(hand().ProjectChanged);
    log = newestLog();
    EXPECT_NE(log.find("Base replaced by ABSORBER"), std::string::npos) << log;
    EXPECT_NE(log.find("Speaker Model replaced by Sphere"), std::string::npos) << log;
    // The check wrote to the working copy, and a data check run on it now passes.
    EXPECT_FALSE(RunDataCheck(hand().WorkPath, hand().WorkFile).anyFailed());
}

TEST_F(ProjectTest, ASpeakerModelStoredOnlyAsHorIsKept) {
    // The model files here are .hor and .lob, with no .spk file as the data folder's Speakers/ has
    // in the next test.
    const std::string models = tmp.sub("Models");
    tmp.write("Models/horn12.hor", testing::BaseFileBytes("hn", 1, testing::Horn("Horn12")));
    tmp.write("Models/horn12.lob", testing::BaseFileBytes("hn", 1, testing::Pattern("Horn12", 7)));
    const std::string folder = projects + "Old/";
    WriteSpeakerProject(folder, "old", models);
    // No log: nothing is missing, neither on open nor for the explicit check.
    ASSERT_TRUE(p().OpenProject(folder, "old"));
    // Nothing was missing, so no log question is queued and neither the open nor the check marks a
    // change.
    EXPECT_FALSE(hand().ProjectChanged);
    p().Edit_Check_Click();
    EXPECT_FALSE(hand().ProjectChanged);
    const Loudspeaker& l = m->data.set(0).loudspeakers[1];
    EXPECT_EQ(l.model.str(), "Horn12");
    EXPECT_EQ(l.modelId, 1);
    // The horn base was loaded from the .hor file at index 1.
    EXPECT_EQ(m->data.bases.horns[1].name.str(), "Horn12");
    EXPECT_TRUE(RunDataCheck(hand().WorkPath, hand().WorkFile).speakerModelsNotFound.empty());
}

TEST_F(ProjectTest, OpeningReadsTheLoudspeakerCasesWhichAreNeverSaved) {
    // Speaker model "horn12" with its main record, lobes and a case of three
    // vertices.
    const std::string bases = tmp.sub("AppData Path/Speakers");
    // The model's files go into the data folder's Speakers/, next to the case written below.
    tmp.write("AppData Path/Speakers/horn12.spk",
              testing::BaseFileBytes("hn", 1, testing::Horn("Horn12")));
    tmp.write("AppData Path/Speakers/horn12.lob",
              testing::BaseFileBytes("hn", 1, testing::Pattern("Horn12", 7)));
    {
        // The case is a project-format set named horn12 in the same folder, with three vertices at
        // (0,0,1), (1,1,1) and (2,4,1).
        ProjectData c;
        ItemSet& s = c.set(0);
        for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, c.defaults);
        s.rooms.push_back(s.rooms[0]);
        for (float x : {0.f, 1.f, 2.f}) {
            Vertex v = s.vertices[0];
            v.position = {x, x * x, 1};
            s.vertices.push_back(v);
        }
        ASSERT_EQ(SaveOrvaProject(c, m->report, {bases, "horn12"}), 0);
    }
    const std::string folder = projects + "Cased/";
    // The project's horn book path points at this same Speakers/ folder.
    WriteSpeakerProject(folder, "cased", bases);

    ASSERT_TRUE(p().OpenProject(folder, "cased"));
    EXPECT_FALSE(hand().ProjectChanged);  // nothing needed repair

    const ItemSet& set = m->data.set(0);
    // 1 default + 2 own + 3 from the case = 6.
    ASSERT_EQ(set.vertices.size(), 6u);  // the default, two own, three generated
    // The default bond plus one bond for the case; the first case vertex and the loudspeaker both
    // carry bond id 1.
    EXPECT_EQ(set.bonds.size(), 2u);
    EXPECT_EQ(set.vertices[3].bondId, 1);
    EXPECT_EQ(set.loudspeakers[1].caseBondId, 1);
    EXPECT_EQ(m->data.bases.horns[1].name.str(), "Horn12");  // the book was completed
    // The working copy holds only the project's own vertices.
    EXPECT_EQ(StoredVertices(hand().WorkPath, hand().WorkFile), 2u);
    // Marked changed so the save really copies back; the stored project still holds only its two
    // own vertices.
    hand().ProjectChanged = true;
    ASSERT_TRUE(p().SaveProject());
    EXPECT_EQ(StoredVertices(folder, "cased"), 2u);
}

TEST_F(ProjectTest, AKindThatCouldNotBeReadIsKeptThroughOpenSaveAndSaveAs) {
    WriteProject(projects + "Hall/", "hall", "Concert Hall", 3);
    // An edge file the reader cannot read. Its name is written in upper case, and the file must
    // still be found and kept byte for byte.
    const std::string unread = "ORVA\x03" + std::string(1, '\0') + std::string(60, 'e');
    tmp.write("Projects/Hall/HALL.FED", unread);
    ASSERT_TRUE(p().OpenProject(projects + "Hall/", "hall"));
    // The unreadable kind is reported once, naming the file and saying it was kept unchanged.
    ASSERT_EQ(ui.texts().size(), 1u) << "told once";
    EXPECT_NE(ui.texts()[0].find(projects + "Hall/HALL.FED"), std::string::npos) << ui.texts()[0];
    EXPECT_NE(ui.texts()[0].find("kept unchanged"), std::string::npos);
    // The working copy holds the same bytes under the lower-case name.
    EXPECT_EQ(ReadWholeFile(hand().WorkPath + "hall.fed"), unread);

    ChangeWorkingCopy();
    ASSERT_TRUE(p().SaveProject());
    EXPECT_EQ(ReadWholeFile(projects + "Hall/HALL.FED"), unread);
    // 3 + 1 = 4 own vertices after the save; the edge file is still untouched.
    EXPECT_EQ(StoredVertices(projects + "Hall/", "hall"), 4u);

    const std::string moved = tmp.sub("Moved");
    // Save As carries the unread file to the new place and into the working copy under the new
    // name.
    ASSERT_TRUE(p().SaveProjectAs(moved, "copy", false));
    EXPECT_EQ(ReadWholeFile(moved + "copy.fed"), unread);
    EXPECT_EQ(ReadWholeFile(hand().WorkPath + "copy.fed"), unread);
    ChangeWorkingCopy();
    ASSERT_TRUE(p().SaveProject());
    EXPECT_EQ(ReadWholeFile(moved + "copy.fed"), unread);
    // One more change after Save As: 4 + 1 = 5, and no further message was shown.
    EXPECT_EQ(StoredVertices(moved, "copy"), 5u);
    EXPECT_EQ(ui.texts().size(), 1u);
}

TEST_F(ProjectTest, OpeningUndoesASaveThatWasKilled) {
    WriteProject(projects, "hall", "Hall", 2);
    // A second set of the same name with six vertices stands for a working copy being saved back.
    WriteProject(tmp.path() + "work/", "hall", "Hall", 6);
    const auto before = Snapshot(projects);
    // Killed after the room file of the new set was put in place.
    bool seen = false;
    // The hook lets every step up to "put in place hall.fvt" go ahead and stops at the step after
    // it, which leaves the folder half replaced.
    FaultHook kill = [&](std::string_view step) {
        if (seen) return FaultAction::Stop;
        seen = step == "put in place hall.fvt";
        return FaultAction::Go;
    };
    std::string error;
    // The copy reports failure, and the folder now differs from its snapshot.
    EXPECT_FALSE(CopyFileSetBack(tmp.path() + "work/", "hall", projects, "hall", error, &kill));
    ASSERT_NE(Snapshot(projects), before);

    // Opening finds the half-done save and restores the old set: the folder matches the first
    // snapshot, and 2 vertices + the default = 3.
    ASSERT_TRUE(p().OpenProject(projects, "hall"));
    EXPECT_EQ(Snapshot(projects), before);
    EXPECT_EQ(m->data.set(0).vertices.size(), 3u);
}

TEST_F(ProjectTest, NoWorkingFolderMeansNothingIsReadOrWritten) {
    WriteProject(projects, "p", "P");
    auto before = Snapshot(projects);
    // The data path points at a folder that does not exist, so the open cannot make its working
    // folder.
    m->settings.OrvaPath = tmp.path() + "missing/";
    p().OpenProject(projects, "p");
    EXPECT_EQ(ui.shown.back().text,
              "Could not create a working folder in " + tmp.path() + "missing/");
    EXPECT_FALSE(hand().ProjectLoaded);
    // No room data was loaded, and the stored project is untouched.
    EXPECT_FALSE(p().HasRoomData());
    EXPECT_EQ(Snapshot(projects), before);
}

TEST_F(ProjectTest, WorkingFoldersFollowTheTemporaryFileChoice) {
    WriteProject(projects, "w", "W");
    struct Case {
        int choice;
        std::optional<MsgAnswer> asked;
        bool removed;
    } cases[] = {
        {0, MsgAnswer::Yes, true}, {0, MsgAnswer::No, false}, {1, {}, true}, {2, {}, false}};
    for (const auto& c : cases) {
        m->settings.Choices[4] = c.choice;
        m->projects->OpenProject(projects, "w");
        std::string work = hand().WorkPath;
        if (c.asked) ui.expectQuestion("Delete " + work, *c.asked);
        m->MenuCommand("Project_Close");
        EXPECT_EQ(FileExists(work + "w.frd"), !c.removed) << c.choice;
        // Removed by hand so each case starts without the previous working folder.
        RemoveTree(work);
    }
    // Only numbered working folders are ever removed.
    m->settings.Choices[4] = 1;
    // The projects folder is not a numbered working folder, so even choice 1 leaves it in place.
    p().RemoveWorkFolder(projects);
    EXPECT_TRUE(FileExists(projects + "w.frd"));
}

TEST_F(ProjectTest, CommandLineOpensTheProjectAfterTheWindowIsShown) {
    WriteProject(projects + "My Hall/", "Hall", "Main Hall");
    auto second = make();
    FakeAppHost host2;
    // The quotes keep the path with its space as one argument, and "hall.FRD" is matched to the
    // file however its case differs.
    ASSERT_TRUE(second->StartUp(host2, "\"" + projects + "My Hall/hall.FRD\""));
    EXPECT_TRUE(second->project.ProjectLoaded);
    EXPECT_EQ(second->project.ProjectPath, projects + "My Hall/");
    EXPECT_EQ(second->project.ProjectFile, "hall");  // as the file is named on disk
    EXPECT_EQ(host2.view.caption(), "Main Hall - ORVA 4.0");
}

// The names of a folder's files.
std::set<std::string> FileNames(const std::string& folder) {
    // Compares names only, not bytes.
    std::set<std::string> names;
    for (const auto& [name, bytes] : testing::FolderFiles(folder)) names.insert(name);
    return names;
}

TEST_F(ProjectTest, NamesWithDotsOpenAndSaveUnderTheirBaseName) {
    struct Case {
        const char* given;
        const char* base;
    } cases[] = {
        {"hall.v2.frd", "hall.v2"},
        {"room.fvt.frd", "room.fvt"},
        {"room.fvt", "room.fvt"},
    };
    for (const auto& c : cases) {
        const std::string folder = tmp.sub(std::string("in ") + c.base);
        WriteProject(folder, c.base, "Dotted", 3);
        ASSERT_TRUE(p().OpenProject(folder, c.given)) << c.given;
        EXPECT_EQ(hand().ProjectFile, c.base);
        // Three own vertices plus the default make four.
        EXPECT_EQ(m->data.set(0).vertices.size(), 4u) << c.given;

        const std::string out = tmp.sub(std::string("out ") + c.base);
        // Save As under the same given name yields the same file names as the source folder, so
        // the name is stripped the same way on saving.
        ASSERT_TRUE(p().SaveProjectAs(out, c.given, false)) << c.given;
        EXPECT_EQ(FileNames(out), FileNames(folder)) << c.given;
        EXPECT_EQ(StoredVertices(out, c.base), 3u) << c.given;
    }
}

TEST_F(ProjectTest, NamesOutsideWindows1252NameTheFilesAndACaseClashIsRefused) {
    // The lower-case names are the ones the files are expected to carry on disk.
    const std::string omega = "\xCE\xA9mega", psi = "\xCE\xA8mega";  // Ωmega Ψmega
    const std::string omegaLower = "\xCF\x89mega", psiLower = "\xCF\x88mega";
    organize = {1, projects, omega, omega + " Hall"};
    m->MenuCommand("Project_New");
    EXPECT_TRUE(FileExists(projects + omegaLower + ".frd"));
    // Inside the file the name is Windows-1252 text.
    ProjectData stored;
    i_ReadOrvaProject(stored, m->report, {projects, omega}, 1 << kKindRoom);
    // The Ω has no Windows-1252 character, so the label is stored with "?" in its place.
    EXPECT_EQ(stored.set(0).rooms.back().hallName.str(), "?mega Hall");

    ASSERT_TRUE(p().SaveProjectAs(projects, psi, false));
    EXPECT_TRUE(FileExists(projects + psiLower + ".frd"));
    // Saving as a new name writes a new set and leaves the first one in place.
    EXPECT_TRUE(FileExists(projects + omegaLower + ".frd"));  // not overwritten

    // The set copied in with a capital: saving another spelling over it is
    // refused, naming both; saving the project opened from it is not.
    ASSERT_EQ(
        std::rename((projects + omegaLower + ".frd").c_str(), (projects + omega + ".frd").c_str()),
        0);
    // After the rename, the stored set carries a capital, like a set copied in from elsewhere.
    const auto before = Snapshot(projects);
    // The lower-case spelling would write over the capitalised set, so it is refused with both
    // paths named; nothing changes, and psi stays in hand.
    EXPECT_FALSE(p().SaveProjectAs(projects, omegaLower, false));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_NE(ui.shown.back().text.find(projects + omegaLower + ".frd"), std::string::npos);
    EXPECT_NE(ui.shown.back().text.find(projects + omega + ".frd"), std::string::npos);
    EXPECT_EQ(Snapshot(projects), before);
    EXPECT_EQ(hand().ProjectFile, psi);

    // Once the project is opened from the capitalised file, saving under that same spelling is
    // allowed.
    ASSERT_TRUE(p().OpenProject(projects, omega + ".frd"));
    hand().ProjectChanged = true;
    EXPECT_TRUE(p().SaveProject());
    EXPECT_TRUE(p().SaveProjectAs(projects, omega, false));
}

TEST_F(ProjectTest, SampleProjectsStartFromTheInstalledSampleOrAPrototype) {
    WriteProject(tmp.path() + "Program Path/Samples/", "sample03", "Basilica of the Sample", 7);
    organize = {1, projects + "B/", "basilica", "Basilica"};
    // The installed sample with seven vertices becomes the new project, and all seven are stored.
    p().NewProject_Prototype("Basilica", 3);
    EXPECT_TRUE(hand().ProjectLoaded);
    EXPECT_EQ(StoredVertices(projects + "B/", "basilica"), 7u);

    organize = {1, projects + "C/", "church", "Church"};
    // With no sample installed, the prototype has no vertices of its own and takes the label as
    // its hall name.
    p().NewProject_Prototype("Church", 4);  // not installed
    EXPECT_EQ(StoredVertices(projects + "C/", "church"), 0u);
    EXPECT_EQ(m->data.set(0).rooms.back().hallName.str(), "Church");
}

TEST_F(ProjectTest, ProjectOptionsChangeTheLabelOrMoveTheProject) {
    WriteProject(projects, "opt", "Old Label");
    m->projects->OpenProject(projects, "opt");
    // Result 0 changes only the label: the project is marked changed, stays in place, and the
    // caption starts with "*".
    organize = {0, "", "", "New Label"};
    m->MenuCommand("Edit_ProjectOptions");
    EXPECT_TRUE(hand().ProjectChanged);
    EXPECT_EQ(hand().ProjectPath, projects);
    EXPECT_EQ(host.view.caption(), "*New Label - ORVA 4.0");
    // Saving keeps the new label.
    EXPECT_TRUE(p().SaveProject());
    ProjectData d;
    i_ReadOrvaProject(d, m->report, {projects, "opt"}, 1 << kKindRoom);
    EXPECT_EQ(d.set(0).rooms.back().hallName.str(), "New Label");

    // Result 1 moves the project to the chosen folder and base name, storing the new label there.
    organize = {1, projects + "Elsewhere/", "moved", "Moved Label"};
    MakeFolders(projects + "Elsewhere/");
    m->MenuCommand("Edit_ProjectOptions");
    EXPECT_EQ(hand().ProjectPath, projects + "Elsewhere/");
    ProjectData moved;
    i_ReadOrvaProject(moved, m->report, {projects + "Elsewhere/", "moved"}, 1 << kKindRoom);
    EXPECT_EQ(moved.set(0).rooms.back().hallName.str(), "Moved Label");

    // Without room data there is nothing to edit.
    m->MenuCommand("Project_Close");
    m->MenuCommand("Edit_ProjectOptions");
    // With no project loaded, options is refused with a message.
    EXPECT_EQ(ui.shown.back().text, "Please load project first!");
}

TEST(MainIniFile, BytesAndOlderFormat) {
    MainIni ini;
    ini.recent = {{"/p/", "hall"}};
    ini.toolbarVersion = 7;
    ini.projectsFolder = "/p/";
    std::string b = EncodeMainIni(ini);
    // Counts and string lengths are two bytes, low byte first; each name is padded to 16
    // characters, and an "eleven strings" group follows with the full names.
    std::string expected;
    expected += std::string("\x01\x00", 2);          // one entry
    expected += std::string("\x03\x00", 2) + "/p/";  // its folder
    expected += "hall            ";                  // its name in 16 characters
    expected += std::string("\x36\xcd\x9b\x3e", 4);  // 0.3043
    expected += std::string("\x02\x00\x07\x00\x00\x00\x00\x00\x00\x00", 10);
    expected += std::string(6, '\0');        // reserved
    expected += std::string("\x0b\x00", 2);  // eleven strings
    expected += std::string("\x03\x00", 2) + "/p/";
    expected += std::string("\x04\x00", 2) + "hall";
    EXPECT_EQ(b, expected);
    MainIni back = DecodeMainIni(b);
    EXPECT_EQ(back.recent, ini.recent);
    EXPECT_EQ(back.toolbarVersion, 7);

    // Written before the marker existed: 16-character names, nothing more.
    MainIni longName;
    longName.recent = {{"C:\\Projects\\", "a very long project name"}};
    std::string old = EncodeMainIni(longName);
    // 2 + 2 + 12 + 16 = 32 bytes: the count, the folder length, the 12 characters of
    // "C:\Projects\" and the 16-character name, cut before the marker.
    old.resize(2 + 2 + 12 + 16);
    MainIni read = DecodeMainIni(old);
    ASSERT_EQ(read.recent.size(), 1u);
    // Backslashes are read as forward slashes, the name is cut to 16 characters, and a missing
    // toolbar version reads as 0.
    EXPECT_EQ(read.recent[0].folder, "C:/Projects/");
    EXPECT_EQ(read.recent[0].name, "a very long proj");
    EXPECT_EQ(read.toolbarVersion, 0);
    // With the marker the full name comes from the names group.
    EXPECT_EQ(DecodeMainIni(EncodeMainIni(longName)).recent[0].name, "a very long project name");
    // Damage: a huge count and a cut file give what could be read.
    EXPECT_TRUE(DecodeMainIni(std::string("\xff\x7f", 2)).recent.empty());
}

// Reserved characters and controls become "_"; letters of any script stay; the length limit counts
// characters, so the three Greek letters cut to 2 keep 4 bytes.
TEST(FileNames, MakeValidFileName) {
    struct Case {
        std::string in;
        size_t max;
        std::string out;
    } cases[] = {
        {"Hall A (2)", 255, "Hall A (2)"},
        {"a/b\\c:d*e?f\"g<h>i|j.k", 255, "a_b_c_d_e_f_g_h_i_j_k"},
        {"M\xC3\xBCller's [x]~", 255, "M\xC3\xBCller's [x]~"},
        {"abcdef", 3, "abc"},
        {"\xE2\x82\xAC", 255, "\xE2\x82\xAC"},  // the euro sign is a Windows-1252 character
        // Letters of any script stay; a length counts characters.
        {"\xCE\xA9mega/\xD0\x96", 255, "\xCE\xA9mega_\xD0\x96"},
        {"\xCE\xA9\xCE\xA8\xCE\xA6", 2, "\xCE\xA9\xCE\xA8"},
        {"a\tb\xC2\x81"
         "c\xFF",
         255, "a_b_c_"},  // controls and a byte that is no UTF-8
    };
    // The input is streamed with a failure so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(MakeValidFileName(c.in, c.max), c.out) << c.in;
}

}  // namespace
}  // namespace orva
