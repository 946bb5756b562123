/*
 * Implements the buffered streams declared in streams.h. An InputStream keeps a window on its
 * data: bufStart_ is the offset of data_, and cur_ to end_ are the unread bytes. In file mode the
 * slow paths refill that window from the open file. In memory mode the window is the whole input,
 * so its slow paths only ever reach the end. An OutputStream hands its block to the file each time
 * it fills, starts disk writeback along the way, and keeps the file only through commit; otherwise
 * the destructor removes it.
 */
#include "data/streams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files.h"

namespace orva {
namespace {

// Fuzzing builds set a small block (see the top CMakeLists.txt).
#ifndef ORVA_READ_BLOCK
#define ORVA_READ_BLOCK (1 << 18)
#endif
constexpr size_t kReadBlock = ORVA_READ_BLOCK;

}  // namespace

// The size is fixed here, once, and readFile never reads past it. The block starts empty, so the
// first read goes through readSlow and fill.
InputStream InputStream::OpenFile(const std::string& path) {
    InputStream s;
    int fd = OpenRegularForReading(path);
    if (fd >= 0) {
        s.file_.reset(::fdopen(fd, "rb"));
        // A failed fdopen leaves the descriptor unowned, so it is closed here.
        if (!s.file_) ::close(fd);
    }
    if (!s.file_) throw ReadError("cannot open " + path);
    if (std::fseek(s.file_.get(), 0, SEEK_END) != 0) throw ReadError("cannot seek");
    long end = std::ftell(s.file_.get());
    if (end < 0 || std::fseek(s.file_.get(), 0, SEEK_SET) != 0) throw ReadError("cannot seek");
    s.size_ = static_cast<std::uint64_t>(end);
    return s;
}

InputStream InputStream::FromMemory(std::string_view bytes) {
    InputStream s;
    s.data_ = bytes.data();
    s.cur_ = s.data_;
    s.end_ = s.data_ + bytes.size();
    s.size_ = bytes.size();
    return s;
}

InputStream::~InputStream() = default;

void InputStream::seek(std::uint64_t pos) {
    if (pos > size_) throw ReadError("position past the end");
    const auto blockLength = static_cast<std::uint64_t>(end_ - data_);
    // A position up to and including the block's end stays in the block. With a block at 1000
    // holding 500 bytes, seek(1500) only moves cur_, while seek(1501) seeks the file and empties
    // the block for the next fill.
    if (pos >= bufStart_ && pos <= bufStart_ + blockLength) {
        cur_ = data_ + (pos - bufStart_);
        return;
    }
    // Only file mode gets here: memory mode holds everything in its block.
    if (std::fseek(file_.get(), static_cast<long>(pos), SEEK_SET) != 0)
        throw ReadError("cannot seek");
    bufStart_ = pos;
    data_ = cur_ = end_ = buffer_.data();
}

void InputStream::fill() {
    // fill runs only once the block is used up, so this moves bufStart_ to the read position. It
    // must come before the block is reset, because readFile finds the file offset from bufStart_
    // and the block's length.
    bufStart_ += static_cast<std::uint64_t>(end_ - data_);
    if (!file_) {
        data_ = cur_ = end_;
        return;
    }
    if (buffer_.size() != kReadBlock) buffer_.resize(kReadBlock);
    data_ = cur_ = end_ = buffer_.data();
    end_ += readFile(buffer_.data(), buffer_.size());
}

size_t InputStream::readFile(char* out, size_t n) {
    // Never past the size the file had when opened: a file that grows while
    // it is read shows no more than that (and one that shrinks ends early).
    const std::uint64_t fileEnd = bufStart_ + static_cast<std::uint64_t>(end_ - data_);
    n = static_cast<size_t>(std::min<std::uint64_t>(n, size_ - std::min(size_, fileEnd)));
    return n == 0 ? 0 : std::fread(out, 1, n, file_.get());
}

void InputStream::gatherSlow(size_t n) {
    n = std::min(n, kMaxGather);
    if (n <= available() || available() == remaining()) return;
    // Moves the unread bytes to the front of the block and fills up behind them.
    if (buffer_.size() != kReadBlock) buffer_.resize(kReadBlock);
    const size_t kept = available();
    // bufStart_ is taken from pos() before the pointers change. memmove is used because the unread
    // bytes may overlap the front of the same buffer.
    bufStart_ = pos();
    if (kept != 0) std::memmove(buffer_.data(), cur_, kept);
    data_ = cur_ = buffer_.data();
    end_ = data_ + kept;
    end_ += readFile(buffer_.data() + kept, buffer_.size() - kept);
}

void InputStream::readSlow(char* out, size_t n) {
    // Checking the total first means a read past the end throws before any byte is copied or the
    // position moves.
    if (n > remaining()) throw ReadError("unexpected end of data");
    while (n > 0) {
        size_t have = available();
        if (have == 0) {
            fill();
            have = available();
            if (have == 0) throw ReadError("unexpected end of data");
        }
        size_t take = std::min(have, n);
        std::memcpy(out, cur_, take);
        cur_ += take;
        out += take;
        n -= take;
    }
}

OutputStream OutputStream::ToFile(const std::string& target) {
    OutputStream s;
    s.target_ = target;
    s.temp_ = TempNameBeside(target);
    // "x": never reuse an existing name; "e": close-on-exec.
    s.file_.reset(std::fopen(s.temp_.c_str(), "wbxe"));
    if (!s.file_) throw WriteError("cannot create " + s.temp_, errno);
    s.buffer_.resize(kBlock);
    s.cur_ = s.buffer_.data();
    s.end_ = s.cur_ + kBlock;
    return s;
}

OutputStream OutputStream::ToNewFile(const std::string& path) {
    OutputStream s;
    s.temp_ = path;
    s.file_.reset(std::fopen(path.c_str(), "wbxe"));
    if (!s.file_) throw WriteError("cannot create " + path, errno);
    s.buffer_.resize(kBlock);
    s.cur_ = s.buffer_.data();
    s.end_ = s.cur_ + kBlock;
    return s;
}

OutputStream OutputStream::ToMemory() {
    OutputStream s;
    s.cur_ = s.end_ = s.buffer_.data();
    return s;
}

OutputStream::~OutputStream() {
    discard();
}

void OutputStream::take(OutputStream& o) noexcept {
    // Both counts are taken before the move; after it, buffer_'s data may lie at another address.
    const size_t used = o.used(), room = o.available();
    file_ = std::move(o.file_);
    target_ = std::move(o.target_);
    temp_ = std::move(o.temp_);
    buffer_ = std::move(o.buffer_);
    flushed_ = o.flushed_;
    writtenBack_ = o.writtenBack_;
    // The block may move with the string (a short one lives inside it).
    cur_ = buffer_.data() + used;
    end_ = cur_ + room;
    // The source is left with no file and an empty block, so its destructor removes nothing.
    o.buffer_.clear();
    o.cur_ = o.end_ = o.buffer_.data();
    o.flushed_ = 0;
    o.writtenBack_ = 0;
}

void OutputStream::discard() noexcept {
    if (file_) {
        file_.reset();
        // This is reached only without a successful commit, which releases file_. For ToNewFile
        // the removed file is the staged path itself.
        std::remove(temp_.c_str());
    }
}

void OutputStream::flush() {
    const size_t n = used();
    if (!file_ || n == 0) return;
    if (std::fwrite(buffer_.data(), 1, n, file_.get()) != n)
        throw WriteError("cannot write " + temp_, errno);
    flushed_ += n;
    cur_ = buffer_.data();
    startWriteback();
}

void OutputStream::startWriteback() {
    // The disk writes what is done while the rest is still encoded; commit's
    // fsync then waits for the tail only.
    if (flushed_ - writtenBack_ < kWritebackStep || std::fflush(file_.get()) != 0) return;
    StartWriteback(::fileno(file_.get()), writtenBack_, flushed_ - writtenBack_);
    writtenBack_ = flushed_;
}

void OutputStream::writeSlow(const char* p, size_t n) {
    if (!file_) {
        // Memory mode: grows to hold everything.
        const size_t have = used();
        // Example: 300 bytes held in a 300-byte string plus 10 more grows it to 600.
        buffer_.resize(std::max({buffer_.size() * 2, have + n, size_t{256}}));
        cur_ = buffer_.data() + have;
        end_ = buffer_.data() + buffer_.size();
        std::memcpy(cur_, p, n);
        cur_ += n;
        return;
    }
    flush();
    // After flush the block is empty, so a write of a whole block or more goes straight to the
    // file, and anything smaller fits in the block.
    if (n >= kBlock) {
        if (std::fwrite(p, 1, n, file_.get()) != n)
            throw WriteError("cannot write " + temp_, errno);
        flushed_ += n;
        startWriteback();
    } else {
        std::memcpy(cur_, p, n);
        cur_ += n;
    }
}

const std::string& OutputStream::bytes() {
    if (!file_ && buffer_.size() != used()) {
        // Trimming to the used bytes makes the string exactly the output. Setting cur_ equal to
        // end_ leaves no room, so a later write grows it again.
        buffer_.resize(used());
        cur_ = end_ = buffer_.data() + buffer_.size();
    }
    return buffer_;
}

void OutputStream::commit() {
    if (!file_) return;
    // If flush throws, file_ is still held and the destructor removes the temporary file.
    flush();
    if (!target_.empty()) KeepModeOf(target_, ::fileno(file_.get()));
    bool ok = std::fflush(file_.get()) == 0 && ::fsync(::fileno(file_.get())) == 0;
    ok = std::fclose(file_.release()) == 0 && ok;
    if (ok && !target_.empty()) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (ok && !target_.empty()) SyncFolderOf(target_);
    if (!ok) {
        // errno is saved first, because remove may change it.
        const int err = errno;
        std::remove(temp_.c_str());
        throw WriteError("cannot write " + (target_.empty() ? temp_ : target_), err);
    }
}

}  // namespace orva
