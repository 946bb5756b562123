/*
 * Gives the label each kind shows for an id and finds an id back from a label. ITEM_Label_ID
 * builds numbered labels for vertices, edges and faces and otherwise reads a record's name through
 * RecordLabel. ITEM_IdByName compares labels by NameKey; it uses the book lookup for book kinds
 * and a scan of ids and twins for the rest.
 */
#include "data/item_names.h"

#include <cstdlib>

#include "data/defaults.h"
#include "data/item_access.h"
#include "report/logs.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kLabelError = "!ERROR!";

// The label prefix of the geometry kinds, "" for the others.
const char* NumberedPrefix(int kind) {
    switch (kind) {
        case kKindVertex:
            return "P";
        case kKindEdge:
            return "L";
        case kKindFace:
            return "F";
        default:
            return "";
    }
}

// The default name that ITEM_IdByName takes for id 0; "" when none.
std::string LookupDefaultName(int kind) {
    // Vertices get "P0"; every other kind takes DefaultBookName, whose empty answer means no
    // default.
    if (kind == kKindVertex) return "P0";
    return DefaultBookName(kind);
}

template <class Record>
std::string RecordLabel(const Record& r, ItemId id) {
    // Books and the room have no twin names, so a negative id labels as "!ERROR!"; other records
    // use twinName for a negative id.
    if constexpr (std::is_same_v<Record, BookEntry>) {
        return id < 0 ? kLabelError : CleanText(r.name.view());
    } else if constexpr (std::is_same_v<Record, RoomRecord>) {
        return id < 0 ? kLabelError : CleanText(r.hallName.view());
    } else {
        return CleanText(id < 0 ? r.twinName.view() : r.name.view());
    }
}

}  // namespace

std::string NameKey(std::string_view name) {
    return UpperCase(CleanText(name));
}

std::string ITEM_Label_ID(const ProjectData& data, int itemSet, int kind, ItemId id) {
    if (!IsKind(kind) || !IdInRange(data, itemSet, kind, id)) return kLabelError;
    if (const char* prefix = NumberedPrefix(kind); *prefix != '\0')
        return prefix + std::to_string(std::llabs(id)) + (id < 0 ? "*" : "");
    // RecordsOf needs a non-const set; the records are only read.
    auto& set = const_cast<ItemSet&>(data.set(itemSet));
    return DispatchKind(kind, std::string(kLabelError), [&](auto k) {
        const auto& records = RecordsOf<decltype(k)::value>(set);
        return RecordLabel(records[static_cast<size_t>(std::llabs(id))], id);
    });
}

std::string ITEM_Label_ID(const ProjectData& data, int kind, ItemId id) {
    return ITEM_Label_ID(data, 0, kind, id);
}

std::int32_t ITEM_IdByName(const ProjectData& data, int itemSet, int kind,
                           const std::string& name) {
    std::string wanted = NameKey(name);
    std::int32_t result = kErrorMarker;
    std::string defaultName = LookupDefaultName(kind);
    // The default name only sets the fallback: a record actually labelled with it still wins in
    // the search below.
    if (!defaultName.empty() && (wanted == defaultName || wanted.empty() || wanted == "-"))
        result = 0;
    if (wanted.empty() || !IsKind(kind)) return result;

    if (const Book* book = BookOf(data.set(itemSet), kind)) {
        // Book entries are looked up by the raw name, not its key; a found id of 0 or less falls
        // back to result.
        ItemId found = FindBookEntry(*book, name);
        return found > 0 ? found : result;
    }
    std::int32_t upper = ITEM_Count_ID(data, itemSet, kind);
    // Each id is tried before its twin, so equal labels favour the positive id; "p3*" among
    // vertices keys to "P3*" and matches id 3's twin, giving −3.
    for (ItemId id = 1; id <= upper; ++id) {
        if (NameKey(ITEM_Label_ID(data, itemSet, kind, id)) == wanted) return id;
        if (ITEM_Twin_ID(data, itemSet, kind, id) &&
            NameKey(ITEM_Label_ID(data, itemSet, kind, -id)) == wanted)
            return -id;
    }
    return result;
}

std::int32_t ITEM_IdByName(const ProjectData& data, int kind, const std::string& name) {
    return ITEM_IdByName(data, 0, kind, name);
}

}  // namespace orva
