#pragma once
// Database-folder files (.dir), numbered working folders.
#include <cstdint>
#include <string>

#include "platform/program_folders.h"

namespace orva {

// Database kinds 0..10 and their files ("OrvaPro.dir" ...).
inline constexpr int kDatabaseKinds = 11;
const char* DatabaseFolderFile(int kind);

inline constexpr std::int32_t kDirAutoUpdate = 0x1;       // out: line 2 says YES
inline constexpr std::int32_t kDirWriteAutoUpdate = 0x2;  // in: write line 2 from 0x4
inline constexpr std::int32_t kDirAutoUpdateYes = 0x4;

std::string GetDatabaseFolder(ProgramFolders& folders, int kind, std::int32_t& flags);
void SetDatabaseFolder(ProgramFolders& folders, int kind, std::int32_t flags,
                       const std::string& folder);

// A new folder base + "Dir$NNNN.or$/"; "" when base is missing or all are taken.
std::string NewWorkFolder(const std::string& base);

}  // namespace orva
