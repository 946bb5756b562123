/*
 * Reads, writes, copies and removes files and folders for the rest of the program. A read goes
 * through ResolveNoCase, then OpenRegularForReading, which counts every open in one process-wide
 * atomic, then a size check and a read loop. A replacing write or copy fills a fresh name from
 * TempNameBeside, flushes it, gives it the old file's mode, renames it over the target, and then
 * flushes the folder. Cleanup after a failure runs under KeepingErrno, so the caller still sees
 * the errno of the call that failed.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// Relaxed order is enough: only the count is read, and nothing else is ordered by it.
std::atomic<std::uint64_t> filesOpenedForReading{0};

// Keeps errno as the failing call left it while its failure is tidied up,
// so that the caller can tell the user why.
struct KeepingErrno {
    // Captured at construction, so the object must be declared after the failing call and before
    // the cleanup calls that may change errno.
    int saved = errno;
    ~KeepingErrno() { errno = saved; }
};

// Loops over short writes. For 10 bytes where the first write returns 4, the next write starts at
// offset 4 for the remaining 6. EINTR retries; any other error returns false. Empty input returns
// true without calling write.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// O_NOFOLLOW makes a link in the place of `name` fail to open rather than be followed. A failure
// does not stop the walk: everything else is still removed, and only the result turns false.
bool RemoveTreeAt(int parentFd, const char* name) {
    int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::fdopendir(fd), &::closedir);
    if (!d) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (dirent* e = ::readdir(d.get())) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        struct stat st {};
        if (::fstatat(fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // The recursion sits first in the expression, so it runs even after an earlier
            // failure.
            ok = RemoveTreeAt(fd, entry.c_str()) && ok;
        } else if (::unlinkat(fd, entry.c_str(), 0) != 0) {
            ok = false;
        }
    }
    // The listing is closed before its folder is removed from the parent.
    d.reset();
    return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 && ok;
}

}  // namespace

std::string TempNameBeside(const std::string& path) {
    static std::mt19937_64 rng{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string folder, name;
    SplitPath(path, folder, name);
    std::string candidate;
    struct stat st {};
    do {
        // Short, whatever the length of the final name, and recognisable as
        // ours, so that one left by a killed program can be cleared away.
        candidate = folder + ".orva-";
        auto bits = rng();
        // Takes 16 hex digits from one 64-bit draw, lowest four bits first. For folder "docs/"
        // this gives "docs/.orva-" plus 16 digits plus ".tmp".
        for (int i = 0; i < 16; ++i, bits >>= 4) candidate.push_back(hex[bits & 0xF]);
        candidate += ".tmp";
    } while (::lstat(candidate.c_str(), &st) == 0);
    return candidate;
}

int OpenRegularForReading(const std::string& path) {
    // Anything but a regular file (after links) is unreadable at once: a FIFO
    // or a device standing where a file is expected would block an open.
    struct stat st {};
    // The stat check comes before the open because opening a FIFO would block without O_NONBLOCK.
    // The fstat after the open catches a name that was swapped for something else in between.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // Counted even when the fstat below then rejects the file.
    filesOpenedForReading.fetch_add(1, std::memory_order_relaxed);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::uint64_t FilesOpenedForReading() {
    return filesOpenedForReading.load(std::memory_order_relaxed);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t maxBytes) {
    std::string real = ResolveNoCase(path);
    int fd = OpenRegularForReading(real);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // The size comes from the open descriptor. The loop stops at end of file, so a file that
    // shrank meanwhile gives fewer bytes, and one that grew is cut at the size seen here.
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(done);
    return out;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    std::string target = ResolveNoCase(path);
    return WriteFileVia(target, TempNameBeside(target), bytes);
}

bool WriteFileVia(const std::string& path, const std::string& temp, std::string_view bytes) {
    std::string target = ResolveNoCase(path);
    // O_EXCL makes an existing temporary name fail instead of being overwritten. A new file gets
    // 0666 less the umask.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    KeepModeOf(target, fd);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close runs even after a failed write or fsync; its result is counted because a write error
    // may surface only at close.
    ok = (::close(fd) == 0) && ok;
    // Renaming only after fsync and close leaves the target as either the whole old file or the
    // whole new one.
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        KeepingErrno keep;
        ::unlink(temp.c_str());
        return false;
    }
    // A failure of this flush is not reported; the rename has already happened.
    SyncFolderOf(target);
    return true;
}

void KeepModeOf(const std::string& replaced, int fd) {
    struct stat st {};
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    if (::stat(replaced.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
}

void SyncFolderOf(const std::string& path) {
    std::string folder, name;
    SplitPath(path, folder, name);
    // A bare name has an empty folder, which stands for the current directory.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    std::string target = ResolveNoCase(path);
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    return (::close(fd) == 0) && ok;
}

bool MakeFolder(const std::string& path) {
    // A failed mkdir still answers true when FolderExists then finds the path.
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    return FolderExists(path);
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::string p = WithSlash(path);
    // Starting at index 1 skips a leading '/'. For p "/x/y/", the parts tried are "/x" and then
    // "/x/y". EEXIST is tolerated because another process may create a part between the check and
    // mkdir.
    for (size_t i = 1; i < p.size(); ++i) {
        if (p[i] != '/') continue;
        std::string part = p.substr(0, i);
        if (!FolderExists(part) && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return FolderExists(path);
}

std::vector<std::string> EntryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(folder.c_str()), &::closedir);
    if (!d) return names;
    while (dirent* e = ::readdir(d.get())) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    return names;
}

bool RemoveFile(const std::string& path) {
    std::string real = ResolveNoCase(path);
    struct stat st {};
    // A name already missing counts as removed.
    if (::lstat(real.c_str(), &st) != 0) return errno == ENOENT;
    // A FIFO, device or folder standing there is not ours to remove.
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return false;
    if (::unlink(real.c_str()) == 0) return true;
    return errno == ENOENT;
}

bool RemoveTree(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    if (f.empty() || f == "/") return false;
    struct stat st {};
    if (::lstat(f.c_str(), &st) != 0) return errno == ENOENT;
    // A link named as the folder is removed as a link, never followed.
    if (!S_ISDIR(st.st_mode)) return ::unlink(f.c_str()) == 0;
    return RemoveTreeAt(AT_FDCWD, f.c_str());
}

// sync_file_range exists only where its flag macro is defined; elsewhere the call does nothing.
void StartWriteback(int fd, std::uint64_t from, std::uint64_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(length),
                      SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)from;
    (void)length;
#endif
}

bool CopyFileContents(const std::string& source, const std::string& target) {
    int in = OpenRegularForReading(ResolveNoCase(source));
    if (in < 0) return false;
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        KeepingErrno keep;
        ::close(in);
        return false;
    }
    // A 1 MiB block. With kWritebackStep at 8 MiB, writeback starts for [0, 8 MiB) after the
    // eighth block, then for [8, 16 MiB), and so on.
    std::string buffer(1 << 20, '\0');
    bool ok = true;
    std::uint64_t written = 0, writtenBack = 0;
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!WriteAll(out, std::string_view(buffer.data(), static_cast<size_t>(n)))) {
            ok = false;
            break;
        }
        written += static_cast<std::uint64_t>(n);
        if (written - writtenBack >= kWritebackStep) {
            StartWriteback(out, writtenBack, written - writtenBack);
            writtenBack = written;
        }
    }
    // fsync runs only when everything before it succeeded; close always runs.
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    KeepingErrno keep;
    ::close(in);
    return ok;
}

bool CopyFileAtomic(const std::string& source, const std::string& target) {
    std::string real = ResolveNoCase(target);
    // The temporary name lies in the target's own folder, so the rename below stays within one
    // file system.
    std::string temp = TempNameBeside(real);
    bool ok = CopyFileContents(source, temp);
    struct stat st {};
    // Only a target that already exists passes its mode on; a new file keeps the mode from its
    // creation. A chmod failure is ignored.
    if (ok && ::stat(real.c_str(), &st) == 0) ::chmod(temp.c_str(), st.st_mode & 07777);
    ok = ok && ::rename(temp.c_str(), real.c_str()) == 0;
    if (!ok) {
        KeepingErrno keep;
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(real);
    return true;
}

std::string SystemReason(int err) {
    return std::strerror(err);
}

}  // namespace orva
