#pragma once
// Lower case by Unicode's simple case mapping, for the names of files on
// disk: a project's name may be any UTF-8 text, and its files are named in
// lower case whatever the script. Texts stored inside the suite's files keep
// the Windows-1252 case rules of text.h.
#include <cstddef>
#include <string>
#include <string_view>

namespace orva {

// The code point of the well-formed UTF-8 character at s[i] and its length
// in bytes; 0 (and `c` undefined) when none starts there.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& c);

// The simple lower-case form of a letter of Latin-1, Latin Extended-A and -B,
// Latin Extended Additional, Greek and Cyrillic (with its supplement); every
// other character as it is.
char32_t UnicodeLowerLetter(char32_t c);

// `s` with every such letter in lower case; bytes that are not UTF-8 stay as
// they are.
std::string UnicodeLowerCase(std::string_view s);

// True when the two texts are equal in the sense of UnicodeLowerCase.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace orva
