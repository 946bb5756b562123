#include "modules/share_format.h"

#include <algorithm>

#include "data/binary_io.h"
#include "text/text.h"

namespace orva {
namespace {

std::int32_t UpperIndex(std::size_t size) {
    return size == 0 ? 0 : static_cast<std::int32_t>(size - 1);
}

// Channel files never leave this machine: their texts are UTF-8, with the
// 16-bit byte count in front. A text too long for it is cut before the
// character that would not fit whole.
void PutText(ByteWriter& w, std::string_view utf8) {
    std::size_t n = std::min<std::size_t>(utf8.size(), 0xFFFF);
    while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    w.u16(static_cast<std::uint16_t>(n));
    w.raw(utf8.substr(0, n));
}

// A text that is not UTF-8 was written by an older module in Windows-1252;
// it is read as such, so no reader passes on malformed UTF-8.
std::string GetText(ByteReader& r) {
    std::string bytes = r.raw(r.u16());
    return IsUtf8(bytes) ? bytes : AnsiToUtf8(bytes);
}

void PutHead(ByteWriter& w, std::string_view header, std::int32_t upper) {
    w.raw(header);
    w.i32(upper);
}

std::string EncodeStrings(std::string_view header, const std::vector<std::string>& values,
                          bool writeWhenEmpty) {
    ByteWriter w;
    std::int32_t upper = UpperIndex(values.size());
    PutHead(w, header, upper);
    if (upper > 0 || writeWhenEmpty) {
        if (values.empty()) PutText(w, "");
        for (const auto& v : values) PutText(w, v);
    }
    return w.take();
}

// The upper index after a matching header, or -1 when the file is not a
// whole channel of that header with something stored.
std::int32_t ReadHead(ByteReader& r, std::string_view header) {
    if (r.size() > kMaxChannelBytes || r.size() < kChannelHeaderBytes) return -1;
    if (r.raw(header.size()) != header) return -1;
    return r.i32();
}

std::int32_t DecodeStrings(std::string_view bytes, std::string_view header, bool pairs,
                           std::vector<std::string>& values) {
    values.assign(1, std::string());
    ByteReader r(bytes);
    std::int32_t upper = ReadHead(r, header);
    if (upper <= 0 || (pairs && upper % 2 == 0)) return 0;
    // Each string takes at least its two length bytes: a count that cannot
    // fit is refused before anything is allocated.
    std::uint64_t count = static_cast<std::uint64_t>(upper) + 1;
    if (count > r.remaining() / 2) return 0;
    std::vector<std::string> read;
    read.reserve(count);
    try {
        for (std::uint64_t i = 0; i < count; ++i) read.push_back(GetText(r));
    } catch (const ReadError&) {
        return 0;
    }
    values = std::move(read);
    return upper;
}

}  // namespace

std::string EncodeEmptyChannel(std::string_view header) {
    ByteWriter w;
    PutHead(w, header, 0);
    return w.take();
}

std::string EncodeLongChannel(const std::vector<std::int32_t>& values) {
    ByteWriter w;
    std::int32_t upper = UpperIndex(values.size());
    PutHead(w, kLongChannelHeader, upper);
    if (upper > 0)
        for (std::int32_t v : values) w.i32(v);
    return w.take();
}

std::string EncodeStringChannel(const std::vector<std::string>& values) {
    return EncodeStrings(kStringChannelHeader, values, false);
}

std::string EncodeItemChannel(const std::vector<std::string>& keys) {
    return EncodeStrings(kItemChannelHeader, keys, true);
}

std::int32_t DecodeLongChannel(std::string_view bytes, std::vector<std::int32_t>& values) {
    values.assign(1, 0);
    ByteReader r(bytes);
    std::int32_t upper = ReadHead(r, kLongChannelHeader);
    if (upper <= 0 || upper % 2 == 0) return 0;
    std::uint64_t count = static_cast<std::uint64_t>(upper) + 1;
    if (count > r.remaining() / 4) return 0;
    values.resize(count);
    for (auto& v : values) v = r.i32();
    return upper;
}

std::int32_t DecodeStringChannel(std::string_view bytes, std::vector<std::string>& values) {
    return DecodeStrings(bytes, kStringChannelHeader, true, values);
}

std::int32_t DecodeItemChannel(std::string_view bytes, std::vector<std::string>& keys) {
    return DecodeStrings(bytes, kItemChannelHeader, false, keys);
}

}  // namespace orva
