#pragma once
// Little-endian readers and writers for the program's binary files. Texts are
// Windows-1252 in the file and UTF-8 in memory. A reader never reads past its
// buffer: every read is checked and throws ReadError instead.
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orva {

static_assert(std::endian::native == std::endian::little, "byte order of the files");

class ReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ByteReader {
  public:
    explicit ByteReader(std::string_view data) : data_(data) {}

    size_t pos() const { return pos_; }
    size_t size() const { return data_.size(); }
    size_t remaining() const { return data_.size() - pos_; }
    void seek(size_t pos) {
        if (pos > data_.size()) throw ReadError("position past the end");
        pos_ = pos;
    }

    std::uint8_t u8() { return get<std::uint8_t>(); }
    std::int16_t i16() { return get<std::int16_t>(); }
    std::uint16_t u16() { return get<std::uint16_t>(); }
    std::int32_t i32() { return get<std::int32_t>(); }
    float f32() { return get<float>(); }
    double f64() { return get<double>(); }
    bool b16() { return i16() != 0; }

    std::string raw(size_t n) {
        need(n);
        std::string r(data_.substr(pos_, n));
        pos_ += n;
        return r;
    }
    // A text with a 16-bit length in front.
    std::string text16();
    // A fixed-width text of n bytes, as stored (padding kept).
    std::string fixedText(size_t n);

  private:
    void need(size_t n) const {
        if (n > remaining()) throw ReadError("unexpected end of data");
    }
    template <class T>
    T get() {
        need(sizeof(T));
        T v;
        std::memcpy(&v, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }

    std::string_view data_;
    size_t pos_ = 0;
};

class ByteWriter {
  public:
    void u8(std::uint8_t v) { put(v); }
    void i16(std::int16_t v) { put(v); }
    void u16(std::uint16_t v) { put(v); }
    void i32(std::int32_t v) { put(v); }
    void f32(float v) { put(v); }
    void f64(double v) { put(v); }
    void b16(bool v) { i16(v ? -1 : 0); }
    void raw(std::string_view bytes) { out_.append(bytes); }
    // A text with a 16-bit length in front (cut at 65535 bytes).
    void text16(std::string_view utf8);
    // A fixed-width text: cut or padded with blanks to n bytes.
    void fixedText(std::string_view utf8, size_t n);

    // Overwrites bytes already written (a header filled in afterwards).
    void patch(size_t pos, std::string_view bytes) { out_.replace(pos, bytes.size(), bytes); }
    size_t size() const { return out_.size(); }
    const std::string& bytes() const { return out_; }
    std::string take() { return std::move(out_); }

  private:
    template <class T>
    void put(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out_.append(b, sizeof(T));
    }
    std::string out_;
};

}  // namespace orva
