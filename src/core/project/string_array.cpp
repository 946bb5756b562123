/*
 * Writes a list of texts behind its descriptor and reads it back. Reading checks the descriptor's
 * shape and the announced count before it allocates.
 */
#include "project/string_array.h"

#include <algorithm>

#include "project/byte_fields.h"
#include "text/text.h"

namespace orva {

void WriteStringArray(ByteWriter& out, const std::vector<std::string>& strings) {
    StringArrayDescriptor d;
    std::int64_t block = 16;
    for (const auto& s : strings)
        block += 2 + static_cast<std::int64_t>(std::min<size_t>(Utf8ToAnsi(s).size(), 0xFFFF));
    // Only the low 16 bits are kept; a larger total wraps.
    d.blockSize = static_cast<std::int16_t>(static_cast<std::uint16_t>(block & 0xFFFF));
    // An empty list writes an upper index of -1.
    d.upperIndex = static_cast<std::int32_t>(strings.size()) - 1;
    WriteFields(out, d);
    for (const auto& s : strings) out.text16(s);
}

std::vector<std::string> ReadStringArray(ByteReader& in) {
    StringArrayDescriptor d;
    ReadFields(in, d);
    if (d.dimensions != 1 || d.lowerIndex != 0) throw ReadError("not a list of texts");
    // Every string takes at least its 2-byte length.
    if (d.upperIndex < -1 || (static_cast<std::int64_t>(d.upperIndex) + 1) * 2 >
                                 static_cast<std::int64_t>(in.remaining()))
        throw ReadError("list of texts past the end of the file");
    std::vector<std::string> strings;
    strings.reserve(static_cast<size_t>(d.upperIndex + 1));
    for (std::int32_t i = 0; i <= d.upperIndex; ++i) strings.push_back(in.text16());
    return strings;
}

}  // namespace orva
