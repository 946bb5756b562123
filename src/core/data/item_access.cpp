/*
 * Reads and changes the records' KindFlags and bond ids by kind and signed id, and erases runs of
 * records. Every per-record accessor goes through WithRecord, which dispatches the kind to its
 * record array and indexes it by |id|, so an item and its twin share one record and differ only in
 * the bit tested. The setters read the flags, change one bit and store them back, so the range is
 * checked before the read. Each short overload forwards to set 0.
 */
#include "data/item_access.h"

#include <cstdlib>

#include "report/logs.h"

namespace orva {
namespace {

// |id| without overflow for the most negative id.
std::int64_t Magnitude(ItemId id) {
    return std::llabs(static_cast<std::int64_t>(id));
}

template <class Record>
std::int32_t FlagsOf(const Record& r) {
    return r.kindFlags;  // the room's 16-bit field widens with its sign
}

template <class Record>
void StoreFlags(Record& r, std::int32_t flags) {
    // A narrower field keeps only its low bits: 0x10020 stored in the room's 16-bit field becomes
    // 0x0020.
    r.kindFlags = static_cast<decltype(r.kindFlags)>(flags);
}

// Runs f(record) on the record |id| of the kind; false when the kind is no
// kind or the id is out of range.
template <class F>
bool WithRecord(const ProjectData& data, int itemSet, int kind, ItemId id, F&& f) {
    // Const is cast away so one helper serves readers and writers; the const accessors pass
    // lambdas that only read.
    auto& set = const_cast<ItemSet&>(data.set(itemSet));
    return DispatchKind(kind, false, [&](auto k) {
        auto& records = RecordsOf<decltype(k)::value>(set);
        std::int64_t index = Magnitude(id);
        // The magnitude is never negative, so only the top needs checking: ids 3 and -3 both reach
        // records[3].
        if (index >= static_cast<std::int64_t>(records.size())) return false;
        f(records[static_cast<size_t>(index)]);
        return true;
    });
}

// The bit that ITEM_Active_ID tests for the kind and the sign of the id; 0
// when the kind has none.
std::int32_t ActiveBit(int kind, ItemId id) {
    // Books have one active bit whatever the sign; for items the sign picks it, so id -4 tests the
    // twin bit of record 4.
    if (kind == kKindHornBook || kind == kKindWallBook) return kFlagBookActive;
    if (IsItemKind(kind)) return id < 0 ? kFlagTwinActive : kFlagActive;
    return 0;
}

std::int32_t SetBit(ProjectData& data, DataReport& report, int itemSet, int kind, ItemId id,
                    std::int32_t bit, bool on, const char* procedure) {
    if (!IsKind(kind)) return 0;
    // Checked first because ITEM_Kind_ID answers kErrorMarker on failure, which would otherwise be
    // combined with the bit and stored.
    if (!IdInRange(data, itemSet, kind, id)) {
        report.Trapped(procedure, "Page Number");
        return kErrorMarker;
    }
    std::int32_t flags = ITEM_Kind_ID(data, report, itemSet, kind, id);
    // Only the one bit changes: flags 0x21 with bit 0x20 cleared become 0x01.
    flags = on ? (flags | bit) : (flags & ~bit);
    return ITEM_SetKind_ID(data, report, itemSet, kind, id, flags);
}

}  // namespace

std::int32_t ITEM_Count_ID(const ProjectData& data, int itemSet, int kind) {
    if (!IsKind(kind)) return 0;
    return UpperBound(data.set(itemSet), kind);
}

std::int32_t ITEM_Count_ID(const ProjectData& data, int kind) {
    return ITEM_Count_ID(data, 0, kind);
}

bool IdInRange(const ProjectData& data, int itemSet, int kind, ItemId id) {
    std::int32_t upper = UpperBound(data.set(itemSet), kind);
    // A negative upper means an undefined array, which no id passes; id 0 passes whenever the
    // array is defined.
    return upper >= 0 && Magnitude(id) <= upper;
}

bool RoomSymmetryOn(const ProjectData& data, int itemSet) {
    const auto& rooms = data.set(itemSet).rooms;
    // Only the last room record decides; a set with no rooms has symmetry off.
    return !rooms.empty() && rooms.back().symmetry != 0;
}

std::int32_t ITEM_Kind_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                          ItemId id) {
    if (!IsKind(kind)) return 0;
    std::int32_t flags = 0;
    // An id past the array is reported under this accessor's name with the step "Page Number".
    if (!WithRecord(data, itemSet, kind, id, [&](const auto& r) { flags = FlagsOf(r); })) {
        report.Trapped("ITEM_Kind_ID", "Page Number");
        return kErrorMarker;
    }
    return flags;
}

std::int32_t ITEM_Kind_ID(const ProjectData& data, DataReport& report, int kind, ItemId id) {
    return ITEM_Kind_ID(data, report, 0, kind, id);
}

std::int32_t ITEM_SetKind_ID(ProjectData& data, DataReport& report, int itemSet, int kind,
                             ItemId id, std::int32_t flags) {
    if (!IsKind(kind)) return 0;
    if (!WithRecord(data, itemSet, kind, id, [&](auto& r) { StoreFlags(r, flags); })) {
        report.Trapped("ITEM_SetKind_ID", "Page Number");
        return kErrorMarker;
    }
    return 0;
}

