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

// Splits PATH/NAME.frd into folder and project name; false (with `reason`)
// for a name that is not a room data file.
bool ParseProjectPath(const std::string& path, std::string& folder, std::string& name,
                      std::string& reason);

// Reads every kind of the file set; messages go to `report`.
void ReadFileSet(const std::string& folder, const std::string& name, DataReport& report,
                 FileSet& out);

// Parses the path and reads the set where it lies, touching nothing; false
// with the reason on stderr only when the path is no room data file (whether
// the room data was read, `out.roomRead` tells).
bool ReadFileSetAt(const std::string& path, DataReport& report, FileSet& out);

// Parses the path and reads; false with the reason on stderr when the path
// is no room data file or its room data could not be read.
bool LoadFileSet(const std::string& path, DataReport& report, FileSet& out);

// A text made safe for one tab-separated field.
std::string Field(const std::string& text);

}  // namespace orva::cli
