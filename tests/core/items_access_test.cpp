// The flag accessors, bond ids, counts and shrinking an array: twins only
// with the symmetry on, the twin's own active bit, errors with their steps.
#include <gtest/gtest.h>

#include "data/item_access.h"
#include "items_fixture.h"
#include "report/logs.h"

namespace orva {
namespace {

using testing::DataFixture;

// ITEM_Twin_ID answers true only while the project's room has a nonzero symmetry. Vertex 1 and
// loudspeaker 1 have twins, while vertex 2, the out-of-range vertex 99 and book entries do not.
TEST(ItemAccess, TwinsExistOnlyWhileTheSymmetryIsOn) {
    ProjectData data;
    testing::BuildSmallProject(data);
    EXPECT_TRUE(ITEM_Twin_ID(data, kKindVertex, 1));
    // The sign of the id is ignored here: -1 asks about item 1.
    EXPECT_TRUE(ITEM_Twin_ID(data, kKindVertex, -1));
    EXPECT_FALSE(ITEM_Twin_ID(data, kKindVertex, 2));
    EXPECT_TRUE(ITEM_Twin_ID(data, kKindLoudspeaker, 1));
    // Books and the room have no twins whatever their bit 1 says.
    data.set(0).wallBook.entries[1].kindFlags |= kFlagHasTwin;
    EXPECT_FALSE(ITEM_Twin_ID(data, kKindWallBook, 1));
    EXPECT_FALSE(ITEM_Twin_ID(data, kKindVertex, 99));

    testing::SetSymmetry(data, false);
    for (int kind : {kKindVertex, kKindEdge, kKindFace, kKindLoudspeaker})
        for (ItemId id = 1; id <= ITEM_Count_ID(data, kind); ++id)
            EXPECT_FALSE(ITEM_Twin_ID(data, kind, id)) << kind << " " << id;
    // Any value other than 0 switches it on.
    data.set(0).rooms.back().symmetry = 7;
    EXPECT_TRUE(ITEM_Twin_ID(data, kKindVertex, 1));
    // The project's room is the last record of the room array.
    data.set(0).rooms.push_back(DefaultRoom());
    // The new last room has symmetry 0 and switches twins off, though the earlier room still holds
    // 7.
    data.set(0).rooms.back().symmetry = 0;
    EXPECT_FALSE(ITEM_Twin_ID(data, kKindVertex, 1));
}

// A positive id reads and writes kFlagActive, and a negative id reads and writes kFlagTwinActive
// of the same record. Setting one leaves the other as it was.
TEST(ItemAccess, ActiveBitsByKindAndSign) {
    DataFixture f;
    testing::BuildSmallProject(f.data);
    ProjectData& data = f.data;
    data.set(0).vertices[3].kindFlags = kFlagTwinActive;
    EXPECT_TRUE(ITEM_Active_ID(data, kKindVertex, -3));  // bit 64 of item 3
    EXPECT_FALSE(ITEM_Active_ID(data, kKindVertex, 3));  // bit 32 is clear

    // Trace: the flags start at 64, become 64|32 after item 3 is activated, then 32 after its twin
    // is deactivated.
    ASSERT_EQ(ITEM_SetActive_ID(data, f.report, kKindVertex, 3, true), 0);
    EXPECT_EQ(data.set(0).vertices[3].kindFlags, kFlagTwinActive | kFlagActive);
    ASSERT_EQ(ITEM_SetActive_ID(data, f.report, kKindVertex, -3, false), 0);
    EXPECT_EQ(data.set(0).vertices[3].kindFlags, kFlagActive);

    // Books: bit 8, only the speaker-model and wall-material books.
    EXPECT_TRUE(ITEM_Active_ID(data, kKindWallBook, 1));
    EXPECT_FALSE(ITEM_Active_ID(data, kKindWallBook, 2));
    // -1 sets every bit, yet the tape book still answers inactive, and setting it changes nothing
    // while still answering 0.
    data.set(0).tapeBook.entries[0].kindFlags = -1;
    EXPECT_FALSE(ITEM_Active_ID(data, kKindTapeBook, 0));
    EXPECT_EQ(ITEM_SetActive_ID(data, f.report, kKindTapeBook, 0, false), 0);
    EXPECT_EQ(data.set(0).tapeBook.entries[0].kindFlags, -1);
    EXPECT_FALSE(ITEM_Active_ID(data, kKindRoom, 1));

    // Objects keep their flags in a field of their own.
    data.set(0).objects.push_back(DefaultObject(1));
    ASSERT_EQ(ITEM_SetActive_ID(data, f.report, kKindObject, 1, true), 0);
    EXPECT_EQ(data.set(0).objects[1].kindFlags, kFlagActive);
    EXPECT_TRUE(f.logs.ErrorTextBuffer.empty());
}

// ITEM_Kind_ID reads the record of the absolute id, so face -1 gives face 1's flags. Room flags
// are kept in 16 bits, so 0x12345 keeps only 0x2345, and -2 reads back as -2.
TEST(ItemAccess, KindFlagsIgnoreTheSignAndTheRoomsAre16Bit) {
    DataFixture f;
    testing::BuildSmallProject(f.data);
    ProjectData& data = f.data;
    EXPECT_EQ(ITEM_Kind_ID(data, f.report, kKindFace, -1), kFlagHasTwin | kFlagTwoFold);
    EXPECT_TRUE(ITEM_FaceTwoFold_ID(data, 1));
    EXPECT_FALSE(ITEM_FaceTwoFold_ID(data, 2));

    ASSERT_EQ(ITEM_SetKind_ID(data, f.report, kKindRoom, 1, 0x12345), 0);
    EXPECT_EQ(data.set(0).rooms[1].kindFlags, 0x2345);
    data.set(0).rooms[1].kindFlags = -2;
    EXPECT_EQ(ITEM_Kind_ID(data, f.report, kKindRoom, 1), -2);

    // The library-model flag is set and then cleared on loudspeaker 2, whose flags start at 0.
    ASSERT_EQ(ITEM_SetLspkDLLLike_ID(data, f.report, 2, true), 0);
    EXPECT_EQ(data.set(0).loudspeakers[2].kindFlags, kFlagLibraryModel);
    ASSERT_EQ(ITEM_SetLspkDLLLike_ID(data, f.report, 2, false), 0);
    EXPECT_EQ(data.set(0).loudspeakers[2].kindFlags, 0);
    EXPECT_TRUE(f.logs.ErrorTextBuffer.empty());
}

// Bond ids are read through the absolute id; a book kind or an unknown kind such as 42 answers 0.
TEST(ItemAccess, BondIdsPerKind) {
    DataFixture f;
    testing::BuildSmallProject(f.data);
    ItemSet& s = f.data.set(0);
    s.vertices[2].bondId = 4;
    s.faces[1].bondId = 5;
    s.rooms[1].bondId = 6;
    EXPECT_EQ(ITEM_IDBond_ID(f.data, f.report, kKindVertex, -2), 4);
    EXPECT_EQ(ITEM_IDBond_ID(f.data, f.report, kKindFace, 1), 5);
    EXPECT_EQ(ITEM_IDBond_ID(f.data, f.report, kKindRoom, 1), 6);
    EXPECT_EQ(ITEM_IDBond_ID(f.data, f.report, kKindWallBook, 1), 0);
    EXPECT_EQ(ITEM_IDBond_ID(f.data, f.report, 42, 1), 0);
}

// The calls run while the case table is built, so all their reports are in ErrorTextBuffer before
// the loop runs. The loop then checks each result for kErrorMarker and each report for its "Error
// during execution of" line with the step.
TEST(ItemAccess, FailuresAnswerTheMarkerAndNameTheStep) {
    DataFixture f;
    testing::BuildSmallProject(f.data);
    ProjectData& data = f.data;
    struct Case {
        std::int32_t result;
        const char* report;
    } const cases[] = {
        {ITEM_Kind_ID(data, f.report, kKindVertex, 13), "ITEM_Kind_ID: Page Number"},
        {ITEM_Kind_ID(data, f.report, kKindVertex, kErrorMarker), "ITEM_Kind_ID: Page Number"},
        {ITEM_SetKind_ID(data, f.report, kKindLamp, 1, 1), "ITEM_SetKind_ID: Page Number"},
        {ITEM_IDBond_ID(data, f.report, 1, kKindVertex, 1), "ITEM_IDBond_ID: Page Number"},
        {ITEM_SetActive_ID(data, f.report, kKindEdge, -9, true), "ITEM_SetActive_ID: Page Number"},
        {ITEM_SetLspkDLLLike_ID(data, f.report, 3, true), "ITEM_SetLspkDLLLike_ID: Page Number"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, kErrorMarker) << c.report;
        EXPECT_NE(f.logs.ErrorTextBuffer.find(std::string("Error during execution of ") + c.report),
                  std::string::npos)
            << c.report;
    }
    // No kind: nothing happens and nothing is reported.
    f.logs.ErrorTextBuffer.clear();
    EXPECT_EQ(ITEM_Kind_ID(data, f.report, 0, 1), 0);
    EXPECT_EQ(ITEM_SetKind_ID(data, f.report, -5, 1, 1), 0);
    EXPECT_EQ(ITEM_Count_ID(data, 18), 0);
    EXPECT_FALSE(ITEM_Active_ID(data, 18, 1));
    EXPECT_TRUE(f.logs.ErrorTextBuffer.empty());
    // An array never defined has no upper bound.
    EXPECT_EQ(ITEM_Count_ID(data, 1, kKindVertex), -1);
}

// Vertices named by their original position, so that moves show.
std::vector<std::string> Names(const std::vector<Vertex>& v) {
    std::vector<std::string> names;
    for (const auto& r : v) names.push_back(r.name.str());
    return names;
}

// FL_ShrinkFile removes count records starting at first, and the default entry at index 0 stays.
// Trace: removing record 5 leaves v1 to v4. Removing 2 and 3 of those leaves v1 and v4, with v4's
// text and position moved down.
TEST(ShrinkFile, RemovesRecordsAndMovesTheRestDown) {
    DataFixture f;
    ItemSet& s = f.data.set(0);
    DefineKind(s, kKindVertex, f.data.defaults);
    for (int i = 1; i <= 5; ++i) {
        Vertex v = testing::MakeVertex(static_cast<float>(i), 0, 0);
        v.name = "v" + std::to_string(i);
        v.text1 = "a text long enough to live on the heap " + std::to_string(i);
        s.vertices.push_back(v);
    }
    ASSERT_EQ(FL_ShrinkFile(f.data, f.report, kKindVertex, 5, 1), 0);
    EXPECT_EQ(Names(s.vertices), (std::vector<std::string>{"", "v1", "v2", "v3", "v4"}));

    ASSERT_EQ(FL_ShrinkFile(f.data, f.report, kKindVertex, 2, 2), 0);
    EXPECT_EQ(Names(s.vertices), (std::vector<std::string>{"", "v1", "v4"}));
    EXPECT_EQ(s.vertices[2].text1, "a text long enough to live on the heap 4");
    EXPECT_EQ(s.vertices[2].position[0], 4.0f);

    // Faces carry lists; the whole record moves.
    DefineKind(s, kKindFace, f.data.defaults);
    s.faces.push_back(testing::MakeFace({1, 2, 3}));
    s.faces.push_back(testing::MakeFace({4, 5, 6, 7}));
    // Removing face 1 moves the second face, rim and all, into slot 1.
    ASSERT_EQ(FL_ShrinkFile(f.data, f.report, kKindFace, 1, 1), 0);
    ASSERT_EQ(ITEM_Count_ID(f.data, kKindFace), 1);
    EXPECT_EQ(s.faces[1].rim.values, (std::vector<std::int32_t>{4, 5, 6, 7}));
    EXPECT_TRUE(f.logs.ErrorTextBuffer.empty());
}

// A first index of 0 or past the count fails at Page Number. A zero count, or one running past the
// end, fails at Extension, and an undefined kind fails at ITEM_Count_ID. None of these calls
// changes the seats.
TEST(ShrinkFile, RefusesWhatWouldTouchTheDefaultEntryOrRunPastTheEnd) {
    DataFixture f;
    ItemSet& s = f.data.set(0);
    DefineKind(s, kKindSeat, f.data.defaults);
    s.seats.push_back(DefaultSeat(1));
    s.seats.push_back(DefaultSeat(2));
    struct Case {
        int kind;
        ItemId first;
        std::int32_t count;
        const char* step;
    } const cases[] = {
        {kKindSeat, 3, 1, "Page Number"},   {kKindSeat, 0, 1, "Page Number"},
        {kKindSeat, 1, 0, "Extension"},     {kKindSeat, 2, 2, "Extension"},
        {kKindLamp, 1, 1, "ITEM_Count_ID"},  // never defined
    };
    for (const auto& c : cases) {
        f.logs.ErrorTextBuffer.clear();
        EXPECT_EQ(FL_ShrinkFile(f.data, f.report, c.kind, c.first, c.count), kErrorMarker);
        EXPECT_NE(f.logs.ErrorTextBuffer.find(std::string("FL_ShrinkFile: ") + c.step),
                  std::string::npos)
            << c.step;
    }
    // Three records remain: the default entry and the two seats.
    EXPECT_EQ(s.seats.size(), 3u);
    // Kinds outside 7..14 and 17 are left alone.
    DefineKind(s, kKindWallBook, f.data.defaults);
    s.wallBook.entries.push_back(testing::MakeEntry("Concrete"));
    // A book kind answers 0 and keeps both of its entries.
    EXPECT_EQ(FL_ShrinkFile(f.data, f.report, kKindWallBook, 1, 1), 0);
    EXPECT_EQ(s.wallBook.entries.size(), 2u);
}

}  // namespace
}  // namespace orva
