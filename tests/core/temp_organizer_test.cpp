// The temporary-folder organiser: which working folders it collects (dates,
// this program's own, other programs' in-use marks), what each line shows,
// and opening, saving and deleting a leftover.
#include "windows/temp_organizer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>

#include "app/folders.h"
#include "app/main_module.h"
#include "data/kinds.h"
#include "data/project_files.h"
#include "fakes.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "project/file_set.h"
#include "text/paths.h"

namespace orva {
namespace {

using testing::FakeAppHost;

TEST(TempOrganizerDates, OlderThanYesterday) {
    struct Case {
        CivilDate folder, today;
        bool listed;
    } cases[] = {
        {{2026, 1, 15}, {2026, 1, 15}, false},  // today
        {{2026, 1, 14}, {2026, 1, 15}, false},  // yesterday
        {{2026, 1, 13}, {2026, 1, 15}, true},   // the day before yesterday
        {{2026, 1, 16}, {2026, 1, 15}, true},   // a date to come counts as old
        {{2024, 2, 28}, {2024, 3, 1}, true},    // leap year: 29 February lies between
        {{2024, 2, 29}, {2024, 3, 1}, false},
        {{2023, 2, 28}, {2023, 3, 1}, false},  // no 29 February
        {{1900, 2, 28}, {1900, 3, 1}, false},  // a century is no leap year...
        {{2000, 2, 28}, {2000, 3, 1}, true},   // ...unless divisible by 400
        {{2025, 12, 31}, {2026, 1, 1}, false},
        {{2025, 12, 30}, {2026, 1, 1}, true},
        {{2026, 4, 30}, {2026, 5, 1}, false},  // a 30-day month
        {{2026, 3, 30}, {2026, 4, 1}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OlderThanYesterday(c.folder, c.today), c.listed)
            << c.folder.year << "-" << c.folder.month << "-" << c.folder.day;
}

TEST(TempOrganizerCounts, RecordsAfterTheHeaderLessTheDefaultEntry) {
    struct Case {
        int kind;
        std::int64_t size;
        long count;
    } cases[] = {
        {kKindVertex, 29, 0},                 // too short for a header
        {kKindVertex, 30, 0},                 // a header alone
        {kKindVertex, 30 + 48, 0},            // the default entry alone
        {kKindVertex, 30 + 48 * 4, 3},        // three vertices
        {kKindVertex, 30 + 48 * 4 + 20, 3},   // longer texts round down...
        {kKindVertex, 30 + 48 * 4 + 30, 4},   // ...or up
        {kKindSeat, 30 + 304 * 11, 10},       // each kind by its own record length
        {kKindLoudspeaker, 30 + 548 * 2, 1},  //
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemCountOfFile(c.kind, c.size), c.count) << c.kind << " " << c.size;
}

TEST(TempOrganizerInfo, OneQuotedValue) {
    testing::TempFolder tmp;
    std::string f = tmp.sub("pad");
    EXPECT_EQ(ReadTempDirInfo(f), "");  // missing
    ASSERT_TRUE(WriteTempDirInfo(f, "ORVAPad Working Directory"));
    EXPECT_EQ(*ReadWholeFile(f + "TDirInfo.txt"), "\"ORVAPad Working Directory\"\r\n");
    EXPECT_EQ(ReadTempDirInfo(f), "ORVAPad Working Directory");
    struct Case {
        std::string bytes, value;
    } cases[] = {
        {"  \"a, b\",\"second\"\r\n", "a, b"},  // the first value only, commas inside quotes
        {"plain, rest\r\n", "plain"},
        {"\"cut off", "cut off"},
        {"\"M\xFC"
         "ller\"",
         "M\xC3\xBCller"},  // Windows-1252
        {"", ""},
        {std::string(3, '\0'), ""},
    };
    for (const auto& c : cases) {
        RemoveFile(f + "TDirInfo.txt");
        tmp.write("pad/tdirinfo.TXT", c.bytes);  // found in any case
        EXPECT_EQ(ReadTempDirInfo(f), c.value) << c.bytes;
    }
}

TEST(FolderLocks, ExcludeEachOtherWithinOneProcess) {
    testing::TempFolder tmp;
    std::string f = tmp.sub("Dir$0000.or$");
    FolderLock a, b;
    EXPECT_EQ(a.TryLock(f), LockResult::Held);
    EXPECT_TRUE(a.isFor(tmp.path() + "Dir$0000.or$"));
    EXPECT_EQ(b.TryLock(f), LockResult::InUse);
    EXPECT_FALSE(b.held());
    FolderLock moved = std::move(a);
    EXPECT_FALSE(a.held());
    EXPECT_EQ(b.TryLock(f), LockResult::InUse);
    moved.Release();
    EXPECT_EQ(b.TryLock(f), LockResult::Held);
    EXPECT_EQ(a.TryLock(tmp.path() + "missing"), LockResult::Failed);

    // A folder removed and made anew under the same name has a new mark: the
    // lock held on the old one does not count for it.
    std::string g = tmp.sub("Dir$0001.or$");
    FolderLock old;
    ASSERT_EQ(old.TryLock(g), LockResult::Held);
    ASSERT_TRUE(RemoveTree(g));
    tmp.sub("Dir$0001.or$");
    FolderLock fresh;
    EXPECT_EQ(fresh.TryLock(g), LockResult::Held);
}

TEST(FolderLocks, NewWorkFolderKeepsTheMarkOfTheFolderItMade) {
    testing::TempFolder tmp;
    FolderLock lock;
    std::string w = NewWorkFolder(tmp.path(), lock);
    EXPECT_EQ(w, tmp.path() + "Dir$0000.or$/");
    EXPECT_TRUE(lock.isFor(w));
    FolderLock other;
    EXPECT_EQ(other.TryLock(w), LockResult::InUse);
    // The next one replaces it; the first folder becomes free.
    EXPECT_EQ(NewWorkFolder(tmp.path(), lock), tmp.path() + "Dir$0001.or$/");
    EXPECT_EQ(other.TryLock(w), LockResult::Held);
    EXPECT_EQ(NewWorkFolder(tmp.path() + "missing", lock), "");
    EXPECT_FALSE(lock.held());
}

// A time of the local day `daysAgo` days before the clock's day, at noon.
std::time_t LocalNoon(const Clock& clock, int daysAgo) {
    std::time_t now = std::chrono::system_clock::to_time_t(clock.now());
    std::tm t{};
    localtime_r(&now, &t);
    t.tm_mday -= daysAgo;
    t.tm_hour = 12;
    t.tm_min = t.tm_sec = 0;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

void SetDate(const std::string& path, std::time_t time) {
    timespec times[2] = {{time, 0}, {time, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A project with `vertices` vertices, written by the program's own writer.
void WriteProject(DataReport& report, const std::string& folder, const std::string& name,
                  int vertices) {
    ProjectData data;
    ItemSet& set = data.set(0);
    for (int kind = 1; kind <= 17; ++kind) DefineKind(set, kind, data.defaults);
    RoomRecord room = set.rooms[0];
    room.hallName = "Hall " + name;
    set.rooms.push_back(room);
    for (int i = 0; i < vertices; ++i) set.vertices.push_back(set.vertices[0]);
    MakeFolders(folder);
    ASSERT_EQ(SaveOrvaProject(data, report, {folder, name}), 0);
}

struct OrganizerTest : ::testing::Test, testing::TestApp {
    FakeAppHost host;
    std::string orva = folder("AppData Path");
    std::unique_ptr<MainModule> m;

    OrganizerTest() { storeUserName("Ada"); }

    // Writes the project "hall" with `vertices` vertices into `folder`.
    void WriteHall(const std::string& folder, int vertices) {
        testing::ScriptedUi quiet;
        testing::MapRegistry none;
        ProgramFolders folders(none);
        Logs logs(folders, quiet, clock);
        AppDataReport report(quiet, logs);
        WriteProject(report, folder, "hall", vertices);
    }
    // A working folder left behind, holding a project (or nothing).
    std::string Leftover(const std::string& name, int vertices = -1) {
        std::string f = tmp.sub("AppData Path/" + name);
        if (vertices >= 0) WriteHall(f, vertices);
        return f;
    }
    MainModule& Start() {
        m = make();
        EXPECT_TRUE(m->StartUp(host, ""));
        return *m;
    }
    TempOrganizer& org() { return *m->tempFolders; }
    std::vector<std::string> ListedNow() {
        std::vector<std::string> names;
        host.tempPath.whileShown = [&] { names = org().folderNames(); };
        m->MenuCommand("File_Temp");
        host.tempPath.whileShown = nullptr;
        return names;
    }
};

TEST_F(OrganizerTest, StartUpOffersLeftoversAndIsQuietWithout) {
    tmp.sub("AppData Path/unrelated");
    tmp.write("AppData Path/Dir$0009.or$", "a file, not a folder");
    Start();
    EXPECT_EQ(host.tempPath.shows, 0);

    std::string left = Leftover("Dir$0003.or$", 2);
    tmp.sub("AppData Path/DIR$0001.OR$");  // any case
    ASSERT_EQ(::symlink(left.c_str(), (orva + "Dir$0005.or$").c_str()), 0);
    FakeAppHost second;
    auto again = make();
    std::vector<std::string> listed;
    second.tempPath.whileShown = [&] { listed = again->tempFolders->folderNames(); };
    ASSERT_TRUE(again->StartUp(second, ""));
    EXPECT_EQ(second.tempPath.shows, 1);
    EXPECT_EQ(listed, (std::vector<std::string>{"DIR$0001.OR$", "Dir$0003.or$"}));
    EXPECT_EQ(second.tempPath.searched, orva);
    EXPECT_FALSE(second.tempPath.older);  // unticked at first: every leftover counts
    // Once the window has closed the leftovers are free again.
    FolderLock probe;
    EXPECT_EQ(probe.TryLock(left), LockResult::Held);
}

TEST_F(OrganizerTest, LinesShowProjectCountsDateOrDescription) {
    Start();
    std::string a = Leftover("Dir$0000.or$", 3);
    tmp.write("AppData Path/Dir$0000.or$/hall.fvt", std::string(30 + 48 * 4, 'x'));
    tmp.write("AppData Path/Dir$0000.or$/HALL.FED", std::string(10, 'x'));  // short
    tmp.write("AppData Path/Dir$0000.or$/hall.fst", std::string(30 + 304 * 3, 'x'));
    std::string pad = tmp.sub("AppData Path/Dir$0001.or$");
    WriteTempDirInfo(pad, "ORVAPad Working Directory");
    tmp.sub("AppData Path/Dir$0002.or$");  // empty
    std::time_t frdTime = LocalNoon(clock, 3);
    SetDate(a + "hall.frd", frdTime);

    ListedNow();
    const auto& lines = host.tempPath.lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].folder, "Dir$0000.or$");
    EXPECT_EQ(lines[0].project, "hall.frd");
    EXPECT_EQ(lines[0].counts, (std::array<std::string, 6>{"3", "0", "", "", "", "2"}));
    char expected[32];
    std::tm t{};
    localtime_r(&frdTime, &t);
    std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M", &t);
    EXPECT_EQ(lines[0].date, expected);
    EXPECT_EQ(lines[1].project, "ORVAPad Working Directory");
    EXPECT_EQ(lines[1].counts, (std::array<std::string, 6>{}));
    EXPECT_EQ(lines[1].date, "");
    EXPECT_EQ(lines[2], (TempPathLine{"Dir$0002.or$", "", {}, ""}));
}

TEST_F(OrganizerTest, SelectingALineSetsTheButtons) {
    Start();
    Leftover("Dir$0000.or$", 1);
    WriteTempDirInfo(tmp.sub("AppData Path/Dir$0001.or$"), "Pad");
    std::vector<std::string> states;
    host.tempPath.whileShown = [&] {
        states.push_back(host.tempPath.buttons() + " @" + std::to_string(host.tempPath.selected));
        org().Temp_LView_Click(1);
        states.push_back(host.tempPath.buttons() + " @" + std::to_string(host.tempPath.selected));
        org().Temp_LView_Click(7);  // no such line: nothing changes
        states.push_back(host.tempPath.buttons() + " @" + std::to_string(host.tempPath.selected));
    };
    m->MenuCommand("File_Temp");
    // The first line is selected on filling; a folder without a project
    // can only be deleted.
    EXPECT_EQ(states, (std::vector<std::string>{"1 1 1 @0", "0 0 1 @1", "0 0 1 @1"}));
}

TEST_F(OrganizerTest, TheProjectInHandIsMarkedAndUntouchable) {
    Start();
    std::string projects = tmp.sub("Projects");
    WriteHall(projects, 2);
    m->projects->OpenProject(projects, "hall");
    std::string work = m->project.WorkPath;
    ASSERT_TRUE(IsWorkFolder(work));
    std::string workName = work.substr(orva.size(), work.size() - orva.size() - 1);

    host.tempPath.whileShown = [&] {
        org().Delete_Cbt_Click();  // disabled, and refused when called all the same
        org().Open_Cbt_Click();
        org().SaveAs_Cbt_Click();
    };
    m->MenuCommand("File_Temp");
    ASSERT_EQ(host.tempPath.lines.size(), 1u);
    EXPECT_EQ(host.tempPath.lines[0].folder, workName);
    EXPECT_EQ(host.tempPath.lines[0].project, ">hall.frd<");
    EXPECT_EQ(host.tempPath.buttons(), "0 0 0");
    EXPECT_TRUE(FileExists(work + "hall.frd"));
    EXPECT_TRUE(ui.scriptDone());
    // Still in use by the project: its mark was never let go.
    FolderLock probe;
    EXPECT_EQ(probe.TryLock(work), LockResult::InUse);
}

TEST_F(OrganizerTest, DeleteAsksRemovesAndClosesOnTheLastFolder) {
    Start();
    std::string a = Leftover("Dir$0000.or$", 1);
    std::string b = Leftover("Dir$0001.or$");
    tmp.write("AppData Path/Dir$0001.or$/sub/deep.txt", "x");
    std::string outside = tmp.write("outside.txt", "keep");
    ASSERT_EQ(::symlink(outside.c_str(), (b + "link").c_str()), 0);

    std::vector<size_t> sizes;
    std::vector<bool> open;
    host.tempPath.whileShown = [&] {
        ui.expectQuestion("Delete directory: " + a, MsgAnswer::No);
        org().Delete_Cbt_Click();
        sizes.push_back(host.tempPath.lines.size());
        ui.expectQuestion("Delete directory: " + a, MsgAnswer::Yes);
        org().Delete_Cbt_Click();
        sizes.push_back(host.tempPath.lines.size());
        open.push_back(host.tempPath.open);
        ui.expectQuestion("Delete directory: " + b, MsgAnswer::Yes);
        org().Delete_Cbt_Click();
        sizes.push_back(host.tempPath.lines.size());
        open.push_back(host.tempPath.open);
    };
    m->MenuCommand("File_Temp");
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 1, 0}));
    EXPECT_EQ(open, (std::vector<bool>{true, false}));
    EXPECT_FALSE(FolderExists(a));
    EXPECT_FALSE(FolderExists(b));
    EXPECT_EQ(*ReadWholeFile(outside), "keep");  // a link inside is removed, not followed
    EXPECT_EQ(ui.shown[0].text, "Delete directory: " + a + "?");
}

TEST_F(OrganizerTest, OlderTickListsOnlyFoldersBeforeYesterday) {
    Start();
    std::string today = Leftover("Dir$0000.or$");
    std::string yesterday = Leftover("Dir$0001.or$");
    std::string older = Leftover("Dir$0002.or$");
    SetDate(today, LocalNoon(clock, 0));
    SetDate(yesterday, LocalNoon(clock, 1));
    SetDate(older, LocalNoon(clock, 2));
    std::vector<std::vector<std::string>> listed;
    host.tempPath.whileShown = [&] {
        listed.push_back(org().folderNames());
        org().Older_Chk_Click(true);
        listed.push_back(org().folderNames());
        EXPECT_EQ(host.tempPath.selected, 0);
        org().Older_Chk_Click(false);
        listed.push_back(org().folderNames());
    };
    m->MenuCommand("File_Temp");
    std::vector<std::string> all{"Dir$0000.or$", "Dir$0001.or$", "Dir$0002.or$"};
    EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{all, {"Dir$0002.or$"}, all}));
    // Marking the folders as held did not make them look recent.
    struct stat st {};
    ASSERT_EQ(::stat(older.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, LocalNoon(clock, 2));
}

TEST_F(OrganizerTest, OpenClosesTheProjectInHandAndOpensTheLeftover) {
    Start();
    std::string left = Leftover("Dir$0004.or$", 5);
    m->project.ProjectChanged = true;  // something unsaved in hand
    host.tempPath.whileShown = [&] {
        ui.expectQuestion("Open Project: hall.frd", MsgAnswer::No);
        org().Open_Cbt_Click();
        ui.expectQuestion("Open Project: hall.frd", MsgAnswer::Yes);
        ui.expectQuestion("Project Data has changed", MsgAnswer::Cancel);
        org().Open_Cbt_Click();
        EXPECT_TRUE(host.tempPath.open);
        ui.expectQuestion("Open Project: hall.frd", MsgAnswer::Yes);
        ui.expectQuestion("Project Data has changed", MsgAnswer::No);
        org().Open_Cbt_Click();
    };
    m->MenuCommand("File_Temp");
    EXPECT_FALSE(host.tempPath.open);
    EXPECT_TRUE(m->project.ProjectLoaded);
    EXPECT_EQ(m->project.ProjectPath, left);
    EXPECT_EQ(m->project.ProjectFile, "hall");
    EXPECT_EQ(m->data.set(0).vertices.size(), 6u);
    // The project lives in the leftover now: no other program may take it,
    // until the project moves away.
    FolderLock probe;
    EXPECT_EQ(probe.TryLock(left), LockResult::InUse);
    m->MenuCommand("Project_Close");
    EXPECT_EQ(probe.TryLock(left), LockResult::Held);
}

TEST_F(OrganizerTest, SaveAsStoresExactlyTheFoldersSetAndItsDesk) {
    Start();
    std::string left = Leftover("Dir$0000.or$", 4);
    tmp.write("AppData Path/Dir$0000.or$/Hall.edk", "desk bytes");
    std::string target = tmp.sub("Projects/Saved");
    tmp.write("Projects/Saved/rescued.fby", "a stale kind the folder lacks");
    SetDatabaseFolder(m->folders, 0, 0, tmp.path() + "Projects/");

    host.tempPath.whileShown = [&] {
        ui.expectSaveFile(std::nullopt);
        org().SaveAs_Cbt_Click();
        ui.expectSaveFile(target + "rescued.frd");
        org().SaveAs_Cbt_Click();
        ui.expectSaveFile(tmp.path() + "missing/x.frd");
        org().SaveAs_Cbt_Click();
    };
    m->MenuCommand("File_Temp");
    // The dialog starts in the projects folder with the folder's project.
    EXPECT_EQ(ui.shown[0].kind, "save");
    EXPECT_EQ(ui.shown[0].text, tmp.path() + "Projects/hall.frd");
    for (int kind : {kKindRoom, kKindVertex})
        EXPECT_EQ(ReadWholeFile(ProjectFileName(target, "rescued", kind)),
                  ReadWholeFile(ProjectFileName(left, "hall", kind)))
            << kind;
    EXPECT_FALSE(FileExists(target + "rescued.fby"));
    EXPECT_EQ(*ReadWholeFile(target + "rescued.edk"), "desk bytes");
    EXPECT_TRUE(FileExists(left + "hall.frd"));  // the leftover stays as it was
    EXPECT_EQ(ui.shown.back().text,
              "The project could not be saved: Folder not found: " + tmp.path() + "missing/");
    EXPECT_TRUE(host.tempPath.open);  // saving keeps the window
}

TEST_F(OrganizerTest, TwoProgramsNeverOfferEachOthersWorkingFolders) {
    Start();
    std::string projects = tmp.sub("Projects");
    WriteHall(projects, 1);
    m->projects->OpenProject(projects, "hall");
    std::string workA = m->project.WorkPath;

    // A second program started beside the first: nothing to offer.
    FakeAppHost hostB;
    auto b = make();
    ASSERT_TRUE(b->StartUp(hostB, ""));
    EXPECT_EQ(hostB.tempPath.shows, 0);
    b->projects->OpenProject(projects, "hall");
    std::string workB = b->project.WorkPath;
    EXPECT_NE(workA, workB);

    // Each sees its own folder, marked, and not the other's.
    std::vector<TempPathLine> seenByB;
    hostB.tempPath.whileShown = [&] { seenByB = b->tempFolders->lines(); };
    b->MenuCommand("File_Temp");
    ASSERT_EQ(seenByB.size(), 1u);
    EXPECT_EQ(orva + seenByB[0].folder + "/", workB);
    EXPECT_EQ(seenByB[0].project, ">hall.frd<");

    // While one program's organiser holds a leftover, the other does not see it.
    std::string left = Leftover("Dir$0100.or$", 1);
    std::vector<std::string> seenByA;
    hostB.tempPath.whileShown = [&] { seenByA = ListedNow(); };
    b->MenuCommand("File_Temp");
    EXPECT_EQ(
        seenByA,
        (std::vector<std::string>{workA.substr(orva.size(), workA.size() - orva.size() - 1)}));

    // The first program goes away without closing anything: its working
    // folder is a leftover now.
    m.reset();
    hostB.tempPath.whileShown = [&] { seenByB = b->tempFolders->lines(); };
    b->MenuCommand("File_Temp");
    ASSERT_EQ(seenByB.size(), 3u);
    std::vector<std::string> names;
    for (const auto& l : seenByB) names.push_back(orva + l.folder + "/");
    EXPECT_NE(std::find(names.begin(), names.end(), workA), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), left), names.end());
}

}  // namespace
}  // namespace orva
