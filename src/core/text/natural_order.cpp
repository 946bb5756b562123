#include "natural_order.h"

#include <cstddef>

#include "letter_case.h"

namespace orva {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int Sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// The character at s[i] and its length; a byte that starts no UTF-8
// character stands for itself above the last code point.
std::size_t Character(std::string_view s, std::size_t i, char32_t& c) {
    const std::size_t n = DecodeUtf8(s, i, c);
    if (n != 0) return n;
    c = 0x110000 + static_cast<unsigned char>(s[i]);
    return 1;
}

std::size_t DigitsEnd(std::string_view s, std::size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

// The first digit that counts: leading zeros skipped, the last digit kept.
std::size_t Significant(std::string_view s, std::size_t i, std::size_t end) {
    while (i + 1 < end && s[i] == '0') ++i;
    return i;
}

}  // namespace

int NaturalCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::size_t ae = DigitsEnd(a, i), be = DigitsEnd(b, j);
            const std::size_t as = Significant(a, i, ae), bs = Significant(b, j, be);
            // More significant digits is the larger value.
            if (ae - as != be - bs) return ae - as < be - bs ? -1 : 1;
            if (int c = a.substr(as, ae - as).compare(b.substr(bs, be - bs)); c != 0) return Sign(c);
            i = ae;
            j = be;
            continue;
        }
        char32_t ca = 0, cb = 0;
        const std::size_t na = Character(a, i, ca), nb = Character(b, j, cb);
        const char32_t la = UnicodeLowerLetter(ca), lb = UnicodeLowerLetter(cb);
        if (la != lb) return la < lb ? -1 : 1;
        i += na;
        j += nb;
    }
    // A text that is the start of the other comes first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace orva
