/*
 * Builds the default record of each item and book kind: names come from DefaultBookName and
 * DefaultItemName (twins add "*"), and colours from the 16-entry palette. Items that name a book
 * entry look it up by name key and fall back to the built-in entry name when the book lacks it.
 */
#include "data/defaults.h"

#include <array>

#include "data/item_names.h"
#include "text/text.h"

namespace orva {

// An index outside 0..15 gives 0 instead of reading past the table.
std::int32_t PaletteColour(int index) {
    static constexpr std::array<std::int32_t, 16> kPalette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return index >= 0 && index < 16 ? kPalette[static_cast<size_t>(index)] : 0;
}

// Kinds without a built-in entry get "", which DefaultBookEntry then uses for both its name and
// its base name.
std::string DefaultBookName(int kind) {
    switch (kind) {
        case kKindHornBook:
            return "SPHERE";
        case kKindBulbBook:
            return "SPHERELIGHT";
        case kKindWallBook:
            return "ABSORBER";
        case kKindTapeBook:
            return "WALL";
        case kKindModulatorBook:
            return "MODULATOR";
        case kKindRadiatorBook:
            return "RADIATOR";
        default:
            return "";
    }
}

// The id follows a kind prefix, e.g. loudspeaker 7 gives "S7" and seat 7 just "7"; other kinds
// give "".
std::string DefaultItemName(int kind, ItemId id) {
    std::string n = std::to_string(id);
    switch (kind) {
        case kKindLoudspeaker:
            return "S" + n;
        case kKindArea:
            return "A" + n;
        case kKindSeat:
            return n;
        case kKindObject:
            return "O" + n;
        case kKindLamp:
            return "L" + n;
        case kKindIrEmitter:
            return "IR" + n;
        default:
            return "";
    }
}

// An empty name stays empty, so kinds without a default name never get a bare "*"; loudspeaker 7
// gives "S7*".
std::string DefaultTwinName(int kind, ItemId id) {
    std::string name = DefaultItemName(kind, id);
    return name.empty() ? name : name + "*";
}

// Scans from entry 1, skipping slot 0, and compares the NameKey forms of both names; the first
// match wins and -1 means none, so callers test found > 0.
ItemId FindBookEntry(const Book& book, const std::string& name) {
    std::string wanted = NameKey(name);
    for (size_t i = 1; i < book.entries.size(); ++i) {
        if (NameKey(book.entries[i].name.view()) == wanted) return static_cast<ItemId>(i);
    }
    return -1;
}

BookEntry DefaultBookEntry(int kind) {
    BookEntry e;
    e.name = DefaultBookName(kind);
    e.baseName = DefaultBookName(kind);
    return e;
}

RoomRecord DefaultRoom() {
    return RoomRecord{};
}

Bond DefaultBond() {
    return Bond{};
}

Vertex DefaultVertex() {
    Vertex v;
    v.colour = PaletteColour(0);
    return v;
}

Edge DefaultEdge() {
    Edge e;
    e.colour = PaletteColour(0);
    return e;
}

// When names.wallMaterial is not in the book, both sides fall back to "ABSORBER" with id 0;
// otherwise they take the entry's cleaned name and its index.
Face DefaultFace(const Book& wallBook, const DefaultNames& names) {
    Face f;
    std::string material = "ABSORBER";
    ItemId id = 0;
    if (ItemId found = FindBookEntry(wallBook, names.wallMaterial); found > 0) {
        material = CleanText(wallBook.entries[static_cast<size_t>(found)].name.view());
        id = found;
    }
    f.frontMaterial = material;
    f.frontMaterialId = id;
    f.rearMaterial = material;
    f.rearMaterialId = id;
    f.frontColour = PaletteColour(15);
    f.rearColour = PaletteColour(15);
    f.rimCount = 4;
    f.rim = IdList(std::vector<std::int32_t>(5, 0));
    return f;
}

// modelId is only set when names.speakerModel is found; otherwise the model stays "SPHERE" and
// modelId keeps whatever Loudspeaker starts with.
Loudspeaker DefaultLoudspeaker(ItemId id, const Book& hornBook, const DefaultNames& names) {
    Loudspeaker s;
    s.name = DefaultItemName(kKindLoudspeaker, id);
    s.twinName = DefaultTwinName(kKindLoudspeaker, id);
    s.model = "SPHERE";
    if (ItemId found = FindBookEntry(hornBook, names.speakerModel); found > 0) {
        s.model = CleanText(hornBook.entries[static_cast<size_t>(found)].name.view());
        s.modelId = found;
    }
    s.colour = PaletteColour(9);
    return s;
}

AudienceArea DefaultArea(ItemId id) {
    AudienceArea a;
    a.name = DefaultItemName(kKindArea, id);
    a.twinName = DefaultTwinName(kKindArea, id);
    a.uSteps = 4;
    a.vSteps = 4;
    a.colour = PaletteColour(10);
    return a;
}

Seat DefaultSeat(ItemId id) {
    Seat s;
    s.name = DefaultItemName(kKindSeat, id);
    s.twinName = DefaultTwinName(kKindSeat, id);
    s.angles = {0.0f, 0.0f, 180.0f};
    s.colour = PaletteColour(12);
    return s;
}

Object DefaultObject(ItemId id) {
    Object o;
    o.name = DefaultItemName(kKindObject, id);
    o.twinName = DefaultTwinName(kKindObject, id);
    o.colour = PaletteColour(13);
    return o;
}

// Lamps and IR emitters name their book entries by the built-in names directly, without looking in
// any book.
Lamp DefaultLamp(ItemId id) {
    Lamp l;
    l.name = DefaultItemName(kKindLamp, id);
    l.twinName = DefaultTwinName(kKindLamp, id);
    l.lightSource = "SPHERELIGHT";
    l.colour = PaletteColour(9);
    return l;
}

IrEmitter DefaultIrEmitter(ItemId id) {
    IrEmitter e;
    e.name = DefaultItemName(kKindIrEmitter, id);
    e.twinName = DefaultTwinName(kKindIrEmitter, id);
    e.modulator = "MODULATOR";
    e.radiator = "RADIATOR";
    e.colour = PaletteColour(9);
    return e;
}

}  // namespace orva
