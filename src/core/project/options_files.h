#pragma once
// The two files behind the project options: the project's options file
// (folder + base name + ".ini") with its output folder table, and the
// program-wide list of output folder names ORVASubF.ini in OrvaPath. Both
// open with the 30-byte file header of the project files, marked with the
// byte 4 after "ORVA" so that the project file readers reject them.
#include <cstdint>
#include <string>
#include <string_view>

#include "project/output_folders.h"

namespace orva {

inline constexpr const char* kOptionsKindCode = "ii";
inline constexpr const char* kOutputFolderNamesFile = "ORVASubF.ini";

// Results of the readers.
inline constexpr int kOptionsRead = 0;
inline constexpr int kOptionsMissing = 1;
inline constexpr int kOptionsDamaged = 2;

std::string ProjectOptionsFile(const std::string& folder, const std::string& baseName);

// Header (reserved, count and record length 0), the number of entries, then
// the table as one string array.
std::string EncodeOutputFolderList(const OutputFolderTable& table);
// A table of fewer than kOutputFileTypes entries is completed from the
// Beginner column. Damaged bytes give the whole Beginner column and
// kOptionsDamaged. The number of entries in front of the array is not used:
// the array's own descriptor says how many strings follow.
int DecodeOutputFolderList(std::string_view bytes, OutputFolderTable& table);
// kOptionsMissing (Beginner column) when the file does not exist.
int ReadOutputFolderList(const std::string& folder, const std::string& baseName,
                         OutputFolderTable& table);
// False when the file could not be written (the old file is then left intact).
bool WriteOutputFolderList(const std::string& folder, const std::string& baseName,
                           const OutputFolderTable& table);

// Header with the reserved field 1 and the count field holding the list's
// upper index, then the names as one string array.
std::string EncodeOutputFolderNames(const OutputFolderNames& names);
// The default names (and kOptionsDamaged) unless the header carries the
// reserved value 1 and an upper index >= 0 and the array reads whole.
int DecodeOutputFolderNames(std::string_view bytes, OutputFolderNames& names);
int ReadOutputFolderNames(const std::string& orvaPath, OutputFolderNames& names);
bool WriteOutputFolderNames(const std::string& orvaPath, const OutputFolderNames& names);

}  // namespace orva
