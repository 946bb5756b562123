// Layout signatures, the kind table and file naming.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/field_io.h"
#include "data/file_header.h"
#include "data/item_set.h"
#include "data/kinds.h"
#include "data/records_legacy.h"
#include "data/streams.h"
#include "fakes.h"
#include "platform/files.h"

namespace orva {
namespace {

// For each kind, the size measured from the record's field declaration must equal the record
// length in the kind table, so readers and writers agree on one length.
TEST(DataLayout, EachDeclarationMeasuresItsKindsRecordLength) {
    struct Case {
        int kind;
        std::int32_t signature;
        std::int32_t expected;
    };
    const Case cases[] = {
        {kKindHornBook, LayoutSize<BookEntry>(), 154},
        {kKindRoom, LayoutSize<RoomRecord>(), 884},
        {kKindBond, LayoutSize<Bond>(), 514},
        {kKindVertex, LayoutSize<Vertex>(), 48},
        {kKindEdge, LayoutSize<Edge>(), 44},
        {kKindFace, LayoutSize<Face>(), 220},
        {kKindLoudspeaker, LayoutSize<Loudspeaker>(), 548},
        {kKindArea, LayoutSize<AudienceArea>(), 100},
        {kKindSeat, LayoutSize<Seat>(), 304},
        {kKindObject, LayoutSize<Object>(), 232},
        {kKindLamp, LayoutSize<Lamp>(), 286},
        {kKindIrEmitter, LayoutSize<IrEmitter>(), 554},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.signature, c.expected) << "kind " << c.kind;
        EXPECT_EQ(RecordLength(c.kind), c.expected) << "kind " << c.kind;
    }
    // Kinds 2, 3, 4, 15 and 16 share the horn book's 154-byte entry length.
    for (int kind : {2, 3, 4, 15, 16}) EXPECT_EQ(RecordLength(kind), 154);
    // Other tests cut these 30 header bytes off with substr(30).
    EXPECT_EQ(LayoutSize<FileHeader>(), 30);
}

// Readers tell older versions apart by these lengths. For example, a version-0 vertex is
// 4+12+4+2+4 = 26 bytes.
TEST(DataLayout, OlderLayoutsHaveTheirRecordLengths) {
    EXPECT_EQ(LayoutSize<VertexV0>(), 26);
    EXPECT_EQ(LayoutSize<EdgeV0>(), 14);
    EXPECT_EQ(LayoutSize<FaceV0>(), 238);
    EXPECT_EQ(LayoutSize<FaceV1>(), 68);
    EXPECT_EQ(LayoutSize<LoudspeakerV1>(), 416);
    EXPECT_EQ(LayoutSize<AudienceAreaV0>(), 148);
    EXPECT_EQ(LayoutSize<SeatV0>(), 196);
    EXPECT_EQ(LayoutSize<BookEntryV1>(), 142);
    EXPECT_EQ(LayoutSize<BookEntryV0>(), 212);
    // Texts and lists take at least their 2-byte head in a file.
    EXPECT_EQ(MinSize<Vertex>(), 40);
}

// Index 0 has the empty code, and anything outside 1..17 has no code, version -1 and length 0.
// Only kinds 1, 3, 9 and 10 are at version 2.
TEST(ItemKinds, CodesVersionsAndLabels) {
    const char* codes[] = {"",   "hn", "bl", "wm", "tp", "rd", "bn", "vt", "ed",
                           "fc", "ld", "ar", "st", "by", "lm", "mo", "ra", "di"};
    for (int kind = 0; kind <= 17; ++kind) EXPECT_EQ(KindCode(kind), codes[kind]);
    for (int kind : {-1, 0, 18, 32767}) {
        EXPECT_EQ(KindCode(kind), "");
        EXPECT_EQ(CurrentVersion(kind), -1);
        EXPECT_EQ(RecordLength(kind), 0);
    }
    for (int kind = 1; kind <= 17; ++kind) {
        bool two = kind == 1 || kind == 3 || kind == 9 || kind == 10;
        EXPECT_EQ(CurrentVersion(kind), two ? 2 : 1) << kind;
    }
    // The second argument picks the plural and the third adds the '&' accelerator. The bond kind
    // (6) and kinds past the table give their number followed by "Bad FileLabel".
    EXPECT_EQ(KindLabel(kKindVertex, false, false), "Vertex");
    EXPECT_EQ(KindLabel(kKindVertex, true, false), "Vertices");
    EXPECT_EQ(KindLabel(kKindSeat, true, true), "Listener &Seats");
    EXPECT_EQ(KindLabel(kKindSeat, false, true), "Listener &Seat");
    EXPECT_EQ(KindLabel(kKindLamp, true, true), "La&mps");
    EXPECT_EQ(KindLabel(kKindIrEmitter, true, true), "IR &Emitters");
    EXPECT_EQ(KindLabel(kKindRoom, true, false), "Room Data");
    EXPECT_EQ(KindLabel(kKindHornBook, true, true), "&Speaker Models");
    EXPECT_EQ(KindLabel(kKindBond, true, true), "6Bad FileLabel");
    EXPECT_EQ(KindLabel(18, false, false), "18Bad FileLabel");
}

// ProjectFileName trims spaces, lowers the case and adds ".f" plus the kind code, joining folder
// and name with one slash whether or not the folder ends in one.
TEST(ProjectFileNames, NameIsTrimmedLowerCaseAndCut) {
    EXPECT_EQ(ProjectFileName("/p", "  Grand HALL ", kKindRoom), "/p/grand hall.frd");
    EXPECT_EQ(ProjectFileName("/p/", "Hall", kKindVertex), "/p/hall.fvt");
    // ProjectBaseName cuts at 255 characters: 300 'A' become 255 'a', and 254 'a' plus two ü (256
    // characters, 258 UTF-8 bytes) keep one ü.
    std::string longName(300, 'A');
    EXPECT_EQ(ProjectBaseName(longName), std::string(255, 'a'));
    // Cut by characters of the file's code page, not by UTF-8 bytes.
    EXPECT_EQ(ProjectBaseName(std::string(254, 'a') + "üü"), std::string(254, 'a') + "ü");
}

// KindFileName neither lowers the case nor removes an extension already there. It only trims,
// stops at an embedded NUL and adds the kind's extension.
TEST(ProjectFileNames, EveryKindFileIsBaseNamePlusItsExtension) {
    EXPECT_EQ(KindFileName("/p", "hall", kKindFace), "/p/hall.ffc");
    // A base name that ends in a kind extension keeps it.
    EXPECT_EQ(KindFileName("/p", "hall.FFC", kKindFace), "/p/hall.FFC.ffc");
    EXPECT_EQ(KindFileName("/p", "room.frd", kKindRoom), "/p/room.frd.frd");
    // The explicit length of 10 keeps the NUL and "junk" in the string, so the cut at the NUL is
    // what gets checked.
    EXPECT_EQ(KindFileName("/p", std::string(" hall\0junk", 10), kKindFace), "/p/hall.ffc");
}

// BaseNameOf trims and removes a trailing ".frd" in any case, repeatedly, as long as something is
// left in front: "a.frd.frd" gives "a", while ".frd" alone stays. Other extensions and an inner
// ".frd" are kept.
TEST(ProjectFileNames, OnlyTheRoomExtensionIsTakenFromAGivenName) {
    struct Case {
        const char* given;
        const char* base;
    } cases[] = {
        {" Hall.FRD ", "Hall"},   {"hall.v2", "hall.v2"},       {"hall.v2.frd", "hall.v2"},
        {"room.fvt", "room.fvt"}, {"room.fvt.frd", "room.fvt"}, {"a.frd.frd", "a"},
        {".frd", ".frd"},         {"hall.frd.x", "hall.frd.x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BaseNameOf(c.given), c.base) << c.given;
        // Applying it twice gives the same base, so a base already cut is never cut further.
        EXPECT_EQ(BaseNameOf(BaseNameOf(c.given)), c.base) << c.given;
    }
}

// Lengths 0, 7, 8 and 70000 run short and long texts through copy, move and assignment; a
// moved-from Text must be empty.
TEST(TextField, InlineAndHeapTextsCopyMoveAndCompare) {
    for (const std::string& s :
         std::vector<std::string>{"", "1234567", "12345678", std::string(70000, 'x')}) {
        Text t(s);
        EXPECT_EQ(t.view(), s);
        Text copy = t;
        Text moved = std::move(t);
        EXPECT_EQ(copy, moved);
        EXPECT_TRUE(t.empty());
        copy = "short";
        moved = copy;
        EXPECT_EQ(moved.view(), "short");
    }
    Text t;
    // assignAnsi takes single-byte code-page text, and byte 0xFC comes out as the UTF-8 ü. The
    // length of 6 is passed explicitly.
    t.assignAnsi(
        std::string("Z\xFC"
                    "rich",
                    6));
    EXPECT_EQ(t.view(), "Zürich");
}

// Each copy must keep its text after the original changes or is destroyed, and self-assignment
// must leave it intact. A block shared by 1000 copies must survive all but one of them going.
TEST(TextField, CopiesStayValidAndApartWhenTheOriginalChangesOrGoes) {
    const std::string longer = "Concrete, painted";
    auto original = std::make_unique<Text>(longer);
    Text copy = *original;
    Text assigned;
    assigned = copy;
    const Text& itself = assigned;
    assigned = itself;
    *original = "Wood panels, oiled";
    EXPECT_EQ(copy.view(), longer);
    EXPECT_EQ(assigned.view(), longer);
    original.reset();
    copy = "x";
    EXPECT_EQ(assigned.view(), longer);
    std::vector<Text> many(1000, assigned);  // one block between them all
    assigned = Text();
    many.resize(1);
    EXPECT_EQ(many[0].view(), longer);
}

// Sizes 0, 1, 5, 6 and 40 push IdValues past its inline ids. Each step is checked against a
// std::vector built the same way, including resize with -1 fill, clear and move.
TEST(IdValues, GrowPastTheInlineIdsAndCopyMoveAndCompareAsVectors) {
    for (size_t n : {0u, 1u, 5u, 6u, 40u}) {
        IdValues v;
        std::vector<std::int32_t> expected;
        for (size_t i = 0; i < n; ++i) {
            v.push_back(static_cast<std::int32_t>(i * 7 + 1));
            expected.push_back(static_cast<std::int32_t>(i * 7 + 1));
        }
        EXPECT_EQ(v, expected) << n;
        IdValues copy = v;
        IdValues moved = std::move(v);
        EXPECT_TRUE(v.empty());
        EXPECT_EQ(copy, moved) << n;
        copy.resize(n + 3, -1);
        expected.resize(n + 3, -1);
        EXPECT_EQ(copy, expected) << n;
        moved = copy;
        copy.clear();
        EXPECT_EQ(moved, expected) << n;
        EXPECT_TRUE(copy.empty());
        copy.push_back(9);
        EXPECT_EQ(copy, (std::vector<std::int32_t>{9})) << n;
        moved = std::move(copy);
        EXPECT_EQ(moved, (std::vector<std::int32_t>{9})) << n;
    }
    // IdList exposes its ids as values, and lists of different lengths compare unequal.
    EXPECT_EQ(IdList({1, 2, 3}).values, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_FALSE(IdValues({1, 2}) == IdValues({1, 2, 3}));
}

// put<std::int32_t>(0x64636261) adds the bytes "abcd", so the stream holds "abc" + "abcd" + 1000
// 'x' + "!", and the position is 3 + 4 + 1000 + 1 = 1008.
TEST(ByteStreams, MemoryStreamKeepsItsBytesWhenMovedAndGrown) {
    OutputStream first = OutputStream::ToMemory();
    first.write("abc", 3);
    OutputStream second(std::move(first));
    second.put<std::int32_t>(0x64636261);
    const std::string big(1000, 'x');
    second.write(big.data(), big.size());
    OutputStream third = OutputStream::ToMemory();
    third = std::move(second);
    third.write("!", 1);
    EXPECT_EQ(third.bytes(), "abcabcd" + big + "!");
    EXPECT_EQ(third.pos(), 1008u);
    third.write("?", 1);  // writing goes on after the bytes were taken
    EXPECT_EQ(third.bytes().size(), 1009u);
}

// The stream keeps the size the file had when opened: bytes appended afterwards are not read,
// remaining() is 0 after the first 300000, and one more byte throws ReadError.
TEST(ByteStreams, FileThatGrowsWhileReadEndsWhereItEndedWhenOpened) {
    testing::TempFolder tmp;
    const std::string first(300000, 'a');
    const std::string path = tmp.write("growing.fvt", first);
    InputStream in = InputStream::OpenFile(path);
    ASSERT_TRUE(AppendToFile(path, std::string(300000, 'b')));
    std::string read(first.size(), '\0');
    in.gather(InputStream::kMaxGather);
    in.read(read.data(), read.size());
    EXPECT_EQ(read, first);
    EXPECT_EQ(in.remaining(), 0u);
    char more = 0;
    EXPECT_THROW(in.read(&more, 1), ReadError);
}

}  // namespace
}  // namespace orva
