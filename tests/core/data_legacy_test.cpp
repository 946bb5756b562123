// Older record versions, written byte by byte as the older files hold them,
// and their conversion into the current records.
#include <gtest/gtest.h>

#include "data/binary_io.h"
#include "data/kind_read.h"
#include "data/kind_write.h"
#include "data/records_legacy.h"
#include "data_fixture.h"

namespace orva {
namespace {

using testing::DataFixture;
using testing::HeaderBytes;

// Reads `bytes` as `kind` into a fresh set; expects success and conversion.
ItemSet ReadConverted(const std::string& bytes, int kind) {
    // Each call gets its own fixture, so the error log checked belongs to this read alone. The
    // kReadConverted bit shows the reader converted an older version.
    DataFixture f;
    ItemSet set;
    std::int32_t flags = 0;
    EXPECT_EQ(ReadKindBytes(f.report, bytes, kind, set, flags), 0);
    EXPECT_EQ(flags & kReadConverted, kReadConverted);
    EXPECT_TRUE(f.logs.ErrorTextBuffer.empty()) << f.logs.ErrorTextBuffer;
    return set;
}

// Each version-0 vertex is 4+4+4+4+4+2+4 = 26 bytes: kind flags, three coordinates, colour, a
// 16-bit bond id and 4 bytes that are not carried over.
TEST(OlderVersions, VertexAndEdgeVersionZeroAreWidened) {
    ByteWriter v;
    for (int rec = 0; rec < 2; ++rec) {
        v.i32(33 + rec);
        v.f32(1.5f);
        v.f32(2.5f);
        v.f32(-3.0f);
        v.i32(0x123456);
        v.i16(-2);
        v.raw(std::string(4, '\x7F'));
    }
    // A last index of 1 means two records; record 1 has kind flags 33 + 1 = 34 and empty names.
    ItemSet set = ReadConverted(HeaderBytes("vt", 0, 1, 26) + v.bytes(), kKindVertex);
    ASSERT_EQ(set.vertices.size(), 2u);
    const Vertex& p = set.vertices[1];
    EXPECT_EQ(p.kindFlags, 34);
    EXPECT_EQ(p.position, (Vec3{1.5f, 2.5f, -3.0f}));
    EXPECT_EQ(p.colour, 0x123456);
    EXPECT_EQ(p.bondId, -2);
    EXPECT_TRUE(p.name.empty() && p.twinName.empty());

    // A version-0 edge is 4+2+2+4+2 = 14 bytes; its 16-bit ends and bond id are widened to 32
    // bits.
    ByteWriter e;
    e.i32(32);
    e.i16(3);
    e.i16(30000);
    e.i32(0xFF);
    e.i16(5);
    set = ReadConverted(HeaderBytes("ed", 0, 0, 14) + e.bytes(), kKindEdge);
    EXPECT_EQ(set.edges[0].ends, (std::array<std::int32_t, 2>{3, 30000}));
    EXPECT_EQ(set.edges[0].colour, 0xFF);
    EXPECT_EQ(set.edges[0].bondId, 5);
}

// Builds one version-0 face of 4+16+2+2+16+2+2+16+2+16+2+24+130+4 = 238 bytes. Its rim entries run
// from 100 to 164, and rimCount is the last of the six 32-bit values.
std::string FaceV0Bytes(std::int32_t rimCount) {
    ByteWriter w;
    w.i32(2);
    w.raw(std::string("WOOD\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    w.i16(3);
    w.i16(-1);
    w.fixedText(" Glass", 16);
    w.i16(4);
    w.i16(-2);
    w.fixedText("Brick", 16);
    w.i16(5);
    w.fixedText("", 16);
    w.i16(6);
    for (std::int32_t v : {60, 70, 0xAA, 0xBB, 210, rimCount}) w.i32(v);
    for (int i = 0; i < 65; ++i) w.i16(static_cast<std::int16_t>(100 + i));
    w.i16(8);
    w.i16(25);
    return w.take();
}

// Names lose their NUL padding and leading space (" Glass" becomes "Glass"). A rimCount of 3 keeps
// rimCount + 1 = 4 entries, 100 to 103.
TEST(OlderVersions, FaceVersionZeroCleansNamesAndWidensTheRim) {
    ItemSet set =
        ReadConverted(HeaderBytes("fc", 0, 1, 238) + FaceV0Bytes(3) + FaceV0Bytes(70), kKindFace);
    const Face& face = set.faces[0];
    EXPECT_EQ(face.kindFlags, 2);
    EXPECT_EQ(face.frontMaterial, "WOOD");
    EXPECT_EQ(face.frontMaterialId, 3);
    EXPECT_EQ(face.value10, -1);
    EXPECT_EQ(face.rearMaterial, "Glass");
    EXPECT_EQ(face.rearMaterialId, 4);
    EXPECT_EQ(face.frontTexture, "Brick");
    EXPECT_EQ(face.value15, 5);
    EXPECT_EQ(face.value17, 6);
    EXPECT_EQ(face.value6, 60);
    EXPECT_EQ(face.frontColour, 0xAA);
    EXPECT_EQ(face.rearColour, 0xBB);
    EXPECT_EQ(face.value21, 210);
    EXPECT_EQ(face.rimCount, 3);
    EXPECT_EQ(face.rim.values, (std::vector<std::int32_t>{100, 101, 102, 103}));
    EXPECT_EQ(face.bondId, 8);
    EXPECT_EQ(face.value25, 25);
    // The file holds 65 rim entries at most.
    EXPECT_EQ(set.faces[1].rim.values.size(), 65u);
    // A rimCount of 70 is lowered to 64, the last index of the 65 entries.
    EXPECT_EQ(set.faces[1].rimCount, 64);
}

// A version-1 face holds texts with a 16-bit length and a rim list. 32-bit values such as 70000
// and 40000 survive unchanged, and rimCount 2 comes from the last of the six 32-bit values.
TEST(OlderVersions, FaceVersionOneCopiesTextsAndTheRimList) {
    ByteWriter w;
    w.i32(0);
    w.text16("Wood");
    w.i32(70000);
    w.i16(1);
    w.text16("");
    w.i32(2);
    w.i16(3);
    w.text16("Tex");
    w.i16(4);
    w.text16("Rear");
    w.i16(5);
    for (std::int32_t v : {6, 7, 8, 9, 10, 2}) w.i32(v);
    w.i16(1);
    w.i32(3);
    w.i32(0);
    for (std::int32_t id : {40000, 2, 3}) w.i32(id);
    w.i16(11);
    w.i16(12);
    ItemSet set = ReadConverted(HeaderBytes("fc", 1, 0, 68) + w.bytes(), kKindFace);
    const Face& face = set.faces[0];
    EXPECT_EQ(face.frontMaterial, "Wood");
    EXPECT_EQ(face.frontMaterialId, 70000);
    EXPECT_EQ(face.rearTexture, "Rear");
    EXPECT_EQ(face.rimCount, 2);
    EXPECT_EQ(face.rim.values, (std::vector<std::int32_t>{40000, 2, 3}));
    EXPECT_EQ(face.bondId, 11);
}

// A random loudspeaker's fields up to 22 form a 416-byte version-1 record. Writing the same fields
// of the converted record must give the same bytes, and each later field starts empty or zero.
TEST(OlderVersions, LoudspeakerVersionOneKeepsFieldsUpTo22AndStartsTheRestEmpty) {
    Loudspeaker old = testing::RandomRecord<Loudspeaker>(5);
    OutputStream out = OutputStream::ToMemory();
    FieldWriter io(out);
    fieldsUpTo22(io, old);
    ItemSet set = ReadConverted(HeaderBytes("ld", 1, 0, 416) + out.bytes(), kKindLoudspeaker);
    Loudspeaker& s = set.loudspeakers[0];
    OutputStream again = OutputStream::ToMemory();
    FieldWriter io2(again);
    fieldsUpTo22(io2, s);
    EXPECT_EQ(again.bytes(), out.bytes());
    EXPECT_FALSE(s.inputParameters.sized);
    EXPECT_EQ(s.block24, Raw<44>{});
    EXPECT_EQ(s.text25.clean(), "");
}

// A version-0 area is 16+16+4+4+48+2+2+16+16+4+4+4+4+4+4 = 148 bytes. Its 16-byte names become
// texts, and its twelve floats fill corners row by row, so corners[3][2] is 11.
TEST(OlderVersions, AreaAndSeatVersionZeroTurnNamesIntoTexts) {
    ByteWriter a;
    a.fixedText("A1", 16);
    a.fixedText("A1*", 16);
    a.i32(1);
    a.i32(32);
    for (int i = 0; i < 12; ++i) a.f32(static_cast<float>(i));
    a.i16(6);
    a.i16(7);
    a.fixedText("row A", 16);
    a.fixedText("", 16);
    a.i32(0xFF00);
    a.f32(0.5f);
    a.f32(0.25f);
    a.i32(0);
    a.i32(8);
    a.i32(9);
    ItemSet set = ReadConverted(HeaderBytes("ar", 0, 0, 148) + a.bytes(), kKindArea);
    const AudienceArea& area = set.areas[0];
    EXPECT_EQ(area.name, "A1");
    EXPECT_EQ(area.twinName, "A1*");
    EXPECT_EQ(area.corners[3][2], 11.0f);
    EXPECT_EQ(area.vSteps, 7);
    EXPECT_EQ(area.text1, "row A");
    EXPECT_EQ(area.yShift, 0.25f);
    EXPECT_EQ(area.values, (std::array<std::int32_t, 2>{8, 9}));

    // A version-0 seat is 16+16+8+24+32+88+12 = 196 bytes. Its last 32-bit value, 0x04030201,
    // fills block with 1, 2, 3, 4 and leaves block[4] zero.
    ByteWriter s;
    s.fixedText("12", 16);
    s.fixedText("12*", 16);
    s.i32(0);
    s.i32(32);
    for (int i = 0; i < 6; ++i) s.f32(static_cast<float>(i));
    s.fixedText("", 16);
    s.fixedText("front", 16);
    for (int i = 0; i < 22; ++i) s.f32(1.0f);
    s.i32(0xFF);
    s.i32(3);
    s.i32(0x04030201);
    set = ReadConverted(HeaderBytes("st", 0, 0, 196) + s.bytes(), kKindSeat);
    const Seat& seat = set.seats[0];
    EXPECT_EQ(seat.name, "12");
    EXPECT_EQ(seat.text2, "front");
    EXPECT_EQ(seat.angles[2], 5.0f);
    EXPECT_EQ(seat.bondId, 3);
    EXPECT_EQ(seat.block[0], 1);
    EXPECT_EQ(seat.block[3], 4);
    EXPECT_EQ(seat.block[4], 0);
    EXPECT_EQ(seat.text.clean(), "");
}

// A version-0 room in the current 884-byte layout must come back unchanged: encoding the room read
// gives the same record bytes.
TEST(OlderVersions, RoomVersionZeroInTheCurrentLayoutIsTakenFieldByField) {
    ItemSet room;
    room.rooms = {testing::RandomRecord<RoomRecord>(3)};
    std::string records = EncodeKindFile(room, kKindRoom, 0, 0).substr(30);
    ItemSet set = ReadConverted(HeaderBytes("rm", 0, 0, 884) + records, kKindRoom);
    EXPECT_EQ(EncodeKindFile(set, kKindRoom, 0, 0).substr(30), records);
}

// A version-1 wall book entry is 16+4+6+16+2+34+64 = 142 bytes, with its path index in a 16-bit
// value; the path list stored in the file is taken as it is.
TEST(OlderVersions, BookVersionOneWidensAndVersionZeroMovesFoldersIntoThePathList) {
    std::string list = testing::PathListBytes({"", "C:\\MAT\\"});
    ByteWriter v1;
    v1.fixedText("Concrete", 16);
    v1.i32(8);
    for (std::int16_t v : {1, 2, 3}) v1.i16(v);
    v1.fixedText("concr", 16);
    v1.i16(1);
    for (int i = 0; i < 17; ++i) v1.i16(static_cast<std::int16_t>(-i));
    v1.fixedText("about", 64);
    ItemSet set = ReadConverted(
        HeaderBytes("wm", 1, 0, 142, 2, 31 + static_cast<int>(list.size())) + list + v1.bytes(),
        kKindWallBook);
    const BookEntry& e = set.wallBook.entries[0];
    EXPECT_EQ(e.name, "Concrete");
    EXPECT_EQ(e.baseName, "concr");
    EXPECT_EQ(e.pathIndex, 1);
    EXPECT_EQ(e.values8[16], -16);
    EXPECT_EQ(e.values3[2], 3);
    EXPECT_EQ(e.text25.clean(), "about");
    EXPECT_EQ(set.wallBook.paths, (PathList{"", "C:\\MAT\\"}));

    // Each version-0 bulb entry is 212 bytes with an 80-byte folder, and four records are given by
    // the last index 3. The folders build the path list with "" as index 0, and "c:\lamps\"
    // matches "C:\LAMPS\" regardless of case, giving indices 0, 1, 2, 1.
    ByteWriter v0;
    for (const char* folder : {"", "C:\\LAMPS\\", "D:\\X\\", "c:\\lamps\\"}) {
        v0.fixedText("L", 16);
        v0.i32(0);
        for (int i = 0; i < 3; ++i) v0.i16(0);
        v0.fixedText("lamp", 8);
        v0.fixedText(folder, 80);
        for (int i = 0; i < 17; ++i) v0.i16(0);
        v0.fixedText("", 64);
    }
    // A book whose current version is 1 knows both older layouts by length.
    set = ReadConverted(HeaderBytes("bl", 0, 3, 212) + v0.bytes(), kKindBulbBook);
    EXPECT_EQ(set.bulbBook.paths, (PathList{"", "C:\\LAMPS\\", "D:\\X\\"}));
    std::vector<std::int32_t> indices;
    for (const auto& entry : set.bulbBook.entries) indices.push_back(entry.pathIndex);
    EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 1, 2, 1}));
}

}  // namespace
}  // namespace orva
