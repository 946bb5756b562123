#pragma once
// Geometry item records: vertices (kind 7), edges (8) and faces (9).
// Field order is the file order; unnamed values are kept as read.
#include <array>
#include <cstdint>

#include "data/text_fields.h"

namespace orva {

// KindFlags bits.
inline constexpr std::int32_t kFlagHasTwin = 1;
inline constexpr std::int32_t kFlagTwoFold = 2;
inline constexpr std::int32_t kFlagBookActive = 8;
inline constexpr std::int32_t kFlagActive = 32;
inline constexpr std::int32_t kFlagTwinActive = 64;
inline constexpr std::int32_t kFlagLibraryModel = 65536;

// Layout signature 48. In memory the texts come first, which packs the
// record without gaps (the file order is the one in fields()).
struct Vertex {
    Text name, twinName;
    Text text1, text2;
    std::int32_t reserved1 = 0;
    std::int32_t kindFlags = 0;
    Vec3 position{};
    std::int32_t colour = 0;
    std::int32_t bondId = 0;
    std::int32_t reserved2 = 0;
};
static_assert(sizeof(Vertex) == 64);

template <class Io>
void fields(Io& io, Vertex& r) {
    io.text(r.name);
    io.text(r.twinName);
    io.i32(r.reserved1);
    io.i32(r.kindFlags);
    io.f32(r.position);
    io.i32(r.colour);
    io.i32(r.bondId);
    io.text(r.text1);
    io.text(r.text2);
    io.i32(r.reserved2);
}

// Layout signature 44. Texts first in memory, as for vertices.
struct Edge {
    Text name, twinName;
    Text text1, text2;
    std::int32_t reserved1 = 0;
    std::int32_t kindFlags = 0;
    std::array<std::int32_t, 2> ends{};  // from-vertex and to-vertex ids
    std::int32_t colour = 0;
    std::int32_t bondId = 0;
    std::int32_t reserved2 = 0;
};
static_assert(sizeof(Edge) == 60);

template <class Io>
void fields(Io& io, Edge& r) {
    io.text(r.name);
    io.text(r.twinName);
    io.i32(r.reserved1);
    io.i32(r.kindFlags);
    io.i32(r.ends);
    io.i32(r.colour);
    io.i32(r.bondId);
    io.text(r.text1);
    io.text(r.text2);
    io.i32(r.reserved2);
}

// Layout signature 220 (version 2). In memory the fields are grouped by
// size, which packs the record without gaps (the file order is the one in
// fields()); a million faces are common.
struct Face {
    Text name, twinName;
    Text text5;
    Text frontMaterial;
    Text rearMaterial;
    Text frontTexture;  // an entry name of the texture book
    Text rearTexture;   // counts only for a two-fold face
    Text text26, text27;
    IdList rim;  // edge ids 0..rimCount
    std::int32_t reserved1 = 0;
    std::int32_t kindFlags = 0;  // kFlagTwoFold: both sides are surfaces
    std::int32_t value6 = 0, value7 = 0;
    std::int32_t frontMaterialId = 0;  // index into the wall-material book
    std::int32_t rearMaterialId = 0;
    std::int32_t value15 = 0;
    std::int32_t value17 = 0, value18 = 0;
    std::int32_t frontColour = 0, rearColour = 0;
    std::int32_t value21 = 0;
    std::int32_t rimCount = 0;  // upper index of the rim
    std::int32_t bondId = 0;
    std::int32_t value25 = 0;
    std::int16_t value10 = 0;
    std::int16_t value13 = 0;
    Raw<101> block28{};
    FixedText<15> text29;
};
static_assert(sizeof(Face) == 284);

template <class Io>
void fields(Io& io, Face& r) {
    io.text(r.name);
    io.text(r.twinName);
    io.i32(r.reserved1);
    io.i32(r.kindFlags);
    io.text(r.text5);
    io.i32(r.value6);
    io.i32(r.value7);
    io.text(r.frontMaterial);
    io.i32(r.frontMaterialId);
    io.i16(r.value10);
    io.text(r.rearMaterial);
    io.i32(r.rearMaterialId);
    io.i16(r.value13);
    io.text(r.frontTexture);
    io.i32(r.value15);
    io.text(r.rearTexture);
    io.i32(r.value17);
    io.i32(r.value18);
    io.i32(r.frontColour);
    io.i32(r.rearColour);
    io.i32(r.value21);
    io.i32(r.rimCount);
    io.list(r.rim);
    io.i32(r.bondId);
    io.i32(r.value25);
    io.text(r.text26);
    io.text(r.text27);
    io.raw(r.block28);
    io.fixed(r.text29);
}

}  // namespace orva
