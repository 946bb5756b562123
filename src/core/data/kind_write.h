#pragma once
// Writing one kind of a set to its file: the header, the PathList of a book,
// and records first..last. The file is replaced only when every byte is on
// disk (temporary file beside it, then rename).
#include <cstdint>
#include <string>

#include "data/data_report.h"
#include "data/item_set.h"

namespace orva {

// Writes records first..last of the kind's array of set `mode` (0 or 1) to
// folder + base name (+ ".f" + code). first = last = 0 (only the default
// entry) writes no file and removes an existing one. A range past the end of
// the array is cut to the array. Returns 0, or kErrorMarker after reporting
// "Error during execution of WriteFileAs: " + step; `errorText` gets the step
// and, when a system call failed, its reason ("Close: No space left on
// device").
// Numbers outside 1..17: 0, nothing written.
std::int32_t WriteFileAs(ProjectData& data, DataReport& report, const std::string& folder,
                         const std::string& baseName, int kind, std::int32_t first,
                         std::int32_t last, int mode, std::string* errorText = nullptr);

// Writes records first..last of the kind's array of `set` to `path`, a new
// file (staged by a folder transaction): header, PathList of a book, records,
// flushed to disk. A range past the array is cut to it. Returns "" or the
// failing step, with the system's reason as WriteFileAs gives it.
std::string WriteKindToNewFile(const ItemSet& set, int kind, std::int32_t first, std::int32_t last,
                               const std::string& path);

// The bytes WriteFileAs writes for a set (tests, fuzzing).
std::string EncodeKindFile(const ItemSet& set, int kind, std::int32_t first, std::int32_t last);

}  // namespace orva
