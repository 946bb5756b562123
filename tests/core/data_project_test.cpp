// Reading and saving the kinds of a project: file set, replace and append,
// default-only kinds, generated items, mixed-case names, messages.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/kind_write.h"
#include "data/project_files.h"
#include "data_fixture.h"
#include "platform/files.h"
#include "text/paths.h"

namespace orva {
namespace {

using testing::DataFixture;
using testing::HeaderBytes;

// Bits 1 to 17 (0x3FFFE) minus bit 6 form a read mask of every kind except bonds.
constexpr std::int32_t kAllButBonds = 0x3FFFE & ~(1 << kKindBond);

// A project of three items per kind, none generated, no bonds.
void FillProject(ProjectData& data) {
    // Three items per kind, one bond entry and bond id 0 everywhere keep every item among those
    // that get saved.
    ItemSet& set = data.set(0);
    testing::FillSet(set, 3, 11);
    set.bonds.resize(1);
    for (auto& v : set.vertices) v.bondId = 0;
    for (auto& e : set.edges) e.bondId = 0;
    for (auto& f : set.faces) f.bondId = 0;
    for (auto& s : set.loudspeakers) s.bondId = 0;
    for (auto& a : set.areas) a.bondId = 0;
    for (auto& s : set.seats) s.bondId = 0;
    for (auto& l : set.lamps) l.bondId = 0;
    for (auto& e : set.irEmitters) e.bondId = 0;
}

// Sorted so the lists compare equal regardless of directory order.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Compares every kind except bonds by upper bound and by the encoded bytes of items 1 to 3.
void ExpectSameItems(const ItemSet& a, const ItemSet& b) {
    for (int kind = 1; kind <= 17; ++kind) {
        if (kind == kKindBond) continue;
        EXPECT_EQ(UpperBound(b, kind), UpperBound(a, kind)) << kind;
        EXPECT_EQ(EncodeKindFile(b, kind, 1, 3), EncodeKindFile(a, kind, 1, 3)) << "kind " << kind;
    }
}

// Saving writes one trimmed, lower-case file per kind except bonds, 16 in all. Reading them back
// restores items 1 to 3 and the entries at index 0, and leaves bonds undefined (upper bound -1).
TEST(ProjectFiles, SavedProjectReadsBackWithDefaultEntriesAtZero) {
    DataFixture f;
    FillProject(f.data);
    ProjectPlace place{f.tmp.path(), " Grand HALL "};
    ASSERT_EQ(SaveOrvaProject(f.data, f.report, place), 0);
    std::vector<std::string> expected;
    for (int kind = 1; kind <= 17; ++kind)
        if (kind != kKindBond) expected.push_back("grand hall.f" + KindCode(kind));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(f.tmp.path()), expected);

