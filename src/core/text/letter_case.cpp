/*
 * Lower-cases UTF-8 text letter by letter. DecodeUtf8 reads one well-formed character at a time,
 * UnicodeLowerLetter looks it up in a sorted table of case runs, and AppendUtf8 from text.h writes
 * the result back. Bytes that start no valid character are copied one at a time, so decoding
 * resumes at the very next byte. EqualsIgnoringCase builds on UnicodeLowerCase, and NaturalCompare
 * calls DecodeUtf8 and UnicodeLowerLetter directly.
 */
#include "text/letter_case.h"

#include <array>

#include "text/text.h"

namespace orva {
namespace {

// Runs of letters whose lower case lies `delta` code points on: first, last,
// the step between the letters of the run, delta. From Unicode's simple case
// mapping of the scripts named in the header.
struct CaseRun {
    // Bounds are inclusive, and a letter belongs to the run only when its distance from first is a
    // multiple of step: in {0x0100, 0x012E, 2, 1}, 0x0102 maps to 0x0103 while 0x0101 matches
    // nothing and stays as it is.
    char32_t first, last;
    int step, delta;
};

// The entries must stay sorted by first, because UnicodeLowerLetter stops scanning at the first
// run that starts above its character.
constexpr std::array kRuns = std::to_array<CaseRun>({
    {0x0041, 0x005A, 1, 32},    {0x00C0, 0x00D6, 1, 32},   {0x00D8, 0x00DE, 1, 32},
    {0x0100, 0x012E, 2, 1},     {0x0130, 0x0130, 1, -199}, {0x0132, 0x0136, 2, 1},
    {0x0139, 0x0147, 2, 1},     {0x014A, 0x0176, 2, 1},    {0x0178, 0x0178, 1, -121},
    {0x0179, 0x017D, 2, 1},     {0x0181, 0x0181, 1, 210},  {0x0182, 0x0184, 2, 1},
    {0x0186, 0x0186, 1, 206},   {0x0187, 0x0187, 1, 1},    {0x0189, 0x018A, 1, 205},
    {0x018B, 0x018B, 1, 1},     {0x018E, 0x018E, 1, 79},   {0x018F, 0x018F, 1, 202},
    {0x0190, 0x0190, 1, 203},   {0x0191, 0x0191, 1, 1},    {0x0193, 0x0193, 1, 205},
    {0x0194, 0x0194, 1, 207},   {0x0196, 0x0196, 1, 211},  {0x0197, 0x0197, 1, 209},
    {0x0198, 0x0198, 1, 1},     {0x019C, 0x019C, 1, 211},  {0x019D, 0x019D, 1, 213},
    {0x019F, 0x019F, 1, 214},   {0x01A0, 0x01A4, 2, 1},    {0x01A6, 0x01A6, 1, 218},
    {0x01A7, 0x01A7, 1, 1},     {0x01A9, 0x01A9, 1, 218},  {0x01AC, 0x01AC, 1, 1},
    {0x01AE, 0x01AE, 1, 218},   {0x01AF, 0x01AF, 1, 1},    {0x01B1, 0x01B2, 1, 217},
    {0x01B3, 0x01B5, 2, 1},     {0x01B7, 0x01B7, 1, 219},  {0x01B8, 0x01B8, 1, 1},
    {0x01BC, 0x01BC, 1, 1},     {0x01C4, 0x01C4, 1, 2},    {0x01C5, 0x01C5, 1, 1},
    {0x01C7, 0x01C7, 1, 2},     {0x01C8, 0x01C8, 1, 1},    {0x01CA, 0x01CA, 1, 2},
    {0x01CB, 0x01DB, 2, 1},     {0x01DE, 0x01EE, 2, 1},    {0x01F1, 0x01F1, 1, 2},
    {0x01F2, 0x01F4, 2, 1},     {0x01F6, 0x01F6, 1, -97},  {0x01F7, 0x01F7, 1, -56},
    {0x01F8, 0x021E, 2, 1},     {0x0220, 0x0220, 1, -130}, {0x0222, 0x0232, 2, 1},
    {0x023A, 0x023A, 1, 10795}, {0x023B, 0x023B, 1, 1},    {0x023D, 0x023D, 1, -163},
    {0x023E, 0x023E, 1, 10792}, {0x0241, 0x0241, 1, 1},    {0x0243, 0x0243, 1, -195},
    {0x0244, 0x0244, 1, 69},    {0x0245, 0x0245, 1, 71},   {0x0246, 0x024E, 2, 1},
    {0x0370, 0x0372, 2, 1},     {0x0376, 0x0376, 1, 1},    {0x037F, 0x037F, 1, 116},
    {0x0386, 0x0386, 1, 38},    {0x0388, 0x038A, 1, 37},   {0x038C, 0x038C, 1, 64},
    {0x038E, 0x038F, 1, 63},    {0x0391, 0x03A1, 1, 32},   {0x03A3, 0x03AB, 1, 32},
    {0x03CF, 0x03CF, 1, 8},     {0x03D8, 0x03EE, 2, 1},    {0x03F4, 0x03F4, 1, -60},
    {0x03F7, 0x03F7, 1, 1},     {0x03F9, 0x03F9, 1, -7},   {0x03FA, 0x03FA, 1, 1},
    {0x03FD, 0x03FF, 1, -130},  {0x0400, 0x040F, 1, 80},   {0x0410, 0x042F, 1, 32},
    {0x0460, 0x0480, 2, 1},     {0x048A, 0x04BE, 2, 1},    {0x04C0, 0x04C0, 1, 15},
    {0x04C1, 0x04CD, 2, 1},     {0x04D0, 0x052E, 2, 1},    {0x1E00, 0x1E94, 2, 1},
    {0x1E9E, 0x1E9E, 1, -7615}, {0x1EA0, 0x1EFE, 2, 1},
});

}  // namespace

size_t DecodeUtf8(std::string_view s, size_t i, char32_t& c) {
    if (i >= s.size()) return 0;
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte sets the length; 0x80..0xC1 (continuation bytes and overlong two-byte leads)
    // and 0xF5 and above all give 0.
    const size_t length = b < 0x80   ? 1
                          : b < 0xC2 ? 0
                          : b < 0xE0 ? 2
                          : b < 0xF0 ? 3
                          : b < 0xF5 ? 4
                                     : 0;
    if (length == 0 || s.size() - i < length) return 0;
    // The mask keeps the lead byte's payload bits (0x1F, 0x0F or 0x07); for C3 A9 it gives 0x03,
    // then 0x03 << 6 | 0x29 = 0xE9.
    c = length == 1 ? b : b & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return 0;
        c = c << 6 | (t & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // A value below kLeast for its length could have been written in fewer bytes, so it is
    // rejected along with values past 0x10FFFF and surrogates.
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

char32_t UnicodeLowerLetter(char32_t c) {
    for (const CaseRun& run : kRuns) {
        if (c < run.first) break;  // the runs are in code point order
        // The delta may be negative, so the sum is formed in long before being cast back.
        if (c <= run.last && (c - run.first) % static_cast<char32_t>(run.step) == 0)
            return static_cast<char32_t>(static_cast<long>(c) + run.delta);
    }
    return c;
}

std::string UnicodeLowerCase(std::string_view s) {
    std::string out;
    // Only a hint: a mapped letter may need a different number of bytes, as 0x023A + 10795 =
    // 0x2C65 grows from two bytes to three.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const size_t length = DecodeUtf8(s, i, c);
        if (length == 0) {  // not UTF-8 here: the byte as it is
            out.push_back(s[i++]);
        } else if (length == 4) {  // above the letters mapped here
            out.append(s, i, length);
            i += length;
        } else {
            AppendUtf8(out, UnicodeLowerLetter(c));
            i += length;
        }
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The byte comparison first spares building two lower-case copies when the texts are already
    // identical.
    return a == b || UnicodeLowerCase(a) == UnicodeLowerCase(b);
}

}  // namespace orva
