/*
 * Case-insensitive file look-ups over POSIX stat and directory scans. Find tries the exact name
 * with stat and otherwise scans the folder for an entry whose lower-case form matches; Resolve
 * applies Find to each component of a path in turn. Each public look-up adds one to a process-wide
 * counter, whatever it does inside, and PathMemo caches answers per path string so a repeated
 * question costs no further look-up.
 */
#include "text/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <vector>

#include "text/letter_case.h"
#include "text/text.h"

namespace orva {
namespace {

// Relaxed order is enough: the counter is a bare tally that orders no other data.
std::atomic<std::uint64_t> pathLookups{0};

// Counts one public look-up; the helpers they share below do not count.
void Count() {
    pathLookups.fetch_add(1, std::memory_order_relaxed);
}

bool StatPath(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0;
}

// The result carries the folder with its trailing slash ("./" for an empty folder) before the
// name; an empty name or one holding '/' gives nullopt.
std::optional<std::string> Find(const std::string& folder, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    std::string dir = folder.empty() ? std::string("./") : WithSlash(folder);
    struct stat st {};
    // stat follows links and accepts any kind of entry, so an exact hit returns without reading
    // the directory.
    if (StatPath(dir + name, st)) return dir + name;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), &::closedir);
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    const std::string wanted = UnicodeLowerCase(name);
    while (dirent* e = ::readdir(d.get())) {
        std::string entry = e->d_name;
        // Several entries may match, such as hall.frd and HALL.frd when "Hall.frd" is asked; names
        // that are not UTF-8 are also tried as Windows-1252.
        if (entry == "." || entry == "..") continue;
        // A name written by a system that kept Windows-1252 bytes on disk is
        // compared by its characters.
        if (UnicodeLowerCase(entry) == wanted ||
            (!IsUtf8(entry) && UnicodeLowerCase(AnsiToUtf8(entry)) == wanted)) {
            // Take the first in name order so that the answer does not depend
            // on the directory's internal order.
            if (!found || entry < *found) found = entry;
        }
    }
    if (!found) return std::nullopt;
    return dir + *found;
}

// Declared ahead so that ResolveNoCase can call it; the definition follows the public functions.
std::string Resolve(const std::string& path);

}  // namespace

std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name) {
    Count();
    return Find(folder, name);
}

std::string NameInFolder(const std::string& folder, const std::string& name) {
    auto existing = FindNoCase(folder, name);
    // The found path always has a '/' before the name, because Find's folder ends in one.
    return existing ? existing->substr(existing->rfind('/') + 1) : name;
}

std::string ResolveNoCase(const std::string& path) {
    Count();
    return Resolve(path);
}

namespace {

std::string Resolve(const std::string& path) {
    struct stat st {};
    // An existing path, spelled as it is, returns at once without reading any directory.
    if (path.empty() || StatPath(path, st)) return path;
    // Walk from the root (or the current directory) one component at a time.
    std::vector<std::string> parts;
    size_t start = 0;
    bool absolute = path[0] == '/';
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        // Empty parts are dropped, so repeated slashes collapse to one in the result.
        if (!part.empty()) parts.push_back(part);
        start = slash + 1;
    }
    bool trailing = path.back() == '/';
    std::string current = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string folder = current.empty() ? std::string("./") : current;
        std::string next;
        if (part == "." || part == "..") {
            next = current + part;
        } else {
            auto hit = Find(folder, part);
            if (!hit) return path;
            // Trace: for "proj/HALL.frd" with Proj/hall.FRD on disk, the first pass looks in "./",
            // finds "./Proj" and keeps "Proj"; the second looks in "Proj/" and keeps "hall.FRD",
            // giving "Proj/hall.FRD".
            next = current + hit->substr(folder.size());
        }
        current = next;
        // A slash goes between components, and after the last one only when the input ended in
        // one.
        if (i + 1 < parts.size() || trailing) current += '/';
    }
    return current;
}

}  // namespace

// Counts once although it resolves both paths; equal device and inode numbers mean one entry, so
// two spellings, or a link and its target, compare equal.
bool SameEntry(const std::string& a, const std::string& b) {
    Count();
    struct stat sa {
    }, sb{};
    return !a.empty() && !b.empty() && StatPath(Resolve(a), sa) &&
           StatPath(Resolve(b), sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool FileExists(const std::string& path) {
    Count();
    struct stat st {};
    return !path.empty() && StatPath(Resolve(path), st) && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
    Count();
    struct stat st {};
    return !path.empty() && StatPath(Resolve(path), st) && S_ISDIR(st.st_mode);
}

bool OtherThanFileAt(const std::string& path) {
    Count();
    struct stat st {};
    return !path.empty() && StatPath(Resolve(path), st) && !S_ISREG(st.st_mode);
}

std::int64_t FileSizeOf(const std::string& path) {
    Count();
    struct stat st {};
    if (path.empty() || !StatPath(Resolve(path), st) || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::uint64_t PathLookups() {
    return pathLookups.load(std::memory_order_relaxed);
}

bool PathMemo::FileExists(const std::string& path) {
    auto it = exists_.find(path);
    // The first answer for each exact path string is kept for the object's life; other spellings
    // of one file are separate keys, and only a new key reaches the counted look-up.
    if (it == exists_.end()) it = exists_.emplace(path, orva::FileExists(path)).first;
    return it->second;
}

std::string PathMemo::ResolveNoCase(const std::string& path) {
    auto it = resolved_.find(path);
    if (it == resolved_.end()) it = resolved_.emplace(path, orva::ResolveNoCase(path)).first;
    return it->second;
}

// "a/b/c.txt" gives "a/b/" and "c.txt"; "c.txt" gives an empty folder; "dir/" gives an empty name.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder.clear();
        name = path;
    } else {
        folder = path.substr(0, slash + 1);
        name = path.substr(slash + 1);
    }
}

std::string CurrentFolder() {
    std::vector<char> buf(4096);
    // When getcwd fails, for example when the path does not fit in 4096 bytes, the relative "./"
    // is returned.
    if (::getcwd(buf.data(), buf.size()) == nullptr) return "./";
    return WithSlash(buf.data());
}

}  // namespace orva
