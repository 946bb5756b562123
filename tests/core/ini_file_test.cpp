// The text INI files read as Windows reads its profile files, and written
// back without losing what they hold.
#include <gtest/gtest.h>

#include "platform/ini_file.h"

namespace orva {
namespace {

// Section and key names match without regard to case, and the first of two equal keys wins.
// Sections of the same name are merged, with the first one's keys first. Lines starting with ';'
// or '#' are comments, and keys before any section belong to the empty section. Surrounding quotes
// are dropped only when the value both starts and ends with one and is more than a single quote.
TEST(IniFile, ReadsAsWindowsDoes) {
    struct Case {
        const char* what;
        std::string text, section, key;
        const char* value;  // nullptr: not found
    };
    const std::string modules =
        "[Modules]\nRoom_Class=\"/opt/a b/orva-module\" --class Room_Class\n";
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        {"section without regard to case", "[Software]\nk=v\n", "SOFTWARE", "k", "v"},
        {"key without regard to case", "[S]\nTools Path=/t\n", "S", "tools path", "/t"},
        {"first of two keys", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        {"two sections merged: first key", "[S]\nk=1\n[T]\nk=3\n[s]\nk=2\nj=4\n", "S", "k", "1"},
        {"two sections merged: second's key", "[S]\nk=1\n[s]\nj=4\n", "S", "j", "4"},
        {"quotes removed", "[S]\nk=\"/a b/\"\n", "S", "k", "/a b/"},
        {"quotes kept inside", "[S]\nk=\" x \"\n", "S", "k", " x "},
        {"empty quotes", "[S]\nk=\"\"\n", "S", "k", ""},
        {"one quote stays", "[S]\nk=\"\n", "S", "k", "\""},
        {"quote at one end only", "[S]\nk=\"/a/x\" --y\n", "S", "k", "\"/a/x\" --y"},
        {"command line", modules, "modules", "room_class",
         "\"/opt/a b/orva-module\" --class Room_Class"},
        {"quoted command line arguments", "[M]\nC=\"/a b/m\" --class \"C D\"\n", "M", "C",
         "\"/a b/m\" --class \"C D\""},
        {"semicolon comment", "[S]\n;k=1\nk=2\n", "S", "k", "2"},
        {"hash comment", "[S]\n  # k=1\n", "S", "k", nullptr},
        {"blanks trimmed", "  [ S ]  \n\t k \t=  v w \t\n", "S", "k", "v w"},
        {"CR LF", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "w"},
        {"no final line end", "[S]\nk=v", "S", "k", "v"},
        {"before any section", "k=v\n[S]\n", "", "k", "v"},
        {"value with '='", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"other section", "[S]\nk=v\n[T]\n", "T", "k", nullptr},
        {"line without '='", "[S]\nk\n", "S", "k", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IniFile ini = IniFile::Parse(c.text);
        const std::string* v = ini.find(c.section, c.key);
        if (!c.value) {
            EXPECT_EQ(v, nullptr);
            continue;
        }
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(*v, c.value);
        // What is read is read again from what is written.
        const IniFile again = IniFile::Parse(ini.Serialize());
        EXPECT_EQ(again.sections(), ini.sections());
    }
}

// set changes a key where it first stands and keeps the spelling of its name. A new key goes after
// the last key of the first matching section, before its blank line, and a new section goes at the
// end. The output keeps the byte-order mark and the comment but uses bare LF line ends.
TEST(IniFile, WritingKeepsTheFileAndEachKeyWhereItStands) {
    const std::string text =
        "\xEF\xBB\xBF; written by hand\r\n"
        "[Window]\r\n"
        "  Left = 10\r\n"
        "TOP=20\r\n"
        "\r\n"
        "[Other]\r\n"
        "x=1\r\n"
        "[window]\r\n"
        "top=99\r\n";
    IniFile ini = IniFile::Parse(text);
    ini.set("WINDOW", "top", "30");
    ini.set("window", "Width", "400");
    // Leading and trailing blanks are written inside quotes so the next parse keeps them.
    ini.set("New", "k", " blanks ");
    ini.set("New", "q", "\"quoted\"");
    // CR and LF are each written as a blank so the value stays on one line, which turns a, CR, LF,
    // b into "a  b".
    ini.set("New", "line", "a\r\nb");
    EXPECT_EQ(ini.Serialize(),
              "\xEF\xBB\xBF; written by hand\n"
              "[Window]\n"
              "  Left = 10\n"
              "TOP=30\n"
              "Width=400\n"
              "\n"
              "[Other]\n"
              "x=1\n"
              "[window]\n"
              "top=99\n"
              "[New]\n"
              "k=\" blanks \"\n"
              "q=\"quoted\"\n"
              "line=a  b\n"
              "\n");
    const IniFile again = IniFile::Parse(ini.Serialize());
    EXPECT_EQ(again.sections(), ini.sections());
    EXPECT_EQ(*again.find("window", "top"), "30");
    EXPECT_EQ(*again.find("New", "k"), " blanks ");
    // A value that starts and ends with quotes of its own cannot keep them:
    // what the file holds is what is answered.
    EXPECT_EQ(*ini.find("New", "q"), "quoted");
    EXPECT_EQ(*again.find("New", "q"), "quoted");
}

}  // namespace
}  // namespace orva
