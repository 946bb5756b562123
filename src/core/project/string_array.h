#pragma once
// A list of texts stored as one whole array value: a dimension descriptor,
// then every string as a 16-bit length and that many Windows-1252 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "data/binary_io.h"

namespace orva {

// The dimension descriptor, 14 bytes, the same one the book files put in
// front of their folder list:
//   offset 0   i16  block size: 16 plus, for every string, its length plus 2
//                   (only the low 16 bits when larger; not used on reading)
//   offset 2   i32  number of dimensions, always 1
//   offset 6   i32  upper index U: strings 0..U follow (-1: none)
//   offset 10  i32  lower index, always 0
struct StringArrayDescriptor {
    std::int16_t blockSize = 16;
    std::int32_t dimensions = 1;
    std::int32_t upperIndex = -1;
    std::int32_t lowerIndex = 0;
};

template <class Io>
void fields(Io& io, StringArrayDescriptor& d) {
    io.i16(d.blockSize);
    io.i32(d.dimensions);
    io.i32(d.upperIndex);
    io.i32(d.lowerIndex);
}

void WriteStringArray(ByteWriter& out, const std::vector<std::string>& strings);
// Throws ReadError for a descriptor other than one dimension from 0, or when
// the bytes left cannot hold the strings it announces (checked before any
// allocation).
std::vector<std::string> ReadStringArray(ByteReader& in);

}  // namespace orva
