#pragma once
// The record arrays of a project: one ItemSet per file set (0 the project in
// hand, 1 a second file set read beside it), both held by ProjectData.
// Index 0 of every array is the kind's default entry; an empty array is an
// undefined one (upper bound -1).
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/base_records.h"
#include "data/book_entry.h"
#include "data/defaults.h"
#include "data/kinds.h"
#include "data/record_room.h"
#include "data/records_acoustic.h"
#include "data/records_geometry.h"
#include "data/records_other.h"

namespace orva {

struct ItemSet {
    Book hornBook, bulbBook, wallBook, tapeBook;
    std::vector<RoomRecord> rooms;
    std::vector<Bond> bonds;
    std::vector<Vertex> vertices;
    std::vector<Edge> edges;
    std::vector<Face> faces;
    std::vector<Loudspeaker> loudspeakers;
    std::vector<AudienceArea> areas;
    std::vector<Seat> seats;
    std::vector<Object> objects;
    std::vector<Lamp> lamps;
    Book modulatorBook, radiatorBook;
    std::vector<IrEmitter> irEmitters;
};

template <ItemKind K>
using KindTag = std::integral_constant<ItemKind, K>;

// The array of kind K.
template <ItemKind K>
auto& RecordsOf(ItemSet& s) {
    if constexpr (K == kKindHornBook)
        return s.hornBook.entries;
    else if constexpr (K == kKindBulbBook)
        return s.bulbBook.entries;
    else if constexpr (K == kKindWallBook)
        return s.wallBook.entries;
    else if constexpr (K == kKindTapeBook)
        return s.tapeBook.entries;
    else if constexpr (K == kKindRoom)
        return s.rooms;
    else if constexpr (K == kKindBond)
        return s.bonds;
    else if constexpr (K == kKindVertex)
        return s.vertices;
    else if constexpr (K == kKindEdge)
        return s.edges;
    else if constexpr (K == kKindFace)
        return s.faces;
    else if constexpr (K == kKindLoudspeaker)
        return s.loudspeakers;
    else if constexpr (K == kKindArea)
        return s.areas;
    else if constexpr (K == kKindSeat)
        return s.seats;
    else if constexpr (K == kKindObject)
        return s.objects;
    else if constexpr (K == kKindLamp)
        return s.lamps;
    else if constexpr (K == kKindModulatorBook)
        return s.modulatorBook.entries;
    else if constexpr (K == kKindRadiatorBook)
        return s.radiatorBook.entries;
    else {
        static_assert(K == kKindIrEmitter);
        return s.irEmitters;
    }
}

template <ItemKind K>
using RecordOf =
    typename std::remove_reference_t<decltype(RecordsOf<K>(std::declval<ItemSet&>()))>::value_type;

// Calls f(KindTag<K>{}) for the kind, or returns `fallback` for no kind.
template <class R, class F>
R DispatchKind(int kind, R fallback, F&& f) {
    switch (kind) {
        case 1:
            return f(KindTag<1>{});
        case 2:
            return f(KindTag<2>{});
        case 3:
            return f(KindTag<3>{});
        case 4:
            return f(KindTag<4>{});
        case 5:
            return f(KindTag<5>{});
        case 6:
            return f(KindTag<6>{});
        case 7:
            return f(KindTag<7>{});
        case 8:
            return f(KindTag<8>{});
        case 9:
            return f(KindTag<9>{});
        case 10:
            return f(KindTag<10>{});
        case 11:
            return f(KindTag<11>{});
        case 12:
            return f(KindTag<12>{});
        case 13:
            return f(KindTag<13>{});
        case 14:
            return f(KindTag<14>{});
        case 15:
            return f(KindTag<15>{});
        case 16:
            return f(KindTag<16>{});
        case 17:
            return f(KindTag<17>{});
        default:
            return fallback;
    }
}

// The book of a book kind, nullptr for other kinds.
Book* BookOf(ItemSet& s, int kind);
const Book* BookOf(const ItemSet& s, int kind);

// The upper bound of the kind's array (-1 when undefined or no kind).
std::int32_t UpperBound(const ItemSet& s, int kind);

// An empty array with the default entry at 0 (books: PathList {""}).
void DefineKind(ItemSet& s, int kind, const DefaultNames& names);
// Writes the default entry into index 0 (sizing an undefined array to 0..0).
void WriteDefaultEntry(ItemSet& s, int kind, const DefaultNames& names);

// The bond id of a record, 0 for records that have none (books, objects).
template <class Record>
std::int32_t BondIdOf(const Record& r) {
    if constexpr (requires { r.bondId; })
        return r.bondId;
    else
        return 0;
}

class ProjectData {
  public:
    ItemSet& set(int itemSet) { return sets_[itemSet == 1 ? 1 : 0]; }
    const ItemSet& set(int itemSet) const { return sets_[itemSet == 1 ? 1 : 0]; }

    // The program's default speaker model and wall material names.
    DefaultNames defaults;
    // The database records of the project's speaker-model and wall-material
    // books (set 0), indexed like their entries; filled by i_ReadBook.
    BookBases bases;
    // Per kind, the file that could not be read when the kind was last read
    // into set 0 ("" when it was read or had no file). Such a kind holds only
    // its default entry, so no save writes it: its file stays as it was.
    std::array<std::string, 18> unreadFiles;

  private:
    std::array<ItemSet, 2> sets_;
};

// The last id before the first record whose bond id names an existing bond
// (1..the upper bound of kind 6 in the same set): generated items stand
// after the project's own. The upper bound when there is none.
std::int32_t ITEM_LastFree_ID(const ProjectData& data, int itemSet, int kind);
std::int32_t ITEM_LastFree_ID(const ProjectData& data, int kind);

}  // namespace orva
