// Generated items: the cases of the loudspeakers appended behind the
// project's own items, renumbered, mirrored, given in their bond's frame,
// and never saved.
#include <gtest/gtest.h>

#include "data/case_geometry.h"
#include "data/item_access.h"
#include "data/item_geometry.h"
#include "data/kind_write.h"
#include "items_fixture.h"
#include "platform/files.h"
#include "report/logs.h"
#include "text/paths.h"

namespace orva {
namespace {

using testing::MakeEdge;
using testing::MakeEntry;
using testing::MakeFace;
using testing::MakeVertex;

// The case of speaker model "horn12", written by the program's own writer:
// a symmetric half of three vertices (1 and 3 off the plane x = 0, with
// twins), edges 1 (twin) 2 and 3 (twin), and face 1 (twin) on them.
void WriteCase(testing::DataFixture& f, const std::string& folder) {
    ProjectData c;
    ItemSet& s = c.set(0);
    for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, c.defaults);
    s.rooms.push_back(DefaultRoom());  // symmetry on
    s.vertices.push_back(MakeVertex(1, 0, 0, kFlagHasTwin));
    s.vertices.push_back(MakeVertex(0, 1, 0));
    s.vertices.push_back(MakeVertex(1, 0, 1, kFlagHasTwin));
    s.edges.push_back(MakeEdge(1, 2, kFlagHasTwin));
    s.edges.push_back(MakeEdge(2, 3));
    s.edges.push_back(MakeEdge(3, 1, kFlagHasTwin));
    Face face = MakeFace({1, 2, 3}, kFlagHasTwin);
    face.frontMaterial = "Brick";
    face.rearMaterial = "Velvet";
    s.faces.push_back(face);
    ASSERT_EQ(SaveOrvaProject(c, f.report, {folder, "HORN12"}), 0);
}

// Own vertices 1..2 and edge 1; loudspeakers S1 (Horn12, twin, at
// (10, 0, 2) turned by hor 90), S2 (the sphere), S3 (a model nobody has).
struct Project : testing::DataFixture {
    std::string bases = tmp.sub("bases");
    BaseContext ctx{data, report, ui, [this](int) { return std::vector<std::string>{bases}; }};

    Project() {
        WriteCase(*this, bases);
        ItemSet& s = data.set(0);
        for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, data.defaults);
        s.rooms.push_back(DefaultRoom());
        s.vertices.push_back(MakeVertex(5, 5, 5));
        s.vertices.push_back(MakeVertex(6, 6, 6));
        s.edges.push_back(MakeEdge(1, 2));
        s.hornBook.entries.push_back(MakeEntry("Horn12", "horn12"));
        s.wallBook.entries.push_back(MakeEntry("Brick", "brick"));
        const char* models[] = {"Horn12", "Sphere", "Nobody's"};
        for (int i = 1; i <= 3; ++i) {
            Loudspeaker l = DefaultLoudspeaker(i, s.hornBook, data.defaults);
            l.model = models[i - 1];
            s.loudspeakers.push_back(l);
        }
        Loudspeaker& s1 = s.loudspeakers[1];
        s1.kindFlags = kFlagHasTwin;
        s1.modelId = 1;
        s1.position = {10, 0, 2};
        s1.hor = 90;
    }
};

