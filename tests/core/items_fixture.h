#pragma once
// A small project built in memory for the accessor tests: a room with its
// symmetry on, a square of four vertices and edges closed by one face,
// loudspeakers, seats, an area and books. Ids are noted where they matter.
#include "data/item_set.h"
#include "data_fixture.h"

namespace orva::testing {

inline Vertex MakeVertex(float x, float y, float z, std::int32_t flags = 0) {
    Vertex v = DefaultVertex();
    v.position = {x, y, z};
    v.kindFlags = flags;
    return v;
}

inline Edge MakeEdge(ItemId from, ItemId to, std::int32_t flags = 0) {
    Edge e = DefaultEdge();
    e.ends = {from, to};
    e.kindFlags = flags;
    return e;
}

inline Face MakeFace(std::vector<std::int32_t> rim, std::int32_t flags = 0) {
    Face f = DefaultFace(Book{}, DefaultNames{});
    f.rimCount = static_cast<std::int32_t>(rim.size()) - 1;
    f.rim = IdList(std::move(rim));
    f.kindFlags = flags;
    return f;
}

inline BookEntry MakeEntry(const std::string& name, const std::string& baseName = "",
                           std::int32_t pathIndex = 0, std::int32_t flags = 0) {
    BookEntry e;
    e.name = name;
    e.baseName = baseName;
    e.pathIndex = pathIndex;
    e.kindFlags = flags;
    return e;
}

// Vertices 1..4: the unit square in z = 0 at x 1..2 (1 and 4 have twins),
// 5..12 spread along y (12 has a twin). Edges 1..4 run round the square
// (edge 2 has a twin); face 1 is closed by them (twin, two-fold).
// Loudspeakers: 1 "Main L" (twin "Main L*", has a twin), 2 "Fill".
// Wall book: 1 "Concrete", 2 "Zürich Holz"; speaker-model book: 1 "X12".
inline void BuildSmallProject(ProjectData& data) {
    ItemSet& s = data.set(0);
    for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, data.defaults);
    s.rooms.push_back(DefaultRoom());
    s.rooms.back().hallName = " Grand Hall ";
    s.vertices.push_back(MakeVertex(1, 0, 0, kFlagHasTwin));
    s.vertices.push_back(MakeVertex(2, 0, 0));
    s.vertices.push_back(MakeVertex(2, 1, 0));
    s.vertices.push_back(MakeVertex(1, 1, 0, kFlagHasTwin));
    for (int i = 5; i <= 12; ++i)
        s.vertices.push_back(MakeVertex(0, static_cast<float>(i), 0, i == 12 ? kFlagHasTwin : 0));
    s.edges.push_back(MakeEdge(1, 2));
    s.edges.push_back(MakeEdge(2, 3, kFlagHasTwin));
    s.edges.push_back(MakeEdge(3, 4));
    s.edges.push_back(MakeEdge(4, 1));
    s.faces.push_back(MakeFace({1, 2, 3, 4}, kFlagHasTwin | kFlagTwoFold));
    Loudspeaker main = DefaultLoudspeaker(1, s.hornBook, data.defaults);
    main.name = "Main L";
    main.twinName = "Main L*";
    main.kindFlags = kFlagHasTwin;
    main.position = {3, 4, 5};
    main.rot = 10, main.ver = 20, main.hor = 30;
    s.loudspeakers.push_back(main);
    Loudspeaker fill = DefaultLoudspeaker(2, s.hornBook, data.defaults);
    fill.name = "Fill";
    s.loudspeakers.push_back(fill);
    s.wallBook.entries.push_back(MakeEntry("Concrete", "concrete", 0, kFlagBookActive));
    s.wallBook.entries.push_back(MakeEntry("Zürich Holz", "holz"));
    s.hornBook.entries.push_back(MakeEntry("X12", "x12"));
}

inline void SetSymmetry(ProjectData& data, bool on) {
    data.set(0).rooms.back().symmetry = on ? -1 : 0;
}

}  // namespace orva::testing
