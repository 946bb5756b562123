#pragma once
// Names of items and book entries: the label every kind shows for an id, and
// the lookup of an id by its label.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/item_set.h"

namespace orva {

// What names are compared by: cut at the first NUL, trimmed and upper-cased
// as the Windows-1252 letters are (so "zürich" matches "ZÜRICH").
std::string NameKey(std::string_view name);

// The label of an id: vertices "P" + n, edges "L" + n, faces "F" + n, with
// "*" for a twin (negative id); books the entry name; the room its hall name;
// the other kinds the record's name, or its twin name for a negative id.
// Cut at the first NUL and trimmed; "!ERROR!" when the id cannot be resolved
// (no kind, out of range, a negative id of a book or the room).
std::string ITEM_Label_ID(const ProjectData& data, int itemSet, int kind, ItemId id);
std::string ITEM_Label_ID(const ProjectData& data, int kind, ItemId id);

// The id whose label equals `name` (compared by NameKey): items 1..upper
// bound in order, each followed by its twin when it has one (then -id).
// The default names of the kind ("SPHERE", "SPHERELIGHT", "ABSORBER", "WALL",
// "P0", "MODULATOR", "RADIATOR"), "" and "-" give 0 when nothing else matches;
// kErrorMarker when nothing matches at all.
std::int32_t ITEM_IdByName(const ProjectData& data, int itemSet, int kind, const std::string& name);
std::int32_t ITEM_IdByName(const ProjectData& data, int kind, const std::string& name);

}  // namespace orva
