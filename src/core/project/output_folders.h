#pragma once
// The output file types of a project and the sub-folders they go into: the
// fixed type table with its two default columns, the per-project folder
// table and the list of folder names the user has used.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

inline constexpr int kOutputFileTypes = 15;

struct OutputFileType {
    const char* extension;
    const char* description;
    const char* beginnerFolder;
    const char* advancedFolder;
};

// Types 0..14 in the order the folder table stores them.
const std::array<OutputFileType, kOutputFileTypes>& OutputFileTypes();

// Entry i is the folder name, relative to the project folder, for file type
// i. A table read from a file always has at least kOutputFileTypes entries;
// entries past the known types are kept and written back unchanged.
using OutputFolderTable = std::vector<std::string>;
// The folder names offered for choice, trimmed, unique without regard to case.
using OutputFolderNames = std::vector<std::string>;

enum class DefaultColumn { Beginner = 0, Advanced = 1 };

// The table of one default column (kOutputFileTypes entries).
void DefaultOutputFolders(OutputFolderTable& table, DefaultColumn mode);
// The names offered when no list has been stored yet.
OutputFolderNames DefaultOutputFolderNames();

// The index of `name` in `list` (trimmed, without regard to case); a name not
// yet there is appended trimmed and its new index returned. A name that is
// empty once trimmed is not a folder name: -1, nothing added.
int AddUniqueName(OutputFolderNames& list, std::string_view name);
// The index of `name` in `list` (trimmed, without regard to case) or -1.
int FindName(const OutputFolderNames& list, std::string_view name);

// The list line of a file type: description + " - (*." + extension + ")".
std::string FileTypeLine(int type);

}  // namespace orva
