/*
 * Writes the two variable-length field forms: a text as a 16-bit length followed by its
 * Windows-1252 bytes, and an id list as its dimensions, count, lower bound and values.
 */
#include "data/field_io.h"

#include "text/text.h"

namespace orva {

void FieldWriter::longText(const Text& t) {
    std::string_view v = t.view();
    bool ascii = true;
    for (char c : v) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    std::string converted;
    // UTF-8 conversion runs only when a byte above 0x7F appears; pure ASCII is written exactly as
    // held.
    if (!ascii) {
        converted = Utf8ToAnsi(v);
        v = converted;
    }
    if (v.size() > 0xFFFF) v = v.substr(0, 0xFFFF);
    auto n = static_cast<std::uint16_t>(v.size());
    s_.write(&n, 2);
    s_.write(v.data(), v.size());
}

void FieldWriter::list(const IdList& l) {
    if (!l.sized && l.values.empty()) {
        std::int16_t dims = 0;
        s_.write(&dims, 2);
        return;
    }
    std::int16_t dims = 1;
    auto count = static_cast<std::int32_t>(l.values.size());
    s_.write(&dims, 2);
    s_.write(&count, 4);
    s_.write(&l.lowerBound, 4);
    s_.write(l.values.data(), 4 * l.values.size());
}

}  // namespace orva
