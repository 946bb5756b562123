// Saving a project's file set all or nothing: the folder transaction with its
// journal and recovery, and the writers built on it, failed or stopped dead
// at every step; files that could not be read kept byte for byte; things
// that are not regular files never read from or replaced.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>

#include "data/kind_write.h"
#include "data/project_files.h"
#include "fakes.h"
#include "items_fixture.h"
#include "platform/files.h"
#include "platform/folder_transaction.h"
#include "project/file_set.h"
#include "text/paths.h"

namespace orva {
namespace {

using testing::DataFixture;
using testing::FolderFiles;
using testing::HeaderBytes;
using Files = std::map<std::string, std::string>;

// `folder` afterwards holds exactly `files`.
void Restore(const std::string& folder, const Files& files) {
    // Clears the whole folder first, so files a previous run left behind cannot leak into the next
    // comparison.
    RemoveTree(folder);
    MakeFolders(folder);
    for (const auto& [name, bytes] : files) WriteFileAtomic(folder + name, bytes);
}

// A hook that fails or stops step number `at` (counted from 0).
struct FaultAt {
    // Copying is deleted because `hook` captures `this`. A copy's hook would still count and
    // record into the object it was copied from.
    FaultAt(int step, FaultAction a) : at(step), action(a) {}
    FaultAt(const FaultAt&) = delete;
    int at;
    FaultAction action;
    int seen = 0;
    std::string last;
    // Every step bumps `seen`. Only the step numbered `at` gets `action`, and its name is kept for
    // the trace. Steps before and after it go on.
    FaultHook hook = [this](std::string_view step) {
        if (seen++ != at) return FaultAction::Go;
        last = step;
        return action;
    };
};

// A project of a room, `vertices` vertices, `edges` edges and one lamp.
void MakeProject(ProjectData& data, const std::string& hall, int vertices, int edges) {
    ItemSet& s = data.set(0);
    for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, data.defaults);
    s.rooms.push_back(DefaultRoom());
    s.rooms.back().hallName = hall;
    for (int i = 1; i <= vertices; ++i) s.vertices.push_back(testing::MakeVertex(i, 0, 0));
    for (int i = 1; i <= edges; ++i) s.edges.push_back(testing::MakeEdge(1, 2));
    // Appends a copy of the default lamp at index 0, giving the set one real lamp at index 1.
    s.lamps.push_back(s.lamps[0]);
    s.lamps.back().name = hall + " lamp";
}

// Runs `save` failed or stopped at every step in turn, from the old files of
// `folder` each time. A failed save leaves the old files at once; after a
// stop, recovery finds entirely the old files or entirely the new. Returns
// the number of steps.
int AtEveryStep(const std::string& folder, const Files& before, const Files& after,
                const std::function<bool(const FaultHook*)>& save) {
    int steps = 0;
    // Stops run before failures. Each pass starts again from step 0 and ends at the first index
    // the save never reaches.
    for (FaultAction action : {FaultAction::Stop, FaultAction::Fail}) {
        for (int at = 0;; ++at) {
            Restore(folder, before);
            FaultAt fault(at, action);
            bool saved = save(&fault.hook);
            // The save saw at most `at` steps, so step `at` never came and the save ran untouched.
            // It must succeed and give `after`, and `at` is then the number of steps it takes.
            if (fault.seen <= at) {  // no step left to fault
                EXPECT_TRUE(saved);
                EXPECT_EQ(FolderFiles(folder), after);
                steps = at;
                break;
            }
            const bool stop = action == FaultAction::Stop;
            SCOPED_TRACE((stop ? "stopped at " : "failed at ") + fault.last);
            // A save that reports failure after a Fail must already have put the old files back,
            // before any recovery runs.
            if (!stop && !saved) {
                EXPECT_EQ(FolderFiles(folder), before);
            }
            std::string error;
            // Recovery must succeed after every stop or fail, and it leaves either the whole old
            // set or the whole new one.
            EXPECT_TRUE(RecoverFolder(folder, &error)) << error;
            Files now = FolderFiles(folder);
            EXPECT_TRUE(now == before || now == after);
            // A save that reports success must survive recovery as the new set, even when the
            // fault fell on a step after the files were placed.
            if (saved) {
                EXPECT_EQ(now, after);
            } else if (!stop) {
                EXPECT_EQ(now, before);
            }
        }
    }
    return steps;
}

TEST(SaveSet, StoppedOrFailedAtAnyStepASaveLeavesTheOldSetOrTheNew) {
    DataFixture f;
    const std::string folder = f.tmp.sub("hall");
    ProjectData oldSet, newSet;
    MakeProject(oldSet, "Old", 3, 2);
    // The old set has edges and the new one has faces. The save therefore both removes a file
    // (hall.fed) and creates one (hall.ffc), and both are checked at every step.
    MakeProject(newSet, "New", 5, 0);  // edges go, faces come
    newSet.set(0).faces.push_back(testing::MakeFace({1, 2, 3}));
    ASSERT_EQ(SaveOrvaProject(oldSet, f.report, {folder, "hall"}), 0);
    const Files before = FolderFiles(folder);
    ASSERT_EQ(SaveOrvaProject(newSet, f.report, {folder, "hall"}), 0);
    const Files after = FolderFiles(folder);
    ASSERT_TRUE(before.count("hall.fed") && !after.count("hall.fed"));
    ASSERT_TRUE(!before.count("hall.ffc") && after.count("hall.ffc"));

    int steps = AtEveryStep(folder, before, after, [&](const FaultHook* hook) {
        return SaveOrvaProject(newSet, f.report, {folder, "hall"}, hook) == 0;
    });
    // Asks for more than 10 steps, so the stop and fail passes cover a save of real length.
    EXPECT_GT(steps, 10);
}

TEST(SaveSet, CopyBackAtAnyStepLeavesTheStoredProjectOldOrNew) {
    DataFixture f;
    const std::string work = f.tmp.sub("Dir$0001.or$"), project = f.tmp.sub("project");
    ProjectData stored, worked;
    MakeProject(stored, "Stored", 2, 1);
    MakeProject(worked, "Worked on", 4, 0);
    ASSERT_EQ(SaveOrvaProject(stored, f.report, {project, "Hall"}), 0);
    // An extra file in upper case, not written by the set, is used to check the case of names when
    // the set is copied back.
    f.tmp.write("project/HALL.FLD", "a file of the project's own, in its own case");
    ASSERT_EQ(SaveOrvaProject(worked, f.report, {work, "Hall"}), 0);
    f.tmp.write("Dir$0001.or$/hall.edk", "desk");
    f.tmp.write("Dir$0001.or$/hall.fld", "loudspeakers");
    const Files before = FolderFiles(project);
    std::string error;
    ASSERT_TRUE(CopyFileSetBack(work, "Hall", project, "Hall", error)) << error;
    const Files after = FolderFiles(project);
    // The stored set is the working set: no edges, the case of names kept.
    EXPECT_FALSE(after.count("hall.fed"));
    // The project's HALL.FLD takes the working set's hall.fld contents but keeps its own
    // upper-case name.
    EXPECT_EQ(after.at("HALL.FLD"), "loudspeakers");
    // A file new to the project is named after the target base "Hall", keeping the part after it
    // as it was.
    EXPECT_EQ(after.at("Hall.edk"), "desk");

    // The writer makes no hard links, so file systems without them (FAT,
    // exFAT, many shares) go through the same steps.
    AtEveryStep(project, before, after, [&](const FaultHook* hook) {
        std::string why;
        return CopyFileSetBack(work, "Hall", project, "Hall", why, hook);
    });
}

// Every step a hook sees, in order.
struct StepLog {
    std::vector<std::string> steps;
    FaultHook hook = [this](std::string_view step) {
        steps.emplace_back(step);
        return FaultAction::Go;
    };
    // Index of the first (or last) step starting with `prefix`; -1 if none.
    int find(std::string_view prefix, bool last = false) const {
        int found = -1;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].rfind(prefix, 0) != 0) continue;
            found = static_cast<int>(i);
            if (!last) break;
        }
        return found;
    }
};

