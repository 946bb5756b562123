#pragma once
// The tables some catalogue entries show in the list's report view: the
// items of one kind, the project's book entries with their use and origin,
// the recent projects, and the items that can be aimed or looked from.
// Cells are formatted when the view asks for them, so building a table of
// any size costs little; the same texts serve the list view and orva-cli.
#include <functional>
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
    std::vector<RecentProject> recent{};
    // Reports "Preparing List" where building is long; may be null.
    Busy* busy = nullptr;
    // The width of a text in twips as the list shows it, for the measured
    // columns of the base and recent-projects tables; empty: an average
    // character width (DefaultTextWidth), so that the core needs no fonts.
    std::function<int(const std::string&)> textWidth{};
};

// Rough width of a text in twips: 90 twips (6 pixels at 96 dots per inch)
// for every character.
int DefaultTextWidth(const std::string& text);

// The item table of a kind (7, 8, 9, 10, 11, 12, 14, 17; null for any other):
// rows 1..n, or with `withTwins` each item followed by its mirrored twin
// (row -i) where it has one. The table reads `sources.data` whenever a cell
// is asked for, so it must not outlive the data; a row whose item has gone
// since (the project was read again) shows "!ERROR!" texts.
std::shared_ptr<const ListTable> ItemTable(const TableSources& sources, ItemKind kind,
                                           bool withTwins);

// The table a catalogue entry shows; null for any other entry (the desktops
// are not built here):
// - 92..99: the item table of the entry's kind; 161..164, 171..174,
//   181..184: the same with twins.
// - 100..105, the book kinds 1, 2, 3, 4, 16, 15: one row per book entry 1..n
//   (first column headed with the singular label, "Speaker Model" ...),
//   "Used", "Manufacturer" or "Description" as the kind's library reports
//   it for the entry's file (textures through the material library), and
//   "Path": the entry's folder from the book's PathList followed by its main
//   file (base name + ".spk", ".blb", ".mat", ".tex", ".irr", ".irm").
//   All of it is worked out here, with "Preparing List" progress.
// - 70: the recent projects; "Date" is the local modification time of the
//   room data file as "yyyy-mm-dd hh:mm:ss".
std::shared_ptr<const ListTable> EntryTable(const TableSources& sources, int entry);

}  // namespace orva
