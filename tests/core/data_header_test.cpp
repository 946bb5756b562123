// The file header's checks and codes, the kind readers' codes, the PathList.
#include <gtest/gtest.h>

#include "data/file_header.h"
#include "data/kind_read.h"
#include "data/kind_write.h"
#include "data_fixture.h"
#include "report/logs.h"

namespace orva {
namespace {

using testing::DataFixture;
using testing::HeaderBytes;

// Encodes one default room and drops the first 30 bytes, the file header's layout size, so only
// the record bytes are left to put behind a hand-made header.
std::string OneRoom() {
    ItemSet set;
    set.rooms = {RoomRecord{}};
    return EncodeKindFile(set, kKindRoom, 0, 0).substr(30);
}

// Like OneRoom, but for one default vertex: the 30 header bytes are cut off so another header can
// go in front.
std::string OneVertex() {
    ItemSet set;
    set.vertices = {Vertex{}};
    return EncodeKindFile(set, kKindVertex, 0, 0).substr(30);
}

// Cases that break several fields at once expect the lowest code, so the checks run in this order:
// magic (1), kind code (2), header type (3), version (4), then last index and record length (5).
// For example, "xx" with a bad version and index still gives 1. An "rm" header passes only for the
// room kind, while "hn" passes even for an edge.
TEST(FileHeaderCheck, ChecksRunInOrderAndTheFirstFailureCounts) {
    struct Case {
        const char* what;
        int kind;
        std::string header;
        std::int32_t code;
    };
    const Case cases[] = {
        {"valid", kKindVertex, HeaderBytes("vt", 1, 0, 48), 0},
        {"options-file magic", kKindVertex, HeaderBytes("vt", 1, 0, 48, 1, 31, 4), 1},
        {"magic before code", kKindVertex, HeaderBytes("xx", -1, -1, 48, -1, 31, 4), 1},
        {"other code", kKindVertex, HeaderBytes("fc", 2, 0, 220), 2},
        {"code before header type", kKindVertex, HeaderBytes("fc", 2, 0, 220, -1), 2},
        {"rm is room data", kKindRoom, HeaderBytes("rm", 1, 0, 884), 0},
        {"rm is no vertex", kKindVertex, HeaderBytes("rm", 1, 0, 884), 2},
        {"hn passes for any kind", kKindEdge, HeaderBytes("hn", 2, 0, 154, 2), 0},
        {"header type", kKindVertex, HeaderBytes("vt", -1, -1, 48, -1), 3},
        {"version", kKindVertex, HeaderBytes("vt", -1, -1, 48), 4},
        {"count", kKindVertex, HeaderBytes("vt", 1, -1, 48), 5},
    };
    for (const auto& c : cases) {
        // Only header bytes are given; CheckFileHeader returns 0 when every check passes,
        // otherwise the code of the first failing check.
        InputStream in = InputStream::FromMemory(c.header);
        FileHeader h;
        EXPECT_EQ(CheckFileHeader(in, c.kind, h), c.code) << c.what;
    }
}

// The reader returns 1 for no file, 2 for an empty file and 3 when the header check fails.
// "older.fvt" holds a valid room file, which the vertex reader rejects.
TEST(FileHeaderCheck, ReaderCodesForMissingEmptyAndRejectedFiles) {
    DataFixture f;
    std::string folder = f.tmp.path();
    f.tmp.write("empty.fvt", "");
    f.tmp.write("foreign.fvt", HeaderBytes("fc", 2, 0, 220) + OneVertex());
    f.tmp.write("older.frd", HeaderBytes("rm", 1, 0, 884) + OneRoom());
    f.tmp.write("older.fvt", HeaderBytes("rm", 1, 0, 884) + OneRoom());
    // A failed read must leave the target as it was: its size of 3 and bondId 77 at index 2 are
    // checked after all four failures.
    std::vector<Vertex> untouched(3);
    untouched[2].bondId = 77;
    std::int32_t flags = 0;
    EXPECT_EQ(i_GetFileVrtx(f.report, folder, "missing", untouched, flags), 1);
    EXPECT_EQ(i_GetFileVrtx(f.report, folder, "empty", untouched, flags), 2);
    EXPECT_EQ(i_GetFileVrtx(f.report, folder, "foreign", untouched, flags), 3);
    EXPECT_EQ(i_GetFileVrtx(f.report, folder, "older", untouched, flags), 3);
    ASSERT_EQ(untouched.size(), 3u);
    EXPECT_EQ(untouched[2].bondId, 77);

    std::vector<RoomRecord> rooms;
    // The room reader accepts the room file: it yields the default room with hall name "ORVA
    // Hall", and none of these codes logs an error.
    EXPECT_EQ(i_GetFileRoom(f.report, folder, "older", rooms, flags), 0);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].hallName, "ORVA Hall");
    EXPECT_TRUE(f.logs.ErrorTextBuffer.empty());
}