std::int32_t ITEM_SetKind_ID(ProjectData& data, DataReport& report, int kind, ItemId id,
                             std::int32_t flags) {
    return ITEM_SetKind_ID(data, report, 0, kind, id, flags);
}

bool ITEM_Active_ID(const ProjectData& data, int itemSet, int kind, ItemId id) {
    std::int32_t bit = ActiveBit(kind, id);
    if (bit == 0) return false;
    std::int32_t flags = 0;
    // An out-of-range id answers false here without a report, unlike ITEM_Kind_ID.
    if (!WithRecord(data, itemSet, kind, id, [&](const auto& r) { flags = FlagsOf(r); }))
        return false;
    return (flags & bit) != 0;
}

bool ITEM_Active_ID(const ProjectData& data, int kind, ItemId id) {
    return ITEM_Active_ID(data, 0, kind, id);
}

std::int32_t ITEM_SetActive_ID(ProjectData& data, DataReport& report, int itemSet, int kind,
                               ItemId id, bool on) {
    std::int32_t bit = ActiveBit(kind, id);
    // Kinds without an active bit succeed with 0 and change nothing.
    if (bit == 0) return 0;
    return SetBit(data, report, itemSet, kind, id, bit, on, "ITEM_SetActive_ID");
}

std::int32_t ITEM_SetActive_ID(ProjectData& data, DataReport& report, int kind, ItemId id,
                               bool on) {
    return ITEM_SetActive_ID(data, report, 0, kind, id, on);
}

bool ITEM_Twin_ID(const ProjectData& data, int itemSet, int kind, ItemId id) {
    // With symmetry off no item has a twin, whatever its bit 1 holds.
    if (!IsItemKind(kind) || !RoomSymmetryOn(data, itemSet)) return false;
    std::int32_t flags = 0;
    if (!WithRecord(data, itemSet, kind, id, [&](const auto& r) { flags = FlagsOf(r); }))
        return false;
    return (flags & kFlagHasTwin) != 0;
}

bool ITEM_Twin_ID(const ProjectData& data, int kind, ItemId id) {
    return ITEM_Twin_ID(data, 0, kind, id);
}

bool ITEM_FaceTwoFold_ID(const ProjectData& data, int itemSet, ItemId faceId) {
    std::int32_t flags = 0;
    if (!WithRecord(data, itemSet, kKindFace, faceId, [&](const auto& r) { flags = FlagsOf(r); }))
        return false;
    return (flags & kFlagTwoFold) != 0;
}

bool ITEM_FaceTwoFold_ID(const ProjectData& data, ItemId faceId) {
    return ITEM_FaceTwoFold_ID(data, 0, faceId);
}

std::int32_t ITEM_SetLspkDLLLike_ID(ProjectData& data, DataReport& report, int itemSet,
                                    ItemId lspkId, bool on) {
    return SetBit(data, report, itemSet, kKindLoudspeaker, lspkId, kFlagLibraryModel, on,
                  "ITEM_SetLspkDLLLike_ID");
}

std::int32_t ITEM_SetLspkDLLLike_ID(ProjectData& data, DataReport& report, ItemId lspkId, bool on) {
    return ITEM_SetLspkDLLLike_ID(data, report, 0, lspkId, on);
}

std::int32_t ITEM_IDBond_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                            ItemId id) {
    if (!IsKind(kind)) return 0;
    std::int32_t bond = 0;
    if (!WithRecord(data, itemSet, kind, id, [&](const auto& r) { bond = BondIdOf(r); })) {
        report.Trapped("ITEM_IDBond_ID", "Page Number");
        return kErrorMarker;
    }
    return bond;
}

std::int32_t ITEM_IDBond_ID(const ProjectData& data, DataReport& report, int kind, ItemId id) {
    return ITEM_IDBond_ID(data, report, 0, kind, id);
}

std::int32_t FL_ShrinkFile(ProjectData& data, DataReport& report, int itemSet, int kind,
                           ItemId first, std::int32_t count) {
    // Bonds and non-item kinds answer 0 without a report and remove nothing.
    if (!IsItemKind(kind) || kind == kKindBond) return 0;
    std::int32_t upper = ITEM_Count_ID(data, itemSet, kind);
    const char* step = nullptr;
    // With upper 10 and first 8, count may be 1 to 3; first 0 is refused, so the default entry is
    // never erased.
    if (upper < 0)
        step = "ITEM_Count_ID";
    else if (first < 1 || first > upper)
        step = "Page Number";
    else if (count < 1 || count > upper - first + 1)
        step = "Extension";
    if (step != nullptr) {
        report.Trapped("FL_ShrinkFile", step);
        return kErrorMarker;
    }
    DispatchKind(kind, 0, [&](auto k) {
        auto& records = RecordsOf<decltype(k)::value>(data.set(itemSet));
        // records[0] is the default entry, so the index equals the id: first 8 with count 3 erases
        // records 8, 9 and 10, and later records move down.
        auto begin = records.begin() + first;
        records.erase(begin, begin + count);
        return 0;
    });
    return 0;
}

std::int32_t FL_ShrinkFile(ProjectData& data, DataReport& report, int kind, ItemId first,
                           std::int32_t count) {
    return FL_ShrinkFile(data, report, 0, kind, first, count);
}

}  // namespace orva
