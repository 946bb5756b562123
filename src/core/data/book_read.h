#pragma once
// Completing the project's books from the databases: finding and reading the
// base files of an entry (ReadBase), of one entry (i_ReadBookEntry) and of a
// whole book (i_ReadBook), and the hooks that plug this into reading a
// project.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/data_report.h"
#include "data/item_set.h"
#include "data/project_files.h"
#include "platform/ui.h"

namespace orva {

// What reading bases needs: the project's data (books and items of set 0,
// the base arrays, set 1 for case geometry), where messages go, the Ui for
// the file dialog, and the folders searched after an entry's own folder.
struct BaseContext {
    ProjectData& data;
    DataReport& report;
    Ui& ui;
    // The search list of a book kind (e.g. BaseSearchFolders); may be empty.
    std::function<std::vector<std::string>(int kind)> searchFolders;
    // Never ask the user for a missing base file (opening a project: the
    // reference check before the completion has logged what is missing).
    bool silent = false;
    // Opening and re-reading: an entry whose base file is found nowhere keeps
    // its name (its records stay the built-in ones in memory), so that the
    // project is saved naming what it named; only the explicit check
    // replaces such references.
    bool keepMissing = false;
    // How many entries i_ReadBook turned into their book's default entry.
    int fellBack = 0;
};

// ReadBase flag: never ask the user; a missing file is answered with 1.
inline constexpr std::int32_t kBaseSilent = 1;

// ReadBase results besides 0 and the reader codes 1..5 and kErrorMarker.
inline constexpr std::int32_t kBaseWrongPage = 6;   // "Wrong Page" + id was shown
inline constexpr std::int32_t kBaseNotDefined = 7;  // "Base File Not Defined " + name
inline constexpr std::int32_t kBaseCancelled = 8;   // the user cancelled the file dialog

// Finds and reads one base file of one entry of a book of set 0:
// - "SPHERE" (speaker models), "ABSORBER" (wall materials) and the default
//   entry take the built-in records and read no file;
// - the file, base name (trimmed, lower case) + "." + extension of the part
//   (speaker models: then ".hor" for the main record), is looked for in the
//   entry's folder, then in the search list, by name without case;
// - missing main (1) or lobe (2) files are shown as "Cannot Find Base File "
//   + name and offered in a file dialog, unless kBaseSilent; a picked file
//   becomes the entry's base name and folder (added to the PathList);
// - main, lobe and phase records and materials go to the base arrays, case
//   geometry parts are read into set 1 with ReadFileAs, other parts are only
//   found.
std::int32_t ReadBase(BaseContext& ctx, int kind, int part, ItemId entryId, std::int32_t flags);

// Reads the bases of one entry: speaker models their main record and lobes,
// and phases when there are any; wall materials their material; the other
// books their main file. 0, or kErrorMarker when they could not be read.
std::int32_t i_ReadBookEntry(BaseContext& ctx, int kind, ItemId entryId);

// i_ReadBook modes.
inline constexpr int kBookAll = 0;
inline constexpr int kBookUsed = 1;    // entries named by the project's items
inline constexpr int kBookActive = 3;  // entries with the active bit

// Defines the base arrays of the speaker-model or wall-material book afresh
// and reads the bases of the selected entries. An entry whose bases cannot
// be read takes its book's default name ("SPHERE", "ABSORBER"), and so do
// the loudspeakers' model names and the faces' material names that named it
// (with ctx.keepMissing, one whose file is missing keeps its name);
// in the active mode every item's entry id is then looked up again by name.
// Other book kinds keep no base records here: 0. Returns 0, or kErrorMarker
// after "Error during execution of i_ReadBook: " + step.
std::int32_t i_ReadBook(BaseContext& ctx, int kind, int mode);

// The hooks with which i_ReadOrvaProject completes the books through `ctx`
// (which must outlive them).
ProjectReadHooks MakeProjectReadHooks(BaseContext& ctx);

}  // namespace orva