    ProjectData read;
    ASSERT_EQ(i_ReadOrvaProject(read, f.report, place, kAllButBonds), 0);
    ExpectSameItems(f.data.set(0), read.set(0));
    EXPECT_EQ(read.set(0).hornBook.paths, f.data.set(0).hornBook.paths);
    EXPECT_EQ(read.set(0).rooms[0].hallName, "ORVA Hall");
    EXPECT_EQ(read.set(0).loudspeakers[0].name, "S0");
    EXPECT_EQ(read.set(0).wallBook.entries[0].name, "ABSORBER");
    EXPECT_EQ(UpperBound(read.set(0), kKindBond), -1) << "bonds are not in the mask";
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_TRUE(f.logs.ErrorTextBuffer.empty()) << f.logs.ErrorTextBuffer;
}

TEST(ProjectFiles, ProjectWithMixedCaseNamesOnDiskOpensAndIsSavedInPlace) {
    DataFixture f;
    FillProject(f.data);
    ASSERT_EQ(SaveOrvaProject(f.data, f.report, {f.tmp.path(), "hall"}), 0);
    for (const auto& name : FilesIn(f.tmp.path())) {
        // "hall.frd" becomes "Hall.FRD", and every other name becomes "HALL" plus its extension,
        // such as "HALL.fvt".
        std::string mixed = name == "hall.frd" ? "Hall.FRD" : "HALL" + name.substr(4);
        std::filesystem::rename(f.tmp.path() + name, f.tmp.path() + mixed);
    }
    ProjectData read;
    ProjectPlace place{f.tmp.path(), "Hall"};
    ASSERT_EQ(i_ReadOrvaProject(read, f.report, place, kAllButBonds), 0);
    ExpectSameItems(f.data.set(0), read.set(0));
    // Saving again replaces the mixed-case files instead of adding lower-case twins.
    ASSERT_EQ(SaveOrvaProject(read, f.report, place), 0);
    // The count stays at 16, and Hall.FRD keeps its case.
    EXPECT_EQ(FilesIn(f.tmp.path()).size(), 16u);
    EXPECT_TRUE(FileExists(f.tmp.path() + "Hall.FRD"));
}

// A kind holding only its default entry gets no file, and an existing file of that name in any
// case ("HALL.FVT") is deleted.
TEST(ProjectFiles, DefaultOnlyKindRemovesItsFileAndGeneratedItemsAreNotSaved) {
    DataFixture f;
    ProjectPlace place{f.tmp.path(), "hall"};
    ItemSet& set = f.data.set(0);
    std::string stale = f.tmp.write("HALL.FVT", "stale");
    set.vertices = {DefaultVertex()};
    EXPECT_EQ(SaveProjectFile(f.data, f.report, place, kKindVertex), 0);
    EXPECT_FALSE(FileExists(stale));

    // Items 3 and 4 belong to bond 1: saving stops after item 2.
    set.edges.assign(5, DefaultEdge());
    set.edges[3].bondId = 1;
    set.edges[4].bondId = 1;
    // ITEM_LastFree_ID gives the index just before the first item after 0 whose bondId names an
    // existing bond. With no bond 1, every item counts and the result is 4; once bonds has an
    // index 1, items 3 and 4 are generated and the result is 2.
    EXPECT_EQ(ITEM_LastFree_ID(f.data, kKindEdge), 4) << "no bond 1 exists yet";
    set.bonds.resize(2);
    EXPECT_EQ(ITEM_LastFree_ID(f.data, kKindEdge), 2);
    // Bytes read from a file that name no existing bond are no bond.
    set.edges[2].bondId = 2;
    set.edges[1].bondId = -7;
    // bondId 2 is past the two-entry bonds array and -7 is negative, so neither makes an item
    // generated.
    EXPECT_EQ(ITEM_LastFree_ID(f.data, kKindEdge), 2);
    ASSERT_EQ(SaveProjectFile(f.data, f.report, place, kKindEdge), 0);
    ProjectData read;
    ASSERT_EQ(i_ReadOrvaProject(read, f.report, place, 1 << kKindEdge), 0);
    // The saved file holds items 0 to 2 only.
    EXPECT_EQ(UpperBound(read.set(0), kKindEdge), 2);

    // When item 1 already is generated only the default entry is left: no file.
    set.edges[1].bondId = 1;
    // Edge 1 now belongs to bond 1, so the result is 0 even though edge 2 is not generated: saving
    // stops at the first generated item.
    EXPECT_EQ(ITEM_LastFree_ID(f.data, kKindEdge), 0);
    ASSERT_EQ(SaveProjectFile(f.data, f.report, place, kKindEdge), 0);
    EXPECT_FALSE(FileExists(f.tmp.path() + "hall.fed"));
    EXPECT_TRUE(f.ui.shown.empty());
}

// This header has last index 0 but no record after it. The project read passes over it without a
// message and the kind keeps one entry, while ReadFileAs on the same file returns kErrorMarker.
TEST(ProjectFiles, HeaderOnlyFileIsSkippedWhenTheProjectIsRead) {
    DataFixture f;
    f.tmp.write("hall.fvt", HeaderBytes("vt", 1, 0, 48));
    ProjectPlace place{f.tmp.path(), "hall"};
    ASSERT_EQ(i_ReadOrvaProject(f.data, f.report, place, 1 << kKindVertex), 0);
    EXPECT_EQ(UpperBound(f.data.set(0), kKindVertex), 0);
    EXPECT_TRUE(f.ui.shown.empty());

    // Read on its own the same file lacks its record 0.
    std::int32_t flags = 0, first = -9, last = -9;
    EXPECT_EQ(
        ReadFileAs(f.data, f.report, f.tmp.path(), "hall", kKindVertex, flags, 0, first, last),
        kErrorMarker);
}

// Each failure shows exactly one message, titled "ReadFileAs" and naming the file path. "-" in
// bytes writes an empty file. An empty expected log text matches any log, so only the damaged case
// really checks the log.
TEST(ProjectFiles, ReadFileAsShowsOneMessagePerFailure) {
    struct Case {
        const char* what;
        std::string bytes;  // "" = no file
        std::int32_t code;
        std::string message;
        std::string logged;
    };
    const Case cases[] = {
        {"missing", "", 1, "Could not find file - error 7: #", ""},
        {"empty", "-", 2, "Could not find file - error 7: #", ""},
        {"foreign", HeaderBytes("ed", 1, 0, 44) + std::string(40, '\0'), 3,
         "Could not read file - error in header: # (a file of another kind)", ""},
        {"not a project file", "PK\x03\x04" + std::string(60, 'z'), 3,
         "Could not read file - error in header: # (not an ORVA project file)", ""},
        {"unknown version", HeaderBytes("vt", 5, 0, 48) + std::string(40, '\0'), 4,
         "Could not read file - error in header: # (a record version this program does not know)",
         ""},
        {"damaged", HeaderBytes("vt", 1, 0, 48) + std::string("\xC8\x00", 2) + std::string(40, 'a'),
         kErrorMarker, "Could not read file - error: # (the file is damaged or cut short)",
         "Error during execution of i_GetFileVrtx: Get Records (#)"},
    };
    // Every message names the file ('#').
    auto named = [](std::string text, const std::string& file) {
        // Replaces the first '#' with the file path; a text without '#' is returned as it is.
        auto hash = text.find('#');
        return hash == std::string::npos ? text : text.replace(hash, 1, file);
    };
    for (const auto& c : cases) {
        DataFixture f;
        if (c.bytes == "-")
            f.tmp.write("p.fvt", "");
        else if (!c.bytes.empty())
            f.tmp.write("p.fvt", c.bytes);
        std::int32_t flags = 0, first = 0, last = 0;
        EXPECT_EQ(
            ReadFileAs(f.data, f.report, f.tmp.path(), "p", kKindVertex, flags, 0, first, last),
            c.code)
            << c.what;
        const std::string file = f.tmp.path() + "p.fvt";
        EXPECT_EQ(f.ui.texts(), std::vector<std::string>{named(c.message, file)}) << c.what;
        EXPECT_EQ(f.ui.shown.at(0).title, "ReadFileAs");
        EXPECT_NE(f.logs.ErrorTextBuffer.find(named(c.logged, file)), std::string::npos) << c.what;
    }
}

// Appending to set 1 skips the file's record 0, so the file's records 1 to 3 land at 2 to 4. Their
// folders are merged into the target's list: "D:\B\" is new and becomes 2, "c:\a\" matches "C:\A\"
// and becomes 1, and index 9, which names no folder, becomes 0, giving 0, 0, 2, 1, 0.
TEST(ProjectFiles, AppendAddsRecordsAfterTheTargetAndReindexesBookFolders) {
    DataFixture f;
    ItemSet file;
    file.wallBook.paths = {"", "D:\\B\\", "c:\\a\\"};
    file.wallBook.entries.assign(4, DefaultBookEntry(kKindWallBook));
    file.wallBook.entries[1].pathIndex = 1;
    file.wallBook.entries[2].pathIndex = 2;
    file.wallBook.entries[3].pathIndex = 9;  // names no folder
    file.wallBook.entries[3].name = "third";
    ASSERT_TRUE(
        WriteFileAtomic(f.tmp.path() + "case.fwm", EncodeKindFile(file, kKindWallBook, 0, 3)));

    ItemSet& target = f.data.set(1);
    target.wallBook.paths = {"", "C:\\A\\"};
    target.wallBook.entries = {DefaultBookEntry(kKindWallBook), BookEntry{}};
    std::int32_t flags = kReadAppend, first = 0, last = 0;
    ASSERT_EQ(
        ReadFileAs(f.data, f.report, f.tmp.path(), "case", kKindWallBook, flags, 1, first, last),
        0);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(target.wallBook.paths, (PathList{"", "C:\\A\\", "D:\\B\\"}));
    std::vector<std::int32_t> indices;
    for (const auto& e : target.wallBook.entries) indices.push_back(e.pathIndex);
    EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 0, 2, 1, 0}));
    EXPECT_EQ(target.wallBook.entries[4].name, "third");

    // An undefined target gets its default entry before the appended records.
    ItemSet vertices;
    vertices.vertices.assign(3, DefaultVertex());
    vertices.vertices[1].bondId = 41;
    ASSERT_TRUE(
        WriteFileAtomic(f.tmp.path() + "case.fvt", EncodeKindFile(vertices, kKindVertex, 0, 2)));
    // Set 1 has no vertices, so a default vertex goes at 0 and the file's records 1 and 2 follow,
    // as first 1 and last 2 show; vertex 1 keeps bond id 41.
    ASSERT_EQ(
        ReadFileAs(f.data, f.report, f.tmp.path(), "case", kKindVertex, flags, 1, first, last), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(target.vertices[1].bondId, 41);
    EXPECT_TRUE(f.ui.shown.empty());
}

