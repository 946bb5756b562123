#include "platform/folder_transaction.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "platform/files.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr std::string_view kJournalHead = "ORVA folder transaction 1\n";
constexpr size_t kMaxJournalBytes = 64 * 1024;
constexpr size_t kMaxEntries = 256;
constexpr size_t kIdLength = 8;
// Temporary files of single-file writes are taken for leftovers only when
// this old: such a write holds no lock, so a young one may still be going on.
constexpr auto kStaleAfter = std::chrono::hours(1);

std::string NewId() {
    static std::mt19937_64 rng{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string id;
    auto bits = rng();
    for (size_t i = 0; i < kIdLength; ++i, bits >>= 4) id.push_back(hex[bits & 0xF]);
    return id;
}

bool IsHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string Prefix(const std::string& id) {
    return std::string(kTransactionPrefix) + id;
}
std::string NewName(const std::string& id, size_t i) {
    return Prefix(id) + "-" + std::to_string(i) + ".new";
}
std::string OldName(const std::string& id, size_t i) {
    return Prefix(id) + "-" + std::to_string(i) + ".old";
}
std::string JournalName(const std::string& id) {
    return Prefix(id) + ".jnl";
}
std::string JournalTempName(const std::string& id) {
    return Prefix(id) + ".jtmp";
}
std::string DoneName(const std::string& id) {
    return Prefix(id) + ".done";
}

// A name a transaction may write: one file of the folder, not one of ours.
bool ValidName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\n\0", 3)) == std::string_view::npos &&
           name.substr(0, kTransactionPrefix.size()) != kTransactionPrefix && name.size() <= 255;
}

