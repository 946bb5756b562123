/*
 * Converts between Windows-1252 and UTF-8, applies case rules limited to Windows-1252's letters,
 * and provides small helpers for trimming, splitting and formatting. kHigh is the one table:
 * AnsiToUtf8 reads it forwards, and AnsiOf searches it backwards for Utf8ToAnsi. LowerCase,
 * UpperCase and EqualsNoCase take UTF-8 text but decode only one- and two-byte sequences, which
 * hold every letter that LowerLetter and UpperLetter change.
 */
#include "text/text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace orva {
namespace {

// Unicode code points of bytes 0x80..0x9F in Windows-1252; undefined
// positions keep their own value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// The byte count follows the value's range; 0xE9 gives 0xC0 | 0xE9 >> 6 = 0xC3, then 0x80 | 0x29 =
// 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

namespace {

// Values below 0x80 and 0xA0..0xFF are the same byte; anything else is searched in kHigh, so a
// position that keeps its own value maps back, and a character with no byte becomes '?'.
char AnsiOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

char32_t LowerLetter(char32_t c) {
    // 0xD7 is left out of the range, as 0xF7 is in UpperLetter, so each maps to itself.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    switch (c) {
        // Outside the Latin-1 block these pairs lie one code point apart, except the one whose
        // lower case is 0xFF.
        case 0x160:  // Š
        case 0x152:  // Œ
        case 0x17D:  // Ž
            return c + 1;
        case 0x178:  // Ÿ
            return 0xFF;
        default:
            return c;
    }
}

char32_t UpperLetter(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    switch (c) {
        case 0x161:  // š
        case 0x153:  // œ
        case 0x17E:  // ž
            return c - 1;
        case 0xFF:  // ÿ
            return 0x178;
        default:
            return c;
    }
}

// Applies `map` to every code point of a two-byte or shorter UTF-8 sequence
// (all the letters that change lie there); other bytes are copied.
std::string MapLetters(std::string_view s, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(s.size());
    // ASCII also goes through map; lead bytes of longer sequences and stray continuation bytes
    // fall through to the last line and are copied one by one.
    for (size_t i = 0; i < s.size(); ++i) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(map(b)));
            continue;
        }
        auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0u;
        if ((b & 0xE0) == 0xC0 && (next & 0xC0) == 0x80) {
            char32_t c = (static_cast<char32_t>(b & 0x1F) << 6) | (next & 0x3F);
            if (c < 0x80) {  // an overlong form is no letter of ours: kept as it is
                out.append(s.substr(i, 2));
            } else {
                // Every mapped value stays between 0x80 and 0x7FF, so the two-byte form keeps its
                // length.
                AppendUtf8(out, map(c));
            }
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(b));
    }
    return out;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    // Bytes 0xA0..0xFF carry their own code point, so 0xE9 becomes C3 A9; 0x80..0x9F go through
    // kHigh and may need more bytes.
    for (char ch : ansi) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out.push_back(ch);
        else if (b < 0xA0)
            AppendUtf8(out, kHigh[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // The lead byte sets how many continuation bytes follow; 0x80..0xBF cannot start a
        // character.
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra < 0) {  // a stray continuation byte
            out.push_back('?');
            ++i;
            continue;
        }
        char32_t c = b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= utf8.size()) {
                ok = false;
                break;
            }
            auto cb = static_cast<unsigned char>(utf8[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is consumed, so the bytes after it are examined again as fresh
            // characters.
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(AnsiOf(c));
        i += extra + 1;
    }
    return out;
}

bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        // Leads 0xC0 and 0xC1 are rejected, as is a sequence cut off by the end of the text; an
        // empty text counts as UTF-8.
        if (extra < 0 || (extra == 1 && b < 0xC2) || s.size() - i <= static_cast<size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

std::string CutAtNul(std::string_view s) {
    auto p = s.find('\0');
    return std::string(p == std::string_view::npos ? s : s.substr(0, p));
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

std::string TrimRight(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1])) --e;
    return std::string(s.substr(0, e));
}

// Cutting comes first, so everything from the NUL on is dropped before both ends are trimmed: " ab
// \0 cd" gives "ab".
std::string CleanText(std::string_view s) {
    return Trim(CutAtNul(s));
}

std::string LowerCase(std::string_view s) {
    return MapLetters(s, LowerLetter);
}

std::string UpperCase(std::string_view s) {
    return MapLetters(s, UpperLetter);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The case pairs of Windows-1252 have UTF-8 forms of the same length, so
    // texts of different lengths never match, and the two are walked in step.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // A one-byte character matches only another one-byte character with the same lower case.
        if (x < 0x80 || y < 0x80) {
            if (x >= 0x80 || y >= 0x80 || LowerLetter(x) != LowerLetter(y)) return false;
            continue;
        }
        auto x2 = i + 1 < a.size() ? static_cast<unsigned char>(a[i + 1]) : 0u;
        auto y2 = i + 1 < b.size() ? static_cast<unsigned char>(b[i + 1]) : 0u;
        bool xPair = (x & 0xE0) == 0xC0 && (x2 & 0xC0) == 0x80;
        bool yPair = (y & 0xE0) == 0xC0 && (y2 & 0xC0) == 0x80;
        // Two-byte characters compare by lower case: C3 89 decodes to 0xC9 and C3 A9 to 0xE9, and
        // LowerLetter(0xC9) = 0xE9, so they match.
        if (xPair && yPair) {
            char32_t cx = (static_cast<char32_t>(x & 0x1F) << 6) | (x2 & 0x3F);
            char32_t cy = (static_cast<char32_t>(y & 0x1F) << 6) | (y2 & 0x3F);
            bool overlong = cx < 0x80 || cy < 0x80;  // no letter: compared byte for byte
            if (overlong ? (x != y || x2 != y2) : LowerLetter(cx) != LowerLetter(cy)) return false;
            ++i;
            continue;
        }
        // Longer sequences and malformed bytes must match byte for byte.
        if (x != y) return false;
    }
    return true;
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

std::string WithSlash(std::string_view folder) {
    std::string r(folder);
    // "" stays empty, "a//" becomes "a/", and "/" or "///" become "/".
    if (r.empty()) return r;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    if (r != "/") r.push_back('/');
    return r;
}

std::string FolderFromStored(std::string_view stored) {
    std::string r(stored);
    std::replace(r.begin(), r.end(), '\\', '/');
    return r;
}

std::vector<std::string> SplitOn(std::string_view text, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // When no separator remains the count is npos, which takes the rest; "a,,b" gives three
        // fields, "" gives one empty field, and a trailing separator adds a trailing empty field.
        fields.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // One CR before each LF is dropped; "a\r\nb\n" gives "a" and "b" with no empty last line,
        // and "" gives no lines.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::string ZeroPad(long n, int digits) {
    std::string s = std::to_string(n);
    if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
    // Keeps the last `digits` characters, so longer numbers lose their leading digits: ZeroPad(7,
    // 3) is "007" and ZeroPad(1234, 2) is "34".
    return s.substr(s.size() - digits);
}

std::string LocalTimeText(std::time_t time, const char* pattern) {
    std::tm local{};
    char text[64];
    // An empty string also comes back when the formatted text needs more than 63 bytes or is
    // itself empty, since strftime returns 0 in both cases.
    if (::localtime_r(&time, &local) == nullptr ||
        std::strftime(text, sizeof text, pattern, &local) == 0)
        return "";
    return text;
}

}  // namespace orva
