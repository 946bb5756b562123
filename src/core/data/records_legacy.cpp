/*
 * Turns records stored in older file layouts into the current record types, and lists for each
 * record type the older layouts a reader can meet. Each OldLayouts overload returns a static table
 * of OldLayout entries, and each entry holds a version, the old layout's size and minimum size,
 * and a function that reads the old fields. ReadOld reads into the old struct through its fields()
 * and hands it to the matching Convert. Each Convert starts from a default-built current record,
 * so any field the old layout lacks keeps its default. Version 0 book entries give their folder as
 * text, which becomes an index into the caller's PathList.
 */
#include "data/records_legacy.h"

#include <algorithm>

#include "text/text.h"

namespace orva {
namespace {

// The rim of an older face: edge ids 0..rimCount, as far as the file holds them.
template <class Ids>
IdList RimFrom(const Ids& ids, std::int32_t& rimCount) {
    IdList rim;
    rim.sized = true;
    // The copy stops at the last id the file holds. With rimCount 6 and four ids, last is 3: ids
    // 0..3 are copied and rimCount drops to 3. With no ids, last is -1: nothing is copied and
    // rimCount becomes 0.
    auto last = std::min<std::int64_t>(rimCount, static_cast<std::int64_t>(ids.size()) - 1);
    for (std::int64_t i = 0; i <= last; ++i) rim.values.push_back(ids[static_cast<size_t>(i)]);
    if (rimCount > last) rimCount = static_cast<std::int32_t>(std::max<std::int64_t>(last, 0));
    return rim;
}

template <class Old, class Record>
OldLayout<Record> Layout(std::int16_t version,
                         void (*read)(FieldReader<InputStream>&, Record&, PathList*)) {
    // Bundles the version with the old struct's full and minimum sizes and its read function into
    // one table entry.
    return {version, LayoutSize<Old>(), MinSize<Old>(), read};
}

// Reads an older record and converts it.
template <class Old, class Record>
void ReadOld(FieldReader<InputStream>& io, Record& out, PathList*) {
    Old old;
    fields(io, old);
    Convert(old, out);
}

}  // namespace

void Convert(const VertexV0& v, Vertex& out) {
    // Resetting first clears everything from any earlier record. The names, texts and reserved
    // values take defaults, because only the flags, position, colour and bond are carried over.
    out = Vertex{};
    out.kindFlags = v.kindFlags;
    out.position = v.position;
    out.colour = v.colour;
    out.bondId = v.bondId;
}

void Convert(const EdgeV0& v, Edge& out) {
    out = Edge{};
    out.kindFlags = v.kindFlags;
    out.ends = {v.ends[0], v.ends[1]};
    out.colour = v.colour;
    out.bondId = v.bondId;
}

namespace {

template <class Old>
void ConvertFaceCommon(const Old& v, Face& out) {
    // The old values array maps by position: 0 and 1 go to value6 and value7, 2 and 3 to the
    // colours, 4 to value21, and 5 to rimCount.
    out = Face{};
    out.kindFlags = v.kindFlags;
    out.frontMaterialId = v.frontMaterialId;
    out.value10 = v.value10;
    out.rearMaterialId = v.rearMaterialId;
    out.value13 = v.value13;
    out.value15 = v.value15;
    out.value17 = v.value17;
    out.value6 = v.values[0];
    out.value7 = v.values[1];
    out.frontColour = v.values[2];
    out.rearColour = v.values[3];
    out.value21 = v.values[4];
    out.rimCount = v.values[5];
    out.bondId = v.bondId;
    out.value25 = v.value25;
}

}  // namespace

void Convert(const FaceV0& v, Face& out) {
    ConvertFaceCommon(v, out);
    // Version 0 texts pass through clean(), while version 1 texts are taken as they are.
    out.frontMaterial = v.frontMaterial.clean();
    out.rearMaterial = v.rearMaterial.clean();
    out.frontTexture = v.frontTexture.clean();
    out.rearTexture = v.rearTexture.clean();
    // This must come after ConvertFaceCommon, which sets rimCount; RimFrom then clips rimCount to
    // the ids actually read.
    out.rim = RimFrom(v.rim, out.rimCount);
}

void Convert(const FaceV1& v, Face& out) {
    ConvertFaceCommon(v, out);
    out.frontMaterial = v.frontMaterial;
    out.rearMaterial = v.rearMaterial;
    out.frontTexture = v.frontTexture;
    out.rearTexture = v.rearTexture;
    out.rim = v.rim;
}

void Convert(const AudienceAreaV0& v, AudienceArea& out) {
    out = AudienceArea{};
    out.name = v.name.clean();
    out.twinName = v.twinName.clean();
    out.reserved1 = v.reserved1;
    out.kindFlags = v.kindFlags;
    out.corners = v.corners;
    out.uSteps = v.uSteps;
    out.vSteps = v.vSteps;
    out.text1 = v.text1.clean();
    out.text2 = v.text2.clean();
    out.colour = v.colour;
    out.xShift = v.xShift;
    out.yShift = v.yShift;
    out.bondId = v.bondId;
    out.values = v.values;
}

void Convert(const SeatV0& v, Seat& out) {
    out = Seat{};
    out.name = v.name.clean();
    out.twinName = v.twinName.clean();
    out.reserved1 = v.reserved1;
    out.kindFlags = v.kindFlags;
    out.position = v.position;
    out.angles = v.angles;
    out.text1 = v.text1.clean();
    out.text2 = v.text2.clean();
    out.bands = v.bands;
    out.colour = v.colour;
    out.bondId = v.bondId;
    // Only the first 4 bytes of the block come from the old record; the rest stay as Seat{} left
    // them.
    std::memcpy(out.block.data(), &v.firstValue, 4);
}

void Convert(const BookEntryV1& v, BookEntry& out) {
    out = BookEntry{};
    out.name = v.name.clean();
    out.kindFlags = v.kindFlags;
    out.values3 = v.values3;
    out.baseName = v.baseName.clean();
    out.pathIndex = v.pathIndex;
    // std::copy requires out.values8 to hold at least as many values as v.values8.
    std::copy(v.values8.begin(), v.values8.end(), out.values8.begin());
    out.text25 = v.text25;
}

void Convert(const BookEntryV0& v, BookEntry& out, PathList& paths) {
    out = BookEntry{};
    out.name = v.name.clean();
    out.kindFlags = v.kindFlags;
    out.values3 = v.values3;
    out.baseName = v.baseName.clean();
    std::copy(v.values8.begin(), v.values8.end(), out.values8.begin());
    out.text25 = v.text25;
    // Seeding an empty list with a blank entry means an appended folder gets index 1 or above. A
    // folder that is already listed, compared without case, reuses its index.
    if (paths.empty()) paths.emplace_back();
    std::string folder = v.folder.clean();
    auto same = std::find_if(paths.begin(), paths.end(), [&](const std::string& p) {
        return EqualsNoCase(CleanText(p), folder);
    });
    if (same == paths.end()) {
        paths.push_back(folder);
        same = paths.end() - 1;
    }
    out.pathIndex = static_cast<std::int32_t>(same - paths.begin());
}

std::span<const OldLayout<Vertex>> OldLayouts(const Vertex*) {
    // The table is built once, on first call. The span points into static storage, so it stays
    // valid after return.
    static const OldLayout<Vertex> k[] = {Layout<VertexV0>(0, ReadOld<VertexV0, Vertex>)};
    return k;
}

std::span<const OldLayout<Edge>> OldLayouts(const Edge*) {
    static const OldLayout<Edge> k[] = {Layout<EdgeV0>(0, ReadOld<EdgeV0, Edge>)};
    return k;
}

std::span<const OldLayout<Face>> OldLayouts(const Face*) {
    // Faces have two older layouts, versions 0 and 1, and each is converted on its own.
    static const OldLayout<Face> k[] = {Layout<FaceV0>(0, ReadOld<FaceV0, Face>),
                                        Layout<FaceV1>(1, ReadOld<FaceV1, Face>)};
    return k;
}

std::span<const OldLayout<Loudspeaker>> OldLayouts(const Loudspeaker*) {
    // A version 1 loudspeaker is fields 1..22 of the current record. It is read straight into a
    // reset record, so the fields from inputParameters onward keep their defaults.
    static const OldLayout<Loudspeaker> k[] = {Layout<LoudspeakerV1>(
        1, +[](FieldReader<InputStream>& io, Loudspeaker& out, PathList*) {
            out = Loudspeaker{};
            fieldsUpTo22(io, out);
        })};
    return k;
}

std::span<const OldLayout<AudienceArea>> OldLayouts(const AudienceArea*) {
    static const OldLayout<AudienceArea> k[] = {
        Layout<AudienceAreaV0>(0, ReadOld<AudienceAreaV0, AudienceArea>)};
    return k;
}

std::span<const OldLayout<Seat>> OldLayouts(const Seat*) {
    static const OldLayout<Seat> k[] = {Layout<SeatV0>(0, ReadOld<SeatV0, Seat>)};
    return k;
}

std::span<const OldLayout<BookEntry>> OldLayouts(const BookEntry*) {
    // Books tell their older layouts apart by the record length alone: the
    // books whose current version is 1 carry the same layouts as version 0.
    static const OldLayout<BookEntry> k[] = {
        Layout<BookEntryV1>(-1, ReadOld<BookEntryV1, BookEntry>),
        Layout<BookEntryV0>(
            -1, +[](FieldReader<InputStream>& io, BookEntry& out, PathList* paths) {
                BookEntryV0 old;
                fields(io, old);
                // Without a caller's PathList, the folder goes into a throwaway list, and the
                // pathIndex still refers to that list.
                PathList none;
                Convert(old, out, paths ? *paths : none);
            })};
    return k;
}

}  // namespace orva
