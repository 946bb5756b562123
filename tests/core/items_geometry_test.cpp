// The geometric accessors: the rotation matrix, positions through a bond's
// frame, twins as mirror images, rims with twin ids, polygons and angles.
#include <gtest/gtest.h>

#include <cmath>

#include "data/item_geometry.h"
#include "items_fixture.h"
#include "report/logs.h"

namespace orva {
namespace {

using testing::DataFixture;

// Each failing component is reported with the caller's label and its index, so a failure inside a
// case loop shows which case and which axis went wrong.
void ExpectNear(const Vec3& got, const Vec3& want, const std::string& what = "") {
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " [" << i << "]";
}

// The local y axis (the aiming axis) in room coordinates.
Vec3 AimOf(const Matrix3& m) {
    // Row 1 is read, not column 1, so the direct matrix holds each local axis as a row in room
    // coordinates. For the transposed matrix the same axis would be column 1.
    return {static_cast<float>(m[1][0]), static_cast<float>(m[1][1]), static_cast<float>(m[1][2])};
}

TEST(CreateMatrix, TurnsTheAimingAxisAndTransposes) {
    // Angles are in degrees, and each case gives the aim expected from them. For hor 45, ver 30
    // the aim is (-sin45·cos30, cos45·cos30, -sin30) = (-0.6124, 0.6124, -0.5). In the roll case,
    // hor 180 turns the aim to -y, and rot 45 then spins about that same axis without moving it.
    struct Case {
        double hor, ver, rot;
        Vec3 aim;
    } const cases[] = {
        {0, 0, 0, {0, 1, 0}},
        {90, 0, 0, {-1, 0, 0}},
        {-90, 0, 0, {1, 0, 0}},
        {0, 90, 0, {0, 0, -1}},
        {180, 0, 45, {0, -1, 0}},  // roll keeps the aim
        {45, 30, 0, {-0.6123724f, 0.6123724f, -0.5f}},
    };
    for (const auto& c : cases) {
        Matrix3 m{}, t{};
        ASSERT_EQ(CALC_CreateMatrix(c.hor, c.ver, c.rot, kMatrixDirect, m), 0);
        ASSERT_EQ(CALC_CreateMatrix(c.hor, c.ver, c.rot, kMatrixTranspose, t), 0);
        ExpectNear(AimOf(m), c.aim, std::to_string(c.hor) + "/" + std::to_string(c.ver));
        // The determinant is expanded along row 0. A value of 1 shows a proper rotation, with no
        // scaling and no mirroring.
        double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        EXPECT_NEAR(det, 1.0, 1e-12);
        // The comparison is exact, not near: the transposed result must hold the very same numbers
        // with rows and columns swapped.
        for (size_t i = 0; i < 3; ++i)
            for (size_t j = 0; j < 3; ++j) EXPECT_EQ(t[i][j], m[j][i]);
    }
    // Element (2,3) is -sin b, (1,3) cos b sin c.
    Matrix3 m{};
    ASSERT_EQ(CALC_CreateMatrix(10, 20, 30, kMatrixDirect, m), 0);
    // -sin 20° ≈ -0.342 and cos 20°·sin 30° ≈ 0.940·0.5 = 0.470. The 1e-15 tolerance requires the
    // matrix to be built in double precision.
    EXPECT_NEAR(m[1][2], -std::sin(20 * kDegreesToRadians), 1e-15);
    EXPECT_NEAR(m[0][2], std::cos(20 * kDegreesToRadians) * std::sin(30 * kDegreesToRadians),
                1e-15);

    Matrix3 untouched{};
    // Non-finite angles return kErrorMarker. The last check shows that the output matrix stays all
    // zero, so nothing is written on failure.
    EXPECT_EQ(CALC_CreateMatrix(NAN, 0, 0, kMatrixDirect, untouched), kErrorMarker);
    EXPECT_EQ(CALC_CreateMatrix(0, INFINITY, 0, kMatrixTranspose, untouched), kErrorMarker);
    EXPECT_EQ(untouched[0][0], 0.0);
}

// Vertex 13 belongs to bond 1 at (1, 2, 3) turned by hor 90.
struct BondedProject : DataFixture {
    // The bond and vertex are appended after the small project, so the new vertex gets id 13,
    // following vertices 1..12.
    BondedProject() {
        testing::BuildSmallProject(data);
        ItemSet& s = data.set(0);
        Bond b = DefaultBond();
        b.origin = {1, 2, 3};
        b.hor = 90;
        b.bondId = 1;
        s.bonds.push_back(b);
        Vertex v = testing::MakeVertex(1, 0, 0.5f, kFlagHasTwin);
        v.bondId = 1;
        s.vertices.push_back(v);
    }
};

TEST(ItemGeometry, PositionsThroughTheBondFrameAndMirroredForTwins) {
    BondedProject f;
    Vec3 p{};
    // The local point (1, 0, 0.5) is turned by hor 90 to (0, 1, 0.5). Adding the bond origin (1,
    // 2, 3) gives (1, 3, 3.5).
    ASSERT_EQ(ITEM_Vector1_ID(f.data, f.report, kKindVertex, 13, p), 0);
    ExpectNear(p, {1, 3, 3.5f});  // local x turned to room y
    // A negative id asks for the twin. Its position is the room position mirrored in x, applied
    // after the bond transform, so (1, 3, 3.5) becomes (-1, 3, 3.5).
    ASSERT_EQ(ITEM_Vector1_ID(f.data, f.report, kKindVertex, -13, p), 0);
    ExpectNear(p, {-1, 3, 3.5f});
    ASSERT_EQ(ITEM_Vector1_ID(f.data, f.report, kKindVertex, -4, p), 0);
    ExpectNear(p, {-1, 1, 0});
    ASSERT_EQ(ITEM_Vector1_ID(f.data, f.report, kKindBond, 1, p), 0);
    ExpectNear(p, {1, 2, 3});  // a bond is its own origin
    ASSERT_EQ(ITEM_Vector1_ID(f.data, f.report, kKindLoudspeaker, 1, p), 0);
    ExpectNear(p, {3, 4, 5});

    // A bond id that names no bond.
    f.data.set(0).vertices[13].bondId = 7;
    EXPECT_EQ(ITEM_Vector1_ID(f.data, f.report, kKindVertex, 13, p), kErrorMarker);
    // The logged error names the accessor and the step that failed, here the bond-to-room
    // transform.
    EXPECT_NE(f.logs.ErrorTextBuffer.find("ITEM_Vector1_ID: v_TrafoBn2Rm"), std::string::npos);
    // Kinds without a position, ids out of range.
    EXPECT_EQ(ITEM_Vector1_ID(f.data, f.report, kKindEdge, 1, p), kErrorMarker);
    EXPECT_EQ(ITEM_Vector1_ID(f.data, f.report, kKindSeat, 1, p), kErrorMarker);
    // Kind 0 returns 0 rather than the error marker. The contents of p are not checked for that
    // call.
    EXPECT_EQ(ITEM_Vector1_ID(f.data, f.report, 0, 1, p), 0);
}

TEST(ItemGeometry, TwinRimsNegateOnlyTheTwinnedIds) {
    DataFixture f;
    testing::BuildSmallProject(f.data);
    std::array<ItemId, 2> ends{};
    // Rims list vertex ids for edges and edge ids for faces. A twin negates only the ids whose
    // item has a twin. Edge 4 (4→1) has both ends twinned, so -4 gives {-4, -1}. Edge 1 (1→2) has
    // only vertex 1 twinned, so it gives {-1, 2}.
    ASSERT_EQ(ITEM_EdgeRim_ID(f.data, f.report, 4, ends), 0);
    EXPECT_EQ(ends, (std::array<ItemId, 2>{4, 1}));
    ASSERT_EQ(ITEM_EdgeRim_ID(f.data, f.report, -4, ends), 0);
    EXPECT_EQ(ends, (std::array<ItemId, 2>{-4, -1}));
    ASSERT_EQ(ITEM_EdgeRim_ID(f.data, f.report, -1, ends), 0);
    EXPECT_EQ(ends, (std::array<ItemId, 2>{-1, 2}));

    std::vector<ItemId> rim;
    // Of the rim edges 1..4 only edge 2 carries kFlagHasTwin, so the twin face's rim becomes {1,
    // -2, 3, 4}.
    ASSERT_EQ(ITEM_FaceRim_ID(f.data, f.report, -1, rim), 0);
    EXPECT_EQ(rim, (std::vector<ItemId>{1, -2, 3, 4}));
    ASSERT_EQ(ITEM_FaceRim_ID(f.data, f.report, 1, rim), 0);
    EXPECT_EQ(rim, (std::vector<ItemId>{1, 2, 3, 4}));

    // Without symmetry nothing has a twin.
    testing::SetSymmetry(f.data, false);
    // With symmetry off, a negative id is still accepted and returns the plain rim.
    ASSERT_EQ(ITEM_FaceRim_ID(f.data, f.report, -1, rim), 0);
    EXPECT_EQ(rim, (std::vector<ItemId>{1, 2, 3, 4}));
    // A rim count past the list reads what the list holds.
    f.data.set(0).faces[1].rimCount = 40;
    // MakeFace stored rimCount as 3 for four ids. Raising it to 40 does not read past the list,
    // which still yields four ids.
    ASSERT_EQ(ITEM_FaceRim_ID(f.data, f.report, 1, rim), 0);
    EXPECT_EQ(rim.size(), 4u);
    EXPECT_EQ(ITEM_EdgeRim_ID(f.data, f.report, 5, ends), kErrorMarker);
}

TEST(ItemGeometry, PolygonsAndTheAnglesTheyGive) {
    DataFixture f;
    testing::BuildSmallProject(f.data);
    std::vector<Vec3> poly;
    // Each polygon point is the end vertex of one rim edge, in rim order: edge 1 ends at 2, edge 2
    // at 3, edge 3 at 4 and edge 4 at 1.
    ASSERT_EQ(ITEM_Vector4_ID(f.data, f.report, kKindFace, 1, poly), 0);
    ASSERT_EQ(poly.size(), 4u);
    ExpectNear(poly[0], {2, 0, 0});
    ExpectNear(poly[1], {2, 1, 0});
    ExpectNear(poly[2], {1, 1, 0});
    ExpectNear(poly[3], {1, 0, 0});
    // The twin face through twin edges: vertices 1 and 4 mirrored, 2 and 3
    // (which have no twins) where they are.
    for (auto& e : f.data.set(0).edges) e.kindFlags |= kFlagHasTwin;
    // Once every edge is twinned, the twin face walks the twin edges. Those mirror only twinned
    // vertices, so 4 and 1 move to x = -1 while 2 and 3 stay at x = 2.
    ASSERT_EQ(ITEM_Vector4_ID(f.data, f.report, kKindFace, -1, poly), 0);
    ASSERT_EQ(poly.size(), 4u);
    ExpectNear(poly[0], {2, 0, 0});
    ExpectNear(poly[1], {2, 1, 0});
    ExpectNear(poly[2], {-1, 1, 0});
    ExpectNear(poly[3], {-1, 0, 0});

    Vec3 a{};
    // Counter-clockwise seen from above: the normal points up, aimed up is ver -90.
    ASSERT_EQ(ITEM_Angles_ID(f.data, f.report, kKindFace, 1, a), 0);
    // Angles come back as (rot, ver, hor); only ver is checked for the face.
    EXPECT_NEAR(a[1], -90.0f, 1e-4);
    // Edge 1 runs along +x: aimed at hor -90.
    ASSERT_EQ(ITEM_Angles_ID(f.data, f.report, kKindEdge, 1, a), 0);
    // Edge 1's direction is +x, which matches the CreateMatrix case hor -90 aiming at (1, 0, 0).
    ExpectNear(a, {0, 0, -90});
    ASSERT_EQ(ITEM_Angles_ID(f.data, f.report, kKindLoudspeaker, 1, a), 0);
    ExpectNear(a, {10, 20, 30});
    ASSERT_EQ(ITEM_Angles_ID(f.data, f.report, kKindLoudspeaker, -1, a), 0);
    // The twin keeps ver but negates rot and hor, which mirrors the aim in x.
    ExpectNear(a, {-10, 20, -30});

    // A zero-length edge has no direction.
    f.data.set(0).edges.push_back(testing::MakeEdge(2, 2));
    // The new edge from vertex 2 to 2 becomes edge 5. Its direction has zero length, so no angles
    // can be derived.
    EXPECT_EQ(ITEM_Angles_ID(f.data, f.report, kKindEdge, 5, a), kErrorMarker);
    EXPECT_NE(f.logs.ErrorTextBuffer.find("ITEM_Angles_ID: Direction"), std::string::npos);
}

TEST(ItemGeometry, TheMatrixOfEveryKindAimsWhereItsAnglesSay) {
    DataFixture f;
    testing::BuildSmallProject(f.data);
    ItemSet& s = f.data.set(0);
    // Vector index equals id here, so vertices[5] is vertex 5. Moving it to (0.3, -2, 1.5) gives
    // edge 5 (5→3, ending at (2, 1, 0)) the direction (1.7, 3, -1.5).
    s.edges.push_back(testing::MakeEdge(5, 3));  // edge 5: a slanted direction
    s.vertices[5].position = {0.3f, -2, 1.5f};
    std::vector<Vec3> ends;
    ASSERT_EQ(ITEM_Vector4_ID(f.data, f.report, kKindEdge, 5, ends), 0);
    Vec3 d{ends[1][0] - ends[0][0], ends[1][1] - ends[0][1], ends[1][2] - ends[0][2]};
    float n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    Matrix3 m{};
    ASSERT_EQ(ITEM_S2R_ID(f.data, f.report, kKindEdge, 5, kMatrixDirect, m), 0);
    // The direct frame's row 1 must equal the normalised direction between the edge's two polygon
    // ends.
    ExpectNear(AimOf(m), {d[0] / n, d[1] / n, d[2] / n});

    // A twin's frame aims at the mirror image of the item's aim.
    Matrix3 twin{};
    ASSERT_EQ(ITEM_S2R_ID(f.data, f.report, kKindLoudspeaker, 1, kMatrixDirect, m), 0);
    ASSERT_EQ(ITEM_S2R_ID(f.data, f.report, kKindLoudspeaker, -1, kMatrixDirect, twin), 0);
    Vec3 aim = AimOf(m);
    // The twin's aim is the item's aim with its x component negated.
    ExpectNear(AimOf(twin), {-aim[0], aim[1], aim[2]});
}

// Every outline has four points at the same distance from the item's position, in the plane across
// its aim; a seat's outline lies across its local up axis instead. A radius of h·√2 fits the
// corners of a square with half-side h. The lamp's 0.1 has no such factor.
TEST(ItemGeometry, OutlinesStandAroundTheItemAcrossItsAim) {
    DataFixture f;
    testing::BuildSmallProject(f.data);
    ItemSet& s = f.data.set(0);
    Seat seat = DefaultSeat(1);
    seat.position = {1, 1, 1};
    s.seats.push_back(seat);
    Lamp lamp = DefaultLamp(1);
    lamp.angles = {0, 45, 90};
    s.lamps.push_back(lamp);
    s.irEmitters.push_back(DefaultIrEmitter(1));
    AudienceArea area = DefaultArea(1);
    area.corners = {{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}};
    s.areas.push_back(area);

    struct Case {
        int kind;
        ItemId id;
        float radius;
    } const cases[] = {{kKindLoudspeaker, 1, 0.15f * std::sqrt(2.0f)},
                       {kKindLoudspeaker, -1, 0.15f * std::sqrt(2.0f)},
                       {kKindSeat, 1, 0.25f * std::sqrt(2.0f)},
                       {kKindLamp, 1, 0.1f},
                       {kKindIrEmitter, 1, 0.05f * std::sqrt(2.0f)}};
    for (const auto& c : cases) {
        std::vector<Vec3> poly;
        Vec3 centre{};
        Matrix3 m{};
        ASSERT_EQ(ITEM_Vector4_ID(f.data, f.report, c.kind, c.id, poly), 0);
        ASSERT_EQ(ITEM_Vector1_ID(f.data, f.report, c.kind, c.id, centre), 0);
        ASSERT_EQ(ITEM_S2R_ID(f.data, f.report, c.kind, c.id, kMatrixDirect, m), 0);
        ASSERT_EQ(poly.size(), 4u);
        Vec3 up{static_cast<float>(m[2][0]), static_cast<float>(m[2][1]),
                static_cast<float>(m[2][2])};
        Vec3 normal = c.kind == kKindSeat ? up : AimOf(m);
        for (const Vec3& p : poly) {
            Vec3 r{p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
            EXPECT_NEAR(std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), c.radius, 1e-5)
                << c.kind;
            EXPECT_NEAR(r[0] * normal[0] + r[1] * normal[1] + r[2] * normal[2], 0.0, 1e-5)
                << c.kind;
        }
    }
    std::vector<Vec3> corners;
    ASSERT_EQ(ITEM_Vector4_ID(f.data, f.report, kKindArea, -1, corners), 0);
    // Corner 2 of the area, (4, 0, 0), is mirrored in x for the twin area.
    ExpectNear(corners[1], {-4, 0, 0});
    Vec3 a{};
    ASSERT_EQ(ITEM_Angles_ID(f.data, f.report, kKindArea, 1, a), 0);
    // The corners run counter-clockwise seen from above, so the area, like face 1, faces up with
    // ver -90.
    EXPECT_NEAR(a[1], -90.0f, 1e-4);

    std::vector<Vec3> none;
    // Only one lamp exists, so lamp 2 fails, and the log names the lamp-polygon step.
    EXPECT_EQ(ITEM_Vector4_ID(f.data, f.report, kKindLamp, 2, none), kErrorMarker);
    EXPECT_NE(f.logs.ErrorTextBuffer.find("ITEM_Vector4_ID: GetLampPoly"), std::string::npos);
    // Vertices have a position but no outline, so Vector4 rejects them.
    EXPECT_EQ(ITEM_Vector4_ID(f.data, f.report, kKindVertex, 1, none), kErrorMarker);
}

}  // namespace
}  // namespace orva
