#pragma once
// The entry of a book (kinds 1, 2, 3, 4, 15, 16): one database entry that the
// project uses, and the folder list of the book.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/text_fields.h"

namespace orva {

// Layout signature 154.
struct BookEntry {
    Text name;                   // looked up without regard to case
    std::int32_t kindFlags = 0;  // bit 8: entry active
    std::array<std::int16_t, 3> values3{};
    Text baseName;                           // the base file's name without extension
    std::int32_t pathIndex = 0;              // index into the book's PathList
    std::array<std::int32_t, 17> values8{};  // fields 8..24
    FixedText<64> text25;
};

template <class Io>
void fields(Io& io, BookEntry& r) {
    io.text(r.name);
    io.i32(r.kindFlags);
    io.i16(r.values3);
    io.text(r.baseName);
    io.i32(r.pathIndex);
    io.i32(r.values8);
    io.fixed(r.text25);
}

// The folders of a book's entries, as stored ('\' kept): entry 0 is "" as a rule.
using PathList = std::vector<std::string>;

struct Book {
    std::vector<BookEntry> entries;
    PathList paths;
};

}  // namespace orva