TEST(SaveSet, TheFolderIsSyncedAfterTheRenamesAndAfterTheRemovals) {
    DataFixture f;
    const std::string folder = f.tmp.sub("hall");
    ProjectData oldSet, newSet;
    MakeProject(oldSet, "Old", 3, 2);
    MakeProject(newSet, "New", 5, 0);
    ASSERT_EQ(SaveOrvaProject(oldSet, f.report, {folder, "hall"}), 0);

    StepLog save;
    ASSERT_EQ(SaveOrvaProject(newSet, f.report, {folder, "hall"}, &save.hook), 0);
    // The last file put in place must come before the first file sync. That sync must come before
    // any old file is removed, so a crash never removes an old file whose replacement is not yet
    // on disk.
    const int placed = save.find("put in place", true), synced = save.find("sync files");
    const int removed = save.find("remove journal", true), last = save.find("sync removals");
    ASSERT_GE(placed, 0);
    EXPECT_LT(placed, synced);
    EXPECT_LT(synced, save.find("remove old"));
    EXPECT_LT(removed, last);
    // Syncing the removals is the very last step of a save.
    EXPECT_EQ(last, static_cast<int>(save.steps.size()) - 1);

    // A save stopped once its files were in place is tidied up by the next
    // recovery, which syncs its removals in the same way.
    FaultHook stop = [](std::string_view step) {
        // Stops just as the first old file is about to go. The save still reports success (0),
        // because its new files are already in place.
        return step.rfind("remove old", 0) == 0 ? FaultAction::Stop : FaultAction::Go;
    };
    ASSERT_EQ(SaveOrvaProject(oldSet, f.report, {folder, "hall"}, &stop), 0);
    StepLog recovery;
    // Recovery finds the leftover old files, removes them, and again ends by syncing the removals.
    ASSERT_TRUE(RecoverFolder(folder, nullptr, &recovery.hook));
    ASSERT_GE(recovery.find("remove old"), 0);
    EXPECT_EQ(recovery.find("sync removals"), static_cast<int>(recovery.steps.size()) - 1);
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Keeps the permission, setuid, setgid and sticky bits, dropping the file type bits.
    return st.st_mode & 07777;
}

