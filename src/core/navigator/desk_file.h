#pragma once
// The desktop files (".edk"): a list of links to catalogue entries behind
// the 30-byte file header, marked with the byte 4 after "ORVA" and the code
// "DK". Record 0 is an empty leading record that is never shown; the links
// follow as records 1..n in the order they were added.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/field_io.h"
#include "data/text_fields.h"

namespace orva {

inline constexpr const char* kDeskKindCode = "DK";

// One link. The reserved bytes and the second text mean nothing to this
// program: they are kept as read and written back unchanged, and zero and
// empty in links made here.
struct DeskLink {
    std::int32_t LeafId = 0;
    Raw<12> reserved{};
    Text Description;
    Text secondText;
    bool operator==(const DeskLink&) const = default;
};

template <class Io>
void fields(Io& io, DeskLink& l) {
    io.i32(l.LeafId);
    io.raw(l.reserved);
    io.text(l.Description);
    io.text(l.secondText);
}

// Element 0 is the empty leading record; links are 1..n.
using DeskList = std::vector<DeskLink>;

// The whole file: header (count = the list's upper index), the 32-bit zero,
// records 0..n. An empty vector is written as the leading record alone.
std::string EncodeDeskFile(const DeskList& list);
// Takes the bytes only when every header field holds its one accepted value
// and records 0..count read whole; otherwise false and `list` is untouched.
// Bytes after the last record are ignored.
bool DecodeDeskFile(std::string_view bytes, DeskList& list);

// False (the list untouched) for a missing, foreign or damaged file.
bool ReadDeskFile(const std::string& file, DeskList& list);
// Replaces the file through a temporary file beside it; false when it could
// not be written (the old file is then left as it was).
bool WriteDeskFile(const std::string& file, const DeskList& list);

}  // namespace orva
