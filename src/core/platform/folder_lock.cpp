#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "text/text.h"

namespace orva {

FolderLock::~FolderLock() {
    Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_)) {
    other.folder_.clear();
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        folder_ = std::move(other.folder_);
        other.folder_.clear();
    }
    return *this;
}

LockResult FolderLock::TryLock(const std::string& folderArg) {
    Release();
    std::string folder = WithSlash(folderArg);
    if (folder.empty()) return LockResult::Failed;
    std::string path = folder + kInUseFileName;
    // Never through a link: the mark must lie inside the folder itself.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return LockResult::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? LockResult::InUse : LockResult::Failed;
    }
    // The holder before us may have removed the folder between our open and
    // our lock, and a new folder of that name may carry a new lock file: the
    // lock counts only when it is on the file that the name still names.
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        ::close(fd);
        return LockResult::InUse;
    }
    fd_ = fd;
    folder_ = folder;
    return LockResult::Held;
}

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    folder_.clear();
}

bool FolderLock::isFor(const std::string& folder) const {
    return held() && !folder.empty() && WithSlash(folder) == folder_;
}

}  // namespace orva