// Three version-0 edges under a last index of 2. In replace mode, first and last cover the whole
// array (0 to 2), and flags hold exactly kReadConverted.
TEST(ProjectFiles, ReplaceModeReportsTheWholeArrayAndTheConvertedFlag) {
    DataFixture f;
    ByteWriter edge;
    for (int i = 0; i < 3; ++i) {
        edge.i32(0);
        edge.i16(1);
        edge.i16(2);
        edge.i32(0);
        edge.i16(0);
    }
    f.tmp.write("old.fed", HeaderBytes("ed", 0, 2, 14) + edge.bytes());
    std::int32_t flags = 0, first = -1, last = -1;
    ASSERT_EQ(ReadFileAs(f.data, f.report, f.tmp.path(), "old", kKindEdge, flags, 0, first, last),
              0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(flags, kReadConverted);
}

// completeBook gets (kind, mode). kCompleteBooks alone gives mode 0, kCompleteActive makes it 3,
// and kCompleteUsed makes it 1 even together with kCompleteActive. The wall book (3) is done
// before the horn book (1). A failure from the wall book stops the read before the horn book,
// returns kErrorMarker and logs "ReadWall Used". afterRoomRead runs in every case.
TEST(ProjectFiles, WholeProjectReadFollowsTheMaskAndCompletesBooksInOrder) {
    DataFixture f;
    FillProject(f.data);
    ProjectPlace place{f.tmp.path(), "hall"};
    ASSERT_EQ(SaveOrvaProject(f.data, f.report, place), 0);

    struct Case {
        std::int32_t options;
        std::int32_t wallResult;
        std::vector<std::pair<int, int>> calls;
        std::int32_t result;
        std::string logged;
    };
    const Case cases[] = {
        {0, 0, {}, 0, ""},
        {kCompleteBooks, 0, {{3, 0}, {1, 0}}, 0, ""},
        {kCompleteBooks | kCompleteActive, 0, {{3, 3}, {1, 3}}, 0, ""},
        {kCompleteBooks | kCompleteUsed | kCompleteActive,
         kErrorMarker,
         {{3, 1}},
         kErrorMarker,
         "Error during execution of i_ReadOrvaProject: ReadWall Used"},
    };
    for (const auto& c : cases) {
        DataFixture g;
        std::vector<std::pair<int, int>> calls;
        bool roomFollowUp = false;
        ProjectReadHooks hooks;
        hooks.completeBook = [&](int kind, int mode) {
            calls.emplace_back(kind, mode);
            return kind == kKindWallBook ? c.wallResult : 0;
        };
        hooks.afterRoomRead = [&] { roomFollowUp = true; };
        EXPECT_EQ(i_ReadOrvaProject(g.data, g.report, place, kAllButBonds, c.options, hooks),
                  c.result);
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(roomFollowUp);
        // The empty expected text of the first three cases matches any log.
        EXPECT_NE(g.logs.ErrorTextBuffer.find(c.logged), std::string::npos);
    }

    // Only the kinds of the mask are touched; an empty book is not completed.
    ProjectData only;
    only.set(0).lamps.assign(2, Lamp{});
    int completions = 0;
    ProjectReadHooks count;
    count.completeBook = [&](int, int) { return ++completions, 0; };
    // With only vertices in the mask, the vertices are read (upper bound 3) and the lamps keep
    // their two entries (upper bound 1); no book completion is called.
    ASSERT_EQ(i_ReadOrvaProject(only, f.report, place, 1 << kKindVertex, kCompleteBooks, count), 0);
    EXPECT_EQ(UpperBound(only.set(0), kKindVertex), 3);
    EXPECT_EQ(UpperBound(only.set(0), kKindLamp), 1);
    EXPECT_EQ(completions, 0);
}

TEST(ProjectFiles, EmptyProjectNameAndFailedWritesAreShown) {
    DataFixture f;
    // A name of spaces only returns 1 and shows "ReadFile Code 1".
    EXPECT_EQ(ReadProjectFile(f.data, f.report, {f.tmp.path(), "  "}, kKindVertex), 1);
    EXPECT_EQ(f.ui.texts(), std::vector<std::string>{"ReadFile Code 1"});

    // A folder where the file should be: the write fails and leaves nothing behind.
    f.tmp.sub("hall.fvt");
    f.data.set(0).vertices.assign(3, DefaultVertex());
    // The failed write returns kErrorMarker. The message gives the kind's plural label, the path
    // and the failing step, its title is "SaveFile", and the log names WriteFileAs at Close.
    EXPECT_EQ(SaveProjectFile(f.data, f.report, {f.tmp.path(), "hall"}, kKindVertex), kErrorMarker);
    EXPECT_EQ(f.ui.texts().back(),
              "Vertices: Could not write " + f.tmp.path() + "hall.fvt (Close: Is a directory)");
    EXPECT_EQ(f.ui.shown.back().title, "SaveFile");
    EXPECT_EQ(FilesIn(f.tmp.path()), std::vector<std::string>{"hall.fvt"});
    EXPECT_NE(f.logs.ErrorTextBuffer.find("Error during execution of WriteFileAs: Close"),
              std::string::npos);
}

TEST(ProjectFiles, WriteCutsARangePastTheArrayAndSetOneIsWrittenFromSetOne) {
    DataFixture f;
    f.data.set(1).seats = {DefaultSeat(0), DefaultSeat(1), DefaultSeat(2)};
    // The range 0 to 10 over set 1's three seats writes only 0 to 2, so three seats read back,
    // seat 2 named "2" by DefaultSeat(2).
    ASSERT_EQ(WriteFileAs(f.data, f.report, f.tmp.path(), "s", kKindSeat, 0, 10, 1), 0);
    std::vector<Seat> seats;
    std::int32_t flags = 0;
    ASSERT_EQ(i_GetFileSeat(f.report, f.tmp.path(), "s", seats, flags), 0);
    ASSERT_EQ(seats.size(), 3u);
    EXPECT_EQ(seats[2].name, "2");
}

// A face file of several read blocks: records of every size, some longer
// than a block, and long material names shared by many faces.
TEST(KindFiles, LargeFilesReadBackByteForByteAndCutsAreTrapped) {
    DataFixture f;
    ItemSet& set = f.data.set(0);
    DefineKind(set, kKindFace, f.data.defaults);
    const char* materials[] = {"Concrete, painted", "Plasterboard 12.5 mm", "ABSORBER", "Glas"};
    // Face i gets i % 9 rim entries and a rimCount one less. Every 700th face has a
    // 65535-character text26 and every 999th a text27 of 5000 + i characters, pushing the file
    // past 1000000 bytes.
    for (int i = 1; i <= 3000; ++i) {
        Face face = set.faces[0];
        face.name = "F" + std::to_string(i);
        face.frontMaterial = materials[i % 4];
        face.rearMaterial = materials[(i / 4) % 4];
        std::vector<std::int32_t> rim(static_cast<size_t>(i % 9));
        for (size_t k = 0; k < rim.size(); ++k) rim[k] = i + static_cast<int>(k);
        face.rim = IdList(rim);
        face.rimCount = static_cast<std::int32_t>(rim.size()) - 1;
        if (i % 700 == 0) face.text26 = std::string(65535, static_cast<char>('a' + i % 26));
        if (i % 999 == 0) face.text27 = std::string(5000 + i, 'z');
        set.faces.push_back(std::move(face));
    }
    ASSERT_EQ(WriteFileAs(f.data, f.report, f.tmp.path(), "big", kKindFace, 0, 3000, 0), 0);
    const std::string path = f.tmp.path() + "big.ffc";
    const std::string bytes = ReadWholeFile(path).value();
    ASSERT_GT(bytes.size(), 1000000u);

    std::vector<Face> read;
    std::int32_t flags = 0;
    ASSERT_EQ(i_GetFileFace(f.report, f.tmp.path(), "big", read, flags), 0);
    ItemSet back;
    back.faces = read;
    // Encoding what was read must give the written file byte for byte.
    EXPECT_EQ(EncodeKindFile(back, kKindFace, 0, 3000), bytes);
    // Faces that share a material name are still apart.
    read[4].frontMaterial = "Wood";
    EXPECT_EQ(read[8].frontMaterial, "Concrete, painted");

    // Cut inside a long text, at a block's end, inside the last record.
    for (size_t cut : {size_t{700000}, size_t{262144}, size_t{262145}, bytes.size() - 1}) {
        // Each cut file must fail with kErrorMarker instead of yielding a shorter set.
        ASSERT_TRUE(WriteFileAtomic(path, bytes.substr(0, cut)));
        EXPECT_EQ(i_GetFileFace(f.report, f.tmp.path(), "big", read, flags), kErrorMarker) << cut;
    }
}

}  // namespace
}  // namespace orva