bool Exists(int dirFd, const std::string& name) {
    struct stat st {};
    return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsRegular(int dirFd, const std::string& name, struct stat* out = nullptr) {
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (out) *out = st;
    return true;
}

bool IsLink(int dirFd, const std::string& name) {
    struct stat st {};
    return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// Removes a regular file of ours, or a link (a replaced name that was a
// link is moved aside as one): the link itself, never what it points to.
// True when it is gone.
bool UnlinkFile(int dirFd, const std::string& name) {
    if (!Exists(dirFd, name)) return true;
    if (!IsRegular(dirFd, name) && !IsLink(dirFd, name)) return false;
    return ::unlinkat(dirFd, name.c_str(), 0) == 0 || errno == ENOENT;
}

bool SyncFolder(int dirFd) {
    // Some file systems cannot sync a folder; the renames still happen in order.
    return ::fsync(dirFd) == 0 || errno == EINVAL || errno == EROFS;
}

// Takes the folder's advisory lock, waiting a few seconds at most. A file
// system without such locks is used without one.
bool LockFolder(int dirFd) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::flock(dirFd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

int OpenFolder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::string Folder(const std::string& folder) {
    return WithSlash(folder);
}

// ": " + why a system call failed, or "" when errno tells nothing.
std::string Reason(int err) {
    return err == 0 ? std::string() : ": " + SystemReason(err);
}

// One step of recovery or commit under the hook; false when it is to fail
// or stop (`stopped` tells which).
bool HookStep(const FaultHook* hook, std::string_view name, bool& stopped) {
    if (!hook || !*hook) return true;
    // A hook that fails a step may set errno as the failing call would.
    errno = 0;
    FaultAction a = (*hook)(name);
    if (a == FaultAction::Stop) stopped = true;
    return a == FaultAction::Go;
}

// Undoes an unfinished transaction: what was moved aside comes back, what
// was put in place goes. Idempotent, so an undo interrupted in its turn is
// simply run again.
bool Undo(int dirFd, const TransactionJournal& j, const FaultHook* hook, bool& stopped,
          std::string& failed) {
    for (size_t k = j.entries.size(); k-- > 0;) {
        const auto& e = j.entries[k];
        std::string old = OldName(j.id, k);
        if (Exists(dirFd, old)) {
            if (!HookStep(hook, "restore " + e.name, stopped) ||
                ::renameat(dirFd, old.c_str(), dirFd, e.name.c_str()) != 0) {
                failed = e.name + Reason(errno);
                return false;
            }
        } else if (!e.existed && e.write && !Exists(dirFd, NewName(j.id, k)) &&
                   Exists(dirFd, e.name)) {
            if (!HookStep(hook, "remove new " + e.name, stopped) || !UnlinkFile(dirFd, e.name)) {
                failed = e.name + Reason(errno);
                return false;
            }
        }
    }
    for (size_t k = 0; k < j.entries.size(); ++k) UnlinkFile(dirFd, NewName(j.id, k));
    if (!HookStep(hook, "sync", stopped) || !SyncFolder(dirFd)) {
        failed = Reason(errno);
        return false;
    }
    if (!HookStep(hook, "remove journal", stopped)) {
        failed = JournalName(j.id);
        return false;
    }
    UnlinkFile(dirFd, JournalName(j.id));
    UnlinkFile(dirFd, DoneName(j.id));
    return true;
}

// Finishes a transaction whose files are all in place. The removals are
// synced too, so that a power cut cannot bring back a journal whose moved-
// aside files are gone.
void Finish(int dirFd, const TransactionJournal& j, const FaultHook* hook, bool& stopped) {
    for (size_t k = 0; k < j.entries.size(); ++k) {
        if (!HookStep(hook, "remove old " + j.entries[k].name, stopped)) return;
        UnlinkFile(dirFd, OldName(j.id, k));
        UnlinkFile(dirFd, NewName(j.id, k));
    }
    if (!HookStep(hook, "remove journal", stopped)) return;
    UnlinkFile(dirFd, JournalName(j.id));
    UnlinkFile(dirFd, DoneName(j.id));
    if (HookStep(hook, "sync removals", stopped)) SyncFolder(dirFd);
}

std::optional<std::string> ReadSmallFile(int dirFd, const std::string& name) {
    struct stat st {};
    if (!IsRegular(dirFd, name, &st) || static_cast<size_t>(st.st_size) > kMaxJournalBytes)
        return std::nullopt;
    Fd f{::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW)};
    if (f.fd < 0) return std::nullopt;
    std::string bytes(kMaxJournalBytes + 1, '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

bool OldEnough(const struct stat& st) {
    auto mtime = std::chrono::system_clock::from_time_t(st.st_mtime);
    return std::chrono::system_clock::now() - mtime >= kStaleAfter;
}

// Temporary names of earlier versions of this program: "." + file + ".tmp" +
// digits, beside a project, options or desk file.
bool LegacyTemporary(const std::string& name) {
    if (name.size() < 7 || name[0] != '.') return false;
    auto tmp = name.rfind(".tmp");
    if (tmp == std::string::npos || tmp + 4 >= name.size() ||
        !std::all_of(name.begin() + static_cast<long>(tmp) + 4, name.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::string inner = LowerCase(name.substr(1, tmp - 1));
    auto dot = inner.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = inner.substr(dot + 1);
    return ext == "edk" || ext == "ini" || (ext.size() == 3 && ext[0] == 'f');
}

// What a name of ours in a folder is.
enum class Ours { None, Transaction, SingleWrite, Legacy };

Ours Classify(const std::string& name, std::string& id) {
    if (LegacyTemporary(name)) return Ours::Legacy;
    const size_t p = kTransactionPrefix.size();
    if (name.compare(0, p, kTransactionPrefix) != 0) return Ours::None;
    std::string_view rest(name);
    rest.remove_prefix(p);
    // A single-file write: 16 hex digits + ".tmp".
    if (rest.size() == 20 && IsHex(rest.substr(0, 16)) && rest.substr(16) == ".tmp")
        return Ours::SingleWrite;
    if (rest.size() < kIdLength + 4 || !IsHex(rest.substr(0, kIdLength))) return Ours::None;
    id = std::string(rest.substr(0, kIdLength));
    std::string_view tail = rest.substr(kIdLength);
    if (tail == ".jnl" || tail == ".jtmp" || tail == ".done") return Ours::Transaction;
    // "-" + index + ".new" or ".old"
    if (tail.size() < 6 || tail[0] != '-' ||
        (tail.substr(tail.size() - 4) != ".new" && tail.substr(tail.size() - 4) != ".old"))
        return Ours::None;
    std::string_view index = tail.substr(1, tail.size() - 5);
    bool digits =
        !index.empty() && index.size() <= 4 &&
        std::all_of(index.begin(), index.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    return digits ? Ours::Transaction : Ours::None;
}

}  // namespace

// ---------------------------------------------------------------- journal

std::string EncodeJournal(const TransactionJournal& journal) {
    std::string out(kJournalHead);
    out += "id " + journal.id + "\n";
    for (const auto& e : journal.entries) {
        out += e.write ? "W " : "D ";
        out += e.existed ? "1 " : "0 ";
        out += e.name + "\n";
    }
    out += "end\n";
    return out;
}

bool DecodeJournal(std::string_view bytes, TransactionJournal& journal) {
    journal = {};
    if (bytes.size() > kMaxJournalBytes || bytes.substr(0, kJournalHead.size()) != kJournalHead)
        return false;
    bytes.remove_prefix(kJournalHead.size());
    bool idSeen = false, ended = false;
    std::set<std::string, std::less<>> names;
    while (!bytes.empty()) {
        auto nl = bytes.find('\n');
        if (nl == std::string_view::npos || ended) return false;
        std::string_view line = bytes.substr(0, nl);
        bytes.remove_prefix(nl + 1);
        if (!idSeen) {
            if (line.substr(0, 3) != "id " || line.size() != 3 + kIdLength ||
                !IsHex(line.substr(3)))
                return false;
            journal.id = std::string(line.substr(3));
            idSeen = true;
        } else if (line == "end") {
            ended = true;
        } else {
            if (line.size() < 5 || (line[0] != 'W' && line[0] != 'D') || line[1] != ' ' ||
                (line[2] != '0' && line[2] != '1') || line[3] != ' ')
                return false;
            std::string_view name = line.substr(4);
            if (!ValidName(name) || !names.insert(std::string(name)).second ||
                journal.entries.size() >= kMaxEntries)
                return false;
            journal.entries.push_back({line[0] == 'W', line[2] == '1', std::string(name)});
        }
    }
    return ended;
}

// ---------------------------------------------------------------- recovery

namespace {

// Recovery of a folder whose lock the caller holds.
bool RecoverAt(int dirFd, const std::string& folder, std::string* error, const FaultHook* hook,
               bool& stopped) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::vector<std::string> ours;
    {
        int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) return true;
        std::unique_ptr<DIR, int (*)(DIR*)> d(::fdopendir(copy), &::closedir);
        if (!d) {
            ::close(copy);
            return true;
        }
        while (dirent* e = ::readdir(d.get())) {
            std::string name = e->d_name;
            std::string id;
            if (Classify(name, id) != Ours::None) ours.push_back(std::move(name));
        }
    }
    bool ok = true;
    std::set<std::string> keep;  // ids whose journal could not be read
    for (const auto& name : ours) {
        if (name.size() != kTransactionPrefix.size() + kIdLength + 4 ||
            name.compare(name.size() - 4, 4, ".jnl") != 0)
            continue;
        std::string id = name.substr(kTransactionPrefix.size(), kIdLength);
        TransactionJournal j;
        auto bytes = ReadSmallFile(dirFd, name);
        if (!bytes || !DecodeJournal(*bytes, j) || j.id != id) {
            keep.insert(id);
            ok = fail("An interrupted save could not be undone, its journal is damaged: " +
                      Folder(folder) + name);
            continue;
        }
        if (Exists(dirFd, DoneName(id))) {
            Finish(dirFd, j, hook, stopped);
        } else {
            std::string failed;
            if (!Undo(dirFd, j, hook, stopped, failed)) {
                keep.insert(id);
                ok = fail("An interrupted save could not be undone: " + Folder(folder) + failed);
            }
        }
        if (stopped) return false;
    }
    // What is left of ours belongs to no transaction that is still to be
    // finished: temporary files of a save that never reached its journal.
    for (const auto& name : ours) {
        struct stat st {};
        std::string id;
        const Ours what = Classify(name, id);
        // A link is one of ours only as a moved-aside entry of a transaction.
        if (!IsRegular(dirFd, name, &st) && !(what == Ours::Transaction && IsLink(dirFd, name)))
            continue;
        if (what == Ours::Transaction) {
            if (keep.count(id)) continue;
        } else if (!OldEnough(st)) {
            continue;
        }
        if (!HookStep(hook, "remove temporary " + name, stopped)) return false;
        UnlinkFile(dirFd, name);
    }
    return ok;
}

}  // namespace

bool RecoverFolder(const std::string& folder, std::string* error, const FaultHook* hook) {
    Fd dir{OpenFolder(folder)};
    if (dir.fd < 0) return true;  // nothing there to recover
    if (!LockFolder(dir.fd)) {
        if (error) *error = "The folder is in use by another program: " + Folder(folder);
        return false;
    }
    bool stopped = false;
    return RecoverAt(dir.fd, Folder(folder), error, hook, stopped);
}

// ---------------------------------------------------------------- transaction

FolderTransaction::FolderTransaction(std::string folder, const FaultHook* hook)
    : folder_(Folder(folder)), hook_(hook), id_(NewId()) {
    dirFd_ = OpenFolder(folder_);
    if (dirFd_ < 0) {
        Fail(errno == ENOENT ? "Folder not found: " + folder_
                             : "Could not open the folder " + folder_ + Reason(errno));
        return;
    }
    if (!LockFolder(dirFd_)) {
        Fail("The folder is in use by another program: " + folder_);
        return;
    }
    // What an interrupted save left here is put right before anything new.
    std::string recovered;
    if (!RecoverAt(dirFd_, folder_, &recovered, hook_, stopped_)) {
        if (!stopped_) Fail(recovered);
        return;
    }
    // An id that is in use in the folder already is never shared.
    while (Exists(dirFd_, JournalName(id_)) || Exists(dirFd_, NewName(id_, 0))) id_ = NewId();
}

FolderTransaction::~FolderTransaction() {
    if (!stopped_ && !committed_) DropStaged();
    if (dirFd_ >= 0) ::close(dirFd_);
}

void FolderTransaction::Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
}

bool FolderTransaction::Step(std::string_view name) {
    if (stopped_) return false;
    bool go = HookStep(hook_, name, stopped_);
    if (!go && !stopped_) Fail("Could not " + std::string(name) + " in " + folder_ + Reason(errno));
    return go;
}

std::string FolderTransaction::TempPath(size_t index) const {
    return folder_ + NewName(id_, index);
}

std::string FolderTransaction::Stage(const std::string& name) {
    if (!ok()) return "";
    if (!ValidName(name)) {
        Fail("Not a file name that can be written: " + folder_ + name);
        return "";
    }
    for (const auto& e : entries_) {
        if (e.name == name) {
            Fail("Written twice in one save: " + folder_ + name);
            return "";
        }
    }
    if (!Step("write " + name)) return "";
    entries_.push_back({name, true, false, false});
    return TempPath(entries_.size() - 1);
}

void FolderTransaction::Staged(const std::string& path, bool written, const std::string& failure) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].write || TempPath(i) != path) continue;
        entries_[i].written = written;
        if (!written)
            Fail(failure.empty() ? "Could not write " + folder_ + entries_[i].name : failure);
        return;
    }
}

