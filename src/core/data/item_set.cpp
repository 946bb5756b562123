/*
 * Fills, clears and queries the per-kind record arrays of an ItemSet. BookOf and UpperBound answer
 * by kind number. DefineKind and WriteDefaultEntry put the kind's default entry, built by
 * DefaultEntry, at index 0. ITEM_LastFree_ID finds where records that name an existing bond begin.
 */
#include "data/item_set.h"

namespace orva {

Book* BookOf(ItemSet& s, int kind) {
    switch (kind) {
        case kKindHornBook:
            return &s.hornBook;
        case kKindBulbBook:
            return &s.bulbBook;
        case kKindWallBook:
            return &s.wallBook;
        case kKindTapeBook:
            return &s.tapeBook;
        case kKindModulatorBook:
            return &s.modulatorBook;
        case kKindRadiatorBook:
            return &s.radiatorBook;
        default:
            return nullptr;
    }
}

const Book* BookOf(const ItemSet& s, int kind) {
    // Shares the switch with the non-const overload; the pointer is returned as const.
    return BookOf(const_cast<ItemSet&>(s), kind);
}

std::int32_t UpperBound(const ItemSet& s, int kind) {
    auto& set = const_cast<ItemSet&>(s);
    return DispatchKind(kind, std::int32_t{-1}, [&](auto k) {
        // An empty array gives −1, so a defined kind's bound is at least 0; an unknown kind gives
        // the fallback −1.
        return static_cast<std::int32_t>(RecordsOf<decltype(k)::value>(set).size()) - 1;
    });
}

// The face and loudspeaker defaults read the set's wall or horn book as it stands at the call.
// Every kind not named in the chain is a book kind and gets DefaultBookEntry.
template <ItemKind K>
RecordOf<K> DefaultEntry(const ItemSet& s, const DefaultNames& names) {
    if constexpr (K == kKindRoom)
        return DefaultRoom();
    else if constexpr (K == kKindBond)
        return DefaultBond();
    else if constexpr (K == kKindVertex)
        return DefaultVertex();
    else if constexpr (K == kKindEdge)
        return DefaultEdge();
    else if constexpr (K == kKindFace)
        return DefaultFace(s.wallBook, names);
    else if constexpr (K == kKindLoudspeaker)
        return DefaultLoudspeaker(0, s.hornBook, names);
    else if constexpr (K == kKindArea)
        return DefaultArea(0);
    else if constexpr (K == kKindSeat)
        return DefaultSeat(0);
    else if constexpr (K == kKindObject)
        return DefaultObject(0);
    else if constexpr (K == kKindLamp)
        return DefaultLamp(0);
    else if constexpr (K == kKindIrEmitter)
        return DefaultIrEmitter(0);
    else
        return DefaultBookEntry(K);
}

void DefineKind(ItemSet& s, int kind, const DefaultNames& names) {
    DispatchKind(kind, 0, [&](auto k) {
        auto& records = RecordsOf<decltype(k)::value>(s);
        // Building a fresh array and swapping drops every earlier record of the kind at once,
        // leaving only the default at 0; an unknown kind changes nothing.
        std::remove_reference_t<decltype(records)> fresh;
        fresh.push_back(DefaultEntry<decltype(k)::value>(s, names));
        records.swap(fresh);
        return 0;
    });
    // A book also has its path list reset to one empty path.
    if (Book* book = BookOf(s, kind)) book->paths = PathList{""};
}

void WriteDefaultEntry(ItemSet& s, int kind, const DefaultNames& names) {
    DispatchKind(kind, 0, [&](auto k) {
        auto& records = RecordsOf<decltype(k)::value>(s);
        auto entry = DefaultEntry<decltype(k)::value>(s, names);
        // Later records stay in place; only index 0 is replaced, or created when the array is
        // empty.
        if (records.empty())
            records.push_back(std::move(entry));
        else
            records[0] = std::move(entry);
        return 0;
    });
}

std::int32_t ITEM_LastFree_ID(const ProjectData& data, int itemSet, int kind) {
    auto& set = const_cast<ItemSet&>(data.set(itemSet));
    // Bonds live in memory only, so an item read from a file never names one
    // that exists, whatever its bytes hold: only generated items do.
    const std::int32_t bonds = UpperBound(set, kKindBond);
    // An unknown kind gives 0.
    return DispatchKind(kind, std::int32_t{0}, [&](auto k) {
        const auto& records = RecordsOf<decltype(k)::value>(set);
        // Without a bond past the default, no record can name one, so the whole array counts as
        // the project's own.
        if (bonds < 1) return static_cast<std::int32_t>(records.size()) - 1;
        // Scans from id 0: with bonds up to 2 and loudspeakers 5..7 naming bond 1, the result is
        // 4, and a default entry naming a bond gives −1. Books and objects report bond id 0 and so
        // always give their upper bound.
        for (size_t id = 0; id < records.size(); ++id) {
            std::int32_t bond = BondIdOf(records[id]);
            if (bond >= 1 && bond <= bonds) return static_cast<std::int32_t>(id) - 1;
        }
        return static_cast<std::int32_t>(records.size()) - 1;
    });
}

std::int32_t ITEM_LastFree_ID(const ProjectData& data, int kind) {
    return ITEM_LastFree_ID(data, 0, kind);
}

}  // namespace orva
