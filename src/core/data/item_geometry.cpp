/*
 * Answers geometric questions about items: positions, polygons, edge and face rims, angles and
 * rotation matrices, all in room coordinates. Each public accessor runs a private helper inside
 * Guard, which turns a thrown Fail, or any other exception, into a report entry and kErrorMarker.
 * The helpers build on one another. Record fetches a record by |id|. ToRoom takes a local point
 * through the item's bond frame and then mirrors it for a negative id. Polygon feeds Angles for
 * edges, faces and areas, and Angles feeds MatrixOf for ITEM_S2R_ID. The overloads without itemSet
 * use set 0.
 */
#include "data/item_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "data/item_access.h"
#include "report/logs.h"

namespace orva {
namespace {

// A failed step inside an accessor; turned into the report at its boundary.
struct Fail {
    // A string literal naming the failed step; Guard hands it to report.Trapped as it is, and
    // ITEM_Vector4_ID compares it with "Kind".
    const char* step;
};

// A rigid frame for Apply: the components of q weight the rows of m, then origin is added.
struct Frame {
    Vec3 origin{};
    Matrix3 m{};
};

// Fetches the record of kind K by |id|, so a twin reads the same record as its original, and id 0
// is the default entry. An index past the array's end throws "Page Number". The const_cast only
// lets RecordsOf, which takes a non-const set, be called; the record is returned as const.
template <ItemKind K>
const RecordOf<K>& Record(const ProjectData& data, int itemSet, ItemId id) {
    auto& records = RecordsOf<K>(const_cast<ItemSet&>(data.set(itemSet)));
    std::int64_t index = std::llabs(static_cast<std::int64_t>(id));
    if (index >= static_cast<std::int64_t>(records.size())) throw Fail{"Page Number"};
    return records[static_cast<size_t>(index)];
}

// Reflects x about x = 0: MirrorCoordinate(x, 0) is 2·0 − x, so (3, 1, 2) becomes (−3, 1, 2).
Vec3 Mirror(Vec3 p) {
    p[0] = MirrorCoordinate(p[0], 0.0f);
    return p;
}

// Passes the stored triple reversed, hor, ver, rot, as CALC_CreateMatrix's a, b, c; a non-finite
// matrix element throws.
Matrix3 MatrixOf(const Vec3& angles, int mode = kMatrixDirect) {
    Matrix3 m;
    if (CALC_CreateMatrix(angles[2], angles[1], angles[0], mode, m) != 0)
        throw Fail{"CALC_CreateMatrix"};
    return m;
}

// origin + q * M, q taken as a row.
Vec3 Apply(const Frame& f, const Vec3& q) {
    Vec3 r;
    for (size_t j = 0; j < 3; ++j) {
        double v = f.origin[j];
        // Sums in double and rounds once to float per component: with m the identity and origin
        // (1, 2, 3), q = (1, 0, 0) gives (2, 2, 3).
        for (size_t i = 0; i < 3; ++i) v += static_cast<double>(q[i]) * f.m[i][j];
        r[j] = static_cast<float>(v);
    }
    return r;
}

// A point given in the frame of bond `bondId`, in room coordinates.
Vec3 v_TrafoBn2Rm(const ProjectData& data, int itemSet, std::int32_t bondId, const Vec3& p) {
    const auto& bonds = data.set(itemSet).bonds;
    // Bond 0 (the default), negative ids and ids past the end all throw, so a usable bond id lies
    // in 1..upper bound.
    if (bondId <= 0 || static_cast<size_t>(bondId) >= bonds.size()) throw Fail{"v_TrafoBn2Rm"};
    const Bond& b = bonds[static_cast<size_t>(bondId)];
    return Apply({b.origin, MatrixOf({b.rot, b.ver, b.hor})}, p);
}

// Room coordinates of a point of an item: through its bond, then mirrored
// for a twin.
Vec3 ToRoom(const ProjectData& data, int itemSet, std::int32_t bondId, ItemId id, Vec3 p) {
    // The bond turns the point first and the mirror is taken afterwards, in room coordinates; a
    // bond id of 0 leaves the point as stored, while a negative one throws in v_TrafoBn2Rm.
    if (bondId != 0) p = v_TrafoBn2Rm(data, itemSet, bondId, p);
    return id < 0 ? Mirror(p) : p;
}

// The stored angles (rot, ver, hor) of the kinds that have them.
Vec3 StoredAngles(const ProjectData& data, int itemSet, int kind, ItemId id) {
    // Only these four kinds store angles; every other kind, bonds included, throws "Kind".
    switch (kind) {
        case kKindLoudspeaker: {
            const auto& r = Record<kKindLoudspeaker>(data, itemSet, id);
            return {r.rot, r.ver, r.hor};
        }
        case kKindSeat:
            return Record<kKindSeat>(data, itemSet, id).angles;
        case kKindLamp:
            return Record<kKindLamp>(data, itemSet, id).angles;
        case kKindIrEmitter:
            return Record<kKindIrEmitter>(data, itemSet, id).angles;
        default:
            throw Fail{"Kind"};
    }
}

// rot and hor change sign and ver stays: (10, 5, 30) becomes (−10, 5, −30).
Vec3 MirrorAngles(Vec3 a) {
    return {-a[0], a[1], -a[2]};
}

Vec3 Position(const ProjectData& data, int itemSet, int kind, ItemId id) {
    switch (kind) {
        case kKindBond: {
            const Bond& b = Record<kKindBond>(data, itemSet, id);
            return id < 0 ? Mirror(b.origin) : b.origin;
        }
        case kKindVertex: {
            const auto& r = Record<kKindVertex>(data, itemSet, id);
            return ToRoom(data, itemSet, r.bondId, id, r.position);
        }
        case kKindLoudspeaker: {
            const auto& r = Record<kKindLoudspeaker>(data, itemSet, id);
            return ToRoom(data, itemSet, r.bondId, id, r.position);
        }
        case kKindSeat: {
            const auto& r = Record<kKindSeat>(data, itemSet, id);
            return ToRoom(data, itemSet, r.bondId, id, r.position);
        }
        case kKindObject: {
            const auto& r = Record<kKindObject>(data, itemSet, id);
            // Objects pass bond id 0, so only the twin mirror applies.
            return ToRoom(data, itemSet, 0, id, r.position);
        }
        case kKindLamp: {
            const auto& r = Record<kKindLamp>(data, itemSet, id);
            return ToRoom(data, itemSet, r.bondId, id, r.position);
        }
        case kKindIrEmitter: {
            const auto& r = Record<kKindIrEmitter>(data, itemSet, id);
            return ToRoom(data, itemSet, r.bondId, id, r.position);
        }
        default:
            throw Fail{"Kind"};
    }
}

// For a negative edge id only the ends whose vertex has a twin become negative; the others keep
// the shared vertex's positive id.
std::array<ItemId, 2> EdgeRim(const ProjectData& data, int itemSet, ItemId id) {
    const Edge& e = Record<kKindEdge>(data, itemSet, id);
    std::array<ItemId, 2> ends = e.ends;
    if (id < 0) {
        for (auto& v : ends)
            if (ITEM_Twin_ID(data, itemSet, kKindVertex, v)) v = -v;
    }
    return ends;
}

std::vector<ItemId> FaceRim(const ProjectData& data, int itemSet, ItemId id) {
    const Face& f = Record<kKindFace>(data, itemSet, id);
    // Entries 0..rimCount are taken, cut at the list's last index: rimCount 3 over 10 values gives
    // 4 edges, over 2 values gives 2, and a negative rimCount or an empty list gives none.
    std::int64_t last =
        std::min<std::int64_t>(f.rimCount, static_cast<std::int64_t>(f.rim.values.size()) - 1);
    std::vector<ItemId> rim;
    for (std::int64_t i = 0; i <= last; ++i) {
        ItemId e = f.rim.values[static_cast<size_t>(i)];
        if (id < 0 && ITEM_Twin_ID(data, itemSet, kKindEdge, e)) e = -e;
        rim.push_back(e);
    }
    return rim;
}

// A vertex's position by signed id.
Vec3 VertexAt(const ProjectData& data, int itemSet, ItemId v) {
    // A kErrorMarker vertex id fails as "Page Number" before any lookup.
    if (v == kErrorMarker) throw Fail{"Page Number"};
    return Position(data, itemSet, kKindVertex, v);
}

std::vector<Vec3> FacePolygon(const ProjectData& data, int itemSet, ItemId id) {
    std::vector<ItemId> rim = FaceRim(data, itemSet, id);
    std::vector<std::array<ItemId, 2>> edges;
    edges.reserve(rim.size());
    for (ItemId e : rim) {
        if (e == kErrorMarker) throw Fail{"Page Number"};
        edges.push_back(EdgeRim(data, itemSet, e));
    }
    std::vector<Vec3> corners;
    // A rim of one edge gives that edge's two ends as they are, with no shared-corner search.
    if (edges.size() == 1) {
        for (ItemId v : edges[0]) corners.push_back(VertexAt(data, itemSet, v));
        return corners;
    }
    // Corner i is the end of edge i that edge i + 1 also has: edges (1,2), (2,3), (3,1) give
    // corners 2, 3, 1. With no shared end, here[1] is kept; with both ends shared, the later check
    // wins, again here[1]. An empty rim skips the loop and gives no corners.
    for (size_t i = 0; i < edges.size(); ++i) {
        const auto& here = edges[i];
        const auto& next = edges[(i + 1) % edges.size()];
        ItemId corner = here[1];
        if (here[0] == next[0] || here[0] == next[1]) corner = here[0];
        if (here[1] == next[0] || here[1] == next[1]) corner = here[1];
        corners.push_back(VertexAt(data, itemSet, corner));
    }
    return corners;
}

// An outline given in the item's local frame, in room coordinates.
template <ItemKind K>
std::vector<Vec3> Outline(const ProjectData& data, int itemSet, ItemId id,
                          const std::vector<Vec3>& local) {
    const auto& r = Record<K>(data, itemSet, id);
    // Angles are read for |id|, unmirrored: the outline is built in the original's frame and each
    // point is then bonded and mirrored by ToRoom.
    Frame frame{r.position, MatrixOf(StoredAngles(data, itemSet, K, std::abs(id)))};
    std::vector<Vec3> out;
    for (const Vec3& q : local) out.push_back(ToRoom(data, itemSet, r.bondId, id, Apply(frame, q)));
    return out;
}

// Four corners of a square of side 2·half around the origin, in the x-z plane when upright, else
// in the x-y plane; Square(0.15f, true) spans −0.15..0.15 in x and z.
std::vector<Vec3> Square(float half, bool upright) {
    if (upright) return {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    return {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
}

std::vector<Vec3> Polygon(const ProjectData& data, int itemSet, int kind, ItemId id) {
    switch (kind) {
        case kKindEdge: {
            std::vector<Vec3> ends;
            for (ItemId v : EdgeRim(data, itemSet, id)) ends.push_back(VertexAt(data, itemSet, v));
            return ends;
        }
        case kKindFace:
            return FacePolygon(data, itemSet, id);
        case kKindArea: {
            const auto& r = Record<kKindArea>(data, itemSet, id);
            std::vector<Vec3> corners;
            // Each stored corner goes through the area's bond and twin mirror like a single point.
            for (const Vec3& c : r.corners)
                corners.push_back(ToRoom(data, itemSet, r.bondId, id, c));
            return corners;
        }
        case kKindLoudspeaker:
            return Outline<kKindLoudspeaker>(data, itemSet, id, Square(0.15f, true));
        case kKindSeat:
            return Outline<kKindSeat>(data, itemSet, id, Square(0.25f, false));
        case kKindLamp:
            return Outline<kKindLamp>(data, itemSet, id,
                                      {{0, 0, -0.1f}, {0.1f, 0, 0}, {0, 0, 0.1f}, {-0.1f, 0, 0}});
        case kKindIrEmitter:
            return Outline<kKindIrEmitter>(data, itemSet, id, Square(0.05f, true));
        default:
            throw Fail{"Kind"};
    }
}

// The step ITEM_Vector4_ID reports for a failing outline kind; nullptr keeps other kinds' thrown
// steps.
const char* PolygonStep(int kind) {
    switch (kind) {
        case kKindLoudspeaker:
            return "GetLspkPoly";
        case kKindSeat:
            return "GetSeatPoly";
        case kKindLamp:
            return "GetLampPoly";
        case kKindIrEmitter:
            return "GetDiodPoly";
        default:
            return nullptr;
    }
}

// (rot 0, ver, hor) that aim the local y axis along `d`.
Vec3 AnglesOfDirection(double dx, double dy, double dz) {
    double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Zero, NaN or infinite length throws "Direction", which also keeps the divisions below
    // finite.
    if (!(length > 0.0) || !std::isfinite(length)) throw Fail{"Direction"};
    // ver is the downward tilt and hor the turn from +y: (0, 1, 0) gives 0 and 0, (1, 0, 0) gives
    // hor = atan2(−1, 0) = −90, (0, 0, −1) gives ver = asin(1) = 90. The clamp stops rounding from
    // pushing asin past ±1.
    double ver = std::asin(std::clamp(-dz / length, -1.0, 1.0)) / kDegreesToRadians;
    double hor = std::atan2(-dx, dy) / kDegreesToRadians;
    return {0.0f, static_cast<float>(ver), static_cast<float>(hor)};
}

// The normal of a polygon by Newell's method (right-hand rule on its order).
Vec3 NormalAngles(const std::vector<Vec3>& p) {
    // Newell's sums run over each side a→b with wrap-around: the square (0,0,0), (1,0,0), (1,1,0),
    // (0,1,0) gives n = (0, 0, 2), hence ver = −90, local y pointing up. Fewer than three points,
    // or collinear ones, sum to zero and fail as "Direction".
    double nx = 0, ny = 0, nz = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec3& a = p[i];
        const Vec3& b = p[(i + 1) % p.size()];
        nx += (static_cast<double>(a[1]) - b[1]) * (static_cast<double>(a[2]) + b[2]);
        ny += (static_cast<double>(a[2]) - b[2]) * (static_cast<double>(a[0]) + b[0]);
        nz += (static_cast<double>(a[0]) - b[0]) * (static_cast<double>(a[1]) + b[1]);
    }
    return AnglesOfDirection(nx, ny, nz);
}

Vec3 Angles(const ProjectData& data, int itemSet, int kind, ItemId id) {
    switch (kind) {
        case kKindEdge: {
            // EdgeRim always gives two ends, so both indices exist; the direction runs from the
            // from-vertex to the to-vertex, and coinciding ends fail.
            std::vector<Vec3> ends = Polygon(data, itemSet, kind, id);
            return AnglesOfDirection(static_cast<double>(ends[1][0]) - ends[0][0],
                                     static_cast<double>(ends[1][1]) - ends[0][1],
                                     static_cast<double>(ends[1][2]) - ends[0][2]);
        }
        case kKindFace:
        case kKindArea:
            return NormalAngles(Polygon(data, itemSet, kind, id));
        default: {
            Vec3 a = StoredAngles(data, itemSet, kind, id);
            // A twin's stored angles are mirrored here; kinds without stored angles have already
            // thrown "Kind".
            return id < 0 ? MirrorAngles(a) : a;
        }
    }
}

// Runs an accessor body; a failure is reported under `name`.
template <class F>
std::int32_t Guard(DataReport& report, const char* name, int kind, F&& body) {
    // An unknown kind returns 0 without running the body, so out keeps what the caller left there.
    if (!IsKind(kind)) return 0;
    try {
        body();
        return 0;
    } catch (const Fail& f) {
        // Any other exception is reported as "Run-time error"; nothing leaves the guard.
        report.Trapped(name, f.step);
    } catch (...) {
        report.Trapped(name, "Run-time error");
    }
    return kErrorMarker;
}

}  // namespace

// Converts the angles to radians and fills the matrix from their sines and cosines; a = b = c = 0
// gives the identity. Any mode other than kMatrixTranspose writes the matrix as built, and a
// non-finite element returns before out is touched.
std::int32_t CALC_CreateMatrix(double a, double b, double c, int mode, Matrix3& out) {
    a *= kDegreesToRadians;
    b *= kDegreesToRadians;
    c *= kDegreesToRadians;
    const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b),
                 sc = std::sin(c), cc = std::cos(c);
    Matrix3 m{{{ca * cc - sa * sb * sc, ca * sb * sc + sa * cc, cb * sc},
               {-cb * sa, ca * cb, -sb},
               {-ca * sc - sa * sb * cc, ca * sb * cc - sa * sc, cb * cc}}};
    for (const auto& row : m)
        for (double v : row)
            if (!std::isfinite(v)) return kErrorMarker;
    if (mode == kMatrixTranspose) {
        for (size_t i = 0; i < 3; ++i)
            for (size_t j = 0; j < 3; ++j) out[i][j] = m[j][i];
    } else {
        out = m;
    }
    return 0;
}

std::int32_t ITEM_Vector1_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                             ItemId id, Vec3& out) {
    return Guard(report, "ITEM_Vector1_ID", kind, [&] { out = Position(data, itemSet, kind, id); });
}

