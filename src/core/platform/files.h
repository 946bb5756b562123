#pragma once
// Whole-file reads and writes. Writes that replace a file go to a temporary
// name in the same folder and are renamed over the old file only when every
// byte is on disk, so a failure half-way leaves the previous file intact.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// The whole file (resolved without case), or nullopt when it is missing,
// unreadable, larger than maxBytes or not a regular file (a FIFO or device
// answers nullopt at once, without blocking).
std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::uint64_t maxBytes = 1ull << 30);

// The writers below leave errno as the failing system call set it.

// Replaces (or creates) `path` with `bytes`: temporary name, flush, rename,
// flush of the folder. A replaced file keeps its permissions; a new one gets
// 0666 less the umask.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);

// The same through the temporary name `temp` chosen by the caller, which
// must not exist yet (false when it does); removed again on failure.
bool WriteFileVia(const std::string& path, const std::string& temp, std::string_view bytes);

// Gives the open file `fd` the permissions of `replaced` (links followed),
// when that exists, so that a file replaced by a new one keeps its mode.
void KeepModeOf(const std::string& replaced, int fd);
// Flushes the folder holding `path` to disk, so that a rename there lasts.
void SyncFolderOf(const std::string& path);

// Appends to `path`, creating it when missing.
bool AppendToFile(const std::string& path, std::string_view bytes);

// Creates a folder (not its parents). True when it exists afterwards.
bool MakeFolder(const std::string& path);
bool MakeFolders(const std::string& path);

// Opens a regular file (links followed) for reading without blocking; -1
// when it is missing, unreadable or anything else than a regular file.
int OpenRegularForReading(const std::string& path);
// How many files OpenRegularForReading has opened in this process: lets a
// test prove that a path reads nothing.
std::uint64_t FilesOpenedForReading();

// The names of the entries of a folder (not "." and ".."), unsorted; none
// when it cannot be read.
std::vector<std::string> EntryNames(const std::string& folder);

// Removes a file or a link. True when it is gone afterwards; false for a
// folder, FIFO or device standing there (it is left alone).
bool RemoveFile(const std::string& path);

// Removes a folder and everything in it. Symbolic links inside are removed
// as links; what they point to is never touched. Returns false when anything
// could not be removed.
bool RemoveTree(const std::string& folder);

// Asks the system to start writing bytes [from, from + length) of the open
// file `fd` to disk now, without waiting for them, so that a later fsync
// waits only for what was written last. A hint: nothing where it is lacking.
void StartWriteback(int fd, std::uint64_t from, std::uint64_t length);
// How many bytes a long write lets gather before it starts their writeback.
inline constexpr std::uint64_t kWritebackStep = std::uint64_t{8} << 20;

// Copies a regular file's bytes to `target` (created or truncated) and
// flushes them to disk. Streams in blocks, so large files need no memory;
// their writeback starts while the copy goes on.
bool CopyFileContents(const std::string& source, const std::string& target);
// Copies a regular file to `target` atomically (temporary name, then rename).
bool CopyFileAtomic(const std::string& source, const std::string& target);
// A name for a temporary file beside `path`, in the same folder, that does
// not exist yet: short whatever the final name's length, and starting with
// ".orva-", so that one left behind by a killed program can be recognised.
std::string TempNameBeside(const std::string& path);

// The system's text for errno value `err` ("No space left on device").
std::string SystemReason(int err);


}  // namespace orva