// On a version (4) or length (5) failure the array is still resized from 5 filled items to the
// header's last index of 2, but no record is read into it. An old vertex of 30 bytes matches no
// vertex length, so it also gives 5.
TEST(FileHeaderCheck, UnknownVersionAndWrongLengthLeaveTheArraySizedButEmpty) {
    struct Case {
        const char* what;
        int kind;
        std::string bytes;
        std::int32_t code;
    };
    std::string faceBody(3000, 'x');  // room for the records the header claims
    const Case cases[] = {
        {"face version 3", kKindFace, HeaderBytes("fc", 3, 2, 220) + faceBody, 4},
        {"vertex version 2", kKindVertex, HeaderBytes("vt", 2, 2, 48) + faceBody, 4},
        {"vertex length 50", kKindVertex, HeaderBytes("vt", 1, 2, 50) + faceBody, 5},
        {"old vertex of unknown length", kKindVertex, HeaderBytes("vt", 0, 2, 30) + faceBody, 5},
        {"lamp version 0 of unknown length", kKindLamp, HeaderBytes("lm", 0, 2, 200) + faceBody, 5},
    };
    for (const auto& c : cases) {
        DataFixture f;
        ItemSet set;
        testing::FillSet(set, 5, 1);
        std::int32_t flags = 0;
        EXPECT_EQ(ReadKindBytes(f.report, c.bytes, c.kind, set, flags), c.code) << c.what;
        EXPECT_EQ(UpperBound(set, c.kind), 2) << c.what;
        if (c.kind == kKindFace) {
            EXPECT_TRUE(set.faces[1].frontMaterial.empty());
        }
    }
}

// In the PathList head, dimensions other than 1 show error 1 and a lower bound other than 0 shows
// error 2, both when both are off; the read still returns 0 with both paths.
TEST(PathListReading, WrongDimensionsOrLowerBoundAreShownAndReadingGoesOn) {
    struct Case {
        std::int32_t dims, lower;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {1, 0, {}},
        {2, 0, {"Read File Header Error 1"}},
        {1, 1, {"Read File Header Error 2"}},
        {3, 5, {"Read File Header Error 1", "Read File Header Error 2"}},
    };
    for (const auto& c : cases) {
        DataFixture f;
        std::string list = testing::PathListBytes({"", "C:\\SPK\\"}, c.dims, c.lower);
        ItemSet one;
        one.hornBook.entries = {BookEntry{}};
        std::string entry = EncodeKindFile(one, kKindHornBook, 0, 0);
        // Keeps the last 154 - 8 + 4 = 150 bytes of the encoded file.
        entry = entry.substr(entry.size() - 154 + 8 - 4);  // the record alone (two empty texts)
        // A data start of 31 plus the list's size points one byte past the 30 header bytes and the
        // list.
        std::string bytes =
            HeaderBytes("hn", 2, 0, 154, 2, 31 + static_cast<int>(list.size())) + list + entry;
        ItemSet set;
        std::int32_t flags = 0;
        ASSERT_EQ(ReadKindBytes(f.report, bytes, kKindHornBook, set, flags), 0);
        EXPECT_EQ(set.hornBook.paths, (PathList{"", "C:\\SPK\\"}));
        EXPECT_EQ(f.ui.texts(), c.shown);
        // Each message is titled with the horn book reader's name.
        for (const auto& s : f.ui.shown) EXPECT_EQ(s.title, "i_GetFileHornBook");
    }
}

// A version-0 entry is 16+4+6+8+80+34+64 = 212 bytes, the length the header gives. Its 80-byte
// folder is added to the book's path list and its pathIndex points there, while the list "", "X"
// stored in the file is skipped.
TEST(PathListReading, OlderBookVersionZeroSkipsAPathListToDataStart) {
    DataFixture f;
    std::string list = testing::PathListBytes({"", "X"});
    ByteWriter rec;  // a version-0 entry: fixed names and its own folder
    rec.fixedText("MYSPK", 16);
    rec.i32(8);
    for (int i = 0; i < 3; ++i) rec.i16(0);
    rec.fixedText("myspk", 8);
    rec.fixedText("C:\\SPEAKERS\\", 80);
    for (int i = 0; i < 17; ++i) rec.i16(0);
    rec.fixedText("", 64);
    std::string bytes =
        HeaderBytes("hn", 0, 0, 212, 2, 31 + static_cast<int>(list.size())) + list + rec.bytes();
    ItemSet set;
    set.hornBook.paths = {""};
    std::int32_t flags = 0;
    // Starting from paths {""}, the entry's folder is appended as index 1.
    ASSERT_EQ(ReadKindBytes(f.report, bytes, kKindHornBook, set, flags), 0);
    EXPECT_EQ(set.hornBook.paths, (PathList{"", "C:\\SPEAKERS\\"}));
    EXPECT_EQ(set.hornBook.entries[0].pathIndex, 1);
}

}  // namespace
}  // namespace orva
