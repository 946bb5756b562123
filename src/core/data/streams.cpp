#include "data/streams.h"

#include <unistd.h>

#include <algorithm>

#include "platform/files.h"

namespace orva {
namespace {

// Fuzzing builds set a small block (see the top CMakeLists.txt).
#ifndef ORVA_READ_BLOCK
#define ORVA_READ_BLOCK (1 << 18)
#endif
constexpr size_t kReadBlock = ORVA_READ_BLOCK;

}  // namespace

InputStream InputStream::OpenFile(const std::string& path) {
    InputStream s;
    int fd = OpenRegularForReading(path);
    if (fd >= 0) {
        s.file_.reset(::fdopen(fd, "rb"));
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
    s.bufLen_ = bytes.size();
    s.size_ = bytes.size();
    return s;
}

InputStream::~InputStream() = default;

void InputStream::seek(std::uint64_t pos) {
    if (pos > size_) throw ReadError("position past the end");
    if (pos >= bufStart_ && pos <= bufStart_ + bufLen_) {
        bufPos_ = static_cast<size_t>(pos - bufStart_);
        return;
    }
    // Only file mode gets here: memory mode holds everything in its block.
    if (std::fseek(file_.get(), static_cast<long>(pos), SEEK_SET) != 0)
        throw ReadError("cannot seek");
    bufStart_ = pos;
    bufLen_ = 0;
    bufPos_ = 0;
}

void InputStream::fill() {
    bufStart_ += bufLen_;
    bufPos_ = 0;
    bufLen_ = 0;
    if (!file_) return;
    if (buffer_.size() != kReadBlock) buffer_.resize(kReadBlock);
    bufLen_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    data_ = buffer_.data();
}

void InputStream::readSlow(char* out, size_t n) {
    if (n > remaining()) throw ReadError("unexpected end of data");
    while (n > 0) {
        size_t have = bufLen_ - bufPos_;
        if (have == 0) {
            fill();
            have = bufLen_;
            if (have == 0) throw ReadError("unexpected end of data");
        }
        size_t take = std::min(have, n);
        std::memcpy(out, data_ + bufPos_, take);
        bufPos_ += take;
        out += take;
        n -= take;
    }
}

OutputStream OutputStream::ToFile(const std::string& target) {
    OutputStream s;
    s.target_ = target;
    s.temp_ = TempNameBeside(target);
    // "x": never reuse an existing name.
    s.file_.reset(std::fopen(s.temp_.c_str(), "wbx"));
    if (!s.file_) throw WriteError("cannot create " + s.temp_);
    s.buffer_.reserve(kBlock);
    return s;
}

OutputStream OutputStream::ToNewFile(const std::string& path) {
    OutputStream s;
    s.temp_ = path;
    s.file_.reset(std::fopen(path.c_str(), "wbx"));
    if (!s.file_) throw WriteError("cannot create " + path);
    s.buffer_.reserve(kBlock);
    return s;
}

OutputStream OutputStream::ToMemory() {
    return OutputStream();
}

OutputStream::~OutputStream() {
    discard();
}

void OutputStream::discard() noexcept {
    if (file_) {
        file_.reset();
        std::remove(temp_.c_str());
    }
}

void OutputStream::flush() {
    if (!file_ || buffer_.empty()) return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size())
        throw WriteError("cannot write " + temp_);
    flushed_ += buffer_.size();
    buffer_.clear();
}

void OutputStream::writeSlow(const char* p, size_t n) {
    flush();
    if (n >= kBlock) {
        if (std::fwrite(p, 1, n, file_.get()) != n) throw WriteError("cannot write " + temp_);
        flushed_ += n;
    } else {
        buffer_.append(p, n);
    }
}

void OutputStream::commit() {
    if (!file_) return;
    flush();
    bool ok = std::fflush(file_.get()) == 0 && ::fsync(::fileno(file_.get())) == 0;
    ok = std::fclose(file_.release()) == 0 && ok;
    if (ok && !target_.empty()) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        std::remove(temp_.c_str());
        throw WriteError("cannot write " + (target_.empty() ? temp_ : target_));
    }
}

}  // namespace orva
