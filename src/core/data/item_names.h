#pragma once
// Names of items and book entries: the label every kind shows for an id, and
// the lookup of an id by its label.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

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

// A lookup of ids by name that asks `find` once per distinct name: the
// items of a large set name a handful of entries over and over. Valid while
// the names and ids it looks among stay as they are.
template <class Find>
class NameMemo {
  public:
    explicit NameMemo(Find find) : find_(std::move(find)) {}
    std::int32_t operator()(std::string_view name) {
        if (haveLast_ && name == last_) return lastId_;
        std::string key(name);
        auto it = ids_.find(key);
        if (it == ids_.end()) it = ids_.emplace(key, find_(key)).first;
        last_ = std::move(key);
        lastId_ = it->second;
        haveLast_ = true;
        return lastId_;
    }

  private:
    Find find_;
    std::unordered_map<std::string, std::int32_t> ids_;
    std::string last_;
    std::int32_t lastId_ = 0;
    bool haveLast_ = false;
};

}  // namespace orva
