#pragma once
// The tables some catalogue entries show in the list's report view: the
// items of one kind, the project's book entries with their use and origin,
// the recent projects, and the items that can be aimed or looked from.
// Cells are formatted when the view asks for them, so building a table of
// any size costs little; the same texts serve the list view and orva-cli.
#include <memory>
#include <string>
#include <vector>

#include "data/item_set.h"
#include "data/kinds.h"
#include "platform/navigator_view.h"
#include "project/main_ini.h"

namespace orva {

struct Libraries;
class Busy;

// What the tables read besides the project data.
struct TableSources {
    const ProjectData& data;
    // Display length unit factor (metres per unit); 0 counts as 1.
    float lengthFactor = 1.0f;
    // For the base tables' manufacturer and description; none: "Could not open".
    Libraries* libraries = nullptr;
    // The recent projects in list order (entry 70).
    std::vector<RecentProject> recent;
    // Reports "Preparing List" where building is long; may be null.
    Busy* busy = nullptr;
};

// The item table of a kind: rows 1..n, or with `withTwins` each item
// followed by its mirrored twin (row -i) where it has one.
std::shared_ptr<const ListTable> ItemTable(const TableSources& sources, ItemKind kind,
                                           bool withTwins);

// The table a catalogue entry shows (70, 92..105, 161..164, 171..174,
// 181..184); null for any other entry (the desktops are not built here).
std::shared_ptr<const ListTable> EntryTable(const TableSources& sources, int entry);

}  // namespace orva