TEST(CaseGeometry, CasesAreAppendedRenumberedAndMirrored) {
    Project p;
    EXPECT_EQ(ReadLoudspeakerCases(p.ctx), 1);
    ASSERT_EQ(p.ui.shown.size(), 1u);
    EXPECT_EQ(p.ui.shown[0].text, "Could not read case of S3");

    const ItemSet& s = p.data.set(0);
    // One bond per loudspeaker whose case was read, the sphere's empty.
    ASSERT_EQ(ITEM_Count_ID(p.data, kKindBond), 2);
    EXPECT_EQ(s.loudspeakers[1].caseBondId, 1);
    EXPECT_EQ(s.loudspeakers[2].caseBondId, 2);
    EXPECT_EQ(s.loudspeakers[3].caseBondId, 0);
    EXPECT_EQ(s.bonds[1].name, "S1");
    EXPECT_EQ(s.bonds[1].ownerKind, kKindLoudspeaker);
    EXPECT_EQ(s.bonds[1].hor, 90.0f);

    // Vertices 3..5 the case's own, 6 and 7 the mirror images of 3 and 5.
    ASSERT_EQ(ITEM_Count_ID(p.data, kKindVertex), 7);
    EXPECT_EQ(ITEM_LastFree_ID(p.data, kKindVertex), 2);
    EXPECT_EQ(s.vertices[6].position, (Vec3{-1, 0, 0}));
    EXPECT_EQ(s.vertices[7].position, (Vec3{-1, 0, 1}));
    for (ItemId v = 3; v <= 7; ++v) {
        EXPECT_EQ(s.vertices[static_cast<size_t>(v)].bondId, 1);
        EXPECT_TRUE(ITEM_Twin_ID(p.data, kKindVertex, v));  // the loudspeaker has a twin
    }
    // Edges 2..4 and the mirrors 5 (of 2) and 6 (of 4), ends renumbered.
    ASSERT_EQ(ITEM_Count_ID(p.data, kKindEdge), 6);
    EXPECT_EQ(s.edges[2].ends, (std::array<ItemId, 2>{3, 4}));
    EXPECT_EQ(s.edges[4].ends, (std::array<ItemId, 2>{5, 3}));
    EXPECT_EQ(s.edges[5].ends, (std::array<ItemId, 2>{6, 4}));  // vertex 2 lies on the plane
    EXPECT_EQ(s.edges[6].ends, (std::array<ItemId, 2>{7, 6}));
    // Face 1 and its mirror 2; rims renumbered; materials from the project's book.
    ASSERT_EQ(ITEM_Count_ID(p.data, kKindFace), 2);
    EXPECT_EQ(s.faces[1].rim.values, (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(s.faces[2].rim.values, (std::vector<std::int32_t>{5, 3, 6}));
    EXPECT_EQ(s.faces[1].frontMaterialId, 1);
    EXPECT_EQ(s.faces[1].rearMaterial, "ABSORBER");
    EXPECT_EQ(s.faces[1].rearMaterialId, 0);

    // Generated positions are in the loudspeaker's frame.
    Vec3 at{};
    ASSERT_EQ(ITEM_Vector1_ID(p.data, p.report, kKindVertex, 3, at), 0);
    EXPECT_NEAR(at[0], 10, 1e-5);
    EXPECT_NEAR(at[1], 1, 1e-5);
    EXPECT_NEAR(at[2], 2, 1e-5);
}

TEST(CaseGeometry, EachModelsCaseIsLookedForOnceNotPerLoudspeaker) {
    // Loudspeakers alternating between Horn12 and a model whose case files
    // exist nowhere: the look-ups must not grow with their number, and every
    // Horn12 loudspeaker still gets the whole case in its own frame.
    auto run = [](int count) {
        Project p;
        ItemSet& s = p.data.set(0);
        s.hornBook.entries.push_back(MakeEntry("Horn15", "horn15"));
        s.loudspeakers.resize(1);
        for (int i = 1; i <= count; ++i) {
            Loudspeaker l = DefaultLoudspeaker(i, s.hornBook, p.data.defaults);
            l.model = i % 2 ? "Horn12" : "Horn15";
            l.modelId = i % 2 ? 1 : 2;
            l.position = {static_cast<float>(i), 0, 0};
            s.loudspeakers.push_back(l);
        }
        const auto before = PathLookups();
        EXPECT_EQ(ReadLoudspeakerCases(p.ctx), 0);
        const auto lookups = PathLookups() - before;
        EXPECT_TRUE(p.ui.shown.empty());
        // Five vertices per Horn12 case (three and two mirrored), none for Horn15.
        EXPECT_EQ(ITEM_Count_ID(p.data, kKindBond), count);
        EXPECT_EQ(ITEM_Count_ID(p.data, kKindVertex), 2 + 5 * ((count + 1) / 2));
        const ItemId last = count % 2 ? count : count - 1;  // the last Horn12 loudspeaker
        const ItemId bond = s.loudspeakers[static_cast<size_t>(last)].caseBondId;
        EXPECT_EQ(s.vertices.back().bondId, bond);
        Vec3 at{};
        EXPECT_EQ(
            ITEM_Vector1_ID(p.data, p.report, kKindVertex, ITEM_Count_ID(p.data, kKindVertex), at),
            0);
        EXPECT_NEAR(at[0], static_cast<float>(last) - 1, 1e-4);
        return lookups;
    };
    const auto lookupsForFew = run(10);
    const auto lookupsForMany = run(1000);
    EXPECT_EQ(lookupsForMany, lookupsForFew);
}

TEST(CaseGeometry, ACaseThatCannotBeReadIsReportedForEachLoudspeaker) {
    Project p;
    p.tmp.write("bases/horn12.fvt", "not a vertex file");
    Loudspeaker& s3 = p.data.set(0).loudspeakers[3];
    s3.model = "Horn12";
    s3.modelId = 1;
    EXPECT_EQ(ReadLoudspeakerCases(p.ctx), 2);
    std::vector<std::string> shown;
    for (const auto& m : p.ui.shown) shown.push_back(m.text);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_NE(shown[0].find("horn12.fvt"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[1], "Could not read case of S1");
    EXPECT_EQ(shown[2], shown[0]);
    EXPECT_EQ(shown[3], "Could not read case of S3");
}

TEST(CaseGeometry, ReadingTheCasesAgainReplacesThem) {
    Project p;
    p.ui.shown.clear();
    ReadLoudspeakerCases(p.ctx);
    ReadLoudspeakerCases(p.ctx);
    EXPECT_EQ(ITEM_Count_ID(p.data, kKindBond), 2);
    EXPECT_EQ(ITEM_Count_ID(p.data, kKindVertex), 7);
    EXPECT_EQ(ITEM_Count_ID(p.data, kKindFace), 2);
}

TEST(CaseGeometry, SavingStopsBeforeTheGeneratedItems) {
    Project p;
    ProjectPlace place{p.tmp.sub("project"), "hall"};
    // A stale faces file: the project has no faces of its own.
    p.tmp.write("project/hall.ffc", "stale");
    ReadLoudspeakerCases(p.ctx);
    ASSERT_EQ(SaveOrvaProject(p.data, p.report, place), 0);
    EXPECT_FALSE(FileExists(place.folder + "hall.ffc"));
    EXPECT_FALSE(FileExists(place.folder + "hall.fbn"));

    ProjectData read;
    ASSERT_EQ(i_ReadOrvaProject(read, p.report, place, 0x3FFFE), 0);
    EXPECT_EQ(ITEM_Count_ID(read, kKindVertex), 2);
    EXPECT_EQ(ITEM_Count_ID(read, kKindEdge), 1);
    EXPECT_EQ(ITEM_Count_ID(read, kKindFace), 0);
    EXPECT_EQ(read.set(0).loudspeakers[1].caseBondId, 1);
}

TEST(CaseGeometry, LibraryModelsGiveTheirOwnCase) {
    Project p;
    ItemSet& s = p.data.set(0);
    s.loudspeakers[3].kindFlags = kFlagLibraryModel;
    int asked = 0;
    LibraryCaseSource library = [&](ItemId id, CaseGeometry& out) {
        ++asked;
        EXPECT_EQ(id, 3);
        out.vertices = {Vertex{}, MakeVertex(0, 0, 1)};
        return true;
    };
    EXPECT_EQ(ReadLoudspeakerCases(p.ctx, library), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.vertices.back().bondId, s.loudspeakers[3].caseBondId);
    EXPECT_EQ(s.vertices.back().position, (Vec3{0, 0, 1}));
}

}  // namespace
}  // namespace orva
