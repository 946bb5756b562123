#pragma once
// The room record (kind 5): one per project, the last record of the room
// array. Members are named after their field numbers where the program gives
// them no meaning of its own; field order is the file order.
#include <array>
#include <cstdint>

#include "data/text_fields.h"

namespace orva {

// Layout signature 884.
struct RoomRecord {
    FixedText<18> text1;
    std::int16_t kindFlags = 0;  // bit 64: the flag handed to the speaker library
    FixedText<10> text3;
    float value4 = 10000.0f;
    std::array<std::int16_t, 2> values5{};
    float value7 = 0.5f;
    std::array<std::int32_t, 9> values8{};                    // fields 8..16
    std::array<std::int16_t, 6> values17{-1, 1, 5, 9, 1, 0};  // fields 17..22
    std::int16_t symmetry = -1;                               // field 23: 0 = off
    std::array<std::int32_t, 7> values24{};                   // fields 24..30
    std::array<std::int16_t, 4> values31{0, 0, 0, 60};        // fields 31..34
    std::array<std::int32_t, 7> list35{};                     // indexed 1..7
    FixedText<1> char36;
    std::int16_t value37 = 0;
    FixedText<1> char38{"\x01"};
    FixedText<1> char39{"#"};
    FixedText<3> text40;
    std::int16_t value41 = 30;
    std::int32_t value42 = 0;
    std::array<std::int16_t, 3> values43{};  // fields 43..45
    std::array<FixedText<30>, 3> texts46;
    std::array<std::int32_t, 6> values47{};  // fields 47..52
    std::int16_t value53 = 0;
    FixedText<8> text54;
    FixedText<16> text55;
    FixedText<10> text56;
    std::array<float, 22> reverbTime = BandDefaults(1.0f);  // seconds, bands 1..21 shown
    std::array<std::int32_t, 22> bands58{};
    std::int16_t bondId = 0;  // field 59: the room's answer to the bond query
    std::array<float, 22> bands60 = BandDefaults(40.0f);
    std::array<std::int16_t, 2> values61{2, 1};
    std::array<std::int32_t, 3> values63{};  // fields 63..65
    Text hallName = "ORVA Hall";
    Text townName = "ORVA Town";
    std::array<Text, 5> names68;  // fields 68..72; [0] is the third name text
    Raw<28> block73{};
    std::array<std::int32_t, 22> bands74{};
    FixedText<132> text75;

    static std::array<float, 22> BandDefaults(float v) {
        std::array<float, 22> a{};
        for (size_t i = 1; i < a.size(); ++i) a[i] = v;
        return a;
    }
};

template <class Io>
void fields(Io& io, RoomRecord& r) {
    io.fixed(r.text1);
    io.i16(r.kindFlags);
    io.fixed(r.text3);
    io.f32(r.value4);
    io.i16(r.values5);
    io.f32(r.value7);
    io.i32(r.values8);
    io.i16(r.values17);
    io.i16(r.symmetry);
    io.i32(r.values24);
    io.i16(r.values31);
    io.i32(r.list35);
    io.fixed(r.char36);
    io.i16(r.value37);
    io.fixed(r.char38);
    io.fixed(r.char39);
    io.fixed(r.text40);
    io.i16(r.value41);
    io.i32(r.value42);
    io.i16(r.values43);
    for (auto& t : r.texts46) io.fixed(t);
    io.i32(r.values47);
    io.i16(r.value53);
    io.fixed(r.text54);
    io.fixed(r.text55);
    io.fixed(r.text56);
    io.f32(r.reverbTime);
    io.i32(r.bands58);
    io.i16(r.bondId);
    io.f32(r.bands60);
    io.i16(r.values61);
    io.i32(r.values63);
    io.text(r.hallName);
    io.text(r.townName);
    for (auto& t : r.names68) io.text(t);
    io.raw(r.block73);
    io.i32(r.bands74);
    io.fixed(r.text75);
}

}  // namespace orva
