#include "text/rich_text.h"

#include <vector>

#include "text/text.h"

namespace orva {
namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Destinations whose text is not part of the document.
bool SkippedDestination(std::string_view word) {
    // Setting the current group's flag hides the destination and every group nested in it; text
    // after its closing brace shows again.
    for (std::string_view d : {"fonttbl",      "colortbl",
                               "stylesheet",   "info",
                               "pict",         "object",
                               "header",       "footer",
                               "headerl",      "headerr",
                               "footerl",      "footerr",
                               "listtable",    "listoverridetable",
                               "rsidtbl",      "generator",
                               "themedata",    "datastore",
                               "latentstyles", "xmlnstbl"})
        if (word == d) return true;
    return false;
}

void AppendCodePoint(std::string& out, long cp) {
    if (cp < 0) cp += 65536;  // RTF writes code points above 32767 as negative numbers
    if (cp <= 0 || cp > 0xFFFF) return;
    auto u = static_cast<unsigned>(cp);
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u >= 0xD800 && u <= 0xDFFF) {
        return;
    } else {
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

}  // namespace

std::string RtfToText(std::string_view rtf) {
    // The check compares exact bytes, so "{\RTF" or leading blanks make the input plain text.
    if (rtf.substr(0, 5) != "{\\rtf") return AnsiToUtf8(rtf);
    std::string out;
    // Whether each open group is skipped; an unbalanced "}" is ignored.
    std::vector<bool> skip{false};
    int pendingSkip = 0;  // ANSI characters to drop after a \uN
    auto ansi = [&](char c) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!skip.back()) out += AnsiToUtf8(std::string_view(&c, 1));
    };
    size_t i = 0;
    while (i < rtf.size()) {
        char c = rtf[i];
        if (c == '{') {
            skip.push_back(skip.back());
            ++i;
        } else if (c == '}') {
            if (skip.size() > 1) skip.pop_back();
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c != '\\') {
            ansi(c);
            ++i;
        } else if (i + 1 >= rtf.size()) {
            ++i;
        } else if (char n = rtf[i + 1]; IsLetter(n)) {
            size_t start = i + 1, end = start;
            while (end < rtf.size() && IsLetter(rtf[end]) && end - start < 32) ++end;
            std::string_view word = rtf.substr(start, end - start);
            long param = 0;
            bool hasParam = false, negative = false;
            if (end < rtf.size() && rtf[end] == '-') negative = true, ++end;
            size_t digits = 0;
            while (end < rtf.size() && IsDigit(rtf[end])) {
                // Only the first nine digits count, which keeps the value at most 999999999 and
                // within a long; further digits are consumed but ignored.
                if (digits++ < 9) param = param * 10 + (rtf[end] - '0');
                hasParam = true;
                ++end;
            }
            if (negative) param = -param;
            // One space ends a control word and belongs to it, so it is not output.
            if (end < rtf.size() && rtf[end] == ' ') ++end;
            i = end;
            if (word == "par" || word == "line" || word == "sect" || word == "page") {
                if (!skip.back()) out += '\n';
            } else if (word == "tab") {
                if (!skip.back()) out += '\t';
            } else if (word == "u" && hasParam) {
                if (!skip.back()) AppendCodePoint(out, param);
                pendingSkip = 1;
                continue;
            } else if (SkippedDestination(word)) {
                skip.back() = true;
            }
            pendingSkip = 0;
        } else if (n == '\'') {
            int hi = i + 2 < rtf.size() ? HexValue(rtf[i + 2]) : -1;
            int lo = i + 3 < rtf.size() ? HexValue(rtf[i + 3]) : -1;
            if (hi >= 0 && lo >= 0) {
                ansi(static_cast<char>(hi * 16 + lo));
                i += 4;
            } else {
                // Without two hex digits only the backslash and quote are consumed, and the
                // characters after them are read as text.
                i += 2;
            }
        } else if (n == '*') {
            skip.back() = true;
            i += 2;
        } else if (n == '~') {
            if (!skip.back()) out += "\u00A0";
            i += 2;
        } else if (n == '\\' || n == '{' || n == '}') {
            ansi(n);
            i += 2;
        } else {
            // \- and the other control symbols show nothing.
            i += 2;
        }
    }
    return out;
}

}  // namespace orva
