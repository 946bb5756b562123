#pragma once
// The verbs of a record declaration (see data/field_io.h) over the in-memory
// ByteReader and ByteWriter, for small files that are read and written whole.
#include <cstdint>
#include <cstring>

#include "data/binary_io.h"
#include "data/text_fields.h"

namespace orva {

class ByteFieldReader {
  public:
    explicit ByteFieldReader(ByteReader& in) : in_(in) {}
    void i16(std::int16_t& v) { v = in_.i16(); }
    void i32(std::int32_t& v) { v = in_.i32(); }
    template <size_t N>
    void raw(Raw<N>& b) {
        std::string bytes = in_.raw(N);
        std::memcpy(b.data(), bytes.data(), N);
    }

  private:
    ByteReader& in_;
};

class ByteFieldWriter {
  public:
    explicit ByteFieldWriter(ByteWriter& out) : out_(out) {}
    void i16(const std::int16_t& v) { out_.i16(v); }
    void i32(const std::int32_t& v) { out_.i32(v); }
    template <size_t N>
    void raw(const Raw<N>& b) {
        out_.raw(std::string_view(reinterpret_cast<const char*>(b.data()), N));
    }

  private:
    ByteWriter& out_;
};

// Writes a record through its declaration (which the writer only reads).
template <class Record>
void WriteFields(ByteWriter& out, const Record& r) {
    ByteFieldWriter io(out);
    fields(io, const_cast<Record&>(r));
}

template <class Record>
void ReadFields(ByteReader& in, Record& r) {
    ByteFieldReader io(in);
    fields(io, r);
}

}  // namespace orva
