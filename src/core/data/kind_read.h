#pragma once
// The kind readers: one kind's file into its record array, converting older
// layouts. Every reader answers 0 success, 1 file missing, 2 file empty,
// 3 header rejected, 4 unknown FormatVersion, 5 record length does not
// match, or kErrorMarker when a run-time error was trapped (then reported as
// "Error during execution of " + reader + ": " + step). Codes 1..3 leave the
// target untouched; 4 and 5 leave it sized to 0..count with empty records.
// The flag word gets kReadConverted when older records were converted.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_report.h"
#include "data/item_set.h"

namespace orva {

inline constexpr std::int32_t kReadConverted = 2;

using BookEntries = std::vector<BookEntry>;

std::int32_t i_GetFileHornBook(DataReport& report, const std::string& folder,
                               const std::string& baseName, BookEntries& target, PathList& paths,
                               std::int32_t& flags);
std::int32_t i_GetFileBulbBook(DataReport& report, const std::string& folder,
                               const std::string& baseName, BookEntries& target, PathList& paths,
                               std::int32_t& flags);
std::int32_t i_GetFileWallBook(DataReport& report, const std::string& folder,
                               const std::string& baseName, BookEntries& target, PathList& paths,
                               std::int32_t& flags);
std::int32_t i_GetFileTapeBook(DataReport& report, const std::string& folder,
                               const std::string& baseName, BookEntries& target, PathList& paths,
                               std::int32_t& flags);
std::int32_t i_GetFileIModBook(DataReport& report, const std::string& folder,
                               const std::string& baseName, BookEntries& target, PathList& paths,
                               std::int32_t& flags);
std::int32_t i_GetFileIRadBook(DataReport& report, const std::string& folder,
                               const std::string& baseName, BookEntries& target, PathList& paths,
                               std::int32_t& flags);
std::int32_t i_GetFileRoom(DataReport& report, const std::string& folder,
                           const std::string& baseName, std::vector<RoomRecord>& target,
                           std::int32_t& flags);
std::int32_t i_GetFileVrtx(DataReport& report, const std::string& folder,
                           const std::string& baseName, std::vector<Vertex>& target,
                           std::int32_t& flags);
std::int32_t i_GetFileEdge(DataReport& report, const std::string& folder,
                           const std::string& baseName, std::vector<Edge>& target,
                           std::int32_t& flags);
std::int32_t i_GetFileFace(DataReport& report, const std::string& folder,
                           const std::string& baseName, std::vector<Face>& target,
                           std::int32_t& flags);
std::int32_t i_GetFileLspk(DataReport& report, const std::string& folder,
                           const std::string& baseName, std::vector<Loudspeaker>& target,
                           std::int32_t& flags);
std::int32_t i_GetFileArea(DataReport& report, const std::string& folder,
                           const std::string& baseName, std::vector<AudienceArea>& target,
                           std::int32_t& flags);
std::int32_t i_GetFileSeat(DataReport& report, const std::string& folder,
                           const std::string& baseName, std::vector<Seat>& target,
                           std::int32_t& flags);
std::int32_t i_GetFileBody(DataReport& report, const std::string& folder,
                           const std::string& baseName, std::vector<Object>& target,
                           std::int32_t& flags);
std::int32_t i_GetFileLamp(DataReport& report, const std::string& folder,
                           const std::string& baseName, std::vector<Lamp>& target,
                           std::int32_t& flags);
std::int32_t i_GetFileDiod(DataReport& report, const std::string& folder,
                           const std::string& baseName, std::vector<IrEmitter>& target,
                           std::int32_t& flags);

// The reader of `kind` into the set's array (and PathList for books). Kind 6
// and numbers outside 1..17 have no reader: 0, nothing read.
std::int32_t ReadKindFile(DataReport& report, const std::string& folder,
                          const std::string& baseName, int kind, ItemSet& target,
                          std::int32_t& flags);
// The same from the bytes of a file in memory (tests, fuzzing).
std::int32_t ReadKindBytes(DataReport& report, std::string_view bytes, int kind, ItemSet& target,
                           std::int32_t& flags);

}  // namespace orva
