#pragma once
// Moving whole kinds between a project's files and its record arrays:
// reading one kind into a set (replacing or appending), reading and saving
// the kinds of the project in hand, and reading a whole project.
#include <cstdint>
#include <functional>
#include <string>

#include "data/data_report.h"
#include "data/item_set.h"
#include "data/kind_read.h"
#include "platform/folder_transaction.h"

namespace orva {

// ReadFileAs flag word: append to the target array instead of replacing it.
inline constexpr std::int32_t kReadAppend = 1;
// i_ReadOrvaProject option word: complete the wall-material and speaker-model
// books from the databases, only the entries used by items (1024), only the
// active entries (2048) or all entries (neither).
inline constexpr std::int32_t kCompleteBooks = 512;
inline constexpr std::int32_t kCompleteUsed = 1024;
inline constexpr std::int32_t kCompleteActive = 2048;

// The folder and name the project in hand is read from and saved to (its
// working copy while a project is open).
struct ProjectPlace {
    std::string folder;
    std::string name;
    // For a working copy: the project the user knows these files by, so
    // that messages name its files. Empty: files are named where they are.
    std::string shownFolder = {};
    std::string shownName = {};
};

// Steps of reading a project that belong to other parts of the program.
struct ProjectReadHooks {
    // Loads the base records of a book from the databases; mode 1 = entries
    // used by items, 3 = active entries, 0 = all. Returns 0 or kErrorMarker.
    std::function<std::int32_t(int kind, int mode)> completeBook;
    // Runs after the kinds were read and before the books are completed
    // (the reference check, which repairs what the completion then reads).
    std::function<void()> beforeBooks;
    // The follow-up over the room record after the room data was read.
    std::function<void()> afterRoomRead;
    // Each kind once it has been read, for a progress report.
    std::function<void(int kind)> kindRead;
};

// Reads one kind into set `mode` (0 or 1). Replace (flags without
// kReadAppend): first = 0, last = the array's upper bound. Append: records
// 1..n of the file go to U + 1 .. U + n (first, last), book entries get their
// folder re-indexed into the target's PathList. Returns the reader's code and
// shows its message under "ReadFileAs".
std::int32_t ReadFileAs(ProjectData& data, DataReport& report, const std::string& folder,
                        const std::string& baseName, int kind, std::int32_t& flags, int mode,
                        std::int32_t& first, std::int32_t& last);

// Reads one kind of the project into set 0, when its file holds more than a
// header. An empty project name shows "ReadFile Code 1". A file that could
// not be read is named in data.unreadFiles and in the message, which says
// that it is kept unchanged.
std::int32_t ReadProjectFile(ProjectData& data, DataReport& report, const ProjectPlace& place,
                             int kind, const ProjectReadHooks& hooks = {});

// Reads every kind whose bit (2 to the power of the kind) is set in the mask,
// each defined afresh and given its default entry; then completes the books
// when the options ask for it. 0 or kErrorMarker.
std::int32_t i_ReadOrvaProject(ProjectData& data, DataReport& report, const ProjectPlace& place,
                               std::int32_t kindMask, std::int32_t options = 0,
                               const ProjectReadHooks& hooks = {});

// Saves one kind of set 0: records 0..upper bound, for items 0..the last id
// before the generated ones. Failures are shown under "SaveFile". A kind
// whose file could not be read is not written; a room without records is
// refused (its file would be removed).
std::int32_t SaveProjectFile(ProjectData& data, DataReport& report, const ProjectPlace& place,
                             int kind);
// Saves kinds 1..17 as one set: all files are replaced or none (see
// FolderTransaction), stopping at the first failure. A kind whose file could
// not be read is kept byte for byte (left in place, or copied from where it
// was read). A set without room records is refused, since saving it would
// leave the project without its room data file. 0, or kErrorMarker after the
// failure was shown under "SaveFile".
std::int32_t SaveOrvaProject(ProjectData& data, DataReport& report, const ProjectPlace& place,
                             const FaultHook* hook = nullptr);

// After the set was copied to `to`: the kinds that could not be read are
// kept from their files there.
void MoveUnreadFiles(ProjectData& data, const ProjectPlace& to);

// Why the reader of `kind` answered `code` for `file`, in the user's words
// ("not an ORVA project file", "a record version this program does not
// know" ...).
std::string ReadFailureReason(const std::string& file, int kind, std::int32_t code);

}  // namespace orva
