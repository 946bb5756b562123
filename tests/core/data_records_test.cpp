// Records in their current versions: byte-exact round trips of every kind,
// field placement against bytes written by hand, default values.
#include <gtest/gtest.h>

#include "data/binary_io.h"
#include "data/defaults.h"
#include "data/file_header.h"
#include "data/kind_read.h"
#include "data/kind_write.h"
#include "data_fixture.h"

namespace orva {
namespace {

using testing::DataFixture;

// Reads the 32-bit integer at a 0-based byte offset of an encoded file, so single header fields
// can be checked without a full read.
std::int32_t I32At(const std::string& b, size_t pos) {
    ByteReader r(b);
    r.seek(pos);
    return r.i32();
}

// Writing, reading and writing again must give identical bytes for each kind from 1 to 17 except
// the bond kind; the header fields are checked first because the reader relies on them to find and
// size the records.
TEST(RecordRoundTrip, EveryKindReadsBackToTheSameBytes) {
    DataFixture f;
    ItemSet written;
    testing::FillSet(written, 3, 7);
    for (int kind = 1; kind <= 17; ++kind) {
        if (kind == kKindBond) continue;
        // The last argument is the upper index, so records 0 through 3 are written.
        std::string bytes = EncodeKindFile(written, kind, 0, 3);
        // The header takes 30 bytes, so a longer result also holds record data.
        ASSERT_GT(bytes.size(), 30u);
        EXPECT_EQ(bytes.substr(10, 2), KindCode(kind));
        // The field at offset 18 carries the upper index 3, which the reader later returns through
        // UpperBound.
        EXPECT_EQ(I32At(bytes, 18), 3) << "count";
        EXPECT_EQ(I32At(bytes, 22), RecordLength(kind));

        ItemSet read;
        std::int32_t flags = 0;
        // A result of 0 means the read succeeded, and flags must stay 0 for an undamaged file.
        ASSERT_EQ(ReadKindBytes(f.report, bytes, kind, read, flags), 0) << "kind " << kind;
        EXPECT_EQ(flags, 0);
        EXPECT_EQ(UpperBound(read, kind), 3);
        // Re-encoding what was read must reproduce every byte, so no field is lost or altered on
        // its way through memory.
        EXPECT_EQ(EncodeKindFile(read, kind, 0, 3), bytes) << "kind " << kind;
        // BookOf gives null for kinds without a book; for book kinds the path list must also come
        // back equal.
        if (const Book* book = BookOf(read, kind)) {
            EXPECT_EQ(book->paths, BookOf(written, kind)->paths);
        }
    }
    // No read in the loop may have shown a message to the user.
    EXPECT_TRUE(f.ui.shown.empty());
}

// The expected record bytes are built by hand, field by field, so a shifted or resized field shows
// up as a byte mismatch.
TEST(RecordRoundTrip, VertexFieldsSitWhereTheFileHasThem) {
    ItemSet set;
    Vertex v;
    v.name = "P1";
    v.twinName = "P1*";
    v.reserved1 = 7;
    v.kindFlags = 33;
    v.position = {1.5f, -2.0f, 3.25f};
    v.colour = 0xFF;
    v.bondId = 2;
    // The text is held as UTF-8 and must be written as one Windows-1252 byte behind a 16-bit
    // length.
    v.text2 = "ä";
    v.reserved2 = -1;
    set.vertices = {Vertex{}, v};

    ByteWriter w;
    // Record 0 is all zeros, so only its length counts: an empty text16 is two zero bytes and an
    // int is four, and these writes give the same 40 bytes as an empty record's fields.
    for (std::string_view t : {"", "", ""}) w.text16(t);  // record 0: two names
    w.i32(0);
    w.i32(0);
    for (int i = 0; i < 3; ++i) w.f32(0);
    w.i32(0);
    w.i32(0);
    w.text16("");
    w.i32(0);
    w.text16("P1");
    w.text16("P1*");
    w.i32(7);
    w.i32(33);
    w.f32(1.5f);
    w.f32(-2.0f);
    w.f32(3.25f);
    w.i32(0xFF);
    w.i32(2);
    w.text16("");
    w.raw(std::string("\x01\x00\xE4", 3));  // one byte of Windows-1252
    w.i32(-1);
    // Upper index 1 writes records 0 and 1, and substr(30) then skips the 30-byte header.
    std::string bytes = EncodeKindFile(set, kKindVertex, 0, 1);
    EXPECT_EQ(bytes.substr(30), w.bytes());
}

TEST(RecordRoundTrip, FaceListsAndBlocksSitWhereTheFileHasThem) {
    ItemSet set;
    Face face;
    face.frontMaterial = "WOOD";
    face.frontMaterialId = 3;
    face.value10 = -5;
    face.rimCount = 2;
    // The rim list carries its own dimension count, element count and lower bound ahead of the
    // elements, apart from rimCount.
    face.rim = IdList({4, 5, 6});
    face.rim.lowerBound = 0;
    face.bondId = 9;
    face.block28[0] = 0xAB;
    face.block28[100] = 0xCD;
    face.text29 = "abc";
    set.faces = {face};

    ByteWriter w;
    w.text16("");
    w.text16("");
    w.i32(0);
    w.i32(0);
    w.text16("");
    w.i32(0);
    w.i32(0);
    w.text16("WOOD");
    w.i32(3);
    // value10 takes only two bytes in the file.
    w.i16(-5);
    w.text16("");
    w.i32(0);
    w.i16(0);
    w.text16("");
    w.i32(0);
    w.text16("");
    for (int i = 0; i < 5; ++i) w.i32(0);  // values 17, 18, colours, value 21
    // rimCount is written on its own before the list head and need not match the list: here it is
    // 2 against three elements.
    w.i32(2);
    w.i16(1);  // the rim: one dimension, three elements from 0
    w.i32(3);
    w.i32(0);
    w.i32(4);
    w.i32(5);
    w.i32(6);
    w.i32(9);
    w.i32(0);
    w.text16("");
    w.text16("");
    // block28 is a fixed 101-byte block written raw without a length, and bytes that are not set
    // stay zero.
    std::string block(101, '\0');
    block[0] = '\xAB';
    block[100] = '\xCD';
    w.raw(block);
    // text29 has a fixed width: "abc" is padded with spaces and has no length prefix.
    w.raw("abc            ");
    // Upper index 0 writes the single face.
    std::string bytes = EncodeKindFile(set, kKindFace, 0, 0);
    EXPECT_EQ(bytes.substr(30), w.bytes());
}

// An IdList that was never sized must be written without dimension data and must still be marked
// unsized after reading, so the second encoding matches the first.
TEST(RecordRoundTrip, ListNeverSizedIsWrittenWithoutDimensionsAndStaysSo) {
    DataFixture f;
    ItemSet set;
    Loudspeaker s;
    s.inputParameters = IdList{};
    set.loudspeakers = {s};
    std::string bytes = EncodeKindFile(set, kKindLoudspeaker, 0, 0);
    // 30 header bytes + fields 1..22 (five empty texts) then the list head.
    EXPECT_EQ(bytes.size(), 30u + 416 - 10 + 2 + 44 + 84);
    ItemSet read;
    std::int32_t flags = 0;
    ASSERT_EQ(ReadKindBytes(f.report, bytes, kKindLoudspeaker, read, flags), 0);
    EXPECT_FALSE(read.loudspeakers[0].inputParameters.sized);
    EXPECT_EQ(EncodeKindFile(read, kKindLoudspeaker, 0, 0), bytes);
}

// After the path list the reader stands at 0-based offset 46, so the records start there and
// DataStart holds that position 1-based as 47; the first record is the default entry, named
// ABSORBER.
TEST(BookFiles, PathListOfOneEmptyFolderGivesDataStart47AndBlockSize18) {
    ItemSet set;
    set.wallBook.entries = {DefaultBookEntry(kKindWallBook), DefaultBookEntry(kKindWallBook)};
    set.wallBook.paths = {""};
    std::string bytes = EncodeKindFile(set, kKindWallBook, 0, 1);
    ByteReader r(bytes);
    r.seek(6);
    EXPECT_EQ(r.i16(), 2) << "HeaderType";
    r.seek(26);
    EXPECT_EQ(r.i32(), 47) << "DataStart";
    EXPECT_EQ(r.i16(), 18) << "block size";
    EXPECT_EQ(r.i32(), 1);
    EXPECT_EQ(r.i32(), 0) << "upper index";
    EXPECT_EQ(r.i32(), 0) << "lower index";
    EXPECT_EQ(r.u16(), 0) << "the empty folder";
    EXPECT_EQ(r.pos(), 46u);
    EXPECT_EQ(r.text16(), "ABSORBER");
}

// Default records are named from a kind prefix and the index, and the twin name adds a star; seats
// use the bare index.
TEST(DefaultRecords, ValuesNamesAndColours) {
    Book noBook;
    // An empty book gives the model SPHERE with id 0.
    Loudspeaker s = DefaultLoudspeaker(5, noBook, DefaultNames{});
    EXPECT_EQ(s.name, "S5");
    EXPECT_EQ(s.twinName, "S5*");
    EXPECT_EQ(s.model, "SPHERE");
    EXPECT_EQ(s.modelId, 0);
    EXPECT_EQ(s.colour, 0x00FF0000);
    Seat seat = DefaultSeat(12);
    EXPECT_EQ(seat.name, "12");
    EXPECT_EQ(seat.twinName, "12*");
    EXPECT_EQ(seat.angles[2], 180.0f);
    EXPECT_EQ(seat.colour, 0x000000FF);
    EXPECT_EQ(DefaultArea(3).name, "A3");
    EXPECT_EQ(DefaultArea(3).colour, 0x0000FF00);
    EXPECT_EQ(DefaultArea(3).uSteps, 4);
    EXPECT_EQ(DefaultObject(2).twinName, "O2*");
    EXPECT_EQ(DefaultObject(2).colour, 0x00FF00FF);
    EXPECT_EQ(DefaultLamp(1).lightSource, "SPHERELIGHT");
    EXPECT_EQ(DefaultIrEmitter(4).name, "IR4");
    EXPECT_EQ(DefaultIrEmitter(4).radiator, "RADIATOR");

    RoomRecord room = DefaultRoom();
    EXPECT_EQ(room.hallName, "ORVA Hall");
    EXPECT_EQ(room.townName, "ORVA Town");
    EXPECT_EQ(room.symmetry, -1);
    EXPECT_EQ(room.reverbTime[0], 0.0f);
    EXPECT_EQ(room.reverbTime[21], 1.0f);
    EXPECT_EQ(room.bands60[1], 40.0f);
    EXPECT_EQ(room.char38.bytes[0], '\x01');
    EXPECT_EQ(room.char39.str(), "#");
    EXPECT_EQ(room.value41, 30);
}

// The default material name is matched against the book entries ignoring case and surrounding
// spaces; a match gives the trimmed name and the entry's index, and no match falls back to
// ABSORBER with id 0.
TEST(DefaultRecords, FaceTakesTheDefaultMaterialFromTheBookOrAbsorber) {
    Book wall;
    wall.entries = {DefaultBookEntry(kKindWallBook), BookEntry{}, BookEntry{}};
    wall.entries[2].name = " Concrete ";
    Face face = DefaultFace(wall, DefaultNames{"SPHERE", "concrete"});
    EXPECT_EQ(face.frontMaterial, "Concrete");
    EXPECT_EQ(face.frontMaterialId, 2);
    EXPECT_EQ(face.rearMaterialId, 2);
    EXPECT_EQ(face.rimCount, 4);
    // The rim list holds rimCount + 1 values, 5 for a count of 4.
    EXPECT_EQ(face.rim.values.size(), 5u);
    EXPECT_EQ(face.frontColour, 0x00FFFFFF);
    Face fallback = DefaultFace(wall, DefaultNames{"SPHERE", "Glass"});
    EXPECT_EQ(fallback.frontMaterial, "ABSORBER");
    EXPECT_EQ(fallback.frontMaterialId, 0);
}

}  // namespace
}  // namespace orva
