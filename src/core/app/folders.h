#pragma once
// Database-folder files (.dir), numbered working folders.
#include <cstdint>
#include <string>

#include "platform/folder_lock.h"
#include "platform/program_folders.h"

namespace orva {

// Database kinds 0..10 and their files ("OrvaPro.dir" ...).
inline constexpr int kDatabaseKinds = 11;
const char* DatabaseFolderFile(int kind);
// The usual name of a kind's folder ("Projects", "Speakers" ...). An
// installation file may name the folder a kind starts in, the first time its
// .dir file is made, as "<name> Path" in section [Database Folders].
const char* DatabaseFolderName(int kind);
inline constexpr const char* kDatabaseFoldersSection = "Database Folders";

inline constexpr std::int32_t kDirAutoUpdate = 0x1;       // out: line 2 says YES
inline constexpr std::int32_t kDirWriteAutoUpdate = 0x2;  // in: write line 2 from 0x4
inline constexpr std::int32_t kDirAutoUpdateYes = 0x4;

std::string GetDatabaseFolder(ProgramFolders& folders, int kind, std::int32_t& flags);
void SetDatabaseFolder(ProgramFolders& folders, int kind, std::int32_t flags,
                       const std::string& folder);

// A new folder base + "Dir$NNNN.or$/"; "" when base is missing or all are
// taken. The folder is created exclusively and `lock` takes its in-use mark
// at once, so that no other program offers it as a leftover; a new folder
// whose mark another program grabbed first is passed over. On failure `lock`
// holds nothing.
std::string NewWorkFolder(const std::string& base, FolderLock& lock);
// The same without keeping the mark: the folder counts as a leftover as
// soon as it exists.
std::string NewWorkFolder(const std::string& base);

}  // namespace orva
