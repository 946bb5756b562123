#pragma once
// The bytes of a share channel file: six header characters, the upper index U
// of the stored array (signed 32-bit, little-endian) and the elements 0..U.
//
//   integer channel  "ORVA30", U, then U + 1 signed 32-bit values when U > 0
//   string channel   "ORVA40", U, then U + 1 strings when U > 0
//   item channel     "ORVA30", U, then U + 1 strings whenever U >= 0 (element
//                    0 empty), read back only when U > 0
//
// A string is a 16-bit length and that many bytes of UTF-8 text (the files
// never leave this machine). A string read that is not well-formed UTF-8 is
// taken as Windows-1252, as older modules wrote it.
//
// A damaged file reads as an empty channel, whole: a wrong header, fewer
// than ten bytes, a negative U, an even U > 0 on the integer or string
// channel (whose arrays are pairs of key and value), an array that does not
// fit in the bytes that follow, or a file larger than kMaxChannelBytes. Nothing of a damaged
// array is kept, so a reader never acts on half a list. Bytes after a whole
// array are ignored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

inline constexpr std::string_view kLongChannelHeader = "ORVA30";
inline constexpr std::string_view kStringChannelHeader = "ORVA40";
inline constexpr std::string_view kItemChannelHeader = "ORVA30";
inline constexpr std::size_t kChannelHeaderBytes = 10;

// Larger files are no channel this program wrote: they read as empty. The
// active faces of a project of a million faces take about ten megabytes.
inline constexpr std::uint64_t kMaxChannelBytes = 32ull << 20;

// The file of an empty channel: the header and U = 0.
std::string EncodeEmptyChannel(std::string_view header);

// U is the upper index of the array (its size - 1; an empty array counts as
// the one empty element 0).
std::string EncodeLongChannel(const std::vector<std::int32_t>& values);
std::string EncodeStringChannel(const std::vector<std::string>& values);
std::string EncodeItemChannel(const std::vector<std::string>& keys);

// Each decoder fills `values` with the elements 0..U and answers U; an empty
// or damaged channel gives the one empty element and 0.
std::int32_t DecodeLongChannel(std::string_view bytes, std::vector<std::int32_t>& values);
std::int32_t DecodeStringChannel(std::string_view bytes, std::vector<std::string>& values);
std::int32_t DecodeItemChannel(std::string_view bytes, std::vector<std::string>& keys);

}  // namespace orva
