#pragma once
// Reading the database files of the books: the header of a base file and
// the readers of the speaker-model main record, lobe and phase data and wall
// material. The readers answer 0 success, 1 file missing, 2 file empty,
// 3 header rejected, 4 unknown version, 5 record length does not match, or
// kErrorMarker when a run-time error was trapped (reported as "Error during
// execution of " + reader + ": " + step). They read the first record after
// the header; version 0 records are converted and set kReadConverted in the
// flag word. The target is replaced only by a record read whole.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/base_records.h"
#include "data/data_report.h"
#include "data/file_header.h"

namespace orva {

// The name of a base file: the cleaned base name as given when it already
// ends in "." + the part's extension (for the speaker-model main record also
// ".hor"), otherwise with "." + extension appended; "" when the part has no
// file.
std::string BaseFileName(const std::string& baseName, int kind, int part);

// Opens folder + BaseFileName and checks its header like i_GetFileHeader
// (-1 missing, -2 empty, 1..5, 0, kErrorMarker), except that the kind code
// must be the book kind's own.
std::int32_t i_GetBaseHeader(DataReport& report, const std::string& folder,
                             const std::string& baseName, int kind, int part, OpenedKindFile& out);

std::int32_t i_GetBaseHorn(DataReport& report, const std::string& folder,
                           const std::string& baseName, SpeakerModelBase& target,
                           std::int32_t& flags);
std::int32_t i_GetBaseLobe(DataReport& report, const std::string& folder,
                           const std::string& baseName, PatternBase& target, std::int32_t& flags);
std::int32_t i_GetBasePhas(DataReport& report, const std::string& folder,
                           const std::string& baseName, PatternBase& target, std::int32_t& flags);
std::int32_t i_GetBaseWall(DataReport& report, const std::string& folder,
                           const std::string& baseName, WallBase& target, std::int32_t& flags);

// The same readers on the bytes of a file (tests, fuzzing); `part` chooses
// lobes or phases for PatternBase.
std::int32_t ReadBaseBytes(DataReport& report, std::string_view bytes, SpeakerModelBase& target,
                           std::int32_t& flags);
std::int32_t ReadBaseBytes(DataReport& report, std::string_view bytes, int part,
                           PatternBase& target, std::int32_t& flags);
std::int32_t ReadBaseBytes(DataReport& report, std::string_view bytes, WallBase& target,
                           std::int32_t& flags);

}  // namespace orva