std::int32_t ITEM_Vector1_ID(const ProjectData& data, DataReport& report, int kind, ItemId id,
                             Vec3& out) {
    return ITEM_Vector1_ID(data, report, 0, kind, id, out);
}

std::int32_t ITEM_Vector4_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                             ItemId id, std::vector<Vec3>& out) {
    // Cleared before the guard so a failed or unknown-kind call hands back an empty polygon.
    out.clear();
    return Guard(report, "ITEM_Vector4_ID", kind, [&] {
        try {
            out = Polygon(data, itemSet, kind, id);
        } catch (const Fail& f) {
            // An outline kind's failure is renamed to its polygon step, e.g. a loudspeaker id past
            // the end reports "GetLspkPoly" rather than "Page Number"; "Kind" failures and
            // non-outline kinds keep the thrown step.
            const char* step = PolygonStep(kind);
            throw Fail{step != nullptr && std::string_view(f.step) != "Kind" ? step : f.step};
        }
    });
}

std::int32_t ITEM_Vector4_ID(const ProjectData& data, DataReport& report, int kind, ItemId id,
                             std::vector<Vec3>& out) {
    return ITEM_Vector4_ID(data, report, 0, kind, id, out);
}

std::int32_t ITEM_EdgeRim_ID(const ProjectData& data, DataReport& report, int itemSet,
                             ItemId edgeId, std::array<ItemId, 2>& out) {
    // Guarded as kKindEdge, so the kind check always passes; on failure out stays as the caller
    // had it.
    return Guard(report, "ITEM_EdgeRim_ID", kKindEdge,
                 [&] { out = EdgeRim(data, itemSet, edgeId); });
}

