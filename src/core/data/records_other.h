#pragma once
// Objects (kind 13), lamps (14), IR emitters (17) and bonds (6).
// Field order is the file order. Where the meaning of values is unknown they
// are kept as byte blocks; the sizes below fix where the named fields sit
// between them (the record lengths are binding, the split is this program's).
#include <array>
#include <cstdint>

#include "data/text_fields.h"

namespace orva {

inline constexpr size_t kObjectBlock = 192;            // between position and KindFlags
inline constexpr size_t kLampValuesBeforeColour = 88;  // after the two texts
inline constexpr size_t kLampValuesAfterBond = 6;      // before the 128-character text
inline constexpr size_t kIrValuesBeforeColour = 88;
inline constexpr size_t kIrValuesAfterBond = 282;
inline constexpr size_t kBondValues = 208;  // after the owner kind

// Layout signature 232. Objects keep their colour in place of the reserved
// value of other items and their KindFlags near the end.
struct Object {
    Text name, twinName;
    std::int32_t colour = 0;
    IdList list;
    Vec3 position{};
    Raw<kObjectBlock> block{};
    std::int32_t kindFlags = 0;
    Text text;
    std::int32_t value = 0;
};

template <class Io>
void fields(Io& io, Object& r) {
    io.text(r.name);
    io.text(r.twinName);
    io.i32(r.colour);
    io.list(r.list);
    io.f32(r.position);
    io.raw(r.block);
    io.i32(r.kindFlags);
    io.text(r.text);
    io.i32(r.value);
}

// Layout signature 286.
struct Lamp {
    Text name, twinName;
    std::int32_t reserved1 = 0;
    std::int32_t kindFlags = 0;
    Vec3 position{};
    Vec3 angles{};  // aiming angles in degrees
    Text lightSource;
    std::int32_t lightSourceId = 0;  // index into the light-source book
    Text text1, text2;
    Raw<kLampValuesBeforeColour> values1{};
    std::int32_t colour = 0;
    std::int32_t bondId = 0;
    Raw<kLampValuesAfterBond> values2{};
    FixedText<128> text;
};

template <class Io>
void fields(Io& io, Lamp& r) {
    io.text(r.name);
    io.text(r.twinName);
    io.i32(r.reserved1);
    io.i32(r.kindFlags);
    io.f32(r.position);
    io.f32(r.angles);
    io.text(r.lightSource);
    io.i32(r.lightSourceId);
    io.text(r.text1);
    io.text(r.text2);
    io.raw(r.values1);
    io.i32(r.colour);
    io.i32(r.bondId);
    io.raw(r.values2);
    io.fixed(r.text);
}

// Layout signature 554.
struct IrEmitter {
    Text name, twinName;
    std::int32_t reserved1 = 0;
    std::int32_t kindFlags = 0;
    Vec3 position{};
    Vec3 angles{};
    Text modulator;
    std::int32_t modulatorId = 0;
    Text radiator;
    std::int32_t radiatorId = 0;
    Text text1, text2;
    Raw<kIrValuesBeforeColour> values1{};
    std::int32_t colour = 0;
    std::int32_t bondId = 0;
    Raw<kIrValuesAfterBond> values2{};
    FixedText<112> text;
};

template <class Io>
void fields(Io& io, IrEmitter& r) {
    io.text(r.name);
    io.text(r.twinName);
    io.i32(r.reserved1);
    io.i32(r.kindFlags);
    io.f32(r.position);
    io.f32(r.angles);
    io.text(r.modulator);
    io.i32(r.modulatorId);
    io.text(r.radiator);
    io.i32(r.radiatorId);
    io.text(r.text1);
    io.text(r.text2);
    io.raw(r.values1);
    io.i32(r.colour);
    io.i32(r.bondId);
    io.raw(r.values2);
    io.fixed(r.text);
}

// Layout signature 514; bonds live in memory only (their files get no records).
struct Bond {
    Text name, twinName;  // copied from the owning item
    std::int32_t reserved1 = 0;
    std::int32_t kindFlags = 0;
    Vec3 origin{};                    // the owner's position
    float rot = 0, ver = 0, hor = 0;  // the owner's angles
    std::int32_t value = 0;
    std::int32_t bondId = 0;     // the bond's own bond id
    std::int16_t ownerKind = 0;  // 10 for a loudspeaker case
    Raw<kBondValues> values{};
    FixedText<256> text;
};

template <class Io>
void fields(Io& io, Bond& r) {
    io.text(r.name);
    io.text(r.twinName);
    io.i32(r.reserved1);
    io.i32(r.kindFlags);
    io.f32(r.origin);
    io.f32(r.rot);
    io.f32(r.ver);
    io.f32(r.hor);
    io.i32(r.value);
    io.i32(r.bondId);
    io.i16(r.ownerKind);
    io.raw(r.values);
    io.fixed(r.text);
}

}  // namespace orva
