#pragma once
// The verbs of a record declaration. Each record layout is written once as
//   template <class Io> void fields(Io& io, Record& r) { io.text(r.name); io.i32(r.flags); ... }
// and these classes give it its meanings: FieldReader reads it, FieldWriter
// writes it, LayoutSize measures the layout signature (every variable text
// or list counts 4 bytes) and MinSize the fewest bytes a record can take in
// a file (a text or list takes at least its 2-byte head).
// Numbers are little-endian and packed; texts are Windows-1252 in the file.
#include <array>
#include <cstdint>
#include <string>

#include "data/streams.h"
#include "data/text_fields.h"

namespace orva {

template <class Stream>
class FieldReader {
  public:
    explicit FieldReader(Stream& s) : s_(s) {}
    Stream& stream() { return s_; }

    void u8(std::uint8_t& v) { s_.read(&v, 1); }
    void i16(std::int16_t& v) { s_.read(&v, 2); }
    void i32(std::int32_t& v) { s_.read(&v, 4); }
    void f32(float& v) { s_.read(&v, 4); }
    template <size_t N>
    void i16(std::array<std::int16_t, N>& a) {
        s_.read(a.data(), 2 * N);
    }
    template <size_t N>
    void i32(std::array<std::int32_t, N>& a) {
        s_.read(a.data(), 4 * N);
    }
    template <size_t N>
    void f32(std::array<float, N>& a) {
        s_.read(a.data(), 4 * N);
    }
    template <size_t N>
    void raw(Raw<N>& b) {
        s_.read(b.data(), N);
    }
    template <size_t N>
    void fixed(FixedText<N>& t) {
        s_.read(t.bytes.data(), N);
    }
    void text(Text& t) {
        std::uint16_t n;
        s_.read(&n, 2);
        if (const char* inPlace = s_.take(n)) {
            t.assignAnsi(std::string_view(inPlace, n));
            return;
        }
        if (n > s_.remaining()) throw ReadError("text past the end of the file");
        buf_.resize(n);
        s_.read(buf_.data(), n);
        t.assignAnsi(buf_);
    }
    void list(IdList& l) {
        std::int16_t dims;
        s_.read(&dims, 2);
        l.values.clear();
        l.lowerBound = 0;
        l.sized = dims != 0;
        if (dims == 0) return;
        if (dims != 1) throw ReadError("list with more than one dimension");
        std::int32_t count;
        s_.read(&count, 4);
        s_.read(&l.lowerBound, 4);
        if (count < 0 || static_cast<std::uint64_t>(count) * 4 > s_.remaining())
            throw ReadError("list past the end of the file");
        l.values.resize(static_cast<size_t>(count));
        s_.read(l.values.data(), 4 * static_cast<size_t>(count));
    }

  private:
    Stream& s_;
    std::string buf_;
};

class FieldWriter {
  public:
    explicit FieldWriter(OutputStream& s) : s_(s) {}

    void u8(const std::uint8_t& v) { s_.write(&v, 1); }
    void i16(const std::int16_t& v) { s_.write(&v, 2); }
    void i32(const std::int32_t& v) { s_.write(&v, 4); }
    void f32(const float& v) { s_.write(&v, 4); }
    template <size_t N>
    void i16(const std::array<std::int16_t, N>& a) {
        s_.write(a.data(), 2 * N);
    }
    template <size_t N>
    void i32(const std::array<std::int32_t, N>& a) {
        s_.write(a.data(), 4 * N);
    }
    template <size_t N>
    void f32(const std::array<float, N>& a) {
        s_.write(a.data(), 4 * N);
    }
    template <size_t N>
    void raw(const Raw<N>& b) {
        s_.write(b.data(), N);
    }
    template <size_t N>
    void fixed(const FixedText<N>& t) {
        s_.write(t.bytes.data(), N);
    }
    void text(const Text& t);
    void list(const IdList& l);

  private:
    OutputStream& s_;
};

// Counts bytes: `variable` is what a text or a list counts (4 for the layout
// signature, 2 for the least it can take in a file).
template <int Variable>
class SizeCounter {
  public:
    std::int64_t size = 0;
    template <class T>
    void u8(const T&) {
        size += 1;
    }
    template <class T>
    void i16(const T& v) {
        size += static_cast<std::int64_t>(sizeof(v));
    }
    template <class T>
    void i32(const T& v) {
        size += static_cast<std::int64_t>(sizeof(v));
    }
    template <class T>
    void f32(const T& v) {
        size += static_cast<std::int64_t>(sizeof(v));
    }
    template <class T>
    void raw(const T& v) {
        size += static_cast<std::int64_t>(sizeof(v));
    }
    template <size_t N>
    void fixed(const FixedText<N>&) {
        size += N;
    }
    void text(const Text&) { size += Variable; }
    void list(const IdList&) { size += Variable; }
};

// The layout signature (`Len`) of a record declaration.
template <class Record>
std::int32_t LayoutSize() {
    SizeCounter<4> io;
    Record r{};
    fields(io, r);
    return static_cast<std::int32_t>(io.size);
}

// The fewest bytes one record of a declaration takes in a file.
template <class Record>
std::int32_t MinSize() {
    SizeCounter<2> io;
    Record r{};
    fields(io, r);
    return static_cast<std::int32_t>(io.size);
}

template <class Record>
void ReadRecord(InputStream& in, Record& r) {
    FieldReader<InputStream> io(in);
    fields(io, r);
}

template <class Record>
void WriteRecord(OutputStream& out, const Record& r) {
    FieldWriter io(out);
    fields(io, const_cast<Record&>(r));  // the writer only reads the fields
}

}  // namespace orva
