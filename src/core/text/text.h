#pragma once
// Text helpers used at every file and module boundary.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// Windows-1252 bytes to UTF-8 and back. Every byte value round-trips: the five
// positions that Windows-1252 leaves undefined map to the C1 controls of the
// same value. Characters without a Windows-1252 form become '?'.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
// True when `s` is well-formed UTF-8.
bool IsUtf8(std::string_view s);
// Appends the code point `c` to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Cut at the first NUL character.
std::string CutAtNul(std::string_view s);
// Trim blanks, tabs and line ends on both sides.
std::string Trim(std::string_view s);
std::string TrimRight(std::string_view s);
// CutAtNul then Trim: how texts from files, the installation and modules are cleaned.
std::string CleanText(std::string_view s);

// Lower and upper case of UTF-8 text as Windows changes the case of its
// file names and texts: every letter of Windows-1252 that has the other case
// there (A..Z, À..Þ but ×, Š, Œ, Ž, Ÿ and their small forms); everything else,
// bytes that are not UTF-8 among it, stays as it is.
std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
// Comparisons without regard to case, in the sense of LowerCase.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view s, std::string_view suffix);

// A folder text with exactly one trailing '/' (empty stays empty).
std::string WithSlash(std::string_view folder);
// Folder texts stored by older versions use '\'; they are read with '/'.
std::string FolderFromStored(std::string_view stored);

// The lines of a text, split at LF; a CR before the LF is dropped, and a
// final line end starts no further line.
std::vector<std::string> SplitLines(std::string_view text);
// The fields of a list such as $PATH ("a:b::c" with ':'), empty ones included.
std::vector<std::string> SplitOn(std::string_view text, char separator);

// n as decimal with leading zeros to `digits` places (the last `digits`
// characters, as Right$("000" & n, 4) gives).
std::string ZeroPad(long n, int digits);

// A time as local time in a strftime pattern ("%Y-%m-%d"); empty when it
// cannot be shown.
std::string LocalTimeText(std::time_t time, const char* pattern);

}  // namespace orva
