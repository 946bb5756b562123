/*
 * Converts texts between UTF-8 in memory and the file's Windows-1252 bytes, either behind a 16-bit
 * length or in a fixed width.
 */
#include "data/binary_io.h"

#include "text/text.h"

namespace orva {

std::string ByteReader::text16() {
    std::uint16_t n = u16();
    return AnsiToUtf8(raw(n));
}

std::string ByteReader::fixedText(size_t n) {
    return AnsiToUtf8(raw(n));
}

void ByteWriter::text16(std::string_view utf8) {
    std::string ansi = Utf8ToAnsi(utf8);
    // The cut comes after conversion, because the length counts file bytes.
    if (ansi.size() > 0xFFFF) ansi.resize(0xFFFF);
    u16(static_cast<std::uint16_t>(ansi.size()));
    raw(ansi);
}

void ByteWriter::fixedText(std::string_view utf8, size_t n) {
    std::string ansi = Utf8ToAnsi(utf8);
    ansi.resize(n, ' ');
    raw(ansi);
}

}  // namespace orva
