#pragma once
// Acoustic item records: loudspeakers (kind 10), audience areas (11) and
// listener seats (12). Field order is the file order.
#include <array>
#include <cstdint>

#include "data/text_fields.h"

namespace orva {

using Bands = std::array<float, 22>;  // one value per frequency band

// Layout signature 548 (version 2); fields 1..22 alone are version 1 (416).
struct Loudspeaker {
    Text name, twinName;
    std::int32_t reserved1 = 0;
    std::int32_t kindFlags = 0;
    Vec3 position{};
    float rot = 0, ver = 0, hor = 0;  // degrees
    Text model;                       // speaker model name
    std::int32_t modelId = 0;         // index into the speaker-model book
    Text text11, text12;
    Bands bands13{};
    Bands bands14{};  // handed to the speaker library's filter with bands21
    std::int16_t value15 = 0, value16 = 0;
    std::int32_t colour = 0;
    std::int32_t bondId = 0;
    std::int32_t caseBondId = 0;  // the bond that holds the case geometry
    std::array<std::int32_t, 3> values19{};
    Raw<64> block20{};
    Bands bands21{};
    std::array<std::uint8_t, 4> smallValues{};  // value + 128 each; the last is spare
    IdList inputParameters;                     // from here on: version 2
    Raw<44> block24{};
    FixedText<84> text25;
};

// Fields 1..22: the whole record of version 1.
template <class Io>
void fieldsUpTo22(Io& io, Loudspeaker& r) {
    io.text(r.name);
    io.text(r.twinName);
    io.i32(r.reserved1);
    io.i32(r.kindFlags);
    io.f32(r.position);
    io.f32(r.rot);
    io.f32(r.ver);
    io.f32(r.hor);
    io.text(r.model);
    io.i32(r.modelId);
    io.text(r.text11);
    io.text(r.text12);
    io.f32(r.bands13);
    io.f32(r.bands14);
    io.i16(r.value15);
    io.i16(r.value16);
    io.i32(r.colour);
    io.i32(r.bondId);
    io.i32(r.caseBondId);
    io.i32(r.values19);
    io.raw(r.block20);
    io.f32(r.bands21);
    io.raw(r.smallValues);
}

template <class Io>
void fields(Io& io, Loudspeaker& r) {
    fieldsUpTo22(io, r);
    io.list(r.inputParameters);
    io.raw(r.block24);
    io.fixed(r.text25);
}

// Layout signature 100.
struct AudienceArea {
    Text name, twinName;
    std::int32_t reserved1 = 0;
    std::int32_t kindFlags = 0;
    std::array<Vec3, 4> corners{};
    std::int16_t uSteps = 0, vSteps = 0;
    Text text1, text2;
    std::int32_t colour = 0;
    float xShift = 0, yShift = 0;
    std::int32_t bondId = 0;
    std::array<std::int32_t, 2> values{};
};

template <class Io>
void fields(Io& io, AudienceArea& r) {
    io.text(r.name);
    io.text(r.twinName);
    io.i32(r.reserved1);
    io.i32(r.kindFlags);
    for (auto& c : r.corners) io.f32(c);
    io.i16(r.uSteps);
    io.i16(r.vSteps);
    io.text(r.text1);
    io.text(r.text2);
    io.i32(r.colour);
    io.f32(r.xShift);
    io.f32(r.yShift);
    io.i32(r.bondId);
    io.i32(r.values);
}

// Layout signature 304.
struct Seat {
    Text name, twinName;
    std::int32_t reserved1 = 0;
    std::int32_t kindFlags = 0;
    Vec3 position{};
    Vec3 angles{};
    Text text1, text2;
    Bands bands{};
    std::int32_t colour = 0;
    std::int32_t bondId = 0;
    Raw<110> block{};  // its first 4 bytes are carried from version 0
    FixedText<46> text;
    std::int32_t value = 0;
};

template <class Io>
void fields(Io& io, Seat& r) {
    io.text(r.name);
    io.text(r.twinName);
    io.i32(r.reserved1);
    io.i32(r.kindFlags);
    io.f32(r.position);
    io.f32(r.angles);
    io.text(r.text1);
    io.text(r.text2);
    io.f32(r.bands);
    io.i32(r.colour);
    io.i32(r.bondId);
    io.raw(r.block);
    io.fixed(r.text);
    io.i32(r.value);
}

}  // namespace orva
