// Labels of every kind and the lookup of an id by name: default names,
// twins, case and blanks.
#include <gtest/gtest.h>

#include "data/item_names.h"
#include "items_fixture.h"
#include "report/logs.h"

namespace orva {
namespace {

// Labels are built from the kind's letter and the id for geometry, and from stored names for
// books, rooms and loudspeakers. A twin appends "*", the room name is trimmed of blanks, and book
// id 0 gives the book's default name. Anything that cannot be resolved gives "!ERROR!": an id past
// the list, a twin of a book or room, an undefined kind such as lamps here, or a kind past the 17
// that are defined.
TEST(ItemNames, LabelsOfEveryKind) {
    ProjectData data;
    testing::BuildSmallProject(data);
    struct Case {
        int kind;
        ItemId id;
        const char* label;
    } const cases[] = {
        {kKindVertex, 12, "P12"},
        {kKindVertex, -12, "P12*"},
        {kKindVertex, 0, "P0"},
        {kKindEdge, 3, "L3"},
        {kKindFace, -1, "F1*"},
        {kKindWallBook, 2, "Zürich Holz"},
        {kKindWallBook, 0, "ABSORBER"},
        {kKindRoom, 1, "Grand Hall"},
        {kKindLoudspeaker, 1, "Main L"},
        {kKindLoudspeaker, -1, "Main L*"},
        // Unresolvable: out of range, a book or room twin, no kind.
        {kKindVertex, 13, "!ERROR!"},
        {kKindVertex, kErrorMarker, "!ERROR!"},
        {kKindWallBook, -1, "!ERROR!"},
        {kKindRoom, -1, "!ERROR!"},
        {kKindLamp, 1, "!ERROR!"},
        {0, 1, "!ERROR!"},
        {18, 1, "!ERROR!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ITEM_Label_ID(data, c.kind, c.id), c.label) << c.kind << " " << c.id;
}

// Lookup ignores case and leading blanks, and stops at an embedded NUL, so the 14-character "
// concrete\0tail" finds entry 1. For books, a default name, "-" or an empty name gives 0, except
// the tape book, whose "nothing" fails. A twin name resolves only when the item has a twin, so
// "P5*" fails.
TEST(ItemNames, LookupByNameWithDefaultsAndTwins) {
    ProjectData data;
    testing::BuildSmallProject(data);
    struct Case {
        int kind;
        std::string name;
        std::int32_t id;
    } const cases[] = {
        {kKindWallBook, "absorber", 0},  // the book holds no entry of that name
        {kKindWallBook, "-", 0},
        {kKindWallBook, "", 0},
        {kKindWallBook, std::string(" concrete\0tail", 14), 1},
        {kKindWallBook, "zürich holz", 2},  // upper-cased as the code page does
        {kKindHornBook, "Sphere", 0},
        {kKindHornBook, "x12", 1},
        {kKindBulbBook, "-", 0},
        {kKindModulatorBook, "modulator", 0},
        {kKindTapeBook, "nothing", kErrorMarker},
        {kKindVertex, "p0", 0},
        {kKindVertex, "P5", 5},
        {kKindVertex, "p12*", -12},
        {kKindVertex, "P5*", kErrorMarker},  // vertex 5 has no twin
        {kKindFace, "f1*", -1},
        {kKindLoudspeaker, "main l*", -1},
        {kKindLoudspeaker, "FILL", 2},
        {kKindLoudspeaker, "Fill*", kErrorMarker},
        {kKindEdge, "", kErrorMarker},  // edges have no default name
        {kKindEdge, "-", kErrorMarker},
        {kKindRoom, "grand hall", 1},
        {19, "P1", kErrorMarker},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ITEM_IdByName(data, c.kind, c.name), c.id) << c.kind << " '" << c.name << "'";
}

TEST(ItemNames, EntriesNamedAfterTheDefaultWinAndTwinsNeedTheSymmetry) {
    ProjectData data;
    testing::BuildSmallProject(data);
    // This entry takes id 3. A real entry named like the default is returned ahead of the
    // default's 0.
    data.set(0).wallBook.entries.push_back(testing::MakeEntry("Absorber"));
    EXPECT_EQ(ITEM_IdByName(data, kKindWallBook, "ABSORBER"), 3);

    // With symmetry off every twin name fails, while the plain name still resolves.
    testing::SetSymmetry(data, false);
    EXPECT_EQ(ITEM_IdByName(data, kKindVertex, "P12*"), kErrorMarker);
    EXPECT_EQ(ITEM_IdByName(data, kKindLoudspeaker, "Main L*"), kErrorMarker);
    EXPECT_EQ(ITEM_IdByName(data, kKindLoudspeaker, "Main L"), 1);
}

TEST(ItemNames, SetOneIsSearchedOnItsOwn) {
    ProjectData data;
    testing::BuildSmallProject(data);
    // The set-1 overloads never fall back to set 0, which holds "Fill".
    EXPECT_EQ(ITEM_IdByName(data, 1, kKindLoudspeaker, "Fill"), kErrorMarker);
    EXPECT_EQ(ITEM_Label_ID(data, 1, kKindVertex, 1), "!ERROR!");
    DefineKind(data.set(1), kKindVertex, data.defaults);
    data.set(1).vertices.push_back(testing::MakeVertex(0, 0, 0));
    // Index 0 of a defined kind holds the default item, so the first pushed vertex gets id 1.
    EXPECT_EQ(ITEM_Label_ID(data, 1, kKindVertex, 1), "P1");
}

}  // namespace
}  // namespace orva
