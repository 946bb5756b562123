#pragma once
// Buffered byte streams for the project files. An InputStream reads a file
// (or bytes in memory) in blocks, so that a file of hundreds of megabytes is
// never held whole; every read is checked and throws ReadError at the end.
// An OutputStream writes to a temporary file beside its target and renames
// it over the target only on commit, so a failure leaves the old file intact.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/binary_io.h"

namespace orva {

// A write that failed; `error` is the system's errno when a system call
// failed, else 0.
class WriteError : public std::runtime_error {
  public:
    explicit WriteError(const std::string& what, int err = 0)
        : std::runtime_error(what), error(err) {}
    int error;
};

class InputStream {
  public:
    // Opens a file (the path as given; resolve its case first). Throws
    // ReadError when it cannot be opened.
    static InputStream OpenFile(const std::string& path);
    // Reads from bytes that outlive the stream.
    static InputStream FromMemory(std::string_view bytes);

    InputStream(InputStream&&) noexcept = default;
    InputStream& operator=(InputStream&&) noexcept = default;
    ~InputStream();

    std::uint64_t size() const { return size_; }
    std::uint64_t pos() const { return bufStart_ + static_cast<std::uint64_t>(cur_ - data_); }
    std::uint64_t remaining() const { return size_ - pos(); }
    void seek(std::uint64_t pos);

    [[gnu::always_inline]] void read(void* out, size_t n) {
        if (n <= available()) {
            if (n != 0) std::memcpy(out, cur_, n);  // `out` may be null when n is 0
            cur_ += n;
            return;
        }
        readSlow(static_cast<char*>(out), n);
    }
    // A number of type T (little-endian in the data).
    template <class T>
    [[gnu::always_inline]] T get() {
        T v;
        if (sizeof v <= available()) {
            std::memcpy(&v, cur_, sizeof v);
            cur_ += sizeof v;
        } else {
            readSlow(reinterpret_cast<char*>(&v), sizeof v);
        }
        return v;
    }
    // The next n bytes in place when the current block holds them (the
    // position moves past them), else nullptr and nothing moves.
    [[gnu::always_inline]] const char* take(size_t n) {
        if (n > available()) return nullptr;
        const char* p = cur_;
        cur_ += n;
        return p;
    }
    // Skips n bytes (checked like a read).
    void skip(std::uint64_t n) {
        if (n > remaining()) throw ReadError("unexpected end of data");
        seek(pos() + n);
    }
    // The bytes from the position on that can be read in place.
    [[gnu::always_inline]] size_t available() const { return static_cast<size_t>(end_ - cur_); }
    [[gnu::always_inline]] const char* here() const { return cur_; }
    // Makes the next n bytes (at most kMaxGather, and at most what is left)
    // lie in place in the block, so that the reads that follow take no slow
    // path: called once per record by the kind readers.
    [[gnu::always_inline]] void gather(size_t n) {
        if (n > available() && file_) gatherSlow(n);
    }
    static constexpr size_t kMaxGather = size_t{1} << 16;

  private:
    InputStream() = default;
    void readSlow(char* out, size_t n);
    void gatherSlow(size_t n);
    void fill();
    // Reads up to n bytes of the file, from where the block ends, into `out`.
    size_t readFile(char* out, size_t n);

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string buffer_;          // file mode: the current block
    const char* data_ = nullptr;  // the block (or all bytes in memory mode)
    const char* cur_ = nullptr;   // the read position in the block
    const char* end_ = nullptr;   // the end of the valid bytes in the block
    std::uint64_t bufStart_ = 0;  // position of the block's first byte
    std::uint64_t size_ = 0;
};

class OutputStream {
  public:
    // Writes to a temporary file beside `target` (its case already resolved).
    // Throws WriteError when the temporary file cannot be created.
    static OutputStream ToFile(const std::string& target);
    // Writes straight to `path`, which must not exist yet (a file staged by a
    // folder transaction); commit flushes it to disk and renames nothing.
    static OutputStream ToNewFile(const std::string& path);
    // Collects the bytes in memory (see bytes()).
    static OutputStream ToMemory();

    OutputStream(OutputStream&& o) noexcept { take(o); }
    OutputStream& operator=(OutputStream&& o) noexcept {
        if (this != &o) {
            discard();
            take(o);
        }
        return *this;
    }
    // Without commit the temporary file is removed.
    ~OutputStream();

    [[gnu::always_inline]] void write(const void* p, size_t n) {
        if (n <= available()) {
            if (n != 0) std::memcpy(cur_, p, n);  // `p` may be null when n is 0
            cur_ += n;
            return;
        }
        writeSlow(static_cast<const char*>(p), n);
    }
    // A number of type T (little-endian in the data).
    template <class T>
    [[gnu::always_inline]] void put(T v) {
        if (sizeof v <= available()) {
            std::memcpy(cur_, &v, sizeof v);
            cur_ += sizeof v;
        } else {
            writeSlow(reinterpret_cast<const char*>(&v), sizeof v);
        }
    }
    // Room that can be written in place: `available` bytes from `here`; the
    // bytes count once `advance` passes them.
    size_t available() const { return static_cast<size_t>(end_ - cur_); }
    char* here() { return cur_; }
    void advance(size_t n) { cur_ += n; }

    std::uint64_t pos() const { return flushed_ + used(); }
    // Flushes, syncs and renames the temporary file over the target (ToFile).
    void commit();
    // What a memory stream collected.
    const std::string& bytes();

  private:
    OutputStream() = default;
    size_t used() const { return static_cast<size_t>(cur_ - buffer_.data()); }
    void writeSlow(const char* p, size_t n);
    void flush();
    void startWriteback();
    void discard() noexcept;
    void take(OutputStream& o) noexcept;

    static constexpr size_t kBlock = 1 << 20;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string target_;
    std::string temp_;
    // File mode: one block, flushed when full. Memory mode: everything,
    // grown when full. Bytes up to cur_ are written; end_ ends the room.
    std::string buffer_;
    char* cur_ = nullptr;
    char* end_ = nullptr;
    std::uint64_t flushed_ = 0;
    std::uint64_t writtenBack_ = 0;  // bytes whose writeback was started
};

}  // namespace orva
