#pragma once
// Reading a project's file set where it lies, as the program reads a
// project (each kind defined afresh, read, given its default entry), but
// without completing the books and keeping each kind's reader code.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "data/data_report.h"
#include "data/item_set.h"

namespace orva::cli {

struct KindRead {
    std::int32_t code = 0;                    // the kind reader's code
    std::optional<std::int16_t> fileVersion;  // the header's FormatVersion
};

struct FileSet {
    std::string folder;  // with a trailing '/'
    std::string name;    // the project's base name (lower case)
    ProjectData data;
    std::array<KindRead, 18> kinds{};  // indexed by kind
    bool roomRead = false;
    std::string reason;  // why the room data was not read
};

// Parses the path and brings its folder to a finished state: a save that
// was interrupted there is finished or undone. False with the reason on
// stderr when the path is no room data file or the folder cannot be brought
// to an end (a read-only folder, a damaged journal). Every command that reads
// a project starts here.
bool FindProject(const std::string& path, std::string& folder, std::string& name);

// Reads every kind of the file set; messages go to `report`.
void ReadFileSet(const std::string& folder, const std::string& name, DataReport& report,
                 FileSet& out);

// Finds the project (FindProject) and reads the set where it lies; false
// with the reason on stderr only when FindProject fails (whether the room
// data was read, `out.roomRead` tells).
bool ReadFileSetAt(const std::string& path, DataReport& report, FileSet& out);

// Finds the project (FindProject) and reads; false with the reason on
// stderr when FindProject fails or its room data could not be read.
bool LoadFileSet(const std::string& path, DataReport& report, FileSet& out);

// A text made safe for one tab-separated field.
std::string Field(const std::string& text);

}  // namespace orva::cli
