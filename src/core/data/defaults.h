#pragma once
// Default values of the records: the entries at index 0 of every array, the
// values of a newly created item, its default names and the palette colours.
#include <cstdint>
#include <string>

#include "data/book_entry.h"
#include "data/kinds.h"
#include "data/record_room.h"
#include "data/records_acoustic.h"
#include "data/records_geometry.h"
#include "data/records_other.h"

namespace orva {

// The standard 16-colour palette as 0x00BBGGRR (0 black ... 15 white).
std::int32_t PaletteColour(int index);

// The name of a book's default entry ("SPHERE", "SPHERELIGHT", "ABSORBER",
// "WALL", "MODULATOR", "RADIATOR"); "" for other kinds.
std::string DefaultBookName(int kind);

// The program's default speaker model and wall material by name. Faces and
// loudspeakers take their ids from the book of the same set; a name the book
// does not hold falls back to "ABSORBER" / "SPHERE" with id 0.
struct DefaultNames {
    std::string speakerModel = "SPHERE";
    std::string wallMaterial = "ABSORBER";
};

// A new item's names for its id: "S" + id and "S" + id + "*" for a
// loudspeaker, "A", "O", "L", "IR" for areas, objects, lamps and IR
// emitters; a seat is named by its number alone. Empty for other kinds.
std::string DefaultItemName(int kind, ItemId id);
std::string DefaultTwinName(int kind, ItemId id);

// Records as created; `id` gives the names, the book supplies the material
// or model id where a kind looks one up.
BookEntry DefaultBookEntry(int kind);
RoomRecord DefaultRoom();
Bond DefaultBond();
Vertex DefaultVertex();
Edge DefaultEdge();
Face DefaultFace(const Book& wallBook, const DefaultNames& names);
Loudspeaker DefaultLoudspeaker(ItemId id, const Book& hornBook, const DefaultNames& names);
AudienceArea DefaultArea(ItemId id);
Seat DefaultSeat(ItemId id);
Object DefaultObject(ItemId id);
Lamp DefaultLamp(ItemId id);
IrEmitter DefaultIrEmitter(ItemId id);

// The first entry 1..n of that name (compared as NameKey compares), or -1
// when the book holds none. ITEM_IdByName adds the default names and twins.
ItemId FindBookEntry(const Book& book, const std::string& name);

}  // namespace orva