void FolderTransaction::Remove(const std::string& name) {
    if (!ok()) return;
    if (!ValidName(name)) {
        Fail("Not a file name that can be removed: " + folder_ + name);
        return;
    }
    for (const auto& e : entries_) {
        if (e.name == name) {
            Fail("Written and removed in one save: " + folder_ + name);
            return;
        }
    }
    entries_.push_back({name, false, false, false});
}

void FolderTransaction::DropStaged() {
    if (dirFd_ < 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].write) UnlinkFile(dirFd_, NewName(id_, i));
}

bool FolderTransaction::Commit() {
    if (!ok()) return false;
    // Every replaced or removed name must be a regular file (or a link to
    // one); a FIFO or device standing there is reported, never touched.
    for (Entry& e : entries_) {
        if (e.write && !e.written) {
            Fail("Could not write " + folder_ + e.name);
            return false;
        }
        struct stat st {};
        e.existed = ::fstatat(dirFd_, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (e.existed && !S_ISREG(st.st_mode) &&
            !(S_ISLNK(st.st_mode) &&
              (::fstatat(dirFd_, e.name.c_str(), &st, 0) != 0 || S_ISREG(st.st_mode)))) {
            Fail("Not a regular file, left as it is: " + folder_ + e.name);
            return false;
        }
    }
    // A replaced file keeps its permissions (a project the user made
    // private stays private); a new file keeps those it was created with.
    for (size_t i = 0; i < entries_.size(); ++i) {
        struct stat st {};
        if (entries_[i].write && entries_[i].existed &&
            ::fstatat(dirFd_, entries_[i].name.c_str(), &st, 0) == 0)
            ::fchmodat(dirFd_, NewName(id_, i).c_str(), st.st_mode & 07777, 0);
    }
    TransactionJournal journal;
    journal.id = id_;
    for (const auto& e : entries_) journal.entries.push_back({e.write, e.existed, e.name});
    if (std::none_of(entries_.begin(), entries_.end(),
                     [](const Entry& e) { return e.write || e.existed; })) {
        committed_ = true;
        return true;
    }

    // The journal: written, flushed, then given its name in one rename.
    const std::string jtmp = JournalTempName(id_), jnl = JournalName(id_);
    {
        if (!Step("write journal")) return false;
        Fd f{::openat(dirFd_, jtmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
        std::string bytes = EncodeJournal(journal);
        bool written =
            f.fd >= 0 &&
            ::write(f.fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::fsync(f.fd) == 0;
        if (!written || !Step("name journal") ||
            ::renameat(dirFd_, jtmp.c_str(), dirFd_, jnl.c_str()) != 0 || !Step("sync journal") ||
            !SyncFolder(dirFd_)) {
            const int err = errno;
            if (stopped_) return false;
            UnlinkFile(dirFd_, jtmp);
            UnlinkFile(dirFd_, jnl);
            Fail("Could not write the save's journal " + folder_ + jnl + Reason(err));
            DropStaged();
            return false;
        }
    }

    auto undo = [&](const std::string& name) {
        const int err = errno;
        if (stopped_) return false;
        Fail("Could not write " + folder_ + name + Reason(err));
        bool undoneStopped = false;
        std::string failed;
        if (Undo(dirFd_, journal, nullptr, undoneStopped, failed)) {
            DropStaged();
        } else {
            error_ += "; the files are put back when the folder is opened next";
        }
        return false;
    };
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.existed) {
            std::string old = OldName(id_, i);
            if (!Step("move aside " + e.name) ||
                ::renameat(dirFd_, e.name.c_str(), dirFd_, old.c_str()) != 0)
                return undo(e.name);
        }
        if (e.write) {
            std::string fresh = NewName(id_, i);
            if (!Step("put in place " + e.name) ||
                ::renameat(dirFd_, fresh.c_str(), dirFd_, e.name.c_str()) != 0)
                return undo(e.name);
        }
    }
    {
        if (!Step("sync files") || !SyncFolder(dirFd_)) return undo("");
        if (!Step("mark done")) return undo("");
        Fd f{
            ::openat(dirFd_, DoneName(id_).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
        if (f.fd < 0 || !Step("sync done") || !SyncFolder(dirFd_)) {
            if (!stopped_ && f.fd >= 0) UnlinkFile(dirFd_, DoneName(id_));
            return undo("");
        }
    }
    committed_ = true;
    // The new files are in place; what is left is tidying up, which the next
    // recovery finishes when it is interrupted.
    Finish(dirFd_, journal, hook_, stopped_);
    return true;
}

}  // namespace orva
