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

class WriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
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
    std::uint64_t pos() const { return bufStart_ + bufPos_; }
    std::uint64_t remaining() const { return size_ - pos(); }
    void seek(std::uint64_t pos);

    void read(void* out, size_t n) {
        if (n == 0) return;  // `out` may be the null data of an empty list
        if (n <= bufLen_ - bufPos_) {
            std::memcpy(out, data_ + bufPos_, n);
            bufPos_ += n;
            return;
        }
        readSlow(static_cast<char*>(out), n);
    }
    // The next n bytes in place when the current block holds them (the
    // position moves past them), else nullptr and nothing moves.
    const char* take(size_t n) {
        if (n > bufLen_ - bufPos_) return nullptr;
        const char* p = data_ + bufPos_;
        bufPos_ += n;
        return p;
    }
    // Skips n bytes (checked like a read).
    void skip(std::uint64_t n) {
        if (n > remaining()) throw ReadError("unexpected end of data");
        seek(pos() + n);
    }

  private:
    InputStream() = default;
    void readSlow(char* out, size_t n);
    void fill();

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string buffer_;          // file mode: the current block
    const char* data_ = nullptr;  // the block (or all bytes in memory mode)
    size_t bufLen_ = 0;           // bytes valid in the block
    size_t bufPos_ = 0;           // read position in the block
    std::uint64_t bufStart_ = 0;  // file position of the block's first byte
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

    OutputStream(OutputStream&&) noexcept = default;
    OutputStream& operator=(OutputStream&&) noexcept = default;
    // Without commit the temporary file is removed.
    ~OutputStream();

    void write(const void* p, size_t n) {
        if (n == 0) return;
        if (n <= kBlock - buffer_.size() || file_ == nullptr) {
            buffer_.append(static_cast<const char*>(p), n);
            return;
        }
        writeSlow(static_cast<const char*>(p), n);
    }
    std::uint64_t pos() const { return flushed_ + buffer_.size(); }
    // Flushes, syncs and renames the temporary file over the target (ToFile).
    void commit();
    const std::string& bytes() const { return buffer_; }

  private:
    OutputStream() = default;
    void writeSlow(const char* p, size_t n);
    void flush();
    void discard() noexcept;

    static constexpr size_t kBlock = 1 << 20;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string target_;
    std::string temp_;
    std::string buffer_;
    std::uint64_t flushed_ = 0;
};

}  // namespace orva
