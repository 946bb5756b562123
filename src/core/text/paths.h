#pragma once
// File-system look-ups that ignore the case of names. Projects and databases
// copied from Windows carry mixed-case names (HALL.FRD beside hall.fvt); every
// open and existence test of settings, project and base files resolves its
// path here first.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace orva {

// The path of an existing entry whose name matches `name` in `folder` without
// regard to case, the letters of every script of letter_case.h (an exact
// match wins). nullopt when there is none.
std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name);

// The name `name` has in `folder`: the spelling of an existing entry that
// matches it without regard to case, else `name` itself.
std::string NameInFolder(const std::string& folder, const std::string& name);

// `path` resolved component by component without regard to case. Returns the
// path as found on disk, or `path` unchanged when some component is missing.
std::string ResolveNoCase(const std::string& path);

// True when both paths name one existing file or folder (links followed,
// names resolved without case).
bool SameEntry(const std::string& a, const std::string& b);

bool FileExists(const std::string& path);    // a regular file (resolved without case)
bool FolderExists(const std::string& path);  // a directory (resolved without case)
// Something stands at `path` (resolved without case, links followed) that
// is not a regular file: a folder, FIFO, device or socket. Such an entry
// where a file is expected is unreadable, never missing.
bool OtherThanFileAt(const std::string& path);
// Size of a regular file, or -1 when it does not exist.
std::int64_t FileSizeOf(const std::string& path);

// How many look-ups the functions above have made in this process (one per
// call, whatever it costs inside): lets a test prove that a check asks the
// file system once per name rather than once per use.
std::uint64_t PathLookups();

// FileExists and ResolveNoCase for a run of a check that asks about the same
// few names for many items: each path is looked up once, the files being
// taken not to change during the run.
class PathMemo {
  public:
    bool FileExists(const std::string& path);
    std::string ResolveNoCase(const std::string& path);

  private:
    std::unordered_map<std::string, bool> exists_;
    std::unordered_map<std::string, std::string> resolved_;
};

// Split "dir/name" into the folder (with trailing '/') and the name.
void SplitPath(const std::string& path, std::string& folder, std::string& name);

// The current directory with a trailing '/'.
std::string CurrentFolder();

}  // namespace orva
