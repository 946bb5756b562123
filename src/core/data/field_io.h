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
#include <cstring>
#include <string>
#include <string_view>

#include "data/streams.h"
#include "data/text_fields.h"

namespace orva {

template <class Stream>
class FieldReader {
  public:
    explicit FieldReader(Stream& s) : s_(s) {}
    Stream& stream() { return s_; }

    // Numbers are stored as typed values, so that the compiler knows they do
    // not change the stream's position.
    [[gnu::always_inline]] void u8(std::uint8_t& v) { v = s_.template get<std::uint8_t>(); }
    [[gnu::always_inline]] void i16(std::int16_t& v) { v = s_.template get<std::int16_t>(); }
    [[gnu::always_inline]] void i32(std::int32_t& v) { v = s_.template get<std::int32_t>(); }
    [[gnu::always_inline]] void f32(float& v) { v = s_.template get<float>(); }
    template <size_t N>
    [[gnu::always_inline]] void i16(std::array<std::int16_t, N>& a) {
        s_.read(a.data(), 2 * N);
    }
    template <size_t N>
    [[gnu::always_inline]] void i32(std::array<std::int32_t, N>& a) {
        s_.read(a.data(), 4 * N);
    }
    template <size_t N>
    [[gnu::always_inline]] void f32(std::array<float, N>& a) {
        s_.read(a.data(), 4 * N);
    }
    template <size_t N>
    [[gnu::always_inline]] void raw(Raw<N>& b) {
        s_.read(b.data(), N);
    }
    template <size_t N>
    [[gnu::always_inline]] void fixed(FixedText<N>& t) {
        s_.read(t.bytes.data(), N);
    }
    [[gnu::always_inline]] void text(Text& t) {
        const auto n = s_.template get<std::uint16_t>();
        // Most texts in large files are short: one load of eight bytes.
        if (n <= Text::kInline && s_.available() >= 8) {
            if (t.assignAsciiFrom8(s_.here(), n)) {
                s_.take(n);
                return;
            }
        }
        longText(t, n);
    }
    void list(IdList& l) {
        const auto dims = s_.template get<std::int16_t>();
        l.values.clear();
        l.lowerBound = 0;
        l.sized = dims != 0;
        if (dims == 0) return;
        if (dims != 1) throw ReadError("list with more than one dimension");
        const auto count = s_.template get<std::int32_t>();
        l.lowerBound = s_.template get<std::int32_t>();
        if (count < 0 || static_cast<std::uint64_t>(count) * 4 > s_.remaining())
            throw ReadError("list past the end of the file");
        l.values.resize(static_cast<size_t>(count));
        s_.read(l.values.data(), 4 * static_cast<size_t>(count));
    }

  private:
    void longText(Text& t, std::uint16_t n) {
        const char* bytes = s_.take(n);
        if (bytes == nullptr) {
            if (n > s_.remaining()) throw ReadError("text past the end of the file");
            buf_.resize(n);
            s_.read(buf_.data(), n);
            bytes = buf_.data();
        }
        std::string_view ansi(bytes, n);
        if (n <= Text::kInline) {
            t.assignAnsi(ansi);
            return;
        }
        // Longer texts tend to repeat (the material of every face): the
        // records that hold the same bytes share one block.
        Recent& recent = recent_[Slot(ansi)];
        if (recent.ansi == ansi) {
            t = recent.text;
            return;
        }
        t.assignAnsi(ansi);
        recent.ansi.assign(ansi);
        recent.text = t;
    }

    // Where a text of eight bytes or more is remembered: by its length and
    // its first and last eight bytes.
    size_t Slot(std::string_view ansi) const {
        std::uint64_t first, last;
        std::memcpy(&first, ansi.data(), 8);
        std::memcpy(&last, ansi.data() + ansi.size() - 8, 8);
        std::uint64_t h =
            (first ^ (last * 0x9E3779B97F4A7C15u) ^ ansi.size()) * 0xFF51AFD7ED558CCDu;
        return static_cast<size_t>(h >> 32) % kRecent;
    }
    struct Recent {
        std::string ansi;  // as in the file
        Text text;
    };
    Stream& s_;
    std::string buf_;
    static constexpr size_t kRecent = 16;
    std::array<Recent, kRecent> recent_;
};

class FieldWriter {
  public:
    explicit FieldWriter(OutputStream& s) : s_(s) {}

    [[gnu::always_inline]] void u8(const std::uint8_t& v) { s_.put(v); }
    [[gnu::always_inline]] void i16(const std::int16_t& v) { s_.put(v); }
    [[gnu::always_inline]] void i32(const std::int32_t& v) { s_.put(v); }
    [[gnu::always_inline]] void f32(const float& v) { s_.put(v); }
    template <size_t N>
    [[gnu::always_inline]] void i16(const std::array<std::int16_t, N>& a) {
        s_.write(a.data(), 2 * N);
    }
    template <size_t N>
    [[gnu::always_inline]] void i32(const std::array<std::int32_t, N>& a) {
        s_.write(a.data(), 4 * N);
    }
    template <size_t N>
    [[gnu::always_inline]] void f32(const std::array<float, N>& a) {
        s_.write(a.data(), 4 * N);
    }
    template <size_t N>
    [[gnu::always_inline]] void raw(const Raw<N>& b) {
        s_.write(b.data(), N);
    }
    template <size_t N>
    [[gnu::always_inline]] void fixed(const FixedText<N>& t) {
        s_.write(t.bytes.data(), N);
    }
    [[gnu::always_inline]] void text(const Text& t) {
        // A short ASCII text is the same in the file: its length and one
        // store of eight bytes (those past the text are written over next).
        std::uint64_t bytes;
        std::uint16_t n;
        if (t.inlineAscii(bytes, n) && s_.available() >= 10) {
            char* p = s_.here();
            std::memcpy(p, &n, 2);
            std::memcpy(p + 2, &bytes, 8);
            s_.advance(2u + n);
            return;
        }
        longText(t);
    }
    void list(const IdList& l);

  private:
    void longText(const Text& t);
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