// Sets the umask for the life of the object.
struct Umask {
    // Restores the previous mask on destruction, so later tests see the process umask unchanged.
    explicit Umask(mode_t mask) : before(::umask(mask)) {}
    ~Umask() { ::umask(before); }
    mode_t before;
};

TEST(SaveSet, AReplacedFileKeepsItsModeAndANewOneGets0666LessTheUmask) {
    // With umask 002 a new file gets 0666 & ~002 = 0664. A writer using a fixed 0644 would show up
    // as a different mode.
    Umask mask(002);  // tells 0666 & ~umask (0664) from a fixed 0644
    DataFixture f;
    const std::string folder = f.tmp.sub("p");
    ProjectData data;
    MakeProject(data, "Hall", 3, 0);
    ASSERT_EQ(SaveOrvaProject(data, f.report, {folder, "hall"}), 0);
    // Gives two existing files modes no new file would get. The second save replaces both files
    // and adds hall.fed for the new edge.
    ASSERT_EQ(::chmod((folder + "hall.frd").c_str(), 0600), 0);
    ASSERT_EQ(::chmod((folder + "hall.fvt").c_str(), 0640), 0);
    data.set(0).edges.push_back(testing::MakeEdge(1, 2));
    ASSERT_EQ(SaveOrvaProject(data, f.report, {folder, "hall"}), 0);
    EXPECT_EQ(ModeOf(folder + "hall.frd"), 0600u);
    EXPECT_EQ(ModeOf(folder + "hall.fvt"), 0640u);
    EXPECT_EQ(ModeOf(folder + "hall.fed"), 0664u);

    // One kind written alone, a copy of the set, a settings file.
    ASSERT_EQ(SaveProjectFile(data, f.report, {folder, "hall"}, kKindRoom), 0);
    EXPECT_EQ(ModeOf(folder + "hall.frd"), 0600u);
    const std::string copy = f.tmp.sub("copy");
    // A copied set is written as new files, so the copy gets 0664 and does not take the source's
    // 0600.
    ASSERT_TRUE(CopyFileSetIn(folder, "hall", copy, "hall"));
    EXPECT_EQ(ModeOf(copy + "hall.frd"), 0664u);
    ASSERT_TRUE(WriteFileAtomic(folder + "settings.ini", "[a]\n"));
    EXPECT_EQ(ModeOf(folder + "settings.ini"), 0664u);
    ASSERT_EQ(::chmod((folder + "settings.ini").c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomic(folder + "settings.ini", "[b]\n"));
    EXPECT_EQ(ModeOf(folder + "settings.ini"), 0600u);
    // A file copied over an existing one keeps the destination's 0600, not the source's 0664.
    ASSERT_TRUE(CopyFileAtomic(copy + "hall.frd", folder + "settings.ini"));
    EXPECT_EQ(ModeOf(folder + "settings.ini"), 0600u);
}

// Whatever step fails, the message names the file or folder and says why.
TEST(SaveSet, AFailedSaveSaysWhy) {
    DataFixture f;
    const std::string folder = f.tmp.sub("hall");
    ProjectData data;
    MakeProject(data, "Hall", 3, 2);
    ASSERT_EQ(SaveOrvaProject(data, f.report, {folder, "hall"}), 0);
    const Files before = FolderFiles(folder);
    for (const char* failing : {"write hall.fvt", "write journal", "move aside hall.frd",
                                "put in place hall.fvt", "sync files"}) {
        SCOPED_TRACE(failing);
        // Sets errno to ENOSPC before failing, so the message must carry that system reason ("No
        // space left on device").
        FaultHook full = [&](std::string_view step) {
            if (step != failing) return FaultAction::Go;
            errno = ENOSPC;
            return FaultAction::Fail;
        };
        f.ui.shown.clear();
        EXPECT_EQ(SaveOrvaProject(data, f.report, {folder, "hall"}, &full), kErrorMarker);
        ASSERT_EQ(f.ui.shown.size(), 1u);
        const std::string& told = f.ui.shown[0].text;
        EXPECT_NE(told.find(folder), std::string::npos) << told;
        EXPECT_NE(told.find("No space left on device"), std::string::npos) << told;
        // Whichever step fails, the folder is left as it was.
        EXPECT_EQ(FolderFiles(folder), before);
    }

    // A copy that cannot be made leaves the system's reason for its caller.
    EXPECT_FALSE(CopyFileContents(folder + "hall.frd", "/dev/full"));
    EXPECT_EQ(errno, ENOSPC);

    // A read-only folder (root writes there all the same).
    if (::geteuid() == 0) return;
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    f.ui.shown.clear();
    EXPECT_EQ(SaveOrvaProject(data, f.report, {folder, "hall"}), kErrorMarker);
    ::chmod(folder.c_str(), 0755);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_NE(f.ui.shown[0].text.find("Permission denied"), std::string::npos)
        << f.ui.shown[0].text;
}

TEST(SaveSet, LongBaseNamesSave) {
    DataFixture f;
    ProjectData data;
    MakeProject(data, "Hall", 2, 1);
    // A base of 251 bytes plus a four-character extension such as ".frd" makes 255 bytes, the
    // usual longest name on Linux file systems.
    for (size_t length : {238u, 251u}) {
        const std::string name(length, 'n');
        const std::string folder = f.tmp.sub("long" + std::to_string(length));
        ASSERT_EQ(SaveOrvaProject(data, f.report, {folder, name}), 0) << length;
        EXPECT_TRUE(FileExists(folder + name + ".frd"));
        std::string error;
        const std::string copy = f.tmp.sub("copy" + std::to_string(length));
        EXPECT_TRUE(CopyFileSetBack(folder, name, copy, name, error)) << error;
        EXPECT_EQ(FolderFiles(copy), FolderFiles(folder));
    }
    // Neither length raised a message to the user.
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST(SaveSet, JournalsReadBackAndAnythingElseIsRejected) {
    TransactionJournal j;
    j.id = "0123abcd";
    j.entries = {
        {true, true, "hall.frd"}, {false, true, "HALL.FED"}, {true, false, "h\xC3\xA4ll.fvt"}};
    TransactionJournal read;
    ASSERT_TRUE(DecodeJournal(EncodeJournal(j), read));
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.id, j.id);
    EXPECT_EQ(read.entries[1].name, "HALL.FED");
    EXPECT_FALSE(read.entries[1].write);
    EXPECT_FALSE(read.entries[2].existed);

    const std::string good = EncodeJournal(j);
    // The journal text is a header line, an id line of lower-case hex, one "W|<op> <0|1> <name>"
    // line per entry, and a closing "end" line.
    const std::string head = "ORVA folder transaction 1\nid 0123abcd\n";
    for (const std::string& bad : std::vector<std::string>{
             std::string(),
             good.substr(0, good.size() - 1),                  // cut short
             good.substr(0, good.size() - 4),                  // no end line
             head + "W 1 ../outside\nend\n",                   // a path, not a name
             head + "W 1 a/b\nend\n",                          //
             head + "W 1 .orva-0123abcd-0.new\nend\n",         // one of its own files
             head + "W 1 x\nW 0 x\nend\n",                     // a name twice
             head + "X 1 x\nend\n",                            // no such operation
             head + "W 2 x\nend\n",                            //
             head + "end\nW 1 x\n",                            // past the end
             "ORVA folder transaction 1\nid 0123ABCD\nend\n",  // not our id form
             std::string("ORVA folder transaction 1\nid 0123abcd\nW 1 a\0b\nend\n", 51),
         }) {
        EXPECT_FALSE(DecodeJournal(bad, read)) << bad;
    }
}

void SetAge(const std::string& path, std::chrono::hours age) {
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    // Moves both the access and the modification time `age` into the past, counted from now.
    times[0].tv_sec -= static_cast<time_t>(std::chrono::seconds(age).count());
    times[1] = times[0];
    ::utimes(path.c_str(), times);
}

TEST(SaveSet, RecoveryClearsWhatAKilledProgramLeftAndNothingElse) {
    testing::TempFolder tmp;
    const std::string f = tmp.path();
    tmp.write("hall.frd", "room");
    tmp.write(".orva-0123abcd-0.new", "staged, never journalled");
    tmp.write(".orva-0123abcd.jtmp", "a journal not yet named");
    tmp.write(".orva-00000000.done", "done mark of a finished save");
    SetAge(tmp.write(".orva-0123456789abcdef.tmp", "old single write"), std::chrono::hours(2));
    SetAge(tmp.write(".hall.fvt.tmp123456789", "earlier temporary"), std::chrono::hours(2));
    // A fresh temporary file is kept, because a write may still be under way. Only old ones, like
    // those aged two hours above, go.
    tmp.write(".orva-fedcba9876543210.tmp", "a write that may still go on");
    // The user's files that merely resemble the program's names are kept, even when old. Only
    // exact name patterns are removed.
    SetAge(tmp.write(".orva-notes", "the user's"), std::chrono::hours(2));
    SetAge(tmp.write(".notes.tmp12", "the user's"), std::chrono::hours(2));
    ASSERT_TRUE(RecoverFolder(f));
    EXPECT_EQ(FolderFiles(f), (Files{{"hall.frd", "room"},
                                     {".orva-fedcba9876543210.tmp", "a write that may still go on"},
                                     {".orva-notes", "the user's"},
                                     {".notes.tmp12", "the user's"}}));

    // A damaged journal: nothing of its save is touched, and it is reported.
    tmp.write(".orva-11112222.jnl", "ORVA folder transaction 1\nid 11112222\nW 1 hall.frd\n");
    tmp.write(".orva-11112222-0.old", "the old room");
    std::string error;
    // Recovery reports the damaged journal by its full path and leaves its moved-aside file in
    // place.
    EXPECT_FALSE(RecoverFolder(f, &error));
    EXPECT_NE(error.find(f + ".orva-11112222.jnl"), std::string::npos) << error;
    EXPECT_TRUE(FileExists(f + ".orva-11112222-0.old"));
}

// Runs `read` and fails the test when it does not return within seconds.
template <class F>
void ReturnsAtOnce(const std::string& fifo, F read) {
    // The call runs on its own thread, so a blocking open of a FIFO shows up as a timeout here
    // rather than a hung test.
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked on " << fifo;
        // Let the blocked open go, so the test can end.
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    // get() waits for the call to end and passes on any exception it threw.
    done.get();
}

TEST(SaveSet, FifosAreNeitherReadNorReplaced) {
    DataFixture f;
    ProjectData data;
    MakeProject(data, "Hall", 3, 0);
    const std::string folder = f.tmp.sub("p");
    ASSERT_EQ(SaveOrvaProject(data, f.report, {folder, "hall"}), 0);
    const Files before = FolderFiles(folder);
    // The vertex file is replaced by a FIFO. hall.fed did not exist (no edges), and settings.ini
    // is a FIFO from the start.
    ASSERT_TRUE(RemoveFile(folder + "hall.fvt"));
    for (const char* name : {"hall.fvt", "hall.fed", "settings.ini"})
        ASSERT_EQ(::mkfifo((folder + name).c_str(), 0600), 0);

    ReturnsAtOnce(folder + "settings.ini",
                  [&] { EXPECT_FALSE(ReadWholeFile(folder + "settings.ini")); });
    ReturnsAtOnce(folder + "hall.fvt", [&] {
        ProjectData read;
        // The mask 1 << kKindVertex reads only the vertex file. It must neither block nor yield
        // vertices.
        i_ReadOrvaProject(read, f.report, {folder, "hall"}, 1 << kKindVertex);
        EXPECT_EQ(UpperBound(read.set(0), kKindVertex), 0);
    });

    // Vertices would replace one FIFO, no edges would remove the other:
    // the save refuses, names the file and changes nothing.
    f.ui.shown.clear();
    EXPECT_EQ(SaveOrvaProject(data, f.report, {folder, "hall"}), kErrorMarker);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_NE(f.ui.shown[0].text.find(folder + "hall.f"), std::string::npos) << f.ui.shown[0].text;
    Files now = FolderFiles(folder);
    // FolderFiles shows anything that is not a regular file as "<other>". Both FIFOs survive the
    // refused save.
    EXPECT_EQ(now["hall.fvt"], "<other>");
    EXPECT_EQ(now["hall.fed"], "<other>");
    EXPECT_EQ(now["hall.frd"], before.at("hall.frd"));
    // RemoveFile refuses a FIFO as well.
    EXPECT_FALSE(RemoveFile(folder + "hall.fed"));
    EXPECT_EQ(FolderFiles(folder)["hall.fed"], "<other>");
}

TEST(SaveSet, ALinkStandingForAKindFileLeavesNothingBehind) {
    DataFixture f;
    ProjectData data;
    MakeProject(data, "Hall", 3, 1);
    const std::string folder = f.tmp.sub("p"), elsewhere = f.tmp.sub("elsewhere");
    ASSERT_EQ(SaveOrvaProject(data, f.report, {elsewhere, "hall"}), 0);
    const Files shared = FolderFiles(elsewhere);
    for (const char* name : {"hall.frd", "hall.fvt"})
        ASSERT_EQ(::symlink((elsewhere + name).c_str(), (folder + name).c_str()), 0);

    data.set(0).vertices.push_back(testing::MakeVertex(9, 9, 9));
    ASSERT_EQ(SaveOrvaProject(data, f.report, {folder, "hall"}), 0);
    Files now = FolderFiles(folder);
    // No name with the transaction prefix ".orva-" is left behind.
    for (const auto& [name, bytes] : now) EXPECT_NE(name.rfind(".orva-", 0), 0u) << name;
    // After the save, `folder` holds as many files as the full set in `elsewhere`.
    EXPECT_EQ(now.size(), shared.size());
    EXPECT_EQ(FolderFiles(elsewhere), shared) << "what the links pointed to is untouched";

    // A moved-aside link an earlier version left behind goes at the next
    // recovery; what it points to stays.
    ASSERT_EQ(
        ::symlink((elsewhere + "hall.fed").c_str(), (folder + ".orva-0123abcd-1.old").c_str()), 0);
    ASSERT_TRUE(RecoverFolder(folder));
    EXPECT_EQ(FolderFiles(folder), now);
    EXPECT_EQ(FolderFiles(elsewhere), shared);
}

TEST(SaveSet, AFifoOrAFolderWhereAKindFileGoesIsUnreadableNotMissing) {
    DataFixture f;
    ProjectData written;
    MakeProject(written, "Hall", 3, 2);
    const std::string folder = f.tmp.sub("p");
    ASSERT_EQ(SaveOrvaProject(written, f.report, {folder, "hall"}), 0);
    ASSERT_TRUE(RemoveFile(folder + "hall.fvt"));
    ASSERT_TRUE(RemoveFile(folder + "hall.fed"));
    ASSERT_EQ(::mkfifo((folder + "hall.fvt").c_str(), 0600), 0);
    // A folder stands where the edge file goes, under an upper-case name, so the read still finds
    // it under another case.
    ASSERT_TRUE(MakeFolder(folder + "HALL.FED"));
    const Files before = FolderFiles(folder);

    ProjectData data;
    ReturnsAtOnce(folder + "hall.fvt", [&] {
        ASSERT_EQ(i_ReadOrvaProject(data, f.report, {folder, "hall"}, 0x3FFBE), 0);
    });
    // Each file that could not be read is recorded by its full path under its kind, and one
    // message is shown for each.
    EXPECT_EQ(data.unreadFiles[kKindVertex], folder + "hall.fvt");
    EXPECT_EQ(data.unreadFiles[kKindEdge], folder + "HALL.FED");
    ASSERT_EQ(f.ui.shown.size(), 2u);
    for (const auto& [shown, name] :
         {std::pair{f.ui.shown[0].text, "hall.fvt"}, std::pair{f.ui.shown[1].text, "HALL.FED"}}) {
        EXPECT_NE(shown.find(folder + name + " (not a regular file)"), std::string::npos) << shown;
        EXPECT_NE(shown.find("kept unchanged"), std::string::npos) << shown;
    }

    // Saved in place, both stay as they are; elsewhere, or copied, the save
    // refuses and names what it could not read.
    f.ui.shown.clear();
    ReturnsAtOnce(folder + "hall.fvt", [&] {
        // Saved to its own folder, the project leaves both unreadable entries exactly as they
        // were.
        EXPECT_EQ(SaveOrvaProject(data, f.report, {folder, "hall"}), 0);
        EXPECT_EQ(FolderFiles(folder), before);
        const std::string out = f.tmp.sub("out");
        // Saved to another folder, the unread files cannot be carried along. The save refuses and
        // writes nothing there.
        EXPECT_EQ(SaveOrvaProject(data, f.report, {out, "hall"}), kErrorMarker);
        EXPECT_TRUE(FolderFiles(out).empty());
        std::string error;
        // CopyFileSetIn reports through `error` and shows no message. That is why only one message
        // is counted afterwards.
        EXPECT_FALSE(CopyFileSetIn(folder, "hall", out, "hall", &error));
        EXPECT_NE(error.find(folder + "hall.fvt (not a regular file)"), std::string::npos) << error;
        EXPECT_TRUE(FolderFiles(out).empty());
    });
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_NE(f.ui.shown[0].text.find(folder + "hall.fvt"), std::string::npos)
        << f.ui.shown[0].text;
}

// A project whose vertex file cannot be read, in several ways.
TEST(SaveSet, AFileThatCouldNotBeReadIsKeptByteForByte) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown version", HeaderBytes("vt", 9, 1, 48) + std::string(100, 'v'),
         "a record version this program does not know"},
        {"wrong record length", HeaderBytes("vt", 1, 1, 52) + std::string(100, 'v'),
         "a record length this program does not know"},
        {"cut short", HeaderBytes("vt", 1, 40, 48) + std::string(30, 'v'),
         "the file is damaged or cut short"},
        {"less than a header", std::string("ORVA\x03\0vt", 8), "the file is damaged or cut short"},
        {"another program's file", std::string(64, 'z'), "not an ORVA project file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFixture f;
        const std::string in = f.tmp.sub("in"), out = f.tmp.sub("out");
        ProjectData written;
        MakeProject(written, "Hall", 0, 2);
        ASSERT_EQ(SaveOrvaProject(written, f.report, {in, "hall"}), 0);
        // Written in mixed case, the damaged vertex file is still found as the set's vertex file.
        f.tmp.write("in/Hall.FVT", c.bytes);

        ProjectData data;
        ASSERT_EQ(i_ReadOrvaProject(data, f.report, {in, "hall"}, 0x3FFBE), 0);
        EXPECT_EQ(UpperBound(data.set(0), kKindVertex), 0) << "only the default entry";
        EXPECT_EQ(data.unreadFiles[kKindVertex], in + "Hall.FVT");
        ASSERT_EQ(f.ui.shown.size(), 1u);
        const std::string& told = f.ui.shown[0].text;
        EXPECT_NE(told.find(in + "Hall.FVT"), std::string::npos) << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;
        EXPECT_NE(told.find("kept unchanged"), std::string::npos) << told;

        // Saved in place, elsewhere, and copied back: the bytes stay.
        ASSERT_EQ(SaveOrvaProject(data, f.report, {in, "hall"}), 0);
        EXPECT_EQ(ReadWholeFile(in + "Hall.FVT"), c.bytes);
        ASSERT_EQ(SaveOrvaProject(data, f.report, {out, "copy"}), 0);
        // A save under a new base name copies the unread bytes as they are, into copy.fvt.
        EXPECT_EQ(ReadWholeFile(out + "copy.fvt"), c.bytes);
        EXPECT_EQ(ReadWholeFile(out + "copy.fed"), ReadWholeFile(in + "hall.fed"));
        // A single kind is not written either.
        EXPECT_EQ(SaveProjectFile(data, f.report, {in, "hall"}, kKindVertex), 0);
        EXPECT_EQ(ReadWholeFile(in + "Hall.FVT"), c.bytes);
        // The message about the unread file is shown once, at reading. None of the later saves
        // repeats it.
        EXPECT_EQ(f.ui.shown.size(), 1u) << "told once";
    }
}

