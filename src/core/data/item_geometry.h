#pragma once
// The geometric item accessors: positions and polygons in room coordinates,
// rims with twin ids, angles and rotation matrices.
//
// Conventions of this program (the records leave them open):
// - Angles are the triple (rot, ver, hor) in degrees, in the order the
//   records store them. CALC_CreateMatrix(hor, ver, rot) gives the item's
//   frame: its rows are the item's local x, y and z axes in room
//   coordinates, local y being the aiming axis. So hor turns about the room's
//   z axis (counter-clockwise from +y), ver tilts the aiming axis down, rot
//   rolls about it, and a local point q lies at position + q * M (q as a row).
// - A bond is such a frame: its origin and angles (copied from the owning
//   loudspeaker) turn a generated item's stored position into room
//   coordinates, room = origin + p * M(bond) (step "v_TrafoBn2Rm"). A bond's
//   own position is its origin.
// - A twin (negative id) is the mirror image in the room's symmetry plane
//   x = 0: (x, y, z) -> (-x, y, z), angles (rot, ver, hor) -> (-rot, ver,
//   -hor). Any id whose |id| is in range can be asked for its mirror image;
//   ITEM_Twin_ID says whether the twin exists.
// - Outlines, in the item's local frame before turning and shifting: a
//   loudspeaker the 0.3 m square of its front (local x-z plane), a seat the
//   0.5 m square of its seat (x-y plane), a lamp a diamond 0.2 m across
//   (x-z), an IR emitter the 0.1 m square of its front (x-z).
// - A face's polygon is its rim walked edge by edge: corner i is the end that
//   rim edge i shares with edge i + 1 (its to-vertex when they share none).
//
// Every accessor returns 0 with its answer in `out`, or kErrorMarker after
// reporting its step; numbers outside 1..17 give 0 and leave `out` empty.
#include <array>
#include <cstdint>
#include <vector>

#include "data/data_report.h"
#include "data/item_set.h"

namespace orva {

using Matrix3 = std::array<std::array<double, 3>, 3>;
inline constexpr double kDegreesToRadians = 0.017453292519943278;
inline constexpr int kMatrixDirect = 0;
inline constexpr int kMatrixTranspose = 1;

// M(1,1) = ca·cc − sa·sb·sc; M(1,2) = ca·sb·sc + sa·cc; M(1,3) = cb·sc
// M(2,1) = −cb·sa;           M(2,2) = ca·cb;           M(2,3) = −sb
// M(3,1) = −ca·sc − sa·sb·cc; M(3,2) = ca·sb·cc − sa·sc; M(3,3) = cb·cc
// for the angles a, b, c in degrees; kMatrixTranspose writes the transpose.
// kErrorMarker when an element is not a finite number.
std::int32_t CALC_CreateMatrix(double a, double b, double c, int mode, Matrix3& out);

// The position in room coordinates: vertices, bonds, loudspeakers, seats,
// objects, lamps and IR emitters.
std::int32_t ITEM_Vector1_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                             ItemId id, Vec3& out);
std::int32_t ITEM_Vector1_ID(const ProjectData& data, DataReport& report, int kind, ItemId id,
                             Vec3& out);

// The polygon in room coordinates: an edge's two ends, a face's corners, an
// audience area's four corners, the outlines of loudspeakers, seats, lamps
// and IR emitters.
std::int32_t ITEM_Vector4_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                             ItemId id, std::vector<Vec3>& out);
std::int32_t ITEM_Vector4_ID(const ProjectData& data, DataReport& report, int kind, ItemId id,
                             std::vector<Vec3>& out);

// The from and to vertex ids; for a twin edge each is negated when that
// vertex has a twin.
std::int32_t ITEM_EdgeRim_ID(const ProjectData& data, DataReport& report, int itemSet,
                             ItemId edgeId, std::array<ItemId, 2>& out);
std::int32_t ITEM_EdgeRim_ID(const ProjectData& data, DataReport& report, ItemId edgeId,
                             std::array<ItemId, 2>& out);

// The rim's edge ids 0..rim count (as far as the list holds them); for a twin
// face each is negated when that edge has a twin.
std::int32_t ITEM_FaceRim_ID(const ProjectData& data, DataReport& report, int itemSet,
                             ItemId faceId, std::vector<ItemId>& out);
std::int32_t ITEM_FaceRim_ID(const ProjectData& data, DataReport& report, ItemId faceId,
                             std::vector<ItemId>& out);

// (rot, ver, hor) in degrees: as stored for loudspeakers, seats, lamps and
// IR emitters; for edges from their direction, for faces and audience areas
// from the normal of their polygon (rot 0). A zero-length direction fails.
std::int32_t ITEM_Angles_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                            ItemId id, Vec3& out);
std::int32_t ITEM_Angles_ID(const ProjectData& data, DataReport& report, int kind, ItemId id,
                            Vec3& out);

// CALC_CreateMatrix(hor, ver, rot, mode) of the item's angles.
std::int32_t ITEM_S2R_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                         ItemId id, int mode, Matrix3& out);
std::int32_t ITEM_S2R_ID(const ProjectData& data, DataReport& report, int kind, ItemId id, int mode,
                         Matrix3& out);

// The mirror image of a coordinate about the plane at m: 2·m − c.
inline float MirrorCoordinate(float c, float m) {
    return 2.0f * m - c;
}

}  // namespace orva
