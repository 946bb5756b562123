#pragma once
// Replacing several files of one folder all or nothing, as databases do.
//
// Every new file is first written completely under a short temporary name in
// the folder. Commit then records the planned renames in a small journal,
// flushes it, moves each replaced file aside, renames the new files into
// place, marks the journal done and removes what was moved aside. Whoever
// opens or saves that folder next calls RecoverFolder (the transaction does
// so itself when it begins): a journal without its done mark is undone (the
// files moved aside come back, the new ones go), a done journal is finished,
// and this program's stale temporary files are removed. After any step, once
// recovered, the folder holds entirely the old files or entirely the new.
//
// No hard links are used, so the same holds on FAT, exFAT and network shares.
// An advisory lock on the folder keeps two programs from recovering or
// committing in the same folder at once.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// What a fault-injection hook makes of one step: go on, fail the step as a
// failing system call would, or stop dead where a killed process stops.
enum class FaultAction { Go, Fail, Stop };
// Called with the name of every step that changes the disk. Tests only.
using FaultHook = std::function<FaultAction(std::string_view step)>;

// The temporary files of this program start with this prefix.
inline constexpr std::string_view kTransactionPrefix = ".orva-";

class FolderTransaction {
  public:
    // Begins a transaction in `folder` (which must exist): takes the folder's
    // lock and recovers an interrupted transaction first.
    explicit FolderTransaction(std::string folder, const FaultHook* hook = nullptr);
    // Without a commit, the staged files are removed (unless a hook stopped
    // the work, which leaves everything as a kill would).
    ~FolderTransaction();
    FolderTransaction(const FolderTransaction&) = delete;
    FolderTransaction& operator=(const FolderTransaction&) = delete;

    // False once anything failed; error() says what, naming the file.
    bool ok() const { return error_.empty() && !stopped_; }
    const std::string& error() const { return error_; }
    // True when a hook stopped the work.
    bool stopped() const { return stopped_; }

    // The path of a new temporary file that will become `name` (a file name
    // in the folder). The caller creates it exclusively, writes it completely
    // and flushes it to disk before Commit. "" after a failure.
    std::string Stage(const std::string& name);
    // Marks a staged file as written, or records that writing it failed
    // (the transaction then fails with `failure`).
    void Staged(const std::string& path, bool written, const std::string& failure = "");
    // Plans the removal of `name`; nothing happens when it does not exist.
    void Remove(const std::string& name);

    // Puts every staged file in place and removes the planned ones, all or
    // nothing. False (error() says why) when the folder was left as it was.
    // A file that stands where a name goes and is not a regular file (a FIFO,
    // a device, a folder) is never replaced or removed: Commit refuses.
    bool Commit();

    // A step of the work: false when the hook fails or stops it.
    bool Step(std::string_view name);

  private:
    struct Entry {
        std::string name;
        bool write = false;    // staged new content; otherwise a removal
        bool written = false;  // the staged file is complete
        bool existed = false;  // a file of that name stood there before
    };
    std::string TempPath(size_t index) const;
    void Fail(const std::string& message);
    void DropStaged();

    std::string folder_;
    const FaultHook* hook_;
    int dirFd_ = -1;
    std::string id_;
    std::vector<Entry> entries_;
    std::string error_;
    bool stopped_ = false;
    bool committed_ = false;
};

// Finishes or undoes a transaction that was interrupted in `folder` and
// removes this program's stale temporary files there. False when an
// interrupted transaction could not be brought to an end; `error` says why.
bool RecoverFolder(const std::string& folder, std::string* error = nullptr,
                   const FaultHook* hook = nullptr);

// The journal of a transaction, as written and read (exposed for tests and
// fuzzing). Names are file names without folder.
struct TransactionJournal {
    struct Entry {
        bool write = false;
        bool existed = false;
        std::string name;
    };
    std::string id;
    std::vector<Entry> entries;
};
std::string EncodeJournal(const TransactionJournal& journal);
// False for anything that is not a journal this program wrote.
bool DecodeJournal(std::string_view bytes, TransactionJournal& journal);

}  // namespace orva