TEST(SaveSet, LampsAndEmittersWhoseBondBytesAreSetAreSaved) {
    DataFixture f;
    ProjectData data;
    MakeProject(data, "Hall", 0, 0);
    ItemSet& s = data.set(0);
    s.lamps.back().bondId = 3;  // bytes of a writer that orders the values otherwise
    s.irEmitters.push_back(s.irEmitters[0]);
    s.irEmitters.push_back(s.irEmitters[0]);
    s.irEmitters[1].bondId = -1;
    s.irEmitters[2].bondId = 1;
    const std::string folder = f.tmp.path();
    ASSERT_EQ(SaveOrvaProject(data, f.report, {folder, "hall"}), 0);
    ProjectData read;
    ASSERT_EQ(i_ReadOrvaProject(read, f.report, {folder, "hall"}, 0x3FFBE), 0);
    // Writes what was read back under a second base name, so each value goes through a write and a
    // read twice.
    ASSERT_EQ(SaveOrvaProject(read, f.report, {folder, "again"}), 0);
    ProjectData again;
    ASSERT_EQ(i_ReadOrvaProject(again, f.report, {folder, "again"}, 0x3FFBE), 0);
    EXPECT_EQ(UpperBound(again.set(0), kKindLamp), 1);
    EXPECT_EQ(UpperBound(again.set(0), kKindIrEmitter), 2);
    // The emitter whose bondId was 1 keeps that value through both saves.
    EXPECT_EQ(again.set(0).irEmitters[2].bondId, 1);
}

