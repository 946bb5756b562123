// orva-cli info, labels and resave, run as the built program on projects
// written by the program's own writer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "base_fixture.h"
#include "data/kind_write.h"
#include "data/project_files.h"
#include "data/records_legacy.h"
#include "items_fixture.h"
#include "platform/files.h"
#include "run_program.h"
#include "text/paths.h"

namespace orva {
namespace {

using testing::HeaderBytes;

// orva-cli of the same build: $ORVA_CLI, else the one built beside the tests.
std::string CliPath() {
    // An exported ORVA_CLI is returned as it stands, so a run can point at another build of the
    // program; otherwise the path fixed when the tests were built is used.
    if (const char* set = std::getenv("ORVA_CLI")) return set;
    return ORVA_CLI_PROGRAM;
}

using CliRun = testing::ProgramRun;

// No environment list is passed here, unlike the check, table and recovery runs, which pass one
// that sets HOME into the temporary folder.
CliRun RunCli(const testing::TempFolder& tmp, std::vector<std::string> args) {
    return testing::RunProgram(tmp, CliPath(), std::move(args));
}

// The small project saved as "Hall" in `folder`.
void SaveHall(testing::DataFixture& f, const std::string& folder) {
    // The last room gets town "Basel" so the room line of info can be matched exactly. An ASSERT
    // that fails inside this void helper ends only the helper, so the calling test goes on and
    // reports its own failures too.
    testing::BuildSmallProject(f.data);
    f.data.set(0).rooms.back().townName = "Basel";
    ASSERT_EQ(SaveOrvaProject(f.data, f.report, {folder, "Hall"}), 0);
}

// Each kind line of info holds the kind number, its two-letter code, a reader result, the version
// and the record count. The lamp line "4 9 0" shows version 9 and count 0 taken from the header
// written below, and kinds with no file show 1 and "-" for the version.
TEST(CliCommands, InfoListsEveryKindWithItsReaderResult) {
    testing::DataFixture f;
    // The folder path is joined directly with file names, so it ends with a separator. The set is
    // saved as "Hall" but is reported as "hall".
    const std::string folder = f.tmp.sub("Projects");
    SaveHall(f, folder);
    // A lamp file of an unknown version and a seat file of a header only.
    f.tmp.write("Projects/hall.flm", HeaderBytes("lm", 9, 0, 286) + std::string(300, '\0'));
    f.tmp.write("Projects/HALL.FST", HeaderBytes("st", 1, 0, 304));

    CliRun run = RunCli(f.tmp, {"info", folder + "HALL.FRD"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "project\t" + folder + "\thall\n" +
                           "room\tGrand Hall\tBasel\tON\n"
                           "1\thn\t0\t2\t1\n"
                           "2\tbl\t1\t-\t0\n"
                           "3\twm\t0\t2\t2\n"
                           "4\ttp\t1\t-\t0\n"
                           "5\trd\t0\t1\t1\n"
                           "6\tbn\t-\t-\t0\n"
                           "7\tvt\t0\t1\t12\n"
                           "8\ted\t0\t1\t4\n"
                           "9\tfc\t0\t2\t1\n"
                           "10\tld\t0\t2\t2\n"
                           "11\tar\t1\t-\t0\n"
                           "12\tst\terror\t1\t0\n"
                           "13\tby\t1\t-\t0\n"
                           "14\tlm\t4\t9\t0\n"
                           "15\tmo\t1\t-\t0\n"
                           "16\tra\t1\t-\t0\n"
                           "17\tdi\t1\t-\t0\n");
    EXPECT_NE(run.err.find("Could not read file - error in header"), std::string::npos) << run.err;
}

// With no room file, the exit status is 2, but the kind table is still printed. The room line
// there reads "1 - 0", the same as other missing kinds.
TEST(CliCommands, InfoWithoutRoomDataFailsWithTheReason) {
    testing::TempFolder tmp;
    CliRun run = RunCli(tmp, {"info", tmp.path() + "nothing.frd"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("room data file not found"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("5\trd\t1\t-\t0\n"), std::string::npos) << run.out;

    // A room file that holds a vertex header reports reader result 3 with the header's version 1.
    // That is still status 2.
    tmp.write("bad.frd", HeaderBytes("vt", 1, 0, 884) + std::string(900, 'x'));
    run = RunCli(tmp, {"info", tmp.path() + "bad.frd"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("5\trd\t3\t1\t0\n"), std::string::npos) << run.out;
    // Info takes only a room file, so a ".fvt" path or a missing path also ends with status 2.
    EXPECT_EQ(RunCli(tmp, {"info", tmp.path() + "bad.fvt"}).status, 2);
    EXPECT_EQ(RunCli(tmp, {"info"}).status, 2);
}

// The kind is given by its number ("10", loudspeakers) or its code ("vt"). Each line holds the
// index, the label, and the twin's label with "*" or "-" when there is none. Twins appear here
// because the room's symmetry is ON.
TEST(CliCommands, LabelsWithTwinsWhileTheSymmetryIsOn) {
    testing::DataFixture f;
    SaveHall(f, f.tmp.path());
    CliRun run = RunCli(f.tmp, {"labels", f.tmp.path() + "hall.frd", "10"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1\tMain L\tMain L*\n2\tFill\t-\n");
    run = RunCli(f.tmp, {"labels", f.tmp.path() + "hall.frd", "vt"});
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind(x, 0) == 0 checks that the output starts with x.
    EXPECT_EQ(run.out.rfind("1\tP1\tP1*\n2\tP2\t-\n3\tP3\t-\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\n12\tP12\tP12*\n"), std::string::npos);

    // 99 is neither a kind number nor a code, and gone.frd does not exist, so both end with status
    // 2.
    EXPECT_EQ(RunCli(f.tmp, {"labels", f.tmp.path() + "hall.frd", "99"}).status, 2);
    EXPECT_EQ(RunCli(f.tmp, {"labels", f.tmp.path() + "gone.frd", "7"}).status, 2);
}

TEST(CliCommands, ResaveWritesTheCurrentVersionsAndKeepsUnreadFiles) {
    testing::DataFixture f;
    const std::string folder = f.tmp.sub("in");
    SaveHall(f, folder);
    // The vertices as an older program wrote them: version 0, length 26.
    std::string vertices = HeaderBytes("vt", 0, 2, 26);
    // Records 0 to 2 are written while the header counts 2. This matches the saved sets, whose 12
    // vertices are labelled P1 to P12.
    for (int i = 0; i <= 2; ++i) {
        VertexV0 v;
        v.position = {static_cast<float>(i), 2, 3};
        OutputStream out = OutputStream::ToMemory();
        WriteRecord(out, v);
        vertices += out.bytes();
    }
    f.tmp.write("in/hall.fvt", vertices);

    // "out/new/" does not exist yet; resave creates the nested folders itself.
    const std::string outFolder = f.tmp.path() + "out/new/";
    // The base name "Copy" is written as "copy", as KindFileName below expects.
    CliRun run = RunCli(f.tmp, {"resave", folder + "hall.frd", outFolder, "Copy"});
    ASSERT_EQ(run.status, 0) << run.err;
    // These kinds are already at the current version, so they are copied byte for byte. The
    // vertices are re-encoded: info shows version 1 with the same count of 2.
    for (int kind : {1, 3, 5, 8, 9, 10})
        EXPECT_EQ(ReadWholeFile(KindFileName(outFolder, "copy", kind)),
                  ReadWholeFile(KindFileName(folder, "hall", kind)))
            << kind;
    run = RunCli(f.tmp, {"info", outFolder + "copy.frd"});
    EXPECT_NE(run.out.find("\n7\tvt\t0\t1\t2\n"), std::string::npos) << run.out;

    // A kind that cannot be read is kept byte for byte, in place or copied.
    const std::string unread = HeaderBytes("wm", 7, 0, 154);
    f.tmp.write("in/hall.fwm", unread);
    // With no base name given, the set is resaved in place under its own name. The unread wall
    // file is reported on stderr with its path, and the status stays 0.
    run = RunCli(f.tmp, {"resave", folder + "hall.frd", folder});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(folder + "hall.fwm"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("kept unchanged"), std::string::npos) << run.err;
    EXPECT_EQ(ReadWholeFile(folder + "hall.fwm"), unread);
    run = RunCli(f.tmp, {"resave", folder + "hall.frd", outFolder, "Copy"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(outFolder + "copy.fwm"), unread);

    // A room file with its default entry only holds no room: nothing is
    // written, and the status says so.
    ProjectData roomless;
    testing::BuildSmallProject(roomless);
    // Only the default entry is encoded, with count 0. Resave refuses it with status 2, and the
    // folder's files stay exactly as before.
    f.tmp.write("in/hall.frd", EncodeKindFile(roomless.set(0), kKindRoom, 0, 0));
    const auto before = testing::FolderFiles(folder);
    run = RunCli(f.tmp, {"resave", folder + "hall.frd", folder});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no room data"), std::string::npos) << run.err;
    EXPECT_EQ(testing::FolderFiles(folder), before);
}

// The set's files named for another base name: "hall.fvt" -> base + ".fvt".
std::map<std::string, std::string> Renamed(const std::map<std::string, std::string>& files,
                                           const std::string& base) {
    // The extension is taken from the last dot, so with base "hall.v2" the file "hall.fvt" becomes
    // "hall.v2.fvt".
    std::map<std::string, std::string> out;
    for (const auto& [name, bytes] : files) out[base + name.substr(name.rfind('.'))] = bytes;
    return out;
}

TEST(CliCommands, ResaveNamesEveryKindFileAfterTheBaseNameAndReadsBack) {
    testing::DataFixture f;
    const std::string folder = f.tmp.sub("in");
    SaveHall(f, folder);
    const auto hall = testing::FolderFiles(folder);
    // Only trailing ".frd" is removed, in any case and as often as it repeats: "x.frd.frd" gives
    // "x". Other extensions stay part of the name: "room.fvt" and "Room.FVT.FRD" both give
    // "room.fvt". The result is lower-cased.
    struct Case {
        const char* given;
        const char* base;
    } cases[] = {
        {"hall.v2.frd", "hall.v2"},
        {"room.fvt", "room.fvt"},
        {"Room.FVT.FRD", "room.fvt"},
        {"x.frd.frd", "x"},
    };
    for (const auto& c : cases) {
        const std::string out = f.tmp.path() + "out/" + c.base + "/";
        CliRun run = RunCli(f.tmp, {"resave", folder + "hall.frd", out, c.given});
        ASSERT_EQ(run.status, 0) << c.given << run.err;
        EXPECT_EQ(testing::FolderFiles(out), Renamed(hall, c.base)) << c.given;
        // The set reads back under its base name, given with ".frd" or not.
        run = RunCli(f.tmp, {"info", out + c.base + ".frd"});
        EXPECT_EQ(run.status, 0) << c.given << run.err;
        // The info header names the output folder and the lower-cased base name. This is checked
        // as a prefix, so the rest of the table is not compared here.
        EXPECT_EQ(run.out.rfind("project\t" + out + "\t" + c.base + "\n", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("\n7\tvt\t0\t1\t12\n"), std::string::npos) << run.out;
    }
}

TEST(CliCommands, ResaveKeepsNamesOutsideWindows1252AndRefusesACaseClash) {
    testing::DataFixture f;
    const std::string in = f.tmp.sub("in"), out = f.tmp.sub("out");
    SaveHall(f, in);
    f.data.set(0).rooms.back().townName = "Bern";
    ASSERT_EQ(SaveOrvaProject(f.data, f.report, {in, "other"}), 0);
    // Greek capitals lie outside Windows-1252, and the next line holds their lower-case forms,
    // which the files are expected to carry.
    const std::string omega = "\xCE\xA9mega", psi = "\xCE\xA8mega";  // Ωmega Ψmega
    const std::string omegaLower = "\xCF\x89mega", psiLower = "\xCF\x88mega";
    ASSERT_EQ(RunCli(f.tmp, {"resave", in + "hall.frd", out, omega}).status, 0);
    ASSERT_EQ(RunCli(f.tmp, {"resave", in + "other.frd", out, psi}).status, 0);
    // The names are lower-cased even for these letters: on disk only the lower-case spellings
    // exist.
    EXPECT_TRUE(FileExists(out + omegaLower + ".fvt"));
    EXPECT_TRUE(FileExists(out + psiLower + ".fvt"));
    // The set is opened by its capital spelling, and info still reports the lower-case base name.
    CliRun run = RunCli(f.tmp, {"info", out + omega + ".frd"});
    EXPECT_EQ(
        run.out.rfind("project\t" + out + "\t" + omegaLower + "\nroom\tGrand Hall\tBasel\t", 0), 0u)
        << run.out;
    run = RunCli(f.tmp, {"info", out + psi + ".frd"});
    EXPECT_NE(run.out.find("room\tGrand Hall\tBern\t"), std::string::npos) << run.out;

    // A set copied in with a capital: another spelling of the name is refused
    // with both names, resaving the set where it lies is not.
    ASSERT_EQ(std::rename((out + omegaLower + ".frd").c_str(), (out + omega + ".frd").c_str()), 0);
    const auto before = testing::FolderFiles(out);
    // This name lower-cases to the same set as the renamed file, but under another spelling. The
    // resave is refused with status 2, both paths are named, and nothing in the folder changes.
    run = RunCli(f.tmp, {"resave", in + "other.frd", out, "\xCF\x89MEGA"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(out + omegaLower + ".frd"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(out + omega + ".frd"), std::string::npos) << run.err;
    EXPECT_EQ(testing::FolderFiles(out), before);
    // Resaving the set where it lies keeps the capital spelling of its room file, and no
    // lower-case room file is added beside it.
    run = RunCli(f.tmp, {"resave", out + omega + ".frd", out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing::FolderFiles(out).count(omega + ".frd"), 1u);
    EXPECT_EQ(testing::FolderFiles(out).count(omegaLower + ".frd"), 0u);
}

TEST(CliCommands, CheckRepairsACopyAndDataCheckTellsWhatIsMissing) {
    testing::DataFixture f;
    const std::string folder = f.tmp.sub("Projects"), root = f.tmp.sub("root");
    const std::string own = f.tmp.sub("elsewhere");
    testing::BuildSmallProject(f.data);
    ItemSet& s = f.data.set(0);
    // Path index 1 points every book entry at "elsewhere", a folder that holds no base files.
    s.wallBook.paths = {"", own};
    s.hornBook.paths = {"", own};
    for (auto& e : s.wallBook.entries) e.pathIndex = 1;
    for (auto& e : s.hornBook.entries) e.pathIndex = 1;
    s.faces[1].frontMaterial = "Concrete", s.faces[1].frontMaterialId = 1;
    s.faces[1].rearMaterial = "Zürich Holz", s.faces[1].rearMaterialId = 2;
    s.loudspeakers[1].model = "X12", s.loudspeakers[1].modelId = 1;
    ASSERT_EQ(SaveOrvaProject(f.data, f.report, {folder, "Hall"}), 0);
    // The only base file lies under root with an upper-case name. Check finds it and reports the
    // lower-case path.
    f.tmp.write("root/Materials/CONCRETE.MAT",
                testing::BaseFileBytes("wm", 1, testing::Wall("Concrete", 0.1f)));
    const auto before = testing::FolderFiles(folder);
    const std::vector<std::string> env{"HOME=" + f.tmp.path()};

    // Datacheck exits 1 when something is missing and lists the names, one per line, under each
    // heading.
    CliRun run = testing::RunProgram(f.tmp, CliPath(), {"datacheck", folder + "hall.frd"}, &env);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "Speaker Model not found:\nX12\nWall Material not found:\nConcrete\nZürich Holz\n");

    // In place: nothing is written, the repairs are printed.
    run = testing::RunProgram(f.tmp, CliPath(), {"check", folder + "hall.frd", root}, &env);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "Main L\tX12\treplaced\tSPHERE\n"
              "F1\tConcrete\tchanged\t" +
                  root +
                  "Materials/concrete.mat\n"
                  "F1\tZürich Holz\treplaced\tABSORBER\n");
    EXPECT_EQ(testing::FolderFiles(folder), before);

    // With --write the repaired copy and its log land in the folder given,
    // and the copy needs no more repair.
    const std::string out = f.tmp.path() + "repaired/";
    // --write may stand before the command. The project folder stays untouched, and the copy and
    // its log go to the folder given.
    run = testing::RunProgram(f.tmp, CliPath(),
                              {"--write=" + out, "check", folder + "hall.frd", root}, &env);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(testing::FolderFiles(folder), before);
    const auto written = testing::FolderFiles(out);
    EXPECT_TRUE(written.count("Log00000.txt"));
    // The log ends its lines with "\r\n", while the printed output uses "\n".
    EXPECT_NE(written.at("Log00000.txt").find("Speaker Model replaced by Sphere\r\n"),
              std::string::npos);
    // The repaired copy passes both commands with status 0, and check prints nothing.
    run = testing::RunProgram(f.tmp, CliPath(), {"check", out + "hall.frd", root}, &env);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    run = testing::RunProgram(f.tmp, CliPath(), {"datacheck", out + "hall.frd"}, &env);
    EXPECT_EQ(run.status, 0) << run.out;

    // Not a project: exit 2 from both.
    f.tmp.write("junk.frd", "junk");
    for (const char* command : {"check", "datacheck"}) {
        std::vector<std::string> args{command, f.tmp.path() + "junk.frd"};
        // Check needs the root argument as well, so the junk file alone decides the status 2.
        if (std::string(command) == "check") args.push_back(root);
        EXPECT_EQ(testing::RunProgram(f.tmp, CliPath(), args, &env).status, 2) << command;
    }
}

// Every command that reads a project first finishes or undoes a save that
// was killed in its folder; one that cannot be brought to an end is refused.
TEST(CliCommands, EveryReaderRecoversAnInterruptedSaveFirst) {
    using Files = std::map<std::string, std::string>;
    testing::DataFixture f;
    const std::string folder = f.tmp.sub("Projects"), root = f.tmp.sub("root");
    const std::string hall = folder + "hall.frd", out = f.tmp.path() + "repaired/";
    SaveHall(f, folder);
    const Files saved = testing::FolderFiles(folder);
    const std::vector<std::string> env{"HOME=" + f.tmp.path()};
    const std::vector<std::vector<std::string>> commands{{"info", hall},
                                                         {"table", hall, "92"},
                                                         {"datacheck", hall},
                                                         {"check", hall, root},
                                                         {"check", hall, root, "--write", out}};
    // Each command is first run on the intact save. Its status and output are what it must give
    // again after recovery.
    std::vector<CliRun> expected;
    for (const auto& args : commands)
        expected.push_back(testing::RunProgram(f.tmp, CliPath(), args, &env));

    // Another set, its save killed half-way through the renames: B's room
    // beside A's other kinds.
    ProjectData other;
    testing::BuildSmallProject(other);
    other.set(0).rooms.back().hallName = "Other Hall";
    other.set(0).vertices.push_back(testing::MakeVertex(7, 7, 7));
    FaultHook kill = [](std::string_view step) {
        return step == "put in place hall.fvt" ? FaultAction::Stop : FaultAction::Go;
    };
    // The hook stops the save at the named step. The save reports kErrorMarker, and the folder is
    // left with a mix of both sets' files.
    ASSERT_EQ(SaveOrvaProject(other, f.report, {folder, "Hall"}, &kill), kErrorMarker);
    const Files killed = testing::FolderFiles(folder);
    ASSERT_NE(killed, saved);
    // The folder is rebuilt from scratch before each run, so every command meets the same
    // interrupted state.
    auto restore = [&](const Files& files) {
        RemoveTree(folder);
        MakeFolders(folder);
        for (const auto& [name, bytes] : files) WriteFileAtomic(folder + name, bytes);
    };

    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i][0] + " " + std::to_string(i));
        restore(killed);
        CliRun run = testing::RunProgram(f.tmp, CliPath(), commands[i], &env);
        EXPECT_EQ(run.status, expected[i].status) << run.err;
        EXPECT_EQ(run.out, expected[i].out);
        // The folder ends equal to the first save. Here recovery undoes the killed save rather
        // than finishing it.
        EXPECT_EQ(testing::FolderFiles(folder), saved);
    }

    // A journal that cannot be read, or a folder that cannot be changed:
    // nothing is read, the folder is named and left as it is.
    Files damaged = killed;
    for (auto& [name, bytes] : damaged)
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".jnl") == 0) bytes = "damaged";
    // This guards that the killed save left at least one ".jnl" file, otherwise the damaged case
    // would test nothing new.
    ASSERT_NE(damaged, killed);
    struct Refusal {
        const char* what;
        Files files;
        bool readOnly;
    };
    std::vector<Refusal> refusals{{"damaged journal", damaged, false}};
    // Root changes a read-only folder all the same.
    if (::geteuid() != 0) refusals.push_back({"read-only folder", killed, true});
    for (const auto& r : refusals) {
        for (const auto& args : commands) {
            SCOPED_TRACE(std::string(r.what) + ": " + args[0]);
            restore(r.files);
            // The mode is restored right after the run, before any expectation, so the next
            // restore and the folder's cleanup can still remove it.
            if (r.readOnly) ::chmod(folder.c_str(), 0555);
            CliRun run = testing::RunProgram(f.tmp, CliPath(), args, &env);
            ::chmod(folder.c_str(), 0755);
            // A refusal prints nothing on stdout, ends with status 2, names the folder on stderr,
            // and leaves every file as it was.
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find("cannot read the project in " + folder), std::string::npos)
                << run.err;
            EXPECT_EQ(testing::FolderFiles(folder), r.files);
        }
    }
}

TEST(CliCommands, TableOfAnEntryWithTheHeadersFirst) {
    testing::DataFixture f;
    const std::string folder = f.tmp.sub("Projects");
    SaveHall(f, folder);
    const std::string hall = folder + "HALL.FRD";
    const std::vector<std::string> env{"HOME=" + f.tmp.path()};
    // The helper puts "table" before the arguments and runs with HOME in the temporary folder.
    auto table = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "table");
        return testing::RunProgram(f.tmp, CliPath(), args, &env);
    };
    const auto before = testing::FolderFiles(folder);

    // In the twin row, x, hor and rot change sign (3.00 to -3.00, 30 to -30, 10 to -10), while y,
    // z and ver stay the same.
    CliRun run = table({hall, "161"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Loudspeaker\tSpeaker Model\tx [m]\ty [m]\tz [m]\tver [°]\thor [°]\trot [°]\n"
              "Main L\tSPHERE\t3.00\t4.00\t5.00\t20\t30\t10\n"
              "Main L*\tSPHERE\t-3.00\t4.00\t5.00\t20\t-30\t-10\n"
              "Fill\tSPHERE\t0.00\t0.00\t0.00\t0\t0\t0\n");
    // Output that cannot be written is an error, not a silent loss.
    run = testing::RunProgram(f.tmp, CliPath(), {"table", hall, "161"}, &env, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orva-cli: write error: No space left on device\n");
    // An option of another command does not fit.
    run = table({hall, "161", "--overwrite"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("orva-cli: unknown command or wrong arguments: table\n", 0), 0u)
        << run.err;
    // --feet may come before the path. 3.28 ft is 1 m at 0.3048 m per foot.
    run = table({"--feet", hall, "92"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Vertex\tx [ft]\ty [ft]\tz [ft]\nP1\t3.28\t0.00\t0.00\n", 0), 0u)
        << run.out;
    // No installation: no library opens a file.
    run = table({hall, "102"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Wall Material\tUsed\tDescription\tPath\n"
              "Concrete\tNo\tCould not open\tconcrete.mat\n"
              "Zürich Holz\tNo\tCould not open\tholz.mat\n");
    EXPECT_EQ(testing::FolderFiles(folder), before);

    // Each of these is rejected with status 2 and an error naming the entry, and nothing is
    // printed on stdout.
    for (const char* entry : {"70", "2", "106", "9x"}) {
        run = table({hall, entry});
        EXPECT_EQ(run.status, 2) << entry;
        EXPECT_NE(run.err.find(std::string("entry ") + entry), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    run = table({f.tmp.path() + "gone.frd", "92"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("gone.frd"), std::string::npos) << run.err;
    EXPECT_EQ(table({hall}).status, 2);
    EXPECT_NE(RunCli(f.tmp, {"--help"}).out.find("table PATH/NAME.frd ENTRY [--feet]"),
              std::string::npos);
}

TEST(CliCommands, OptionsAreAnsweredWhereverTheyStandAndDashDashEndsThem) {
    testing::TempFolder tmp;
    const std::string folder = tmp.path() + "demo";
    // --help is answered even after the demo arguments, and the demo is not made.
    CliRun run = RunCli(tmp, {"demo", folder, "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Usage: orva-cli", 0), 0u) << run.out;
    EXPECT_FALSE(FolderExists(folder));

    run = RunCli(tmp, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "ORVA 4.0\n");

    // After "--" a path may start with '-'.
    run = RunCli(tmp, {"info", "--", tmp.path() + "-odd.frd"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("room data file not found"), std::string::npos) << run.err;

    // A demo that cannot be made says so as every message does.
    run = RunCli(tmp, {"demo", "/dev/null/demo"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "orva-cli: could not create /dev/null/demo/tools/: Not a directory\n");
}

}  // namespace
}  // namespace orva