std::int32_t ITEM_EdgeRim_ID(const ProjectData& data, DataReport& report, ItemId edgeId,
                             std::array<ItemId, 2>& out) {
    return ITEM_EdgeRim_ID(data, report, 0, edgeId, out);
}

std::int32_t ITEM_FaceRim_ID(const ProjectData& data, DataReport& report, int itemSet,
                             ItemId faceId, std::vector<ItemId>& out) {
    out.clear();
    return Guard(report, "ITEM_FaceRim_ID", kKindFace,
                 [&] { out = FaceRim(data, itemSet, faceId); });
}

std::int32_t ITEM_FaceRim_ID(const ProjectData& data, DataReport& report, ItemId faceId,
                             std::vector<ItemId>& out) {
    return ITEM_FaceRim_ID(data, report, 0, faceId, out);
}

std::int32_t ITEM_Angles_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                            ItemId id, Vec3& out) {
    return Guard(report, "ITEM_Angles_ID", kind, [&] { out = Angles(data, itemSet, kind, id); });
}

std::int32_t ITEM_Angles_ID(const ProjectData& data, DataReport& report, int kind, ItemId id,
                            Vec3& out) {
    return ITEM_Angles_ID(data, report, 0, kind, id, out);
}

std::int32_t ITEM_S2R_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                         ItemId id, int mode, Matrix3& out) {
    // The matrix is built from the derived angles, so twins, edges, faces and areas get the same
    // frame ITEM_Angles_ID reports.
    return Guard(report, "ITEM_S2R_ID", kind,
                 [&] { out = MatrixOf(Angles(data, itemSet, kind, id), mode); });
}

std::int32_t ITEM_S2R_ID(const ProjectData& data, DataReport& report, int kind, ItemId id, int mode,
                         Matrix3& out) {
    return ITEM_S2R_ID(data, report, 0, kind, id, mode, out);
}

}  // namespace orva
