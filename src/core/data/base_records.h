#pragma once
// The records of the database files (bases) that a project's books refer to:
// the speaker-model main record, its lobe and phase data, and the wall
// material. Their inner values are produced and consumed by the database
// programs and the speaker library; this program names the texts and the
// values its built-in entries set, and keeps everything else as read.
// Version 1 is current; version 0 records are converted on reading.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/text_fields.h"

namespace orva {

inline constexpr std::int16_t kBaseVersion = 1;

// Speaker-model main record ("spk", older ".hor"). Layout signature 10754.
inline constexpr size_t kHornParameters = 8;
inline constexpr size_t kHornAngles = 360;
inline constexpr size_t kHornBlock = 9622;
inline constexpr size_t kHornExtension = 364;  // added in version 1
struct SpeakerModelBase {
    Text name;
    Text firm;
    Text description;
    std::int32_t kindFlags = 0;
    std::array<float, kHornParameters> parameters{};
    std::array<std::int16_t, kHornAngles> angles{};  // hundredths of a degree
    Raw<kHornBlock> block{};
    Raw<kHornExtension> extension{};
};
template <class Io>
void fields(Io& io, SpeakerModelBase& r) {
    io.text(r.name);
    io.text(r.firm);
    io.text(r.description);
    io.i32(r.kindFlags);
    io.f32(r.parameters);
    io.i16(r.angles);
    io.raw(r.block);
    io.raw(r.extension);
}

// Version 0 (layout signature 10490): fixed-width texts, no extension.
struct SpeakerModelBaseV0 {
    FixedText<16> name;
    FixedText<32> firm;
    FixedText<64> description;
    std::int32_t kindFlags = 0;
    std::array<float, kHornParameters> parameters{};
    std::array<std::int16_t, kHornAngles> angles{};
    Raw<kHornBlock> block{};
};
template <class Io>
void fields(Io& io, SpeakerModelBaseV0& r) {
    io.fixed(r.name);
    io.fixed(r.firm);
    io.fixed(r.description);
    io.i32(r.kindFlags);
    io.f32(r.parameters);
    io.i16(r.angles);
    io.raw(r.block);
}

// Lobe data ("lob") and phase data ("phs"): one layout. Layout signature 5352.
inline constexpr size_t kPatternBlock = 5348;
struct PatternBase {
    Text name;
    Raw<kPatternBlock> data{};
};
template <class Io>
void fields(Io& io, PatternBase& r) {
    io.text(r.name);
    io.raw(r.data);
}
// Version 0 (layout signature 5364): the name as 16 fixed characters.
struct PatternBaseV0 {
    FixedText<16> name;
    Raw<kPatternBlock> data{};
};
template <class Io>
void fields(Io& io, PatternBaseV0& r) {
    io.fixed(r.name);
    io.raw(r.data);
}

// Wall material ("mat"). Layout signature 774.
inline constexpr size_t kWallBlock = 670;
inline constexpr size_t kWallBlockV0 = 198;
struct WallBase {
    Text name;
    Text firm;
    Text description;
    std::int32_t kindFlags = 0;
    std::array<float, 22> absorption{};  // per frequency band
    Raw<kWallBlock> block{};
};
template <class Io>
void fields(Io& io, WallBase& r) {
    io.text(r.name);
    io.text(r.firm);
    io.text(r.description);
    io.i32(r.kindFlags);
    io.f32(r.absorption);
    io.raw(r.block);
}
// Version 0 (layout signature 338): fixed-width name and description, no
// firm; its block is the start of the current one.
struct WallBaseV0 {
    FixedText<16> name;
    FixedText<32> description;
    std::int32_t kindFlags = 0;
    std::array<float, 22> absorption{};
    Raw<kWallBlockV0> block{};
};
template <class Io>
void fields(Io& io, WallBaseV0& r) {
    io.fixed(r.name);
    io.fixed(r.description);
    io.i32(r.kindFlags);
    io.f32(r.absorption);
    io.raw(r.block);
}

void Convert(const SpeakerModelBaseV0& v, SpeakerModelBase& out);
void Convert(const PatternBaseV0& v, PatternBase& out);
void Convert(const WallBaseV0& v, WallBase& out);

// The built-in bases at index 0 and of the entries "SPHERE" and "ABSORBER":
// the sphere's omnidirectional data (parameters 90, 8, 12, 100; every angle
// 180.00 degrees) and the totally absorbing wall.
SpeakerModelBase DefaultSpeakerModelBase();
PatternBase DefaultPatternBase();
WallBase DefaultWallBase();

// The base records of the project's books, indexed like the book entries.
struct BookBases {
    std::vector<SpeakerModelBase> horns;
    std::vector<PatternBase> lobes;
    std::vector<PatternBase> phases;
    std::vector<WallBase> walls;
};

}  // namespace orva