TEST(SaveSet, ASetWithoutItsRoomIsNeverSaved) {
    DataFixture f;
    // A room file holding record 0 only: it reads, but holds no room.
    ProjectData written;
    MakeProject(written, "Hall", 2, 0);
    const std::string folder = f.tmp.path();
    ASSERT_EQ(SaveOrvaProject(written, f.report, {folder, "hall"}), 0);
    // Replaces the room file with one holding record 0 only, the default entry.
    f.tmp.write("hall.frd", EncodeKindFile(written.set(0), kKindRoom, 0, 0));
    const Files before = FolderFiles(folder);

    ProjectData data;
    ASSERT_EQ(i_ReadOrvaProject(data, f.report, {folder, "hall"}, 0x3FFBE), 0);
    // The room list holds only its default entry.
    EXPECT_EQ(UpperBound(data.set(0), kKindRoom), 0);
    // Both the whole save and the room file alone are refused. Each refusal shows one message, and
    // the folder stays as it was.
    EXPECT_EQ(SaveOrvaProject(data, f.report, {folder, "hall"}), kErrorMarker);
    EXPECT_EQ(SaveProjectFile(data, f.report, {folder, "hall"}, kKindRoom), kErrorMarker);
    EXPECT_EQ(FolderFiles(folder), before);
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_NE(f.ui.shown[0].text.find("no room data"), std::string::npos);
    EXPECT_NE(f.ui.shown[0].text.find(folder + "hall.frd"), std::string::npos);
}

}  // namespace
}  // namespace orva
