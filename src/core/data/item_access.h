#pragma once
// The item accessors: what every part of the program outside the readers and
// writers asks of a record. Each exists in a set-selecting form (`itemSet` 0
// is the project in hand, 1 the file set read beside it) and a short form for
// set 0. Ids are signed: -n is the mirrored twin of item n.
//
// Accessors that can fail answer kErrorMarker and report "Error during
// execution of " + their name + ": " + the failing step. A number outside
// 1..17 is no kind: those accessors answer 0 (or false) without a report.
// The "is" accessors answer false where a kind lacks the property or the id
// is out of range.
#include <cstdint>

#include "data/data_report.h"
#include "data/item_set.h"

namespace orva {

// The upper bound of the kind's array: -1 while it is undefined, 0 for no kind.
std::int32_t ITEM_Count_ID(const ProjectData& data, int itemSet, int kind);
std::int32_t ITEM_Count_ID(const ProjectData& data, int kind);

// True when the room of the set has its symmetry switch on (room field 23 of
// the set's last room record).
bool RoomSymmetryOn(const ProjectData& data, int itemSet);

// The record's KindFlags (the room's 16-bit field widened, the object's own
// field); the sign of the id is ignored.
std::int32_t ITEM_Kind_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                          ItemId id);
std::int32_t ITEM_Kind_ID(const ProjectData& data, DataReport& report, int kind, ItemId id);
// Stores KindFlags (the room keeps the low 16 bits); 0 or kErrorMarker.
std::int32_t ITEM_SetKind_ID(ProjectData& data, DataReport& report, int itemSet, int kind,
                             ItemId id, std::int32_t flags);
std::int32_t ITEM_SetKind_ID(ProjectData& data, DataReport& report, int kind, ItemId id,
                             std::int32_t flags);

// Bit 8 for the speaker-model and wall-material books; for kinds 6..14 and 17
// bit 32 for an item, bit 64 for its twin (negative id).
bool ITEM_Active_ID(const ProjectData& data, int itemSet, int kind, ItemId id);
bool ITEM_Active_ID(const ProjectData& data, int kind, ItemId id);
// Sets or clears that bit; 0 (also for kinds without it) or kErrorMarker.
std::int32_t ITEM_SetActive_ID(ProjectData& data, DataReport& report, int itemSet, int kind,
                               ItemId id, bool on);
std::int32_t ITEM_SetActive_ID(ProjectData& data, DataReport& report, int kind, ItemId id, bool on);

// Kinds 6..14 and 17: the room's symmetry is on and the item's bit 1 is set.
bool ITEM_Twin_ID(const ProjectData& data, int itemSet, int kind, ItemId id);
bool ITEM_Twin_ID(const ProjectData& data, int kind, ItemId id);

// A face whose bit 2 is set.
bool ITEM_FaceTwoFold_ID(const ProjectData& data, int itemSet, ItemId faceId);
bool ITEM_FaceTwoFold_ID(const ProjectData& data, ItemId faceId);

// Sets or clears bit 65536 of a loudspeaker; 0 or kErrorMarker.
std::int32_t ITEM_SetLspkDLLLike_ID(ProjectData& data, DataReport& report, int itemSet,
                                    ItemId lspkId, bool on);
std::int32_t ITEM_SetLspkDLLLike_ID(ProjectData& data, DataReport& report, ItemId lspkId, bool on);

// The bond the record belongs to (0 = not generated; the room answers its
// field 59, books and objects 0); kErrorMarker for an id out of range.
std::int32_t ITEM_IDBond_ID(const ProjectData& data, DataReport& report, int itemSet, int kind,
                            ItemId id);
std::int32_t ITEM_IDBond_ID(const ProjectData& data, DataReport& report, int kind, ItemId id);

// Removes `count` records from `first` on (kinds 7..14 and 17; other kinds:
// 0, nothing removed). The records after them move down, the array shrinks.
// Fails with the steps "ITEM_Count_ID" (undefined array), "Page Number"
// (first outside 1..upper bound) and "Extension" (count below 1 or past the
// end: the default entry and records that do not exist are never removed).
std::int32_t FL_ShrinkFile(ProjectData& data, DataReport& report, int itemSet, int kind,
                           ItemId first, std::int32_t count);
std::int32_t FL_ShrinkFile(ProjectData& data, DataReport& report, int kind, ItemId first,
                           std::int32_t count);

// True when |id| is inside 1..upper bound, or id is 0 and the array defined.
bool IdInRange(const ProjectData& data, int itemSet, int kind, ItemId id);

}  // namespace orva
