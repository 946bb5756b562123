#pragma once
// Marks a working folder as in use by a running program: an advisory lock
// (flock) on a small file inside the folder, held for as long as the object
// lives. A folder whose lock nobody holds was left behind by a program that
// went away. The lock belongs to the open file, so two holders in one
// process exclude each other just as two processes do.
#include <string>

namespace orva {

// The lock file's name inside a working folder.
inline constexpr const char* kInUseFileName = ".orva-in-use";

enum class LockResult {
    Held,   // the lock is ours now
    InUse,  // another holder has it (or the folder went away meanwhile)
    Failed  // no lock could be made here (no folder, no lock file, no locking)
};

class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of `folder` without waiting, releasing whatever was held
    // before. Unless the result is Held, nothing is held afterwards.
    LockResult TryLock(const std::string& folder);
    void Release();

    bool held() const { return fd_ >= 0; }
    // The locked folder with a trailing '/'; "" while nothing is held.
    const std::string& folder() const { return folder_; }
    // True while the lock of `folder` (compared with a trailing '/') is held.
    bool isFor(const std::string& folder) const;

  private:
    int fd_ = -1;
    std::string folder_;
};

}  // namespace orva
