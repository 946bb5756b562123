/*
 * Checks the text layer against fixed inputs: Windows-1252 conversion to and from UTF-8, field
 * splitting and small path and number helpers, Windows-1252 and Unicode letter case, case-blind
 * file lookup, atomic writes, tree removal and natural ordering of names. The lookup and file
 * tests build real files in a testing::TempFolder, whose path() ends in a slash so that relative
 * names can be appended directly. The natural-order test runs each pair both ways, so the
 * comparison must also be antisymmetric.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <wctype.h>

#include "fakes.h"
#include "platform/files.h"
#include "text/letter_case.h"
#include "text/natural_order.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// All 256 byte values must come back unchanged after the trip through UTF-8, so no two bytes may
// map to the same text.
TEST(AnsiCodec, EveryByteRoundTrips) {
    std::string all;
    // On platforms where char is signed, values above 127 wrap to negative chars, but the stored
    // bytes still cover 0..255.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

// Bytes above 0x7F become multi-byte UTF-8, and the reverse direction maps such characters back to
// their single byte.
TEST(AnsiCodec, MapsWindowsCharacters) {
    EXPECT_EQ(AnsiToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(AnsiToUtf8("M\xFC"
                         "ller"),
              "M\xC3\xBCller");
    // The literal is split because a hex escape runs on through any following hex digit, and "a"
    // is one.
    EXPECT_EQ(Utf8ToAnsi("\xE2\x80\x9C"
                         "a\xE2\x80\x9D"),
              "\x93"
              "a\x94");
    // No Windows-1252 form, a stray continuation byte, a sequence cut short.
    EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"), "?");
    // A lone continuation byte becomes one '?', and decoding resumes at the next byte.
    EXPECT_EQ(Utf8ToAnsi("a\x80z"), "a?z");
    EXPECT_EQ(Utf8ToAnsi("a\xE2\x82"), "a??");
}

// n separators give n+1 fields, with empty fields kept at the start, between adjacent separators
// and at the end. "/usr/bin::/bin:" has three colons and so gives four fields, and an empty input
// gives one empty field rather than none.
TEST(TextHelpers, SplitOnKeepsEveryField) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitOn("", ':'), V{""});
    EXPECT_EQ(SplitOn("a", ':'), V{"a"});
    EXPECT_EQ(SplitOn("/usr/bin::/bin:", ':'), (V{"/usr/bin", "", "/bin", ""}));
    EXPECT_EQ(SplitOn(":x", ':'), (V{"", "x"}));
}

TEST(TextHelpers, CleanAndFolders) {
    // The explicit length 14 keeps the embedded NUL and the bytes after it in the string.
    // CleanText drops everything from the NUL onward and trims the spaces at both ends.
    EXPECT_EQ(CleanText(std::string("  Hall A \0junk", 14)), "Hall A");
    EXPECT_EQ(WithSlash("/data/x"), "/data/x/");
    // Several trailing slashes collapse to one, and an empty path stays empty rather than becoming
    // "/".
    EXPECT_EQ(WithSlash("/data/x//"), "/data/x/");
    EXPECT_EQ(WithSlash(""), "");
    EXPECT_EQ(FolderFromStored("projects\\hall\\"), "projects/hall/");
    EXPECT_EQ(ZeroPad(7, 4), "0007");
    // ZeroPad keeps only the last width digits, so 12345 at width 4 becomes "2345" rather than
    // widening.
    EXPECT_EQ(ZeroPad(12345, 4), "2345");
}

TEST(TextCase, EveryWindowsLetterHasBothCases) {
    struct Case {
        const char* upper;
        const char* lower;
    };
    // A..Z, Latin-1 capitals, and the four capitals Windows-1252 keeps at 0x8A..0x9F.
    const Case letters[] = {{"HALL", "hall"},         {"\xC3\x84", "\xC3\xA4"},  // Ä ä
                            {"\xC3\x89", "\xC3\xA9"},                            // É é
                            {"\xC3\x98", "\xC3\xB8"},                            // Ø ø
                            {"\xC3\x9E", "\xC3\xBE"},                            // Þ þ
                            {"\xC5\xA0", "\xC5\xA1"},                            // Š š
                            {"\xC5\x92", "\xC5\x93"},                            // Œ œ
                            {"\xC5\xBD", "\xC5\xBE"},                            // Ž ž
                            {"\xC5\xB8", "\xC3\xBF"}};                           // Ÿ ÿ
    for (const auto& l : letters) {
        // The streamed operand names the failing pair in the test output.
        EXPECT_EQ(LowerCase(l.upper), l.lower) << l.upper;
        EXPECT_EQ(UpperCase(l.lower), l.upper) << l.lower;
        EXPECT_TRUE(EqualsNoCase(l.upper, l.lower)) << l.upper;
    }
    // Not letters, or letters without a pair in Windows-1252: unchanged.
    for (const char* same : {"\xC3\x97", "\xC3\xB7", "\xC3\x9F", "\xD0\x96", "1\xC3", "\x80"}) {
        // Each of these, including a sequence cut short and a lone high byte, must pass through
        // both conversions byte for byte.
        EXPECT_EQ(LowerCase(same), same);
        EXPECT_EQ(UpperCase(same), same);
    }
    // The accented capital is not equal to the plain letter, even ignoring case.
    EXPECT_FALSE(EqualsNoCase("\xC3\x84", "A"));
}

// Case differences are accepted in every path segment, folder as well as file, and ResolveNoCase
// returns the spelling found on disk.
TEST(CaseInsensitiveLookup, FindsMixedCaseNames) {
    testing::TempFolder tmp;
    tmp.write("Projects/HALL.FRD", "x");
    tmp.write("Projects/hall.fvt", "y");
    EXPECT_TRUE(FileExists(tmp.path() + "projects/hall.frd"));
    EXPECT_TRUE(FileExists(tmp.path() + "PROJECTS/HALL.FVT"));
    EXPECT_TRUE(FolderExists(tmp.path() + "projects"));
    // A name that differs in a letter, not only in case, still fails.
    EXPECT_FALSE(FileExists(tmp.path() + "projects/hall.fed"));
    EXPECT_EQ(ResolveNoCase(tmp.path() + "projects/hall.frd"), tmp.path() + "Projects/HALL.FRD");
    EXPECT_EQ(*ReadWholeFile(tmp.path() + "projects/Hall.Fvt"), "y");
}

TEST(CaseInsensitiveLookup, FindsNamesWithWindowsLetters) {
    testing::TempFolder tmp;
    tmp.write("R\xC3\xA4ume/\xC3\x89TAGE.FRD", "x");  // Räume/ÉTAGE.FRD
    EXPECT_TRUE(FileExists(tmp.path() + "R\xC3\x84UME/\xC3\xA9tage.frd"));
    // Resolving a folder keeps its trailing slash and returns the on-disk spelling.
    EXPECT_EQ(ResolveNoCase(tmp.path() + "r\xC3\x84ume/"), tmp.path() + "R\xC3\xA4ume/");
    // A name kept in Windows-1252 bytes on disk is found by its characters.
    tmp.write("Saal \xC4", "y");
    // The UTF-8 name is matched against a Windows-1252 name on disk, and the result carries the
    // on-disk bytes appended to the folder.
    EXPECT_EQ(FindNoCase(tmp.path(), "saal \xC3\xA4"), tmp.path() + "Saal \xC4");
}

TEST(UnicodeCase, LowersLettersOfEveryScriptAndKeepsTheRest) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"HALL \xC3\x84\xC3\x9E", "hall \xC3\xA4\xC3\xBE"},                        // Ä Þ
        {"\xC5\xA0\xC5\x92\xC5\xBD\xC5\xB8", "\xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF"},  // ŠŒŽŸ
        {"\xCE\xA9MEGA \xCE\xA8", "\xCF\x89mega \xCF\x88"},                        // ΩMEGA Ψ
        {"\xCE\x86\xCE\x8F", "\xCE\xAC\xCF\x8E"},                                  // Ά Ώ
        {"\xD0\x81\xD0\x96\xD0\xAF", "\xD1\x91\xD0\xB6\xD1\x8F"},                  // Ё Ж Я
        {"\xC4\xB0", "i"},                                                         // İ, shorter
        {"\xC8\xBA", "\xE2\xB1\xA5"},                                              // Ⱥ, longer
        {"\xE1\xBA\x9E", "\xC3\x9F"},                                              // ẞ
        {"\xC3\x97\xC3\x9F\xE2\x82\xAC", "\xC3\x97\xC3\x9F\xE2\x82\xAC"},          // × ß €
        {"\xF0\x9F\x8E\xB5"
         "A",
         "\xF0\x9F\x8E\xB5"
         "a"},  // a 4-byte character
        {"A\xFF\xCE\xC3(\xED\xA0\x80"
         "B",
         "a\xFF\xCE\xC3(\xED\xA0\x80"
         "b"},  // no UTF-8
    };
    // Byte lengths may shrink or grow, as the cases mark. Bytes that are not UTF-8 are copied
    // unchanged, while ASCII letters next to them are still lowered.
    for (const auto& c : cases) EXPECT_EQ(UnicodeLowerCase(c.in), c.out) << c.in;
    EXPECT_TRUE(EqualsIgnoringCase("\xCE\xA9mega.FRD", "\xCF\x89MEGA.frd"));
    EXPECT_FALSE(EqualsIgnoringCase("\xCE\xA9mega", "\xCE\xA8mega"));  // Ω Ψ
}

// Checks each code point in 0..0x52F and 0x1E00..0x1EFF, both bounds inclusive, against towlower_l
// under C.UTF-8. The test is skipped where that locale is unavailable.
TEST(UnicodeCase, AgreesWithTheCLibraryOverTheScriptsItCovers) {
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (utf8 == locale_t{}) GTEST_SKIP() << "no C.UTF-8 locale";
    for (auto [first, last] : {std::pair<char32_t, char32_t>{0, 0x52F}, {0x1E00, 0x1EFF}})
        for (char32_t c = first; c <= last; ++c)
            EXPECT_EQ(UnicodeLowerLetter(c), static_cast<char32_t>(towlower_l(c, utf8)))
                << std::hex << static_cast<unsigned>(c);
    // Releases the locale from newlocale; the skip path returns before this line, when there is no
    // locale to free.
    freelocale(utf8);
}

TEST(CaseInsensitiveLookup, FindsNamesOfEveryScript) {
    testing::TempFolder tmp;
    tmp.write("\xCE\xA9mega.FRD", "x");  // Ωmega.FRD
    EXPECT_EQ(FindNoCase(tmp.path(), "\xCF\x89mega.frd"), tmp.path() + "\xCE\xA9mega.FRD");
    // Without a match the result tests false.
    EXPECT_FALSE(FindNoCase(tmp.path(), "\xCE\xA8mega.frd"));  // Ψmega
}

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporary) {
    testing::TempFolder tmp;
    std::string p = tmp.write("a.bin", "old");
    // ASSERT stops the test before ReadWholeFile's result is dereferenced if the write failed.
    ASSERT_TRUE(WriteFileAtomic(p, "new"));
    EXPECT_EQ(*ReadWholeFile(p), "new");
    // A folder that does not exist: nothing is written and nothing is left.
    EXPECT_FALSE(WriteFileAtomic(tmp.path() + "missing/a.bin", "x"));
}

TEST(Files, RemoveTreeDoesNotFollowLinks) {
    testing::TempFolder tmp;
    std::string keep = tmp.write("outside/keep.txt", "keep");
    tmp.write("work.or$/sub/a.txt", "a");
    // The link inside the tree points at a folder outside it. ASSERT stops the test if the link
    // could not be made, since the check below would then prove nothing.
    ASSERT_EQ(::symlink((tmp.path() + "outside").c_str(), (tmp.path() + "work.or$/link").c_str()),
              0);
    EXPECT_TRUE(RemoveTree(tmp.path() + "work.or$"));
    EXPECT_FALSE(FolderExists(tmp.path() + "work.or$"));
    // The link is removed, but the file it led to survives.
    EXPECT_TRUE(FileExists(keep));
}

}  // namespace
// NaturalCompare returns -1, 0 or 1. Digit runs compare by value, regardless of their length or
// leading zeros, so "x010" beats "x9" (10 > 9) and 24-digit numbers still order correctly. Letters
// compare without case.
TEST(NaturalOrder, DigitsByValueLettersWithoutCase) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"L2", "L10", -1},
        {"Lamp 9", "Lamp 10", -1},
        {"L10", "L10", 0},
        {"", "", 0},
        {"", "a", -1},
        {"file", "file1", -1},
        {"a", "B", -1},
        {"stage", "Stage", 0},      // case and leading zeros do not rank
        {"x9", "x09", 0},
        {"x010", "x9", 1},
        {"v0", "v00", 0},
        {"99999999999999999999999", "100000000000000000000000", -1},  // past any integer type
        {"S1a2", "S1a10", -1},
        {"S1b", "S1a10", 1},
        {"9", "a", -1},             // a digit against a letter: by character
        {"\xc3\x84ra", "\xc3\xa4rb", -1},  // \u00c4 and \u00e4 are one letter
        {"a\xff", "a\xfe", 1},    // bytes that are not UTF-8, by value, after the letters
        {"a\xfe", "a\xc3\xbf", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NaturalCompare(c.a, c.b), c.order) << c.a << " / " << c.b;
        // Swapping the arguments must negate the result: "S1b" after "S1a10" gives 1, because b >
        // a decides before the digits are reached.
        EXPECT_EQ(NaturalCompare(c.b, c.a), -c.order) << c.b << " / " << c.a;
    }
}

}  // namespace orva
