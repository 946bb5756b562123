#pragma once
// Record layouts of older files and their conversion into the current ones.
// A kind reader picks an older layout by the file's version and the record
// length in its header; the records are converted one by one on reading and
// the files are never rewritten by the reader.
#include <array>
#include <cstdint>
#include <span>

#include "data/book_entry.h"
#include "data/field_io.h"
#include "data/record_room.h"
#include "data/records_acoustic.h"
#include "data/records_geometry.h"
#include "data/records_other.h"

namespace orva {

// Vertex version 0 (record length 26). The last four bytes have no
// counterpart in the current record and are dropped.
struct VertexV0 {
    std::int32_t kindFlags = 0;
    Vec3 position{};
    std::int32_t colour = 0;
    std::int16_t bondId = 0;
    Raw<4> spare{};
};
template <class Io>
void fields(Io& io, VertexV0& r) {
    io.i32(r.kindFlags);
    io.f32(r.position);
    io.i32(r.colour);
    io.i16(r.bondId);
    io.raw(r.spare);
}

// Edge version 0 (record length 14).
struct EdgeV0 {
    std::int32_t kindFlags = 0;
    std::array<std::int16_t, 2> ends{};
    std::int32_t colour = 0;
    std::int16_t bondId = 0;
};
template <class Io>
void fields(Io& io, EdgeV0& r) {
    io.i32(r.kindFlags);
    io.i16(r.ends);
    io.i32(r.colour);
    io.i16(r.bondId);
}

// Face version 0 (record length 238): fixed 16-character names, 16-bit ids,
// a rim of 65 16-bit edge ids. The six 32-bit values are, in order: values 6
// and 7, the front and rear colours, value 21 and the rim count; the two
// closing 16-bit values are the bond id and value 25.
struct FaceV0 {
    std::int32_t kindFlags = 0;
    FixedText<16> frontMaterial;
    std::int16_t frontMaterialId = 0, value10 = 0;
    FixedText<16> rearMaterial;
    std::int16_t rearMaterialId = 0, value13 = 0;
    FixedText<16> frontTexture;
    std::int16_t value15 = 0;
    FixedText<16> rearTexture;
    std::int16_t value17 = 0;
    std::array<std::int32_t, 6> values{};
    std::array<std::int16_t, 65> rim{};
    std::int16_t bondId = 0, value25 = 0;
};
template <class Io>
void fields(Io& io, FaceV0& r) {
    io.i32(r.kindFlags);
    io.fixed(r.frontMaterial);
    io.i16(r.frontMaterialId);
    io.i16(r.value10);
    io.fixed(r.rearMaterial);
    io.i16(r.rearMaterialId);
    io.i16(r.value13);
    io.fixed(r.frontTexture);
    io.i16(r.value15);
    io.fixed(r.rearTexture);
    io.i16(r.value17);
    io.i32(r.values);
    io.i16(r.rim);
    io.i16(r.bondId);
    io.i16(r.value25);
}

// Face version 1 (record length 68): the fields of version 0 with texts for
// the names, 32-bit material ids and the rim as a list.
struct FaceV1 {
    std::int32_t kindFlags = 0;
    Text frontMaterial;
    std::int32_t frontMaterialId = 0;
    std::int16_t value10 = 0;
    Text rearMaterial;
    std::int32_t rearMaterialId = 0;
    std::int16_t value13 = 0;
    Text frontTexture;
    std::int16_t value15 = 0;
    Text rearTexture;
    std::int16_t value17 = 0;
    std::array<std::int32_t, 6> values{};
    IdList rim;
    std::int16_t bondId = 0, value25 = 0;
};
template <class Io>
void fields(Io& io, FaceV1& r) {
    io.i32(r.kindFlags);
    io.text(r.frontMaterial);
    io.i32(r.frontMaterialId);
    io.i16(r.value10);
    io.text(r.rearMaterial);
    io.i32(r.rearMaterialId);
    io.i16(r.value13);
    io.text(r.frontTexture);
    io.i16(r.value15);
    io.text(r.rearTexture);
    io.i16(r.value17);
    io.i32(r.values);
    io.list(r.rim);
    io.i16(r.bondId);
    io.i16(r.value25);
}

// Loudspeaker version 1 (record length 416): fields 1..22 of the current record.
struct LoudspeakerV1 {
    Loudspeaker r;
};
template <class Io>
void fields(Io& io, LoudspeakerV1& v) {
    fieldsUpTo22(io, v.r);
}

// Audience area version 0 (record length 148): every text a 16-character name.
struct AudienceAreaV0 {
    FixedText<16> name, twinName;
    std::int32_t reserved1 = 0, kindFlags = 0;
    std::array<Vec3, 4> corners{};
    std::int16_t uSteps = 0, vSteps = 0;
    FixedText<16> text1, text2;
    std::int32_t colour = 0;
    float xShift = 0, yShift = 0;
    std::int32_t bondId = 0;
    std::array<std::int32_t, 2> values{};
};
template <class Io>
void fields(Io& io, AudienceAreaV0& r) {
    io.fixed(r.name);
    io.fixed(r.twinName);
    io.i32(r.reserved1);
    io.i32(r.kindFlags);
    for (auto& c : r.corners) io.f32(c);
    io.i16(r.uSteps);
    io.i16(r.vSteps);
    io.fixed(r.text1);
    io.fixed(r.text2);
    io.i32(r.colour);
    io.f32(r.xShift);
    io.f32(r.yShift);
    io.i32(r.bondId);
    io.i32(r.values);
}

// Listener seat version 0 (record length 196): 16-character names, and of
// the later 110-byte block only its first value.
struct SeatV0 {
    FixedText<16> name, twinName;
    std::int32_t reserved1 = 0, kindFlags = 0;
    Vec3 position{}, angles{};
    FixedText<16> text1, text2;
    std::array<float, 22> bands{};
    std::int32_t colour = 0, bondId = 0;
    std::int32_t firstValue = 0;
};
template <class Io>
void fields(Io& io, SeatV0& r) {
    io.fixed(r.name);
    io.fixed(r.twinName);
    io.i32(r.reserved1);
    io.i32(r.kindFlags);
    io.f32(r.position);
    io.f32(r.angles);
    io.fixed(r.text1);
    io.fixed(r.text2);
    io.f32(r.bands);
    io.i32(r.colour);
    io.i32(r.bondId);
    io.i32(r.firstValue);
}

// Book entry with fixed names and 16-bit fields 7..24 (record length 142):
// version 1 of the speaker-model and wall-material books.
struct BookEntryV1 {
    FixedText<16> name;
    std::int32_t kindFlags = 0;
    std::array<std::int16_t, 3> values3{};
    FixedText<16> baseName;
    std::int16_t pathIndex = 0;
    std::array<std::int16_t, 17> values8{};
    FixedText<64> text25;
};
template <class Io>
void fields(Io& io, BookEntryV1& r) {
    io.fixed(r.name);
    io.i32(r.kindFlags);
    io.i16(r.values3);
    io.fixed(r.baseName);
    io.i16(r.pathIndex);
    io.i16(r.values8);
    io.fixed(r.text25);
}

// Book entry of version 0 (record length 212): an 8-character base name and
// the entry's 80-character folder in place of the path index.
struct BookEntryV0 {
    FixedText<16> name;
    std::int32_t kindFlags = 0;
    std::array<std::int16_t, 3> values3{};
    FixedText<8> baseName;
    FixedText<80> folder;
    std::array<std::int16_t, 17> values8{};
    FixedText<64> text25;
};
template <class Io>
void fields(Io& io, BookEntryV0& r) {
    io.fixed(r.name);
    io.i32(r.kindFlags);
    io.i16(r.values3);
    io.fixed(r.baseName);
    io.fixed(r.folder);
    io.i16(r.values8);
    io.fixed(r.text25);
}

// One older layout of a record type, and how to read it into the current one.
template <class Record>
struct OldLayout {
    std::int16_t version;  // the file version it belongs to; -1: any older version
    std::int32_t length;   // its layout signature, as the header states it
    std::int32_t minSize;  // the fewest bytes a record takes
    // `paths` is the book's PathList (books only): version 0 moves folders there.
    void (*read)(FieldReader<InputStream>& io, Record& out, PathList* paths);
};

// The older layouts each record type knows (none for the others).
std::span<const OldLayout<Vertex>> OldLayouts(const Vertex*);
std::span<const OldLayout<Edge>> OldLayouts(const Edge*);
std::span<const OldLayout<Face>> OldLayouts(const Face*);
std::span<const OldLayout<Loudspeaker>> OldLayouts(const Loudspeaker*);
std::span<const OldLayout<AudienceArea>> OldLayouts(const AudienceArea*);
std::span<const OldLayout<Seat>> OldLayouts(const Seat*);
std::span<const OldLayout<BookEntry>> OldLayouts(const BookEntry*);
template <class Record>
std::span<const OldLayout<Record>> OldLayouts(const Record*) {
    return {};
}

// The conversions (also used by tests).
void Convert(const VertexV0& v, Vertex& out);
void Convert(const EdgeV0& v, Edge& out);
void Convert(const FaceV0& v, Face& out);
void Convert(const FaceV1& v, Face& out);
void Convert(const AudienceAreaV0& v, AudienceArea& out);
void Convert(const SeatV0& v, Seat& out);
void Convert(const BookEntryV1& v, BookEntry& out);
// Moves the entry's folder into `paths` (an equal folder is reused).
void Convert(const BookEntryV0& v, BookEntry& out, PathList& paths);

}  // namespace orva
